#pragma once

#include "overlays/part_links.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

class AniGif;
class FileListBox;
class QLabel;
class QTimer;
class QWidget;
class ScrollAds;
class Watermark;
class WindowCopy;
struct PlayoutPorts;
struct PlayoutState;
namespace platform {
class ShockwaveFlash;
}

// The four channel-logo slots of the output window, each on its logo layer: a still, a GIF, a
// Flash movie, a picture sequence or (in three editions) a video, one fixed file or a rotation
// through the slot's logos folder; hidden for advertisement breaks and shown again. Slots differ
// only by their data (index 0 to 3 for slots 1 to 4). The fifth GIF control carries the scroll
// advertisements' GIF graphic.
class LogoSlots : public QObject, public ScrollAdGif {
    Q_OBJECT
    // The slots the working window's console keeps hidden for the session.
    Q_PROPERTY(short HideLogo1ForThisSession MEMBER HideLogo1ForThisSession)
    Q_PROPERTY(short HideLogo2ForThisSession MEMBER HideLogo2ForThisSession)
    Q_PROPERTY(short HideLogo3ForThisSession MEMBER HideLogo3ForThisSession)
    Q_PROPERTY(short HideLogo4ForThisSession MEMBER HideLogo4ForThisSession)
    // The file now shown in each slot, as the slot's loader keeps it.
    Q_PROPERTY(QString LogoFilePath1 MEMBER LogoFilePath1)
    Q_PROPERTY(QString LogoFilePath2 MEMBER LogoFilePath2)
    Q_PROPERTY(QString LogoFilePath3 MEMBER LogoFilePath3)
    Q_PROPERTY(QString LogoFilePath4 MEMBER LogoFilePath4)

public:
    LogoSlots(QWidget &window, const PlayoutPorts &ports, const PlayoutState &state,
        Watermark &watermark);
    ~LogoSlots() override;

    struct Slot {
        QWidget *picLogoswf = nullptr; // black box of the Flash logo, copied onto the layer
        platform::ShockwaveFlash *shockLogo = nullptr;
        WindowCopy *tmrLogoswf = nullptr;
        QLabel *DeckLogoBMP = nullptr;
        AniGif *AniGIF1 = nullptr;
        FileListBox *FileLogo = nullptr;
        QTimer *tmrChannelLogo = nullptr; // the rotation clock, 1 s
        QLabel *lblLogoFinishedTime = nullptr;
        QTimer *fade = nullptr; // one step of a smooth hand-over a tick

        QString LogoForPlay;
        bool LogoLoaded = false;
        int LogoFileIndex = 0;
        int LogoRotationStarted = 0;
        QString CurrentLogoFile;
        QString CurrentLogoType;
        // The smooth hand-over under way.
        QImage fadePicture;
        int fadeX = 0, fadeY = 0, fadeAlpha = 0, fadeTarget = 0;
    };
    std::array<Slot, 4> slot;
    short HideLogo1ForThisSession = 0;
    short HideLogo2ForThisSession = 0;
    short HideLogo3ForThisSession = 0;
    short HideLogo4ForThisSession = 0;
    QString LogoFilePath1;
    QString LogoFilePath2;
    QString LogoFilePath3;
    QString LogoFilePath4;
    // AniGIF1(4): the scroll advertisements' GIF graphic.
    AniGif *scrollAdGif = nullptr;
    int GraphicTopOffset = 0;
    int GraphicAlpha = 0;
    // The scroll ads, which lay the GIF's frames on their graphic layer.
    ScrollAds *graphicScroll = nullptr;

    // The window-copy timers of the Flash boxes, made by the graphics with the other refresh
    // timers.
    void setRefresh(int k, WindowCopy *copy);

    Q_INVOKABLE void LoadNShowChannelLogoz(int n); // 1 to 4
    // The window's unload: slots count as never loaded, rotations as never started.
    void clearOverlayFlags();
    // A file an instruction names goes on its slot: a Flash movie or a GIF is loaded into the
    // slot's box or GIF control first. Errors are the slot's, the layer keeps what it showed.
    void showItemLogo(int k, const QString &file);
    // A hand-over that fades one step a tick; tests call it instead of waiting.
    void fadeStep(int k);

    // The scroll advertisement's GIF graphic: loaded from a stored path (a bare name lies in the
    // images folder), started and laid on its layer frame by frame; stopped.
    void startScrollAdGif(const QString &file, int topOffset, int alpha) override;
    void stopScrollAdGif() override;

    // The rotation's clock and its list's click, the GIF controls' frame event (index 4: the
    // scroll advertisement's GIF).
    void tmrChannelLogo_Timer(int n);
    void FileLogo_Click(int n);
    void AniGIF1_Frame(int Index);

    // Also the output window's procedures by name: this part is one of its providers.
    // OverlayLogo is reached by name from the console's logo boxes, which have no trap: a file
    // that cannot be found or read gets the slot's message here and the layer keeps what it
    // showed.
public slots:
    void OverlayLogo(int k, const QString &file, int myleft, int mytop, int MYHEIGHT, int MYWIDTH,
        int mytype, int smooth, int alphaLevel);
    void EnableLogos();
    void HideChannelLogozForAds();
    void SetIniLogoNames();
    void LoadNShowChannelLogoz1() { LoadNShowChannelLogoz(1); }
    void LoadNShowChannelLogoz2() { LoadNShowChannelLogoz(2); }
    void LoadNShowChannelLogoz3() { LoadNShowChannelLogoz(3); }
    void LoadNShowChannelLogoz4() { LoadNShowChannelLogoz(4); }
    void JustShowChannelLogoz1() { JustShowChannelLogoz(1); }
    void JustShowChannelLogoz2() { JustShowChannelLogoz(2); }
    void JustShowChannelLogoz3() { JustShowChannelLogoz(3); }
    void JustShowChannelLogoz4() { JustShowChannelLogoz(4); }
    void UpdateANIGIF();
    // The text a Flash logo of slot Index (0 to 3) shows in its movie's "txtline1".
    void SetLogoText(int Index, const QString &text);
    // The four logo layers moved to the layout's places, each keeping its size; the reference
    // is the output frame's size the layers were laid at.
    void PlaceLogos(int RefWidth, int RefHeight);
    // The layer of slot Index (0 to 3) at Alpha, as the console's logo box fades it out.
    void SetLogoAlpha(int Index, int Alpha);

public:
    void JustShowChannelLogoz(int n);

private:
    // The slot's load steps under its trap: an error ends them with the slot's message.
    void trapped(int n, const std::function<void()> &steps);
    // One file on slot k's layer by its type; throws for a still that cannot be found or read.
    void putOnLayer(int k, const QString &file, int myleft, int mytop, int MYHEIGHT, int MYWIDTH,
        int mytype, int smooth, int alphaLevel);
    void startRotation(int n);
    void selectFile(int n, int row);
    void loadAndShow(int n);
    // A Flash movie into the slot's box at its size, a GIF into the slot's GIF control.
    void prepareFile(int k, const QString &file);
    void hideLiveOnlySlot();
    void pushGifFrame(int k);
    void hand(int k, const QImage &picture, int x, int y, int alpha, int smooth, int stepMs);
    void stopFade(int k);
    int hiddenForSession(int n) const;
    // Whether slot n stays as it is: hidden for the break while an advertisement plays, or set
    // by the item's instruction file until the next item starts.
    bool heldOff(int n) const;
    void reportError(int n, int number);

    QWidget &m_window;
    const PlayoutPorts &m_ports;
    const PlayoutState &m_state;
    Watermark &m_watermark;
};
