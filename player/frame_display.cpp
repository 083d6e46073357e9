#include "player/frame_display.h"

#include <QPainter>

namespace pexorin {

FrameDisplay::FrameDisplay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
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

void FrameDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_frame.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // A window shows no alpha: the premultiplied frame is the frame over black, so its bytes
    // are drawn as they are, opaque, which is the painter's plain scaled copy.
    const QImage opaque(m_frame.constBits(), m_frame.width(), m_frame.height(),
        m_frame.bytesPerLine(), QImage::Format_RGB32);
    painter.drawImage(rect(), opaque);
}

} // namespace pexorin
