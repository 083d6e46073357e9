#include "playout/session_log.h"

#include "core/bookkeeping_writer.h"
#include "core/debug_trace.h"
#include "core/edition.h"
#include "core/held_writes.h"
#include "core/logo_settings.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playout/playout.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <stdexcept>

namespace {

const QString kRule = QString(58, u'-');

bool appendLines(const QString &storedPath, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += platform::toCodePage(line) + "\r\n";
    // Held while the disk is full, and written in order when it has room again. Resolved once:
    // on a slow disk a lookup in the data folder waits behind the writer's renames there.
    const QString native = platform::paths::toNativeOnce(storedPath);
    return held_writes::append(
        native, bytes, QStringLiteral("The play log ") + QFileInfo(native).fileName());
}

// Appends to the log of the day the clock shows now, so a session that crosses midnight
// continues in the next day's file.
bool appendToPlayLog(const QStringList &lines)
{
    return appendLines(SessionLog::playLogPath(platform::today()), lines);
}

QString dataFile(const char *name)
{
    return store().DataFolder + u'\\' + QLatin1String(name);
}

// A port the stop sequence needs; a missing one fails its step only.
template <typename T> T &need(T *port, const char *what)
{
    if (!port)
        throw std::logic_error(std::string("no ") + what);
    return *port;
}

// Runs one step of the stop sequence; a failure is noted and the sequence goes on, so the
// footer and the flags that the next session depends on are always reached.
void guarded(const QString &step, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        SessionLog::debugTrace(
            QStringLiteral("Unload %1 failed: %2").arg(step, QString::fromUtf8(e.what())));
    } catch (...) {
        SessionLog::debugTrace(QStringLiteral("Unload %1 failed").arg(step));
    }
}

} // namespace

SessionLog::SessionLog(Playout &playout)
    : p(playout)
{
    tmrPlayPoints.setInterval(1000);
    tmrForExiting.setInterval(1000);
    timerForATOP.setInterval(1200);
    connect(&tmrPlayPoints, &QTimer::timeout, this, &SessionLog::tmrPlayPoints_Timer);
    connect(&tmrForExiting, &QTimer::timeout, this, &SessionLog::tmrForExiting_Timer);
}

QString SessionLog::playLogPath(const QDate &date)
{
    return store().DataFolder + QStringLiteral("\\PlayLogs\\") + platform::formatDDMMMYYYY(date)
        + QStringLiteral(".txt");
}

bool SessionLog::writeHeader()
{
    return appendToPlayLog({ QStringLiteral(" "), QStringLiteral("SESSION PLAY LOG"), kRule,
        QStringLiteral("Scheduled    -    Actual   -        File    -    Category"), kRule });
}

bool SessionLog::writeItemLine(bool advertisement, const QString &file, const QString &timeField)
{
    const QDateTime now = platform::now();
    const QString line = (advertisement ? QStringLiteral("ADL - ") : QStringLiteral("MVL - "))
        + platform::dateToText(now) + QStringLiteral("  -  ")
        + platform::trimBlanks(file).toString() + QStringLiteral(" - ")
        + timeField.leftJustified(PlaylistRecord::TimeLength);
    return appendLines(playLogPath(now.date()), { line });
}

bool SessionLog::writeFillerLine(const QString &folder, const QString &file)
{
    const QDateTime now = platform::now();
    const QString line = QStringLiteral("FIL - ") + platform::dateToText(now)
        + QStringLiteral("  -  ") + folder + u'\\' + file + QStringLiteral(" - FILLER");
    return appendLines(playLogPath(now.date()), { line });
}

bool SessionLog::writeFooter()
{
    const QDateTime now = platform::now();
    return appendLines(playLogPath(now.date()),
        { kRule, QStringLiteral("SESSION OVER AT ") + platform::formatTime(now.time()), kRule,
            QStringLiteral("DATA COURTESY : ") + store().SoftwareName
                + QStringLiteral(" (FROM QUENVAR) VER : ") + buildVersionText(),
            QStringLiteral("  ") });
}

QString SessionLog::numberField(int64_t value)
{
    return numberFileField(value);
}

