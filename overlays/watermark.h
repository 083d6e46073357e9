#pragma once

#include "playout/playout_ports.h"

#include <QObject>

class QLabel;
class QTimer;
class QWidget;
struct PlayoutState;

// The watermark, the fifth logo: the still of picWaterMark on the watermark layer at
// WMARKTRANS, white or black keyed out, faded out one alpha step a tick.
class Watermark : public QObject {
    Q_OBJECT

public:
    Watermark(QWidget &window, const PlayoutPorts &ports, const PlayoutState &state);

    // The box other windows load the picture into; it takes the picture's size.
    QLabel *picWaterMark;
    QTimer *tmrWaterMarkFade;

    // The play loop loaded the picture itself: into the box, then on air as ShowWaterMark does.
    Q_INVOKABLE void ShowWaterMark(const QImage &picture);
    // Off for an advertisement break; the next ShowWaterMark brings it back.
    void hideForBreaks();
    // One step of the fade-out; tests call it instead of waiting.
    void tmrWaterMarkFade_Timer();

    // Also the output window's procedures by name: this part is one of its providers.
public slots:
    void ShowWaterMark();
    void HideWaterMark();
    // The logo window's chosen file loaded into the box, then on air as ShowWaterMark lays it.
    void ShowWaterMarkFile(const QString &file);
    // A watermark switched on is laid again at the layout's place, once its box holds a picture.
    void PlaceWatermark();
    // The console's logo refresh: laid again as PlaceWatermark does, unless a break took it off.
    void RefreshWaterMark();

private:
    void setPicture(const QImage &picture);
    void lay(int alpha);
    // An advertisement is on air and the watermark is off for breaks.
    bool hiddenForBreak() const;

    const PlayoutPorts &m_ports;
    const PlayoutState &m_state;
    int m_alpha = 0;
    // A picture that cannot be loaded is said once a session in DEBUG.txt.
    bool m_missingSaid = false;
};
