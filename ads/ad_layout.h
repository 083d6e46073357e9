#pragma once

#include <QObject>

class QSlider;
class frmMakeAds;

// The layout controls: the sliders that place the ad box, the graphics and the text, their
// labels, the scroll speed box, and the default positions for new ads.
class AdLayout : public QObject {
    Q_OBJECT

public:
    explicit AdLayout(frmMakeAds &window);

    // As a move does: the label and the preview follow even when the value stays.
    void setSlider(QSlider *slider, int value);

public slots:
    void Slider1_Scroll();
    void txtScrollSpeed_LostFocus();
    void cdmSetDefPos_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sliderMoved(QSlider *slider);

    frmMakeAds &w;
};