void SessionLog::writeNumberFile(const QString &storedPath, const char *name, int64_t value,
    bool SessionLog::*failed, QByteArray SessionLog::*asked)
{
    // A file that already holds this content is not written again: each write renames in the
    // data folder, and on a slow disk every rename there holds its lookups.
    const QByteArray bytes = numberFileBytes(value);
    if (this->*asked == bytes)
        return;
    this->*asked = bytes;
    // Written off this thread: the disk's flush of a busy moment would hold the next item. The
    // path is resolved once, as its lookups would wait behind the writer's renames.
    const QPointer<SessionLog> self(this);
    bookkeeping::replace(platform::paths::toNativeOnce(storedPath), bytes,
        [self, name, failed, asked, bytes](const QString &error) {
            if (!self)
                return;
            // A failed write is asked again at the next tick.
            if (!error.isEmpty() && self->*asked == bytes)
                (self->*asked).clear();
            if (!error.isEmpty() && !(self->*failed)) {
                held_writes::failed(QLatin1String(name),
                    QStringLiteral("%1 could not be written (%2).")
                        .arg(QLatin1String(name), error));
                debugTrace(QLatin1String(name) + QStringLiteral(" not written: ") + error);
            }
            if (error.isEmpty())
                held_writes::succeeded(QLatin1String(name));
            self->*failed = !error.isEmpty();
        });
}

void SessionLog::writePoint(int32_t seconds)
{
    writeNumberFile(resumePointPath(), "point.txt", seconds, &SessionLog::m_pointFailed,
        &SessionLog::m_pointAsked);
}

void SessionLog::writeAudioLevel(int32_t value)
{
    writeNumberFile(dataFile("au.txt"), "au.txt", value, &SessionLog::m_levelFailed,
        &SessionLog::m_levelAsked);
}

void SessionLog::startPlayPoints()
{
    // The item's point goes in at its first tick, whatever the last one held: others remove
    // point.txt between items.
    m_pointAsked.clear();
    tmrPlayPoints.start();
}

bool SessionLog::deletePointFile(QString *error)
{
    return removeResumePointFile(error);
}

void SessionLog::removePointFile()
{
    m_pointAsked.clear();
    bookkeeping::remove(platform::paths::toNativeOnce(resumePointPath()), [](const QString &error) {
        if (error.isEmpty()) {
            held_writes::succeeded(QStringLiteral("point.txt removal"));
            return;
        }
        held_writes::failed(QStringLiteral("point.txt removal"),
            QStringLiteral("The resume point point.txt could not be removed (%1).").arg(error));
        debugTrace(QStringLiteral("point.txt could not be removed: ") + error);
    });
}

void SessionLog::debugTrace(const QString &line)
{
    appendDebugTrace(line);
}

void SessionLog::tmrPlayPoints_Timer()
{
    // Each step on its own: a player without a graph leaves the point alone but not the level.
    try {
        const int32_t seconds
            = platform::toI32(platform::roundHalfEven(need(p.ports.Pexor1, "player").Position()));
        writePoint(seconds);
        store().PlayPoint = seconds;
    } catch (...) {
    }
    try {
        int left = 0, right = 0;
        need(p.ports.Pexor1, "player").GetAudioLevel(left, right);
        writeAudioLevel(2 * left + 2 * right);
    } catch (...) {
    }
}

void SessionLog::StopAllTimers()
{
    // The scroll engine's timers; timerForATOP, the last, is this log's own.
    using Stop = OnAirGraphics::SessionStop;
    for (OnAirGraphics::Step step :
        { Stop::tmrCheckForTBScrolls, Stop::tmrForSWFBanners, Stop::tmrScrollGraphicswf,
            Stop::TmrWaitAminute, Stop::timer1playad, Stop::timer2playad })
        graphicsAt(step);
    timerForATOP.stop();
}

void SessionLog::graphicsAt(OnAirGraphics::Step step)
{
    guarded(QStringLiteral("step %1").arg(step.number),
        [&] { need(p.ports.graphics, "graphics").at(step); });
}

void SessionLog::stopWindowTimer(const QString &timer)
{
    guarded(timer, [&] { need(p.ports.graphics, "graphics").stopTimer(timer); });
}

