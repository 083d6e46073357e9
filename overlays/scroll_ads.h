#pragma once

#include "overlays/part_links.h"
#include "platform/text_picture.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class FlcPlayer;
class Playout;
class PictureBox;
class WindowCopy;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;
class QWidget;
struct AdFileRecord;
struct AdGroupRecord;
namespace platform {
class ShockwaveFlash;
class RichTextBox;
} // namespace platform

// The scroll advertisements of a session: the engine that starts, hides, halts and resumes
// them, the walk over the session's group file with its log and play reports, each ad's
// graphic and text on the scroll layers, and the hidden boxes they are drawn in. Its controls
// and timers are children of the output window under their names; its slots are reached by
// name like the window's own procedures.
class ScrollAds : public QObject, public ScrollRestart, public ScriptWalk {
    Q_OBJECT
    Q_PROPERTY(short ScrollsRunning MEMBER ScrollsRunning)
    Q_PROPERTY(QString JPGScrollFile MEMBER JPGScrollFile)
    // Whether the scrolls are started, which the console's start/stop button shows: set by the
    // engine's show and the operator's start, cleared by the operator's stop. A new window
    // starts from the operator's last word, as the button keeps its caption between sessions.
    Q_PROPERTY(bool ScrollsStarted READ ScrollsStarted WRITE setScrollsStarted NOTIFY
            ScrollsStartedChanged)

public:
    // The other parts the scrolls drive: the FLC strip, the GIF player, the signage window.
    ScrollAds(
        QWidget &window, Playout &playout, FlcStrip &flc, ScrollAdGif &gif, SignageWindow &signage);
    // The two refresh timers of the graphic scroll layer.
    void setRefresh(WindowCopy *scrollGraphic, WindowCopy *shockUcn);

    // Hidden boxes: the designed ad's graphic, the whole-movie ad, the text and its strip.
    QWidget *CrwBox2003;
    std::array<QLabel *, 3> xpic4 {};
    platform::ShockwaveFlash *ShockwaveFlash1playads;
    PictureBox *picDeckLinkGraphic;
    platform::ShockwaveFlash *shockwaveDecklink;
    PictureBox *picUCNSwf;
    platform::ShockwaveFlash *ShockUCN;
    QWidget *RTXContainer;
    platform::RichTextBox *RichTextBox2;
    PictureBox *picRTFPicture;
    PictureBox *picJPG;
    QLineEdit *txtUnicodePlay;
    QCheckBox *chkUTH;
    QLabel *lblEndPoint, *lblAdfile, *label3playad, *lblPic, *lblAd, *lblDate;
    // The FLC strip's player, which the set-up lays at the output size; handed over by the
    // graphics.
    FlcPlayer *MasFLCPlayer1 = nullptr;

    // The FLC strip's back colour box.
    PictureBox *picFLCBGCOLOR;

    QTimer *TmrWaitAminute, *tmrCheckForTBScrolls, *tmrForSWFBanners, *tmrForENDswfUCN;
    QTimer *timer1playad, *timer2playad, *tmrVexumoForScroll;
    WindowCopy *tmrScrollGraphicswf = nullptr;
    WindowCopy *tmrShockUCN = nullptr;
    // The output window's own start timer, which the engine stops once the scrolls start.
    QTimer *tmrForScrollStart = nullptr;

    // Engine and set-up.
    short ScrollsRunning = 0;
    int16_t ScrollBoxesReady = 0;
    int16_t ScrollsOn = 0;
    int UCNSwfLeft = 0;
    // The walk.
    int16_t SkippedAdCount = 0;
    QString ScrollAdToReport;
    // The ad on air.
    QString JPGScrollFile;
    int JPGScrollTop = 0;
    int GraphicBoxHeight = 0;
    int OverlapBox = 0;
    int ScrollLevel = 0;
    int GraphicLeft = 0;
    int TextBoxHeight = 0;
    int GraphicTopOffset = 0;
    int TextTopOffset = 0;
    int GraphicAlpha = 0;
    int TextAlpha = 0;
    QString AdTextName;
    int AdHasNoText = 0;
    int AdHasNoGraphics = 0;
    int SwfGraphicPlaying = 0;
    int32_t SwfTotalFrames = 0;
    int32_t SwfCurrentFrame = 0;
    // Strips rendered since the window loaded, for the benchmark.
    int stripRenders = 0;
    // The largest strip kept in memory, four bytes a pixel; tests lower it.
    qint64 stripBytesLimit = platform::text_picture::kMaxBytes;

