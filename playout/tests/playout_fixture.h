/*
 * Gives playout tests an engine whose surroundings are fakes writing to one shared list of call
 * lines, so a test can check what was called and in which order. PlayoutTest builds two fake
 * players and one object that answers the neighbour ports, fills the settings store and makes the
 * engine on first use. Steps the engine hands to the graphics run through the real graphic
 * descriptions, whose procedure calls come back to the recorder as log lines or player calls.
 * Flags and hooks on the fakes let a test choose answers, make opens fail or act in the middle of
 * a call. File writes end on disk later, so they are settled before a list is written and before
 * the fixture goes away.
 */
#pragma once

#include "core/bookkeeping_writer.h"
#include "core/overlay_layers.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "overlays/on_air_graphic.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playout/playout.h"
#include "testing/files.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <set>

#include <stdexcept>
#include <sys/resource.h>

namespace playout_testing {

// A player that records what it is asked. Files named in `unplayable` fail to open; each open
// makes a new graph serial.
class FakePlayer : public OutputPlayer {
public:
    // The log is kept by reference and shared with the other player and the neighbours, so their
    // lines stand in true call order; the name tells the players apart.
    explicit FakePlayer(QStringList &log, const QString &name)
        : m_log(log)
        , m_name(name)
    {
    }

    // The call is logged before the failure is thrown, so a failed open still shows in the log. In
    // that case serial, opened and position keep their values from the last good open.
    void OpenFile(const QString &file, double start, double end, int) override
    {
        m_log << QStringLiteral("%1.OpenFile %2 %3 %4").arg(m_name, file).arg(start).arg(end);
        if (unplayable.count(file))
            throw std::runtime_error("Can't connect video...");
        ++serial;
        opened = file;
        position = start;
    }
    // Fails with -1 until something has been opened. Stop does not take the serial back, so after
    // one good open both Start and Stop go on answering 0.
    int Start() override
    {
        m_log << m_name + ".Start";
        return serial ? 0 : -1;
    }
    int Stop() override
    {
        m_log << m_name + ".Stop";
        return serial ? 0 : -1;
    }
    void SetDestRect(int x, int y, int w, int h) override
    {
        m_log
            << QStringLiteral("%1.SetDestRect %2 %3 %4 %5").arg(m_name).arg(x).arg(y).arg(w).arg(h);
    }
    void SetOverlayAlpha(int index, int alpha) override
    {
        m_log << QStringLiteral("%1.SetOverlayAlpha %2 %3").arg(m_name).arg(index).arg(alpha);
    }
    // The line does not follow the argument order: colour and back come straight after size, and
    // bold, italic and the two scroll steps stand at the end.
    void SetTextOverlay(int index, const QString &caption, int x, int y, const QString &font,
        int size, int bold, int italic, int colour, int back, int sx, int sy) override
    {
        m_log << QStringLiteral("%1.SetTextOverlay %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(m_name)
                     .arg(index)
                     .arg(caption)
                     .arg(x)
                     .arg(y)
                     .arg(font)
                     .arg(size)
                     .arg(colour)
                     .arg(back)
                + QStringLiteral(" %1 %2 %3 %4").arg(bold).arg(italic).arg(sx).arg(sy);
    }
    void SetBitmapOverlay(
        int index, const QImage &picture, int x, int y, int key, int alpha, int sx, int sy) override
    {
        // The picture and the scroll steps are not in the log line; a test finds them here, under
        // the layer's index.
        laid[index] = { picture, x, y, key, alpha, sx, sy };
        m_log << QStringLiteral("%1.SetBitmapOverlay %2 %3 %4 %5 %6")
                     .arg(m_name)
                     .arg(index)
                     .arg(x)
                     .arg(y)
                     .arg(key)
                     .arg(alpha);
    }
    // The log line holds the index and the path alone; an empty path is how the calls further down
    // clear a sequence.
    void SetImageSequenceOverlay(int index, const QString &path, int, int, int, int, int) override
    {
        m_log
            << QStringLiteral("%1.SetImageSequenceOverlay %2 %3").arg(m_name).arg(index).arg(path);
    }
    int UpdateBitmapOverlayFromWindow(int index, QWidget *window) override
    {
        m_log << QStringLiteral("%1.UpdateBitmapOverlayFromWindow %2 %3")
                     .arg(m_name)
                     .arg(index)
                     .arg(window ? window->objectName() : QString());
        // Succeeds only for a layer that an earlier SetBitmapOverlay has laid; any other index
        // answers -1. The call is logged either way, with an empty name for a null window.
        return laid.count(index) ? 0 : -1;
    }
    void SetEndPoint(int index, const QString &text, int endX) override
    {
        m_log
            << QStringLiteral("%1.SetEndPoint %2 %3 %4").arg(m_name).arg(index).arg(text).arg(endX);
    }
    // Throws until a file or a live input has been opened, so callers meet the same kind of error
    // as with a failed open. Setting the position follows the same rule.
    double Position() override
    {
        if (!serial)
            throw std::runtime_error("no graph");
        return position;
    }
    void setPosition(double seconds) override
    {
        if (!serial)
            throw std::runtime_error("no graph");
        position = seconds;
    }
    // Answers without a graph too, unlike Position.
    double Duration() override { return duration; }
    int GetAudioLevel(int &left, int &right) override
    {
        left = levelLeft;
        right = levelRight;
        return 0;
    }
    int graphSerial() const override { return serial; }
    void prepareNext(const QString &file, double start) override
    {
        preparedNext << QStringLiteral("%1 %2").arg(file).arg(start);
    }

    // With liveFails set the call is logged and then throws, leaving the serial as it was. Success
    // raises the serial like a file open, but leaves opened and position alone.
    void OpenLive(int device, int input, int w, int h, int audio, int unused) override
    {
        m_log << QStringLiteral("%1.OpenLive %2 %3 %4 %5 %6 %7")
                     .arg(m_name)
                     .arg(device)
                     .arg(input)
                     .arg(w)
                     .arg(h)
                     .arg(audio)
                     .arg(unused);
        if (liveFails)
            throw std::runtime_error("no capture graph");
        ++serial;
    }
    void SetLiveOverlay(int index, int device, int input, int w, int h, int x, int y, int key,
        int alpha, int sx, int sy, int audio, int unused) override
    {
        m_log << QStringLiteral("%1.SetLiveOverlay %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(m_name)
                     .arg(index)
                     .arg(device)
                     .arg(input)
                     .arg(w)
                     .arg(h)
                     .arg(x)
                     .arg(y)
                     .arg(key)
                + QStringLiteral(" %1 %2 %3 %4 %5")
                      .arg(alpha)
                      .arg(sx)
                      .arg(sy)
                      .arg(audio)
                      .arg(unused);
        // A negative device goes through even when live inputs are set to fail.
        if (liveFails && device >= 0)
            throw std::runtime_error("no capture graph");
    }
    void SetVideoOverlay(
        int index, const QString &file, int x, int y, int key, int alpha, int loop) override
    {
        m_log << QStringLiteral("%1.SetVideoOverlay %2 %3 %4 %5 %6 %7 %8")
                     .arg(m_name)
                     .arg(index)
                     .arg(file)
                     .arg(x)
                     .arg(y)
                     .arg(key)
                     .arg(alpha)
                     .arg(loop);
        // Uses the same list of bad files as OpenFile, but raises no serial, since an overlay does
        // not replace the graph.
        if (unplayable.count(file))
            throw std::runtime_error("Can't connect video...");
    }
    void MoveOverlay(int index, int x, int y, int w, int h, int rw, int rh) override
    {
        m_log << QStringLiteral("%1.MoveOverlay %2 %3 %4 %5 %6 %7 %8")
                     .arg(m_name)
                     .arg(index)
                     .arg(x)
                     .arg(y)
                     .arg(w)
                     .arg(h)
                     .arg(rw)
                     .arg(rh);
    }
    void SetChromaKey(int index, int colour, int tolerance) override
    {
        m_log << QStringLiteral("%1.SetChromaKey %2 %3 %4")
                     .arg(m_name)
                     .arg(index)
                     .arg(colour)
                     .arg(tolerance);
    }
    // The line drops the "set" of the method's name, so a test looks for "DVMixer" and the value.
    void setDVMixer(int v) override { m_log << QStringLiteral("%1.DVMixer %2").arg(m_name).arg(v); }
    void setDeinterlaceInput(int v) override
    {
        m_log << QStringLiteral("%1.DeinterlaceInput %2").arg(m_name).arg(v);
    }

    // The last picture handed to each layer, with its place, key, alpha and scroll steps.
    struct Laid {
        QImage picture;
        int x, y, key, alpha, scrollX, scrollY;
    };
    // Entries are replaced by a later call for the same index and never removed, so hiding a layer
    // by its alpha leaves its entry here.
    std::map<int, Laid> laid;
    // Compared with the whole string passed to the open, so a test must put in the path exactly as
    // the engine hands it over.
    std::set<QString> unplayable;
    bool liveFails = false;
    QStringList preparedNext; // kept apart from the call log
    QString opened;
    // Zero means nothing has been opened yet; it only ever goes up.
    int serial = 0;
    // An open sets this to its start point. It does not run on by itself, so a test moves it to
    // play time forward.
    double position = 0;
    // Not changed by an open; a test sets it for the file it has in mind.
    double duration = 60;
    int levelLeft = 0, levelRight = 0;

private:
    QStringList &m_log;
    QString m_name;
};

// Every neighbour of the playout, recording the calls it gets as lines of one log; the on-air
// graphics are their own descriptions, answering against it as their recording part.
class RecordingNeighbours : public OnAirGraphics,
                            public RecordingPart,
                            public OverlayControl,
                            public WorkingWindow,
                            public LiveInputs,
                            public PlayReport,
                            public FillerListWindow,
                            public PhoneControl {
public:
    explicit RecordingNeighbours(QStringList &log)
        : m_log(log)
    {
    }

    // Answers every neighbour port of the playout.
    void plugInto(PlayoutPorts &ports)
    {
        // One object stands behind all seven of these ports, so calls to different neighbours land
        // in the same log in their real order.
        ports.graphics = this;
        ports.overlays = this;
        ports.working = this;
        ports.live = this;
        ports.report = this;
        ports.fillerList = this;
        ports.phone = this;
        // Taken from the ports, so Pexor1 must be set in them before this call; without a player,
        // layerCall does nothing.
        player = ports.Pexor1;
    }

    // Graphics: each step handed reaches the answers the graphics describe, in their list's
    // order, run against this recording part: a procedure they call is a line under its name,
    // a timer they stop a line "disable" and its name. The load's own steps are not the
    // playout's: they stay out of the log.
    void at(Step step) override
    {
        // Kept before any answer runs, so a step is listed here even if no graphic answers it.
        handed.push_back(step);
        bool answered = false;
        for (const OnAirGraphic *graphic : onAirGraphics()) {
            const OnAirGraphic::Target target { nullptr, this, graphic };
            for (const OnAirGraphic::Answer &answer : graphic->answers) {
                // The search does not stop at the first match: several graphics, or several
                // answers of one graphic, may act on the same step.
                if (answer.step == step) {
                    answer.act(target);
                    answered = true;
                }
            }
        }
        // A step that no graphic answers fails the test, so a new step can't go unnoticed; only
        // steps of the window load may pass unanswered.
        if (!answered && step.moment != Moment::WindowLoad)
            ADD_FAILURE() << "no graphic answers step " << step.number << " of moment "
                          << int(step.moment);
    }
    // Same path as call, with the result dropped.
    void called(const QString &procedure, const QVariantList &args) override
    {
        call(procedure, args);
    }
    void stopped(const QString &timer) override { m_log << "disable " + timer; }
    // Looks the name up in the tables below, then among a few special cases, and writes the
    // matching log line or makes the matching player calls. After that it updates the flags and
    // runs the hooks. A known name returns true; an unknown one fails the test and returns an
    // empty value, so a procedure newly used by the graphics must be added here.
    QVariant call(const QString &procedure, const QVariantList &args) override
    {
        // Procedures logged under their own name, or under the line given.
        static const std::map<QString, const char *> logged = {
            { "HideMovieNameContinuous", nullptr },
            { "ShowMovieNameContinuous", nullptr },
            { "HideInfoLinesOnly", nullptr },
            { "HideScrollsOnly", nullptr },
            { "ShowScrollsOnly", nullptr },
            { "tmrForScrollStart_Timer", nullptr },
            { "StopScrollEngine", nullptr },
            { "SkipToNextAD", nullptr },
            { "EnableLogos", nullptr },
            { "HideChannelLogozForAds", nullptr },
            { "showMagicBarsNow", nullptr },
            { "HideMagicBars", nullptr },
            { "HideYouAreWatching", nullptr },
            { "StartBannerCycle", "tmrBannerAds 1" },
            { "StopBannerCycle", "tmrBannerAds 0" },
            { "resetBannerCycle", nullptr },
            { "UpdateComingUpBanner", "FillComingUpFromPlaylist" },
            { "enableComingUpRefresh", "tmrFullCU" },
            { "FlashOver", nullptr },
            { "KeyForWeatherPressed", nullptr },
            { "ShowTimeBoxNow", nullptr },
            { "HideTimeBoxNow", nullptr },
            { "clearOverlayFlags", nullptr },
            { "clearNewsBarFlags", nullptr },
            { "ShowWaterMark", nullptr },
            { "placeNewsBoxes", nullptr },
        };
        // Procedures logged with their numbers, after the given prefix.
        static const std::map<QString, const char *> numbered = {
            { "LoadNShowChannelLogoz", "LoadNShowChannelLogoz" },
            { "ShowBreakingNews", "ShowBreakingNews " },
            { "LoadEmergencyLine", "LoadEmergencyLine " },
            { "showEmergencyLine", "showEmergencyLine " },
            { "setScrollsStarted", "ScrollsStarted " },
            { "stackEmergencyLines", "stackEmergencyLines " },
            { "startComingUpMovie", "startComingUpMovie " },
        };
        // The load's own procedures, and those the graphics answer with player calls alone.
        static const std::set<QString> unlogged = { "layComingUpList", "hideTimeBoxLayer",
            "takeBreakingNewsOff", "placeBox", "HideDirectScores", "clearMovieNameSequence",
            "clearBreakingNewsSequence", "clearInfoBarSequence", "setPollCounts" };

        if (const auto it = logged.find(procedure); it != logged.end()) {
            // A null entry means the procedure's own name is the line; otherwise the given text
            // is, so StartBannerCycle is logged as "tmrBannerAds 1".
            m_log << (it->second ? QString::fromLatin1(it->second) : procedure);
        } else if (const auto it = numbered.find(procedure); it != numbered.end()) {
            // The numbers are joined with blanks after the prefix, so ShowBreakingNews with 1
            // gives "ShowBreakingNews 1". The LoadNShowChannelLogoz prefix ends without a blank:
            // with 2 it gives "LoadNShowChannelLogoz2", and without arguments just the name.
            QStringList numbers;
            for (const QVariant &a : args)
                numbers << QString::number(a.toInt());
            m_log << QString::fromLatin1(it->second) + numbers.join(u' ');
        } else if (procedure == QLatin1String("StopScrollsByKey")) {
            // One procedure becomes three lines: the two timers it stops and the scrolls it hides.
            m_log << "disable timer1playad"
                  << "disable tmrForSWFBanners"
                  << "HideScrollsOnly";
        } else if (procedure == QLatin1String("ApplyItemInstructions")) {
            // value(0) gives an empty value when there is no argument, so a missing one is logged
            // as empty text and does not crash.
            m_log << "ApplyInstructionFile " + args.value(0).toString();
        } else if (procedure == QLatin1String("UpdateComingUpBannerTB")) {
            m_log << "FillComingUpFromSchedule " + args.value(0).toString();
        } else if (procedure == QLatin1String("setOverlaysHiddenForAd")) {
            // Leaves no line in the log; the mark is read back through value().
            weatherHiddenForAd = args.value(0).toBool();
        } else if (unlogged.count(procedure)) {
            // The procedure's name is not logged, but the player calls it leads to are. placeBox
            // and setPollCounts have no branch there, so they pass without a trace.
            layerCall(procedure, args);
        } else {
            ADD_FAILURE() << "no graphic answers " << procedure.toStdString();
            return QVariant();
        }

        // The flags and hooks come after the logging, so a hook finds the line of its own call
        // already in the log, and whatever it causes is logged behind it.
        if (procedure == QLatin1String("showMagicBarsNow"))
            magicBars = 1;
        else if (procedure == QLatin1String("HideMagicBars"))
            magicBars = 0;
        else if (procedure == QLatin1String("tmrForScrollStart_Timer") && onScrollStart)
            onScrollStart();
        else if ((procedure == QLatin1String("UpdateComingUpBanner")
                     || procedure == QLatin1String("UpdateComingUpBannerTB"))
            && onFill)
            onFill();
        else if (procedure == QLatin1String("FlashOver") && onFlashOver)
            onFlashOver();
        else if (procedure == QLatin1String("KeyForWeatherPressed"))
            weatherVisible = !weatherVisible;
        // Reached by every known procedure, whether or not it wrote a line.
        return true;
    }
    // The player calls the graphics make for a procedure that writes their layers.
    void layerCall(const QString &procedure, const QVariantList &args)
    {
        using namespace OverlayLayerTable;
        if (!player)
            return;
        // A small picture is enough to mark the layer as laid, at 0, 0 with alpha 255.
        if (procedure == QLatin1String("layComingUpList")) {
            player->SetBitmapOverlay(layerIndex(LayerComingUpList),
                QImage(4, 4, QImage::Format_ARGB32), 0, 0, -1, 255, 0, 0);
        } else if (procedure == QLatin1String("hideTimeBoxLayer")) {
            player->SetOverlayAlpha(layerIndex(LayerTimeBox), 0);
        } else if (procedure == QLatin1String("takeBreakingNewsOff")) {
            // The bar is hidden by its alpha and its text emptied; the flag then makes showing()
            // answer that breaking news is off.
            player->SetOverlayAlpha(layerIndex(LayerBreakingNews), 0);
            player->SetTextOverlay(
                layerIndex(LayerBreakingNewsText), QString(), 0, 0, QString(), 0, 0, 0, 0, 0, 0, 0);
            breakingNewsShowing = false;
        } else if (procedure == QLatin1String("HideDirectScores")) {
            // The argument says whether to hide: 1 gives alpha 0, while 0 or no argument gives 255
            // and shows the scores again.
            player->SetOverlayAlpha(layerIndex(LayerScores), args.value(0).toInt() != 0 ? 0 : 255);
        } else if (procedure == QLatin1String("clearMovieNameSequence")) {
            player->SetImageSequenceOverlay(
                layerIndex(LayerMovieNamePicture), QString(), 0, 0, 0, 0, 0);
        } else if (procedure == QLatin1String("clearBreakingNewsSequence")) {
            // Cleared only when a test has said a sequence is in use; the flag is not taken back
            // here, so a second call clears again.
            if (breakingNewsSequence)
                player->SetImageSequenceOverlay(
                    layerIndex(LayerBreakingNews), QString(), 0, 0, 0, 0, 0);
        } else if (procedure == QLatin1String("clearInfoBarSequence")) {
            const int n = args.value(0).toInt();
            const uint8_t bars[] = { LayerInfoBar1, LayerInfoBar2, LayerInfoBar3, LayerInfoBar4 };
            // Bars are numbered from 1 and the array from 0, so 3 picks bars[2], LayerInfoBar3.
            // Numbers outside 1 to 4 are ignored.
            if (n >= 1 && n <= 4)
                player->SetImageSequenceOverlay(layerIndex(bars[n - 1]), QString(), 0, 0, 0, 0, 0);
        }
    }
    // What a graphic's answer asks of it.
    bool showing(const QString &graphic) const override
    {
        // The names must match those the graphics' answers ask for letter by letter; any other
        // name fails the test and counts as not showing.
        if (graphic == QLatin1String("magic bars"))
            return magicBars != 0;
        if (graphic == QLatin1String("breaking news"))
            return breakingNewsShowing;
        if (graphic == QLatin1String("weather box"))
            return weatherVisible;
        ADD_FAILURE() << "no graphic is named " << graphic.toStdString();
        return false;
    }
    QVariant value(const QString &graphic, const char *property) const override
    {
        // The one property kept here is the weather box's mark, set by setOverlaysHiddenForAd; a
        // question for anything else fails the test.
        if (graphic == QLatin1String("weather box")
            && property == QLatin1String("OverlaysHiddenForAd"))
            return weatherHiddenForAd;
        ADD_FAILURE() << "the " << graphic.toStdString() << " graphic keeps no " << property;
        return {};
    }
    // Writes the same line as stopped(), so the log does not tell which of the two ways a timer
    // was stopped.
    void stopTimer(const QString &timer) override { m_log << "disable " + timer; }

    // Overlays.
    void HideCONTROLS() override { m_log << "HideCONTROLS"; }
    void enableGapToShowControls() override { m_log << "tmrGapToShowControls"; }
    void disableGapToShowControls() override { m_log << "disable tmrGapToShowControls"; }

    // Working window.
    void ContinueWhatever() override
    {
        // Logged first, so that whatever the hook sets off appears after this line.
        m_log << "ContinueWhatever";
        if (onContinueWhatever)
            onContinueWhatever();
    }
    void SetAspectRatio() override { m_log << "SetAspectRatio"; }
    void SetChromaNow(const QString &f) override { m_log << "SetChromaNow " + f; }
    QString lblBackImage() const override { return backImage; }
    void cmdStopVideoDuringLive_Click() override { m_log << "cmdStopVideoDuringLive_Click"; }
    void cmdStopSession_Click() override { m_log << "cmdStopSession_Click"; }
    bool MovieHaltedForAds() const override { return movieHalted; }
    // Changes the flag without a log line, so a test checks movieHalted itself.
    void setMovieHaltedForAds(bool h) override { movieHalted = h; }
    QString TrackLine() const override { return trackLine; }
    void setAdPlayOverContinueMovie(int v) override
    {
        m_log << QStringLiteral("AdPlayOverContinueMovie %1").arg(v);
    }
    QString LBLTIME() const override { return lbltime; }
    void setLBLTIME(const QString &t) override
    {
        // Both kept and logged, so LBLTIME() gives back the last text while the log shows each
        // change.
        lbltime = t;
        m_log << "LBLTIME " + t;
    }
    void setPicLiveStatusVisible(bool v) override
    {
        m_log << QStringLiteral("picLiveStatus %1").arg(v);
    }
    void hidePictureCover() override { m_log << "hidePictureCover"; }
    void resetPictureShield() override { m_log << "resetPictureShield"; }
    void hidePictureShield() override { m_log << "hidePictureShield"; }
    void enableTimer1() override { m_log << "Timer1"; }
    void enableBackIn() override { m_log << "tmrBackIn"; }
    void setCmdStartStopBreakingNewsCaption(const QString &c) override
    {
        m_log << "cmdStartStopBreakingNews " + c;
    }
    void cmdStartStopInfoLines_Click() override { m_log << "cmdStartStopInfoLines_Click"; }
    bool ShockPoll_Visible() const override { return pollVisible; }
    // Not logged; a test reads pollVisible.
    void setShockPoll_Visible(bool v) override { pollVisible = v; }
    void cmdSMSPoll_Click() override { m_log << "cmdSMSPoll_Click"; }
    bool CricketButtonPressed() const override { return cricketPressed; }
    void ShowHideCricketScores(int show) override
    {
        m_log << QStringLiteral("ShowHideCricketScores %1").arg(show);
    }
    void cmdRefreshLogos_Click() override { m_log << "cmdRefreshLogos_Click"; }
    void setCmdWeatherBoxCaption(const QString &c) override
    {
        consoleSwitches << "cmdWeatherBox " + c;
    }
    void enableCmdExit() override { consoleSwitches << "enableCmdExit"; }
    void disableScrollButtons() override { consoleSwitches << "disableScrollButtons"; }
    void disableScrollNavigation() override { consoleSwitches << "disableScrollNavigation"; }
    int ControlsHiddenDuringVideoPlayoutDuringLive() const override
    {
        return controlsHiddenForLive;
    }
    void setControlsHiddenDuringVideoPlayoutDuringLive(int v) override
    {
        // Kept for the getter above and logged as well.
        controlsHiddenForLive = v;
        m_log << QStringLiteral("ControlsHiddenDuringVideoPlayoutDuringLive %1").arg(v);
    }
    void endVideoOverLive() override { m_log << "endVideoOverLive"; }

    // Live inputs.
    void LiveStart() override { m_log << "LiveStart"; }
    void StartTV() override { m_log << "StartTV"; }
    void StopChroma(int k) override { m_log << QStringLiteral("StopChroma %1").arg(k); }
    void StopLive() override { m_log << "StopLive"; }
    bool spotAdOverLivePlaying() const override { return spotAdOverLive; }
    void reconnectStream() override { m_log << "reconnectStream"; }
    void streamStarted() override { m_log << "streamStarted"; }
    void HidePIP() override { m_log << "HidePIP"; }
    void StartPIP() override { m_log << "StartPIP"; }

    // Report, filler list, telephone.
    void enableReport() override { m_log << "tmrVexumo"; }
    // Keeps the names of the last order shown and leaves no log line.
    void showOrder(const QStringList &names, const QString &) override { order = names; }
    bool LineOpen() const override { return lineOpen; }
    void TapiStart() override { m_log << "TapiStart"; }
    void OffTheLine() override { m_log << "OffTheLine"; }

    // The player the graphics write their layers on: the ports' own.
    OutputPlayer *player = nullptr;
    // The console's switches the graphics make, kept apart from the call log.
    QStringList consoleSwitches;
    // Every step handed to the graphics, in its order.
    std::vector<Step> handed;
    // Follows the procedures showMagicBarsNow and HideMagicBars, and answers showing("magic
    // bars").
    int magicBars = 0;
    // Nothing here sets this to true, not even a logged ShowBreakingNews; a test does so to begin
    // with the bar on air, and takeBreakingNewsOff clears it.
    bool breakingNewsShowing = false;
    // Turned over by each KeyForWeatherPressed, so two presses bring it back to where it was.
    bool weatherVisible = false;
    // The weather box's own mark of a box the break took off.
    bool weatherHiddenForAd = false;
    bool pollVisible = false;
    bool cricketPressed = false;
    bool breakingNewsSequence = false;
    QString backImage;
    bool movieHalted = false;
    QString trackLine;
    // What the working window does when a list is handed to it.
    std::function<void()> onContinueWhatever;
    QString lbltime;
    bool spotAdOverLive = false;
    int controlsHiddenForLive = 0;
    QStringList order;
    bool lineOpen = false;
    // Run right after the line of their procedure is logged; an empty one is skipped. onFill
    // serves both ways of filling the coming-up list.
    std::function<void()> onScrollStart, onFill, onFlashOver;

private:
    QStringList &m_log;
};

// A fresh root with a data folder, a fake clock, a fake output player and recording neighbours.
class PlayoutTest : public ::testing::Test {
protected:
    // The players and neighbours take the call list by reference, and the scoped clock takes the
    // fake clock's address, so the members below must keep their order of declaration.
    PlayoutTest()
        : Pexor1(calls, "Pexor1")
        , PexorMP3(calls, "PexorMP3")
        , neighbours(calls)
        , clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)))
        , scopedClock(&clock)
    {
        // The store is shared by all tests in the process, so it is reset here and again at the
        // end to keep settings from leaking between them.
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = QStringLiteral("C:\\Data");
        s.SoftwareName = QStringLiteral("Keldra 3");
        s.FrameWidth = 720;
        s.FrameHeight = 576;
        s.AdPath = QStringLiteral("C:\\Ads");
        // Categories count from 1, so slot 0 is left alone; a row with CAT 1 has its media in
        // C:\Cat1.
        for (int c = 1; c <= 10; ++c)
            s.VideoPath[size_t(c)] = QStringLiteral("C:\\Cat%1").arg(c);
        QDir().mkpath(root.native(QStringLiteral("C:\\Data\\PlayLogs")));
        ports.Pexor1 = &Pexor1;
        ports.PexorMP3 = &PexorMP3;
        // Must follow the two lines above, because the neighbours take their player from the
        // ports.
        neighbours.plugInto(ports);
    }
    ~PlayoutTest() override
    {
        // Waits for pending writes while the root folder and the engine still exist; only then is
        // the store reset. Members are destroyed after this body.
        settleWrites();
        resetStore();
    }

