#pragma once

#include <QObject>
#include <QSize>

#include <cstdint>

struct PlayoutPorts;
class WindowCopy;
class QWidget;
namespace platform {
class ShockwaveFlash;
}

// The magic bars: two full-width bands, each a skin movie of the skins folder in a black box,
// copied onto its layer while shown. A band whose skin is missing or unreadable leaves its layer
// empty rather than laying an opaque black band over the programme.
class OnAirMagicBars : public QObject {
    Q_OBJECT

public:
    OnAirMagicBars(QWidget &window, const PlayoutPorts &ports);

    QWidget *picMagicBar;
    QWidget *picMagicBar2;
    platform::ShockwaveFlash *shockMagicU; // starsu.swf, the first band
    platform::ShockwaveFlash *shockMagicD; // starsd.swf, the second band
    // tmrMagicBarSWF, the copy of both boxes onto their layers.
    WindowCopy *tmrMagicBarSWF = nullptr;
    void attach(WindowCopy *copy);


    // The band for an output frame width; the two tops from the console's positions.
    static QSize bandSize(double frameWidth);
    static int firstTop(double magicBar1Top);
    static int secondTop(double frameHeight, double magicBar2Top);

public slots:
    void showMagicBarsNow();
    void HideMagicBars();
    int MagicBarsAreShowing() const { return m_showing; }

private:
    uint8_t m_showing = 0;
    const PlayoutPorts &m_ports;
    bool m_laidU = false;
    bool m_laidD = false;
    // A band without its movie is said once a session in DEBUG.txt.
    bool m_missingSaid = false;
};
