#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>

class Pexor;
class QLabel;
class QTimer;
class QWidget;
namespace platform {
class ShockwaveFlash;
}

// The output window's vertical banner: the banner picture picbanner (its background pure red,
// the key colour, so an empty banner lets the video through), the Flash banner over it, the
// refresh tmrSWFVA that copies the banner window into the banner layer while enabled. It is the
// one writer of the banner layer; the squeeze and the playout ask it by its procedures.
class VerticalBanner : public QObject {
    Q_OBJECT

public:
    VerticalBanner(QWidget &window, Pexor &player);
    ~VerticalBanner() override;

    QLabel *picbanner;
    platform::ShockwaveFlash *shockSWFBanner;
    QTimer *tmrSWFVA;

public slots:
    void tmrSWFVA_Timer();
    void StopBannerRefresh();
    // The banner file at path into picbanner, or into the Flash banner when it is a movie (its
    // picture then cleared), both set to the output's size.
    void LoadVerticalBanner(const QString &path);
    // The loaded picture on the banner layer at this alpha.
    void LayVerticalBanner(int Alpha);
    void HideVerticalBanner();
    // Pure red keyed out, the banner window copied into the layer, and its refresh started.
    void KeyVerticalBanner();

private:
    Pexor &m_player;
    QImage m_picture;
    uint32_t m_handle = 0;
};
