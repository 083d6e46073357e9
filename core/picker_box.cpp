/*
 * Shows one RGB32 image inside an optional border. Cls() rebuilds that image from the back colour
 * and the picture, and both setters end in it; callers draw on top through canvas() and must ask
 * for the repaint themselves. A change of inner size also rebuilds it and loses the drawing. Mouse
 * signals carry widget coordinates, border included, as colourAt() expects them.
 */
#include "core/picker_box.h"

#include "platform/back_color.h"

#include <QMouseEvent>
#include <QPainter>

PickerBox::PickerBox(QWidget *parent, int border)
    : QWidget(parent)
    , m_border(border)
{
    platform::setBackColor(this, 16777215);
}

int32_t PickerBox::BackColor() const
{
    return platform::backColor(this);
}

void PickerBox::setBackColor(int32_t colour)
{
    platform::setBackColor(this, colour);
    Cls();
}

void PickerBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    Cls();
}

void PickerBox::Cls()
{
    // A widget no larger than its borders has no inner area; one pixel keeps the image valid for
    // the painter.
    const QSize size = innerSize().expandedTo(QSize(1, 1));
    if (m_canvas.size() != size)
        m_canvas = QImage(size, QImage::Format_RGB32);
    m_canvas.fill(platform::shownColor(BackColor()));
    if (!m_picture.isNull()) {
        QPainter p(&m_canvas);
        p.drawImage(0, 0, m_picture);
    }
    update();
}

QSize PickerBox::innerSize() const
{
    return size() - QSize(2 * m_border, 2 * m_border);
}

int32_t PickerBox::colourAt(const QPoint &widgetPos) const
{
    const QPoint at = widgetPos - QPoint(m_border, m_border);
    // Before the first Cls() the canvas is null and its rectangle empty, so every point gives -1.
    if (!m_canvas.rect().contains(at))
        return -1;
    const QRgb c = m_canvas.pixel(at);
    // Red is the low byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
}

void PickerBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_border > 0) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    p.drawImage(m_border, m_border, m_canvas);
}

void PickerBox::resizeEvent(QResizeEvent *)
{
    // The first show also resizes: what was drawn before it stays.
    if (m_canvas.size() != innerSize())
        Cls();
}

void PickerBox::mousePressEvent(QMouseEvent *event)
{
    emit pressed(event->button(), event->modifiers(), event->position().toPoint());
}

void PickerBox::mouseMoveEvent(QMouseEvent *event)
{
    emit moved(event->position().toPoint());
}

void PickerBox::mouseReleaseEvent(QMouseEvent *event)
{
    emit released(event->button(), event->modifiers(), event->position().toPoint());
}
