#pragma once

#include <QObject>

class Pexor;
class QLabel;
class QTimer;
class QWidget;
namespace platform {
class ShockwaveFlash;
}

// The output window's vertical banner: the banner picture picbanner (its background pure red,
// the key colour, so an empty banner lets the video through), the Flash banner over it, the
// refresh tmrSWFVA that copies the banner window into the banner layer while enabled.
class VerticalBanner : public QObject {
    Q_OBJECT

public:
    VerticalBanner(QWidget &window, Pexor &player);

    QLabel *picbanner;
    platform::ShockwaveFlash *shockSWFBanner;
    QTimer *tmrSWFVA;

    void tmrSWFVA_Timer();

private:
    Pexor &m_player;
};
