#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class Playout;
class QTimer;
class QWidget;
class WindowCopy;
namespace platform {
class ShockwaveFlash;
}

// The now/next bar: what is on now and what comes next, on the console's button and every
// VinfoGap minutes. A ".swf" BarSkin plays in shockYouAreBar, copied onto the you-are-watching
// layer; any other skin is one picture of a sequence played once on the movie-name layer, with
// the texts coming and going on the now/next text layer.
class NowNext : public QObject {
    Q_OBJECT

public:
    NowNext(QWidget &window, Playout &playout);

    QWidget *picYoureDecklink;
    platform::ShockwaveFlash *shockYouAreBar;
    // tmrYoureDecklink, the window copy of picYoureDecklink.
    WindowCopy *tmrYoureDecklink = nullptr;
    QTimer *tmrNowNextInout;
    QTimer *tmrBARSSHOW;

    // Which bar put its sequence on the movie-name layer ("NOWNEXT" or "NOWONLY"), and the
    // sequence's pattern.
    QString NameBarMode;
    QString NameBarPattern;
    int NowNextSeconds = 0;
    int BarsShowCount = 0;
    // The next item's name as the picture bar shows it.
    QString Label8;

    void ShowNowNextPictureBar();
    void ShowComingBarLayer();
    void HideComingBarLayer();
    void tmrNowNextInout_Timer();
    void tmrBARSSHOW_Timer();

    // The movie-name and now/next text layers, which the continuous movie name lays through
    // these: NameBarPattern at the bar's place (the layer emptied first), the layer emptied, a
    // text at left and top, the text emptied.
    void layNameBar(int loop);
    void layNameBar(const QString &pattern, int left, int top, int loop);
    void clearNameBar();
    void showNameBar();
    void layNameText(const QString &text, int left, int top);
    void clearNameText();
    // Both layers moved to the layout's Now box (the picture always 365 by 67), the text at the
    // size of its box; reference is the output frame's size.
    void placeNameLayers(QSize reference, QSize textBox);

public slots:
    void ShowComingBAR();
    void HideYouAreWatching();
    void shockYouAreBar_FSCommand(const QString &command, const QString &args);

private:
    void showComingBarPlaylist();
    void showComingBarTimeBased();
    // The Flash bar from frame, after its variables.
    void playFlashBar(const QString &cutHere, int frame);
    bool flashSkin() const;
    void nowNextText(const QString &text);
    void loadSkin();

    Playout &p;
};
