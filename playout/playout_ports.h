#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <iterator>

class QWidget;

// What the playout engine of the output window reaches outside itself. Each interface is
// implemented by the window or subsystem that owns it and by recording fakes in tests.

// A player control as the playout drives it (the output player and the music player).
class OutputPlayer {
public:
    virtual ~OutputPlayer() = default;
    // Builds the playback graph; throws std::runtime_error with the player's text when the file
    // cannot be played.
    virtual void OpenFile(const QString &file, double start, double end, int unused) = 0;
    virtual int Start() = 0;
    virtual int Stop() = 0;
    virtual void SetDestRect(int x, int y, int w, int h) = 0;
    virtual void SetOverlayAlpha(int index, int alpha) = 0;
    virtual void SetTextOverlay(int index, const QString &caption, int x, int y,
        const QString &fontName, int fontSize, int bold, int italic, int colour, int backColour,
        int scrollX, int scrollY)
        = 0;
    virtual void SetBitmapOverlay(int index, const QImage &picture, int x, int y, int keyColour,
        int alpha, int scrollX, int scrollY)
        = 0;
    virtual void SetImageSequenceOverlay(
        int index, const QString &path, int x, int y, int keyColour, int alpha, int loop)
        = 0;
    // The window paints itself into the layer's picture; -1 when the layer holds none.
    virtual int UpdateBitmapOverlayFromWindow(int index, QWidget *window) = 0;
    // Where a scrolling picture layer ends (0: the output width); the text is not used.
    virtual void SetEndPoint(int index, const QString &text, int endX) = 0;
    // Throw std::runtime_error when there is no graph to ask or move.
    virtual double Position() = 0;
    virtual void setPosition(double seconds) = 0;
    virtual double Duration() = 0;
    virtual int GetAudioLevel(int &left, int &right) = 0;
    // Serial of the current playback graph (0 = none); its events carry it.
    virtual int graphSerial() const = 0;
    // The file the loop will open next and its start: a player may make it ready meanwhile.
    virtual void prepareNext(const QString &file, double start)
    {
        (void)file;
        (void)start;
    }

    // Live inputs and layer graphs; each throws std::runtime_error with the player's text when
    // the player refuses.
    virtual void OpenLive(int device, int input, int width, int height, int audio, int unused) = 0;
    virtual void SetLiveOverlay(int index, int device, int input, int width, int height, int x,
        int y, int keyColour, int alpha, int scrollX, int scrollY, int audio, int unused)
        = 0;
    virtual void SetVideoOverlay(
        int index, const QString &file, int x, int y, int keyColour, int alpha, int loop)
        = 0;
    virtual void MoveOverlay(int index, int x, int y, int w, int h, int refWidth, int refHeight)
        = 0;
    virtual void SetChromaKey(int index, int colour, int tolerance) = 0;
    virtual void setDVMixer(int value) = 0;
    virtual void setDeinterlaceInput(int value) = 0;
};

// The on-air graphics as the playout switches them in its loop: as an item starts and ends,
// for a break and its return, for a squeeze, and as the output window loads and unloads. A cue
// reaches the one graphic of the graphics table that answers it.
class OnAirGraphics {
public:
    enum class Cue : uint8_t {
        HideMovieNameContinuous,
        ShowMovieNameContinuous,
        HideInfoLinesOnly,
        RefreshInfoLines,
        HideScrollsOnly,
        ShowScrollsOnly,
        tmrForScrollStart_Timer,
        StopScrollEngine,
        SkipToNextAD,
        SetUpScrollArea,
        EnableLogos,
        HideChannelLogozForAds,
        SetIniLogoNames,
        showMagicBarsNow,
        HideMagicBars,
        HideYouAreWatching,
        // The banner cycle's tmrBannerAds on and off; the reset puts it back to its full-picture
        // phase with its second counter at 0.
        startBannerCycle,
        stopBannerCycle,
        resetBannerCycle,
        // Coming-up list: filled from the playlist, its 100 ms refresh of the background layer,
        // and its end.
        FillComingUpFromPlaylist,
        // Its picture laid on the background layer, between its movie's start and its refresh.
        layComingUpList,
        enableComingUpRefresh,
        FlashOver,
        KeyForWeatherPressed,
        ShowTimeBoxNow,
        HideTimeBoxNow,
        // For a break: the time box's layer out of sight; the breaking news off its layer and
        // text, counting as not showing; the manual score bar's layer out and back.
        hideTimeBoxLayer,
        takeBreakingNewsOff,
        hideScoreLayer,
        showScoreLayer,
        // The emergency-line and breaking-news boxes back at their places (NEWSLINEBOXLEFT,
        // BNEWSTOP, BNEWSLEFT).
        placeNewsBoxes,
        // The window's unload: the movie name's picture sequence emptied, and the breaking
        // news's while it runs as one.
        clearMovieNameSequence,
        clearBreakingNewsSequence,
        // The window's unload: the logo-slot, scroll-hide and news-bar flags go back to clear.
        // New cues go above these two, which stay last.
        clearOverlayFlags,
        clearNewsBarFlags,
    };
    // Cues that carry a number.
    enum class NumberCue : uint8_t {
        LoadNShowChannelLogoz, // a slot, 1 to 4
        ShowBreakingNews, // non-zero starts, 0 stops
        LoadEmergencyLine, // 0 or 1
        showEmergencyLine, // 0 or 1: tmrFlashNews(4 + n) and its box
        clearInfoBarSequence, // the window's unload: a news bar's picture sequence, 1 to 4
        loadPanels, // the output window's load step that sets up the panels; stays last
    };
    // What the playout reads of the graphics.
    enum class Showing : uint8_t {
        MagicBars,
        BreakingNews,
        WeatherBox,
    };

