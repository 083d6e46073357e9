/*
 * Draws the selected range over the normal slider. Both setters store their value and request a
 * repaint, and paintEvent turns the pair into a band.
 */
#include "playlist/selection_slider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

SelectionSlider::SelectionSlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
}

void SelectionSlider::setSelStart(int value)
{
    m_selStart = value;
    update();
}

void SelectionSlider::setSelLength(int value)
{
    m_selLength = value;
    update();
}

void SelectionSlider::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    if (m_selLength <= 0 || maximum() <= minimum())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre travels the groove less one handle width. With a groove of 210 from x =
    // 0 and a handle of 10, value 25 of 0 to 100 lies at 5 + 50 = 55.
    const int span = groove.width() - handle.width();
    const auto xOf = [&](int value) {
        return groove.left() + handle.width() / 2
            + QStyle::sliderPositionFromValue(minimum(), maximum(), value, span);
    };
    const int start = std::clamp(m_selStart, minimum(), maximum());
    const int end = std::clamp(m_selStart + m_selLength, minimum(), maximum());
    QPainter painter(this);
    // A range too short to cover a pixel still shows as one.
    const QRect band(xOf(start), groove.center().y() - 3, std::max(1, xOf(end) - xOf(start)), 6);
    painter.fillRect(band, palette().color(QPalette::Highlight));
}
