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

// The steps of the playout's moments, one ordered table per moment: each step's name, and its
// number where the station's sequence places it (the step times 10 or 100, plus the place in the
// step's list; for the load and the layout editor's apply, the step itself). The playout hands a
// step by its name and a graphic answers it by the same name; several graphics answering one
// step act in the order they are listed. A table runs in ascending order.

// The output window's load.
#define KELVANE_WINDOW_LOAD_STEPS(X)                                                               \
    X(ScoreSizes, 8)                                                                               \
    X(Scores, 18)                                                                                  \
    X(InfoLines, 19)                                                                               \
    X(LogoNames, 21)                                                                               \
    X(NowNext, 23)                                                                                 \
    X(TimeBox, 28)                                                                                 \
    X(VerticalAds, 32)                                                                             \
    X(BreakingNews, 34)                                                                            \
    X(ScrollArea, 36)

// The layout editor's apply to the running output.
#define KELVANE_PLACE_STEPS(X)                                                                     \
    X(WeatherBox, 1)                                                                               \
    X(SignagePlayer, 2)                                                                            \
    X(Watermark, 3)                                                                                \
    X(LogoSlots, 4)                                                                                \
    X(TimeBox, 5)                                                                                  \
    X(MovieName, 6)                                                                                \
    X(Scores, 8)                                                                                   \
    X(BreakingNews, 9)

// A break's start (the output window's HideCONTROLS).
#define KELVANE_BREAK_HIDE_STEPS(X)                                                                \
    X(TimeBox, 40)                                                                                 \
    X(NowNext, 51)                                                                                 \
    X(LogoSlots, 52)                                                                               \
    X(InfoLines, 53)                                                                               \
    X(Scrolls, 54)                                                                                 \
    X(BreakingNews, 60)                                                                            \
    X(DirectScores, 90)                                                                            \
    X(WeatherBox, 100)

// Its return (ShowCONTROLS).
#define KELVANE_BREAK_RETURN_STEPS(X)                                                              \
    X(DirectScores, 60)                                                                            \
    X(WeatherBox, 80)                                                                              \
    X(TimeBox, 90)                                                                                 \
    X(NewsBoxes, 100)                                                                              \
    X(EmergencyLines, 110)                                                                         \
    X(FillerScrolls, 130)                                                                          \
    X(Scrolls, 131)                                                                                \
    X(BreakingNews, 140)

// The session's stop (StopAllTimers).
#define KELVANE_SESSION_STOP_STEPS(X)                                                              \
    X(tmrCheckForTBScrolls, 1)                                                                     \
    X(tmrForSWFBanners, 2)                                                                         \
    X(tmrScrollGraphicswf, 3)                                                                      \
    X(TmrWaitAminute, 4)                                                                           \
    X(timer1playad, 5)                                                                             \
    X(timer2playad, 6)

// The output window's unload; the 300s are its timers, in the window's order.
#define KELVANE_UNLOAD_STEPS(X)                                                                    \
    X(OverlayFlags, 100)                                                                           \
    X(tmrCaptionswf, 301)                                                                          \
    X(tmrBNswf, 302)                                                                               \
    X(tmrChannelLogo1, 303)                                                                        \
    X(tmrChannelLogo2, 304)                                                                        \
    X(tmrChannelLogo3, 305)                                                                        \
    X(tmrChannelLogo4, 306)                                                                        \
    X(tmrCricketScoreswf, 307)                                                                     \
    X(tmrDeckLinkShockTime, 308)                                                                   \
    X(tmrForScrollStart, 310)                                                                      \
    X(tmrLogoswf0, 312)                                                                            \
    X(tmrLogoswf1, 313)                                                                            \
    X(tmrLogoswf2, 314)                                                                            \
    X(tmrLogoswf3, 315)                                                                            \
    X(tmrPollswf, 318)                                                                             \
    X(tmrTBVertAds, 321)                                                                           \
    X(tmrYoureDecklink, 322)                                                                       \
    X(Timer4, 326)                                                                                 \
    X(tmrBannerAds, 327)                                                                           \
    X(MovieNameSequence, 401)                                                                      \
    X(InfoBar1Sequence, 402)                                                                       \
    X(InfoBar2Sequence, 403)                                                                       \
    X(InfoBar3Sequence, 404)                                                                       \
    X(InfoBar4Sequence, 405)                                                                       \
    X(BreakingNewsSequence, 406)                                                                   \
    X(NewsBarFlags, 500)                                                                           \
    X(ScrollEngine, 1300)

// The scroll ads' end closes the output window.
#define KELVANE_EXIT_CLOSE_STEPS(X) X(timer1playad, 1)

// An item of the list starts (the play loop's PlayTopVideo): the section times 1000, plus the
// step times 10, plus the place. Sections: 0 every item, 1 fillers, 2 coming up, 5
// advertisement, 6 movie, 7 advertisement and movie, 8 the opened item's start, 9 the list's end.
#define KELVANE_ITEM_START_STEPS(X)                                                                \
    X(MovieName, 11)                                                                               \
    X(FillerLogos, 1051)                                                                           \
    X(ComingUpInfoLines, 2021)                                                                     \
    X(ComingUpScrolls, 2022)                                                                       \
    X(SqueezedAdBanner, 5011)                                                                      \
    X(AdBanner, 5041)                                                                              \
    X(MovieBanner, 6041)                                                                           \
    X(MovieLogo1, 6051)                                                                            \
    X(MovieLogo2, 6052)                                                                            \
    X(MovieLogo3, 6053)                                                                            \
    X(MovieLogo4, 6054)                                                                            \
    X(MovieScrolls, 6055)                                                                          \
    X(MovieLogos, 6056)                                                                            \
    X(TitledMovieName, 7101)                                                                       \
    X(UntitledMovieName, 7102)                                                                     \
    X(Watermark, 8041)                                                                             \
    X(AdMagicBars, 8061)                                                                           \
    X(MovieMagicBars, 8062)                                                                        \
    X(ListEndNowNext, 9021)                                                                        \
    X(ListEndLogos, 9023)