    virtual ~OnAirGraphics() = default;
    virtual void cue(Cue cue) = 0;
    virtual void cue(NumberCue cue, int n) = 0;
    virtual bool showing(Showing what) const = 0;
    // The timers the playout stops for a scroll key, a live start and the window's unload,
    // named as the timers are; each is stopped by the graphic that owns it. Those of an array
    // take their index as the timer's name does.
    enum class Timer : uint8_t {
        // The scroll engine's, its graphic scroll's copy and its start.
        tmrCheckForTBScrolls,
        tmrForSWFBanners,
        tmrScrollGraphicswf,
        TmrWaitAminute,
        timer1playad,
        timer2playad,
        tmrForScrollStart,
        tmrCaptionswf,
        tmrBNswf,
        tmrChannelLogo, // a slot, 1 to 4
        tmrLogoswf, // a slot, 0 to 3
        tmrCricketScoreswf,
        tmrDeckLinkShockTime,
        Timer4,
        // The output window's own: the poll result's and the vertical banner's copy.
        tmrPOLL,
        tmrSWFVA,
        tmrPollswf,
        tmrTBVertAds,
        tmrYoureDecklink,
        tmrBARSSHOW,
        // No part of the station has these: their stop does nothing.
        tmrWaitASecForNextEMLine, // 0 or 1
    };
    // A timer's name, as the traces and the tests' journals write it.
    static QString timerName(Timer timer, int index = 0);
    virtual void stopTimer(Timer timer, int index = 0) = 0;
};

inline QString OnAirGraphics::timerName(Timer timer, int index)
{
    static const char *const names[] = { "tmrCheckForTBScrolls", "tmrForSWFBanners",
        "tmrScrollGraphicswf", "TmrWaitAminute", "timer1playad", "timer2playad",
        "tmrForScrollStart", "tmrCaptionswf", "tmrBNswf", "tmrChannelLogo%1", "tmrLogoswf(%1)",
        "tmrCricketScoreswf", "tmrDeckLinkShockTime", "Timer4", "tmrPOLL", "tmrSWFVA", "tmrPollswf",
        "tmrTBVertAds", "tmrYoureDecklink", "tmrBARSSHOW", "tmrWaitASecForNextEMLine(%1)" };
    static_assert(std::size(names) == size_t(Timer::tmrWaitASecForNextEMLine) + 1);
    const QString name = QString::fromLatin1(names[size_t(timer)]);
    return name.contains(u'%') ? name.arg(index) : name;
}

// The graphics the playout hands something of its own, each answered by its graphic.

// An item's instruction file, applied as the item starts.
class ItemInstructionsGraphic {
public:
    virtual ~ItemInstructionsGraphic() = default;
    virtual void ApplyItemInstructions(const QString &file) = 0;
};

// The watermark picture the play loop loaded itself.
class WatermarkGraphic {
public:
    virtual ~WatermarkGraphic() = default;
    virtual void ShowWaterMark(const QImage &picWaterMark) = 0;
};

// Each line switched on is loaded, its timer started and its box shown, the boxes stacked from
// NEWSLINEBOXTOP.
class EmergencyLinesGraphic {
public:
    virtual ~EmergencyLinesGraphic() = default;
    virtual void stackEmergencyLines(bool line1, bool line2) = 0;
};

// Coming-up list: fill it from the day's schedule (setting the playout's NothingComingUp when
// nothing is listed), start its movie at the output size.
class ComingUpGraphic {
public:
    virtual ~ComingUpGraphic() = default;
    virtual void UpdateComingUpBannerTB(const QString &date) = 0; // "DD-MM-YYYY"
    virtual void startComingUpMovie(int width, int height) = 0;
};

// The poll box's counts after each poll result.
class PollCountsGraphic {
public:
    virtual ~PollCountsGraphic() = default;
    virtual void setPollCounts(int yes, int no) = 0;
};

// Overlays as a whole: hidden before advertisements and the like, back 250 ms after an item
// has started.
class OverlayControl {
public:
    virtual ~OverlayControl() = default;
    virtual void HideCONTROLS() = 0;
    virtual void enableGapToShowControls() = 0;
    virtual void disableGapToShowControls() = 0;
};