    // Plays the walk from record, skipping what cannot play; the record it stopped at.
    // walkOn false plays that record or nothing (time-based scrolls).
    int walk(int record, bool walkOn = true);
    void playFromRecord(int record) override;
    // The GIF player's frame on the graphic layer; the layer emptied at a sequence's end.
    void layScrollAdGif(const QImage &picture, int top, int alpha);
    void clearGraphicScroll();
    bool ScrollsStarted() const { return m_started; }

public slots:
    void setScrollsStarted(bool started);
    // Engine.
    void tmrForScrollStart_Timer();
    void ShowScrollsOnly();
    void HideScrollsOnly();
    // The operator's scroll key: the ads' timers stop and the scrolls leave the output.
    void StopScrollsByKey();
    void StopScrollsForAds();
    void StartScrollsAfterAds();
    void StartScrollnowx() override;
    void tmrForSWFBanners_Timer();
    void tmrForENDswfUCN_Timer();
    // Set-up at the window's load, wind-down at its unload.
    void SetUpScrollArea();
    void PlaceGraphicBoxes();
    void StopScrollAdTimers();
    void StopScrollEngine();
    // Scripts.
    void TmrWaitAminute_Timer();
    void OpenScriptFile();
    // Plays a record without moving the script's own position (the console's "Go to Ad").
    void GotoAdRecordInScriptFile(int record);
    void SkipToNextAD();
    void tmrCheckForTBScrolls_Timer();
    void EndPlayAdForm();
    void HideScrollAdBoxes();
    void tmrVexumoForScroll_Timer();
    // Playback.
    void LoadScrollAd(const QString &name);
    void PlayAdGraphicRow(int record);
    // Rich-text scroll.
    void RTXWait();
    void RTXScroll();
    void StartTextRoll();
    void StartJPGScroll();
    void PUSH2NEXTSCROLL() override;
    void timer1playad_Timer();
    void timer2playad_Timer();
    void RTXSCROOOOLPART2();

signals:
    void ScrollsStartedChanged(bool started);

private:
    bool m_started = true;
    enum class Skip { None, Dates, Other };
    // Why a definition's header cannot go on air, empty when it can.
    QString headerFault(const AdFileRecord &header) const;
    Skip whyNotPlayable(const AdGroupRecord &record, QString *why) const;
    // The group file's records; nothing when the session's file name is not a plain name.
    std::optional<QList<AdGroupRecord>> readScript(bool *nameOk = nullptr) const;
    // Counts the records again; an empty or missing file ends the scrolls with the message.
    bool recountOrEnd();
    void appendLog(const QString &name) const;
    void startWholeMovieAd(const QString &name);
    void textStep();
    void textBoxStep();
    // The working window's buttons the scrolls switch.
    void enableConsoleExit();
    void disableScrollButtons();
    QTimer *timer(const char *name, int interval);
    int keyColour() const;
    QString adsPath(const QString &name) const;
    QString imagesPath(const QString &file) const;

    QWidget &m_window;
    Playout &m_playout;
    FlcStrip &m_flc;
    ScrollAdGif &m_gif;
    SignageWindow &m_signage;
    int m_depth = 0;
    // The ad the walk started last: still on air as started, or cut short by a halt. Only a
    // halted ad plays again when the scrolls come back: each start bills a line in the log.
    enum class AdState { None, OnAir, Halted };
    AdState m_adState = AdState::None;
    QString m_lastMinute;
    int32_t m_unicodeColour = 0;
};
