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
    if (m_frame.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), m_frame);
}

} // namespace pexorin
