#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

struct PlayoutPorts;
class QTimer;
class QWidget;
class WindowCopy;
namespace platform {
class ShockwaveFlash;
}

// The time box: the skins folder's clock movie in PicShockwaveTimeBox, fed the time and date by
// Timer4 and copied onto its layer while shown. Timer4 ticks every second and hands the movie a
// text only when it changed, so the box is copied once a minute, never per frame.
class TimeBox : public QObject {
    Q_OBJECT

public:
    TimeBox(QWidget &window, const PlayoutPorts &ports);

    QWidget *PicShockwaveTimeBox;
    platform::ShockwaveFlash *ShockwaveTimeBox;
    QTimer *Timer4;
    // tmrDeckLinkShockTime, the copy of the box onto its layer.
    WindowCopy *tmrDeckLinkShockTime = nullptr;
    void attach(WindowCopy *copy);

    // "HH:MM AMPM" and "Mmm dd", in English whatever the locale.
    static QString timeText(const QTime &time);
    static QString dateText(const QDate &date);

    // The output window's load: the movie, its first texts and Timer4, the box's place and size.
    void Form_Load();
    void Timer4_Timer();
    // For a break: the layer out of sight, its copy going on.
    void hideTimeBoxLayer();

public slots:
    void ShowTimeBoxNow();
    void HideTimeBoxNow();
    // A time box switched on is laid again at the layout's place.
    void PlaceTimeBox();
    // The box put out of sight for the working window's squeeze; its layer is left to
    // HideTimeBoxNow.
    void HideTimeBoxPicture();

private:
    // The texts at once, then Timer4, and the movie playing from its first frame.
    void startClock();
    void feedClock();

    const PlayoutPorts &m_ports;
    QString m_time;
    QString m_date;
};
