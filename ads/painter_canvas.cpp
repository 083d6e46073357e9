/*
 * Keeps the painting in an image and copies it to the screen on each paint, so drawing into
 * image() shows only after an update. Both setters build a fresh 96-dpi image, swap it in and fix
 * the widget to its size.
 */
#include "ads/painter_canvas.h"

#include "ads/painter_painting.h"

#include <QMouseEvent>
#include <QPainter>

PainterCanvas::PainterCanvas(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    // Qt skips erasing the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PainterCanvas::setCanvasSize(QSize size)
{
    QImage grown = PainterCanvasImage(size);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_image);
    }
    m_image = grown;
    setFixedSize(size);
    update();
}

void PainterCanvas::setPicture(const QImage &picture)
{
    QImage canvas = PainterCanvasImage(picture.size());
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
    // Painting ends before the image is shared with m_image.
    painter.end();
    m_image = canvas;
    setFixedSize(picture.size());
    update();
}

void PainterCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, m_image);
}

void PainterCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    emit released(event->button(), event->modifiers(), event->position());
    QWidget::mouseReleaseEvent(event);
}