// The working window's values, labels and procedures that the playout reads and calls.
class WorkingWindow {
public:
    virtual ~WorkingWindow() = default;
    virtual void SHOWPLAYLIST() = 0;
    virtual void ContinueWhatever() = 0;
    virtual void SetAspectRatio() = 0;
    virtual void SetChromaNow(const QString &file) = 0;
    virtual QString lblBackImage() const = 0;
    virtual void cmdStopVideoDuringLive_Click() = 0;
    virtual void cmdStopSession_Click() = 0;
    virtual bool MovieHaltedForAds() const = 0;
    virtual void setMovieHaltedForAds(bool halted) = 0;
    virtual QString TrackLine() const = 0;
    virtual void setAdPlayOverContinueMovie(int value) = 0;
    virtual QString LBLTIME() const = 0;
    virtual void setLBLTIME(const QString &text) = 0;
    virtual void setPicLiveStatusVisible(bool visible) = 0;
    virtual void hidePictureCover() = 0;
    // Width 1 and hidden, as at every item start; hidden alone when the list empties.
    virtual void resetPictureShield() = 0;
    virtual void hidePictureShield() = 0;
    virtual void enableTimer1() = 0;
    virtual void enableBackIn() = 0;
    virtual void setCmdStartStopInfoLinesCaption(const QString &caption) = 0;
    virtual void setCmdStartStopBreakingNewsCaption(const QString &caption) = 0;
    virtual void cmdStartStopInfoLines_Click() = 0;
    virtual bool ShockPoll_Visible() const = 0;
    virtual void setShockPoll_Visible(bool visible) = 0;
    virtual void cmdSMSPoll_Click() = 0;
    virtual bool CricketButtonPressed() const = 0;
    virtual void ShowHideCricketScores(int show) = 0;
    virtual void cmdRefreshLogos_Click() = 0;
    virtual void setCmdStartStopScrollsCaption(const QString &caption) = 0;

    // The video over live.
    virtual int ControlsHiddenDuringVideoPlayoutDuringLive() const = 0;
    virtual void setControlsHiddenDuringVideoPlayoutDuringLive(int value) = 0;
    // Its end: cmdStopVideoDuringLive disabled, Timer3Ad stopped, the progress bar emptied.
    virtual void endVideoOverLive() = 0;

    // What the on-air graphics switch on the console: the weather key's caption, the exit button
    // enabled, the scroll buttons (cmdStartStopScrolls, cmdRefreshScrolls, cmdNextScroll)
    // disabled, and the scroll navigation (cmdNextScroll, txtgoto, cmdScrollGoto) disabled while
    // the signage player walks its own script.
    virtual void setCmdWeatherBoxCaption(const QString &caption) = 0;
    virtual void enableCmdExit() = 0;
    virtual void disableScrollButtons() = 0;
    virtual void disableScrollNavigation() = 0;
};

// Live inputs, picture-in-picture and advertisements over live.
class LiveInputs {
public:
    virtual ~LiveInputs() = default;
    virtual void LiveStart() = 0;
    virtual void StartTV() = 0;
    virtual void StopChroma(int keep) = 0;
    virtual void StopLive() = 0;
    // A spot advertisement plays over the live picture.
    virtual bool spotAdOverLivePlaying() const = 0;
    // The network stream ended: mark it for reconnection and start checking the connection.
    virtual void reconnectStream() = 0;
    // A stream that started again needs no reconnection: the mark is cleared and the check
    // stopped.
    virtual void streamStarted() = 0;
    virtual void HidePIP() = 0;
    virtual void StartPIP() = 0;
};

// The advertisement play report, sent a moment after the item started.
class PlayReport {
public:
    virtual ~PlayReport() = default;
    virtual void enableReport() = 0;
};

// The filler random list window: shows the filler order, names of files in folder.
class FillerListWindow {
public:
    virtual ~FillerListWindow() = default;
    virtual void showOrder(const QStringList &names, const QString &folder) = 0;
};

// The telephone line of the remote control.
class PhoneControl {
public:
    virtual ~PhoneControl() = default;
    virtual bool LineOpen() const = 0;
    virtual void TapiStart() = 0;
    virtual void OffTheLine() = 0;
};

// Everything above, as the output window hands it to its playout engine.
struct PlayoutPorts {
    OutputPlayer *Pexor1 = nullptr;
    OutputPlayer *PexorMP3 = nullptr;
    OnAirGraphics *graphics = nullptr;
    ItemInstructionsGraphic *instructions = nullptr;
    WatermarkGraphic *watermark = nullptr;
    EmergencyLinesGraphic *emergencyLines = nullptr;
    ComingUpGraphic *comingUp = nullptr;
    PollCountsGraphic *poll = nullptr;
    OverlayControl *overlays = nullptr;
    WorkingWindow *working = nullptr;
    LiveInputs *live = nullptr;
    PlayReport *report = nullptr;
    FillerListWindow *fillerList = nullptr;
    PhoneControl *phone = nullptr;
};
