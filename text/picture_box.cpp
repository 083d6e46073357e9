/*
 * Paints the widget from m_image, which Cls and resizeEvent may replace, so no painter may be open
 * on it while they run.
 */
#include "text/picture_box.h"

#include "platform/back_color.h"

#include <QPainter>
#include <QResizeEvent>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    // Tells Qt not to clear the widget before painting, so paintEvent must cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setBackColor(int32_t color)
{
    m_backColor = color;
    Cls();
}

void PictureBox::Cls()
{
    // At least one pixel each way, since QPainter cannot draw on a null image.
    if (m_image.size() != size())
        m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(platform::shownColor(m_backColor));
    update();
}

void PictureBox::setPicture(const QImage &picture)
{
    Cls();
    // A picture larger than the box is cut at its edge.
    QPainter painter(&m_image);
    painter.drawImage(0, 0, picture);
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::shownColor(m_backColor));
    painter.drawImage(0, 0, m_image);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    // The drawing is kept where it fits, as a persistent picture keeps it.
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(platform::shownColor(m_backColor));
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
    }
    m_image = grown;
    QWidget::resizeEvent(event);
}
