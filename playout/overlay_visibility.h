#pragma once

#include "playout/playout_ports.h"

#include <QObject>
#include <QTimer>

class Playout;

// The overlays of the output window as a whole: all taken off before an advertisement, a
// coming-up list or a video over live, and put back a moment after the next item has started.
// Also the output player's Started event and the background music's Complete event.
class OverlayVisibility : public QObject, public OverlayControl {
    Q_OBJECT

public:
    // Becomes the playout's overlay port unless the window has wired one already.
    explicit OverlayVisibility(Playout &playout);
    ~OverlayVisibility() override;

    // 250 ms after an item started; its handler disables it again.
    QTimer tmrGapToShowControls;

    void enableGapToShowControls() override;
    void disableGapToShowControls() override;
    void tmrGapToShowControls_Timer();

public slots:
    // Also the output window's procedures by name: this is one of its providers.
    void HideCONTROLS() override;
    void ShowCONTROLS();
    // The time-based playout's gap before the overlays come back, in milliseconds.
    void EnableGapToShowControls(int interval);

public:
    // A newly opened file or live input has reached the output.
    void Pexor1_Started();
    // A background music file has ended: the next one of the music folder starts.
    void PexorMP3_Complete();

private:
    void stopMusic();

    Playout &p;
};
