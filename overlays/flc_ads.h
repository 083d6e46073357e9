#pragma once

#include "overlays/part_links.h"

#include <QObject>
#include <QString>

class FlcPlayer;
class QWidget;

// FLC advertisements of the scroll scripts: the animation plays full-frame in MasFLCPlayer1, of
// which the strip picFLCContainer at the scroll position shows the band FLCOffSet selects. The
// strip is a window over the output, not a layer: it is in no composed frame.
class FlcAds : public QObject, public FlcStrip {
    Q_OBJECT

public:
    explicit FlcAds(QWidget &window);

    QWidget *picFLCContainer;
    FlcPlayer *MasFLCPlayer1;
    // The scroll script the strip's end walks on, handed in by the output window's graphics.
    ScriptWalk *walk = nullptr;

    // Plays an animation of the ads folder in the strip.
    void startFlcAd(const QString &adName) override;
    // Hides the strip; the animation runs on to its end.
    void hideFlcStrip() override;

    // Also the output window's procedures by name: this part is one of its providers.
public slots:
    void PlayNextFLC();
    void MasFLCPlayer1_StartAnimation();
    void MasFLCPlayer1_EndAnimation();
    // The settings windows' moves: the strip to the scroll position SCROLLTOP, the player to
    // the band FLCOffSet selects.
    void PlaceFLCStrip();
    void PlaceFLCPlayer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