void SessionLog::Form_QueryUnload()
{
    store().ScrollAdsHalted = -1;
    p.state.WindowClosing = -1;
    p.state.sessionEnding = true;
}

void SessionLog::tmrForExiting_Timer()
{
    tmrForExiting.stop();
    graphicsAt(OnAirGraphics::ExitClose::timer1playad);
    store().ScrollAdsHalted = -1;
    p.state.WindowClosing = -1;
    if (unloadWindow)
        unloadWindow();
}

// The unload's steps in their table's order (playout_ports.h). The graphics answer theirs; the
// steps between are the playout's own.
void SessionLog::Form_Unload()
{
    const PlayoutPorts &ports = p.ports;
    using Unload = OnAirGraphics::Unload;

    // The logo slots' flags and the scroll-hide flag.
    graphicsAt(Unload::OverlayFlags);
    guarded(QStringLiteral("ReadLogoINI"), [] { ReadLogoINI(); });

    // Timers, in the window's order; each one on its own so one failure stops no other.
    for (OnAirGraphics::Step step : { Unload::tmrCaptionswf, Unload::tmrBNswf,
             Unload::tmrChannelLogo1, Unload::tmrChannelLogo2, Unload::tmrChannelLogo3,
             Unload::tmrChannelLogo4, Unload::tmrCricketScoreswf, Unload::tmrDeckLinkShockTime })
        graphicsAt(step);
    p.fillers.tmrFillerOver.stop();
    graphicsAt(Unload::tmrForScrollStart);
    guarded(QStringLiteral("tmrGapToShowControls"),
        [&] { need(ports.overlays, "overlays").disableGapToShowControls(); });
    for (OnAirGraphics::Step step :
        { Unload::tmrLogoswf0, Unload::tmrLogoswf1, Unload::tmrLogoswf2, Unload::tmrLogoswf3 })
        graphicsAt(step);
    tmrPlayPoints.stop();
    // The output window's own poll timer and the vertical banner's copy, by their names.
    stopWindowTimer(QStringLiteral("tmrPOLL"));
    graphicsAt(Unload::tmrPollswf);
    p.loop.tmrSeconds.stop();
    stopWindowTimer(QStringLiteral("tmrSWFVA"));
    graphicsAt(Unload::tmrTBVertAds);
    graphicsAt(Unload::tmrYoureDecklink);
    // Between them, tmrWaitASecForNextScroll and tmrWaitASecForNextEMLine(0) and (1) are timers
    // no part of the station has.
    graphicsAt(Unload::Timer4);
    graphicsAt(Unload::tmrBannerAds);
    traceStep("CSS-10.A");

    // The picture sequences, each on its own.
    for (OnAirGraphics::Step step :
        { Unload::MovieNameSequence, Unload::InfoBar1Sequence, Unload::InfoBar2Sequence,
            Unload::InfoBar3Sequence, Unload::InfoBar4Sequence, Unload::BreakingNewsSequence })
        graphicsAt(step);
    traceStep("CSS-10.B");

    // The info lines no longer run: the console's button shows "Start".
    graphicsAt(Unload::NewsBarFlags);
    traceStep("CSS-10.C");

    guarded(QStringLiteral("Stop"), [&] { need(ports.Pexor1, "player").Stop(); });
    traceStep("CSS-10.D");

    store().ChannelStarted = 0;
    // No coming-up item stays on air: the next session may squeeze.
    store().FirstItemStarted = 0;
    traceStep("CSS-10.E");

    guarded(QStringLiteral("StopLive"), [&] { need(ports.live, "live inputs").StopLive(); });
    traceStep("CSS-10.F");

    guarded(QStringLiteral("OffTheLine"), [&] {
        PhoneControl &phone = need(ports.phone, "telephone");
        if (phone.LineOpen())
            phone.OffTheLine();
    });
    traceStep("CSS-10.G");

    store().BreakingNewsOn = 0;

    if (!writeFooter())
        debugTrace(QStringLiteral("Unload: the play log footer could not be written"));

    store().OutputOnSecondScreen = 0;
    store().OutputWindowRunning = 0;
    traceStep("CSS-10.H");

    graphicsAt(Unload::ScrollEngine);
    traceStep("CSS-10.I");
    traceStep("CSS-10.J");
}
