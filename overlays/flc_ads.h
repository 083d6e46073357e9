#pragma once

#include <QObject>
#include <QString>

class FlcPlayer;
class OutputGraphics;
class QWidget;

// FLC advertisements of the scroll scripts: the animation plays full-frame in MasFLCPlayer1, of
// which the strip picFLCContainer at the scroll position shows the band FLCOffSet selects. The
// strip is a window over the output, not a layer: it is in no composed frame.
class FlcAds : public QObject {
    Q_OBJECT

public:
    FlcAds(QWidget &window, OutputGraphics &graphics);

    QWidget *picFLCContainer;
    FlcPlayer *MasFLCPlayer1;

    // Plays an animation of the ads folder in the strip.
    void start(const QString &adName);
    // Hides the strip; the animation runs on to its end.
    void hideStrip();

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

private:
    OutputGraphics &m_graphics;
};
