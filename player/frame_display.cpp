#include "player/frame_display.h"

#include <QPainter>

namespace pexorin {

FrameDisplay::FrameDisplay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

FrameDisplay::~FrameDisplay()
{
    if (m_shownSizeHook)
        m_shownSizeHook(QSize());
}

void FrameDisplay::showFrame(const QImage &frame)
{
    m_frame = frame;
    update();
}

QImage FrameDisplay::currentFrame() const
{
    return m_frame;
}

void FrameDisplay::setShownSizeHook(std::function<void(QSize)> hook)
{
    m_shownSizeHook = std::move(hook);
    tellShownSize();
}

void FrameDisplay::tellShownSize()
{
    if (m_shownSizeHook)
        m_shownSizeHook(isVisible() ? size() : QSize());
}

void FrameDisplay::showEvent(QShowEvent *)
{
    if (m_shownSizeHook)
        m_shownSizeHook(size());
}

void FrameDisplay::hideEvent(QHideEvent *)
{
    if (m_shownSizeHook)
        m_shownSizeHook(QSize());
}

void FrameDisplay::resizeEvent(QResizeEvent *)
{
    tellShownSize();
}

void FrameDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_frame.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // A window shows no alpha: the premultiplied frame is the frame over black, so its bytes
    // are drawn as they are, opaque, which is the painter's plain copy.
    const QImage opaque(m_frame.constBits(), m_frame.width(), m_frame.height(),
        m_frame.bytesPerLine(), QImage::Format_RGB32);
    if (m_frame.size() == size())
        painter.drawImage(QPoint(0, 0), opaque);
    else
        painter.drawImage(rect(), opaque);
}

} // namespace pexorin