    // The writes the session's writer was asked for are on disk, and their outcomes told.
    static void settleWrites()
    {
        // The order matters: outcomes are posted as events once the writes are done, so flushing
        // first would miss them.
        bookkeeping::settle();
        testing_support::flushPostedEvents();
    }

    // Made on first use, after a test has set what the engine reads when it is built.
    Playout &playout()
    {
        // Later calls return the same engine, so settings it reads while being built must be
        // changed before the first call.
        if (!m_playout)
            m_playout = std::make_unique<Playout>(ports);
        return *m_playout;
    }

    // From and To default to 0, and an empty time is the default, so a test names only what
    // matters to it.
    static PlaylistRecord row(const QString &file, int16_t cat, int16_t duration,
        const QString &time = QString(), double from = 0, double to = 0)
    {
        PlaylistRecord r;
        r.File = file;
        r.CAT = cat;
        r.Duration = duration;
        r.Time = time;
        r.From = from;
        r.To = to;
        return r;
    }
    void writeList(const QList<PlaylistRecord> &rows, const QString &name = "PlayList.Ref")
    {
        // Finishes writes already asked for, so a late one can't land on top of the list written
        // here.
        settleWrites();
        // A failed ASSERT in a helper leaves only the helper; the test that called it goes on,
        // with the failure recorded.
        ASSERT_TRUE(writePlaylistFile(QStringLiteral("C:\\Data\\") + name, rows));
    }
    // Reads the list as it is on disk and does not settle writes itself, so call settleWrites
    // first when the engine has just saved. Blanks around the file names are dropped.
    QStringList listFiles(const QString &name = "PlayList.Ref")
    {
        QList<PlaylistRecord> rows;
        EXPECT_TRUE(readPlaylistFile(QStringLiteral("C:\\Data\\") + name, rows));
        QStringList files;
        for (const PlaylistRecord &r : rows)
            files << r.File.trimmed();
        return files;
    }
    // A media file in a stored folder.
    void makeMedia(const QString &storedPath) { root.writeFile(storedPath, "media"); }
    QString playLog() const
    {
        // The name comes from the fake clock's present date, so after a test moves the clock past
        // midnight this reads the new day's log.
        return QString::fromLatin1(root.readFile(QStringLiteral("C:\\Data\\PlayLogs\\")
            + platform::formatDDMMMYYYY(clock.now().date()) + ".txt"));
    }
    // Keeps the order of the calls. A prefix such as "Pexor1.OpenFile" picks one call of one
    // player.
    QStringList callsMatching(const QString &prefix) const
    {
        QStringList out;
        for (const QString &c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }

    // Runs action with every file write beyond the given size failing, as on a full disk.
    static void withWritesLimitedTo(rlim_t bytes, const std::function<void()> &action)
    {
        testing_support::withWritesLimitedTo(bytes, action);
    }

    // Declared first and so destroyed last, after everything that may still use its files.
    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    // The one log that both players and the neighbours write to; a test may clear it to look only
    // at what follows.
    QStringList calls;
    FakePlayer Pexor1;
    FakePlayer PexorMP3;
    RecordingNeighbours neighbours;
    PlayoutPorts ports;
    platform::FakeClock clock;
    platform::ScopedClock scopedClock;

private:
    // Declared last, so the engine is destroyed before the players, neighbours, ports and clock it
    // was given.
    std::unique_ptr<Playout> m_playout;
};

} // namespace playout_testing