// The operator's next ends the item on air, by its section as at its start.
#define KELVANE_ITEM_END_STEPS(X) X(ComingUp, 2)

// One filler starts: the step times 10 plus the place, 1000 more in its click.
#define KELVANE_FILLER_START_STEPS(X)                                                              \
    X(MovieName, 21)                                                                               \
    X(Banner, 51)                                                                                  \
    X(MagicBars, 52)                                                                               \
    X(ClickMovieName, 1061)

// The coming-up list goes on air: the step of its showing times 10 plus the place.
#define KELVANE_COMING_UP_SHOW_STEPS(X)                                                            \
    X(InfoLines, 21)                                                                               \
    X(Scrolls, 22)                                                                                 \
    X(LogoSlots, 31)                                                                               \
    X(Movie, 51)                                                                                   \
    X(List, 61)                                                                                    \
    X(Refresh, 71)

// The live input goes on air: LiveStart's step times 10 plus the place, StartTV's 1000 more.
#define KELVANE_LIVE_START_STEPS(X)                                                                \
    X(MovieName, 11)                                                                               \
    X(MagicBars, 51)                                                                               \
    X(LogoSlots, 1011)                                                                             \
    X(tmrBARSSHOW, 1012)                                                                           \
    X(Banner, 1161)

// An advertisement over live takes the picture, and the live picture comes back.
#define KELVANE_AD_OVER_LIVE_START_STEPS(X) X(LogoSlots, 21)
#define KELVANE_AD_OVER_LIVE_END_STEPS(X) X(LogoSlots, 41)

// Every moment with its table.
#define KELVANE_MOMENTS(X)                                                                         \
    X(WindowLoad, KELVANE_WINDOW_LOAD_STEPS)                                                       \
    X(BreakHide, KELVANE_BREAK_HIDE_STEPS)                                                         \
    X(BreakReturn, KELVANE_BREAK_RETURN_STEPS)                                                     \
    X(SessionStop, KELVANE_SESSION_STOP_STEPS)                                                     \
    X(Unload, KELVANE_UNLOAD_STEPS)                                                                \
    X(ExitClose, KELVANE_EXIT_CLOSE_STEPS)                                                         \
    X(ItemStart, KELVANE_ITEM_START_STEPS)                                                         \
    X(ItemEnd, KELVANE_ITEM_END_STEPS)                                                             \
    X(FillerStart, KELVANE_FILLER_START_STEPS)                                                     \
    X(ComingUpShow, KELVANE_COMING_UP_SHOW_STEPS)                                                  \
    X(LiveStart, KELVANE_LIVE_START_STEPS)                                                         \
    X(AdOverLiveStart, KELVANE_AD_OVER_LIVE_START_STEPS)                                           \
    X(AdOverLiveEnd, KELVANE_AD_OVER_LIVE_END_STEPS)

// The on-air graphics as the playout reaches them. Its moments (the output window's load step
// by step; an item's, a filler's and the live input's start, a break and its return, the
// session's stop and the unload) reach, step by step, every graphic that answers them; a
// graphic's own procedures and its timers are reached by the names it registers, the same names
// other windows call it by.
class OnAirGraphics {
public:
#define KELVANE_MOMENT_NAME(m, steps) m,
    enum class Moment : uint8_t { KELVANE_MOMENTS(KELVANE_MOMENT_NAME) };
#undef KELVANE_MOMENT_NAME

    // Each moment's steps by name: OnAirGraphics::BreakHide::TimeBox.
#define KELVANE_STEP_NAME(step, number) step = number,
#define KELVANE_STEP_ENUM(m, steps) enum class m : uint16_t { steps(KELVANE_STEP_NAME) };
    KELVANE_MOMENTS(KELVANE_STEP_ENUM)
    // The layout editor's apply, a step at a time (the output window's PlaceFromLayout).
    KELVANE_STEP_ENUM(Place, KELVANE_PLACE_STEPS)
#undef KELVANE_STEP_ENUM
#undef KELVANE_STEP_NAME

    // One step of one moment, as the playout hands it and a graphic answers it.
    struct Step {
#define KELVANE_STEP_FROM(m, steps)                                                                \
    constexpr Step(m step)                                                                         \
        : moment(Moment::m)                                                                        \
        , number(uint16_t(step))                                                                   \
    {                                                                                              \
    }
        KELVANE_MOMENTS(KELVANE_STEP_FROM)
#undef KELVANE_STEP_FROM
        friend constexpr bool operator==(Step, Step) = default;

        Moment moment;
        uint16_t number;
    };

    virtual ~OnAirGraphics() = default;
    virtual void at(Step step) = 0;
    // The procedure of the graphic that has it, by name, with its arguments; what it answers,
    // or an invalid value when no graphic has it.
    virtual QVariant call(const QString &procedure, const QVariantList &args = {}) = 0;
    // A timer by its name, stopped by the graphic that owns it, or one of the output window's own;
    // an array's carries its index as its name does ("tmrLogoswf(0)", "tmrChannelLogo1"). A name
    // nobody owns stops nothing.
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
