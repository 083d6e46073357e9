#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>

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

// The on-air graphics as the playout reaches them. Its moments (the output window's load step
// by step; an item's, a filler's and the live input's start, a break and its return, the
// session's stop and the unload, rank by rank) reach every graphic that answers them; a
// graphic's own procedures, its timers and whether it is on air are reached by the names it
// registers, the same names other windows call it by.
class OnAirGraphics {
public:
    enum class Moment : uint8_t {
        // The output window's load; n is the load step.
        WindowLoad,
        // A break's start and its return (the output window's HideCONTROLS and ShowCONTROLS);
        // n is the rank in its sequence: the step times 10, plus the place in the step's list.
        BreakHide,
        BreakReturn,
        // The session's stop (the output window's StopAllTimers); n is the rank in its list.
        SessionStop,
        // The output window's unload; n is the rank in its sequence: the step times 100, plus
        // the place in the step's list where the step has one.
        Unload,
        // The scroll ads' end closes the output window.
        ExitClose,
        // An item of the list starts (the play loop's PlayTopVideo); n is the section times
        // 1000, plus the step times 10, plus the place in the step. Sections: 0 every item,
        // 1 fillers, 2 coming up, 5 advertisement, 6 movie, 7 advertisement and movie, 8 the
        // opened item's start, 9 the list's end.
        ItemStart,
        // The operator's next ends the item on air; n is its section, as at its start.
        ItemEnd,
        // One filler starts; n is the step times 10 plus the place, 1000 more in its click.
        FillerStart,
        // The coming-up list goes on air; n is the step of its showing times 10 plus the place.
        ComingUpShow,
        // The live input goes on air; n is LiveStart's step times 10 plus the place, StartTV's
        // 1000 more.
        LiveStart,
        // An advertisement over live takes the picture, and the live picture comes back.
        AdOverLiveStart,
        AdOverLiveEnd,
    };

    virtual ~OnAirGraphics() = default;
    virtual void at(Moment moment, int n = 0) = 0;
    // The procedure of the graphic that has it, by name, with its arguments; what it answers,
    // or an invalid value when no graphic has it.
    virtual QVariant call(const QString &procedure, const QVariantList &args = {}) = 0;
    // Whether the graphic registered under that name is on air.
    virtual bool showing(const QString &graphic) const = 0;
    // A timer by its name, stopped by the graphic that owns it; an array's carries its index as
    // its name does ("tmrLogoswf(0)", "tmrChannelLogo1"). A name nobody owns stops nothing.
    virtual void stopTimer(const QString &timer) = 0;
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
    OverlayControl *overlays = nullptr;
    WorkingWindow *working = nullptr;
    LiveInputs *live = nullptr;
    PlayReport *report = nullptr;
    FillerListWindow *fillerList = nullptr;
    PhoneControl *phone = nullptr;
};
