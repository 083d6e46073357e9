/*
 * Runs a channel's day by the clock: a timer advances an engine clock by one second, and any slot
 * reached since the previous check switches the output to an ad break, a movie list, the live
 * input or the fillers. The day's rows are read from the schedule file on each check, and a slot's
 * list is read and tested before the state on air is changed. Starting mid-day works out how far
 * the movie or break should have run and joins it there. A break remembers what it interrupted in
 * ResumeAfterList, the parked list and the counters, and ContinueWhatever uses them afterwards to
 * go back to the live input, the list or the fillers. AdBreakOnAir and MovieListOnAir carry the
 * state between these steps, and both are 0 while fillers play.
 */
#include "schedule/timebased_engine.h"

#include "core/day_schedule_record.h"
#include "core/debug_trace.h"
#include "core/dialogs.h"
#include "core/held_writes.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/running_list.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/value_rules.h"
#include "schedule/ad_slot_record.h"
#include "schedule/day_schedule.h"
#include "schedule/day_slot.h"
#include "schedule/output_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// These three are compared with schedule entries or stored in ResumeAfterList in place of a list
// name, so a playlist file must not carry the name of the first two.
const QString kFillers = QStringLiteral("FILLERS");
const QString kLive = QStringLiteral("LIVE+");
const QString kNonStop = QStringLiteral("NS:");
constexpr int kDaySeconds = 86400;
// A backward step larger than this is taken as midnight, a smaller one as the clock being
// corrected.
constexpr int kHalfDay = 43200;

QString trimmed(const QString &text)
{
    return platform::trimBlanks(text).toString();
}

QString dataPath(const QString &name)
{
    return platform::paths::join(store().DataFolder, name);
}

// "HH:MM:SS" as seconds of the day; -1 for any other text.
int secondsOfText(const QString &text)
{
    if (text.size() != 8 || text[2] != QLatin1Char(':') || text[5] != QLatin1Char(':'))
        return -1;
    bool okH = false, okM = false, okS = false;
    const int h = text.left(2).toInt(&okH);
    const int m = text.mid(3, 2).toInt(&okM);
    const int s = text.mid(6, 2).toInt(&okS);
    if (!okH || !okM || !okS || h > 23 || m > 59 || s > 59)
        return -1;
    return h * 3600 + m * 60 + s;
}

// A row with no filler category of its own (0) falls back to category 10.
int16_t fillerCategoryOf(const DayScheduleRecord &r)
{
    return r.FILNO == 0 ? int16_t(10) : r.FILNO;
}

} // namespace

// Strips the marks wherever they stand and in either order: "CONT:NS:film.ref" becomes "film.ref".
// Code that needs a mark must test the raw entry first, because the result no longer shows it.
QString plainEntryName(const QString &entry)
{
    QString name = entry;
    name.remove(QStringLiteral("CONT:"));
    name.remove(kNonStop);
    return name;
}

// Drops the last four characters, which for a name like "film.ref" leaves "film". The floor of 0
// makes a shorter name come out empty; a negative length would make left() return the whole text.
QString listDisplayName(const QString &name)
{
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

// The engine keeps references only, so the host, output, grid and both timers must outlive it.
TimeBasedEngine::TimeBasedEngine(TimeBasedHost &h, OutputWindowPort &output, DaySchedule &d,
    QTimer &clockTimer, QTimer &liveTimer)
    : host(h)
    , out(output)
    , day(d)
    , tmrTimebasedPlayout(clockTimer)
    , tmrLiveinTB(liveTimer)
{
    // Qt's default coarse timers may drift by about 5%. The engine clock counts ticks and does not
    // read the time on each one, so that drift would add up to late slots.
    tmrTimebasedPlayout.setTimerType(Qt::PreciseTimer);
    tmrLiveinTB.setTimerType(Qt::PreciseTimer);
}

QString TimeBasedEngine::wizardBreakPath()
{
    return dataPath(QStringLiteral("playlists\\ads\\WIZADFILE.TMP"));
}

QString TimeBasedEngine::parkedListPath()
{
    return dataPath(QStringLiteral("temp\\tempplaylist.ref"));
}

// Named after the system date, so the log moves to a new file each day.
QString TimeBasedEngine::switchLogPath()
{
    return dataPath(QStringLiteral("PlayLogs\\") + platform::formatDDMMMYYYY(platform::today())
        + QStringLiteral(".lvr"));
}

// All three fields come from one reading; separate readings could straddle a minute change and be
// almost a minute wrong.
void TimeBasedEngine::setClockFromSystem()
{
    const QTime now = platform::timeOfDay();
    ClockSeconds = int16_t(now.second());
    ClockMinutes = int16_t(now.minute());
    ClockHours = int16_t(now.hour());
}

// The zero padding matters: secondsOfText accepts exactly eight characters, and CheckSlotSwitch
// feeds this text back into it.
QString TimeBasedEngine::clockText() const
{
    return QStringLiteral("%1:%2:%3")
        .arg(ClockHours, 2, 10, QLatin1Char('0'))
        .arg(ClockMinutes, 2, 10, QLatin1Char('0'))
        .arg(ClockSeconds, 2, 10, QLatin1Char('0'));
}

QString TimeBasedEngine::engineDateText() const
{
    // Around midnight the engine's clock and the system's may stand on different dates; the
    // schedule follows the engine.
    const QDateTime now = platform::now();
    // With the engine at 00:00:00 and the system still at 23:59:59, the date moves on to tomorrow;
    // with the engine at 23:59:59 and the system already at 00:00:00, it moves back to yesterday.
    QDate date = now.date();
    if (ClockHours == 0 && now.time().hour() == 23)
        date = date.addDays(1);
    else if (ClockHours == 23 && now.time().hour() == 0)
        date = date.addDays(-1);
    return scheduleDateText(date);
}

// Starts the session: the clock is set first, because the starting value of m_lastChecked is
// derived from it, and only then is the programme due at this moment put on air.
void TimeBasedEngine::TBPLout()
{
    host.HideOrShowCetainButtonsForSession();
    setClockFromSystem();
    // A slot starting in this very second is switched by the first tick.
    m_lastChecked = secondsOfText(clockText()) - 1;
    tmrTimebasedPlayout.start();
    StartTimeBasedDay();
}

// Sets the engine clock to the system time by hand. m_lastChecked stays as it was, so the next
// tick also looks at slots the clock has jumped forward over.
void TimeBasedEngine::lblTBTime_Click()
{
    setClockFromSystem();
}

void TimeBasedEngine::stop()
{
    tmrTimebasedPlayout.stop();
    tmrLiveinTB.stop();
}

// Rounds the system time down to a five-minute step through integer division: at 10:13:40, 13 / 5
// * 5 is 10, giving "10:10:00". This is the slot under way, even when the next one is closer.
QString TimeBasedEngine::GetNearestSlot() const
{
    const QTime now = platform::timeOfDay();
    return QStringLiteral("%1:%2:00")
        .arg(now.hour(), 2, 10, QLatin1Char('0'))
        .arg(now.minute() / 5 * 5, 2, 10, QLatin1Char('0'));
}

// Reads the schedule for the engine's date into rows. When the file holds no rows, the grid is
// saved for that date and the file is read once more. On failure rows is empty and the result
// false, so callers that ignore the result simply find no slots.
bool TimeBasedEngine::openTodaysSchedule(QList<DayScheduleRecord> &rows)
{
    const QString today = engineDateText();
    const QString path = dayFilePath(today);
    int error = 0;
    bool ok = readDayScheduleFile(path, rows, &error);
    if (ok && rows.isEmpty() && m_emptyDaySaved != today) {
        // Once per date: a grid that cannot be saved must not be tried every second.
        m_emptyDaySaved = today;
        // A grid still standing on another date is saved before varLblDate is changed, and only
        // then saved again under today's date.
        if (!day.varLblDate.isEmpty() && day.varLblDate != today)
            day.SaveDaySchedule();
        day.varLblDate = today;
        day.SaveDaySchedule();
        ok = readDayScheduleFile(path, rows, &error);
    }
    if (!ok) {
        // This runs every second through CheckSlotSwitch, so a file that stays unreadable is
        // reported once. A successful read clears the memory, and a later failure is reported
        // again.
        if (m_unreadableReported != path)
            ShowMsg(QStringLiteral("The day schedule %1 could not be read (error %2).")
                        .arg(path)
                        .arg(error));
        m_unreadableReported = path;
        rows.clear();
        return false;
    }
    m_unreadableReported.clear();
    return true;
}

// Advances the engine clock by one second and lets CheckSlotSwitch act on the new time. While the
// session is stopped the clock stands still as well.
void TimeBasedEngine::tmrTimebasedPlayout_Timer()
{
    if (store().SessionStopped == 1)
        return;
    ++ClockSeconds;
    // Once a minute the seconds are pulled to the system's; minutes and hours are not touched. A
    // clock running ahead repeats a second and one running behind skips some, which is why
    // CheckSlotSwitch works with a range of seconds and not with equality.
    if (platform::timeOfDay().second() == 28)
        ClockSeconds = 28;
    if (ClockSeconds >= 60) {
        ClockSeconds = 0;
        if (++ClockMinutes >= 60) {
            ClockMinutes = 0;
            if (++ClockHours >= 24)
                ClockHours = 0;
        }
    }
    QString t = clockText();
    host.showClock(platform::formatDate(platform::today()) + QLatin1Char(' ') + t);
    CheckSlotSwitch(t);
}

// Joins the day in progress. It finds the last movie and the last break that have already begun,
// then tries the break if time is left in it, next the movie, and finally the fillers. State from
// an earlier session is cleared first, including the parked list, which belonged to a break that
// no longer exists.
void TimeBasedEngine::StartTimeBasedDay()
{
    SettingsStore &s = store();
    QFile::remove(platform::paths::toNative(parkedListPath()));
    m_parkedList.reset();
    ParkedPlayPoint = 0;
    SecsSinceMovieSlot = 0;
    SecsSinceAdSlot = 0;
    AdSecsSinceMovie = 0;
    lastMDur = 0;
    MovieSlotRecord = 0;
    MovieListOnAir = 0;
    AdBreakOnAir = 0;
    lastMFile.clear();
    ResumeAfterList.clear();
    double span = 0;
    QString lastAd;
    double lastAdLength = 0;

    QList<DayScheduleRecord> rows;
    openTodaysSchedule(rows);
    const QString current = GetNearestSlot();
    // Whole seconds, as the clock counts them: a slot starting this second is the first tick's.
    const int now = platform::timeOfDay().msecsSinceStartOfDay() / 1000;
    for (int k = 1; k <= int(rows.size()) - 1; ++k) {
        const DayScheduleRecord &r = rows[k - 1];
        const QString slotTime = trimmed(r.SlotTime);
        if (slotTime == current)
            s.FillerCategory = fillerCategoryOf(r);
        const int start = secondsOfText(slotTime);
        if (start < 0)
            continue;
        const int d = now - start;
        if (d <= 0)
            continue;
        // Later rows overwrite earlier ones, so the latest movie wins. Its ad total starts again
        // from 0 here, before the same row's own break is added below.
        if (!trimmed(r.MovieTrack).isEmpty()) {
            lastMFile = trimmed(r.MovieTrack);
            lastMDur = r.MovDur;
            MovieSlotRecord = int16_t(k);
            AdSecsSinceMovie = 0;
            SecsSinceMovieSlot = d;
            span = r.MovDur;
        }
        if (!trimmed(r.AdTrack).isEmpty()) {
            lastAd = trimmed(r.AdTrack);
            lastAdLength = r.AdDurn;
            // A break pushes the end of the movie back by its own length, so it adds to the span
            // as well as to the ad seconds.
            span += r.AdDurn;
            AdSecsSinceMovie += r.AdDurn;
            SecsSinceAdSlot = d;
        }
    }
    // Take a 3600 s movie at 10:00:00, a 120 s break at 10:20:00 and a start at 10:30:00. The span
    // is 3720 and 1800 s have passed, so 1920 s remain; for the break, 120 - 600 is negative, so
    // it is over.
    const double movieRemaining = platform::roundHalfEven(span - SecsSinceMovieSlot);
    const double adRemaining = platform::roundHalfEven(lastAdLength - SecsSinceAdSlot);

    if (adRemaining >= 1) {
        QString entry = lastAd;
        // The mark has to be read before it is removed on the next line.
        s.AdNonStop = entry.startsWith(kNonStop) ? 1 : 0;
        entry.remove(kNonStop);
        const QString source = breakSource(entry);
        if (const std::optional<PlaylistFileRows> list = slotList(source, GetNearestSlot())) {
            s.CurrentListName.clear();
            lastMFile = plainEntryName(lastMFile);
            // A movie whose time has run out is not brought back after the break; the fillers
            // follow instead.
            ResumeAfterList = movieRemaining < 0 ? kFillers : lastMFile;
            AdBreakOnAir = 1;
            MovieListOnAir = 0;
            // Nothing was parked at start-up, so after the break the movie must come from its own
            // file.
            ReloadMovieAfterBreak = 1;
            if (putRunningList(*list, &SecsSinceAdSlot)) {
                host.OpenOutputWindowTimed();
                s.ControlsHidden = 0;
                s.ChannelStarted = 1;
                host.hidePictureCover();
                playRunningList();
                return;
            }
            AdBreakOnAir = 0;
        }
    }

    if (!trimmed(lastMFile).isEmpty() && movieRemaining > 0) {
        QString entry = lastMFile;
        entry.remove(QStringLiteral("CONT:"));
        const int16_t nonStop = entry.startsWith(kNonStop) ? 1 : 0;
        entry.remove(kNonStop);
        const QString source = dataPath(QStringLiteral("playlists\\movies\\") + entry);
        std::optional<PlaylistFileRows> list;
        // The live entry has no playlist file, so looking for one would only raise a message.
        if (entry != kLive)
            list = slotList(source, GetNearestSlot());
        if (list || entry == kLive) {
            s.MovieNonStop = nonStop;
            lastMFile = entry;
            ResumeAfterList = kFillers;
            AdBreakOnAir = 0;
            MovieListOnAir = 1;
            MovieEntry = lastMFile;
            if (entry == kLive) {
                host.cmdStartLive_Click();
                // The live input ends with its slot, as a live slot switched on the clock does.
                armLiveMinutes(std::ceil(movieRemaining / 60.0));
                lastMFile.clear();
                return;
            }
            // Breaks are not part of the movie list, so their seconds are taken off. With a 120 s
            // break behind it, 1800 s after its slot the movie is joined 1680 s in.
            double secs = SecsSinceMovieSlot - AdSecsSinceMovie;
            if (putRunningList(*list, &secs)) {
                s.CurrentListName = listDisplayName(lastMFile);
                host.OpenOutputWindowTimed();
                playRunningList();
                return;
            }
            MovieListOnAir = 0;
        }
    }
    lastMFile.clear();
    startFillersAtStart();
}

// Puts fillers on air when neither a break nor a movie can be joined. The filler path is set
// before the random chart is made, as elsewhere in this class. Fillers already playing are left
// undisturbed.
void TimeBasedEngine::startFillersAtStart()
{
    SettingsStore &s = store();
    AdBreakOnAir = 0;
    MovieListOnAir = 0;
    s.CurrentListName.clear();
    host.OpenOutputWindowTimed();
    out.SetFillerPath(s.FillerCategory);
    if (s.PyrrellEdition == 0) {
        if (out.PLAYINGFILLER() == 0) {
            s.PlayPoint = 0;
            out.MakeRandomChart2011();
            out.PlayFillers();
            if (s.ShowCrawlers == 1) {
                out.setSCROLLS_ALREADY_INITED(-1);
                out.tmrForScrollStart_Timer();
            }
            out.enableGapToShowControls(2000);
        }
    } else {
        s.LiveSession = 1;
        host.OpenOutputWindow();
    }
}

// Starts the live countdown from zero. tmrLiveinTB_Timer adds one per tick and ends the live slot
// once the given number is reached.
void TimeBasedEngine::armLiveMinutes(double minutes)
{
    LiveSlotMinutes = minutes;
    LiveElapsedMinutes = 0;
    tmrLiveinTB.start();
}

// Switches the first row with an ad or a movie whose start lies after the last check and not later
// than t. On the way it notes the next movie to come for display.
void TimeBasedEngine::CheckSlotSwitch(QString &t)
{
    SettingsStore &s = store();
    QList<DayScheduleRecord> rows;
    openTodaysSchedule(rows);
    s.NextListName.clear();

    // Slots whose time the clock has reached since the last check: normally this second alone;
    // a text the resynchronisation repeats switches nothing again, one it skipped still does.
    const int now = secondsOfText(t);
    int after = m_lastChecked;
    if (now < m_lastChecked && m_lastChecked - now > kHalfDay) {
        // From 86399 to 0 the step back is 86399, more than half a day, so the range restarts at
        // -1 and a 00:00:00 slot still matches. A correction from 29 back to 28 steps back by 1
        // and leaves the range empty. MovieSlotRecord moves to the first row because row numbers
        // start again with the new day.
        after = -1; // midnight passed
        MovieSlotRecord = 1;
    }
    if (now > after)
        m_lastChecked = now;
    const QString systemTime = platform::formatTime(platform::timeOfDay());

    for (int k = 1; k <= int(rows.size()); ++k) {
        const DayScheduleRecord &r = rows[k - 1];
        const int start = secondsOfText(trimmed(r.SlotTime));
        // A switched row ends the scan for this tick, so the next list is looked up again a second
        // later. A row with neither ad nor movie lets the scan go on.
        if (start >= 0 && start > after && start <= now && start < kDaySeconds) {
            if (switchSlot(r, k))
                return;
        }
        // The times are compared as text, which follows the clock only while both sides keep the
        // same fixed-width form. The system time is used here, not the engine's.
        if (s.NextListName.isEmpty() && !trimmed(r.MovieTrack).isEmpty()
            && trimmed(r.SlotTime) > systemTime) {
            s.NextListName = listDisplayName(trimmed(r.MovieTrack));
            s.NextListTime = trimmed(r.SlotTime);
        }
    }
}

// Adds one line for each slot row reached, including rows that end up changing nothing on air.
void TimeBasedEngine::appendSwitchLog()
{
    const QString path = switchLogPath();
    const QString native = platform::paths::toNative(path);
    QDir().mkpath(QFileInfo(native).absolutePath());
    const QByteArray line = platform::toCodePage(
                                QStringLiteral("LV - ") + platform::dateToText(platform::now()))
        + "\r\n";
    // Held while the disk is full, and written in order when it has room again.
    if (!held_writes::append(native, line,
            QStringLiteral("The switch log ") + QFileInfo(native).fileName())
        && held_writes::heldFor(native).isEmpty())
        appendDebugTrace(QStringLiteral("The switch log %1 could not be written").arg(path));
}

// Acts on one row that has come due. The ad takes precedence, and adSlot then looks after a movie
// in the same row. The result is true when the row named either one, even if what was on air plays
// on.
bool TimeBasedEngine::switchSlot(const DayScheduleRecord &r, int record)
{
    SettingsStore &s = store();
    appendSwitchLog();
    const int16_t category = fillerCategoryOf(r);
    if (category != s.FillerCategory) {
        s.FillerCategory = category;
        out.SetFillerPath(s.FillerCategory);
        // Fillers on air are restarted from the new category at once; otherwise only the path
        // changes and the category is used the next time fillers start.
        if (out.fileFillersCount() >= 1 && out.PLAYINGFILLER() != 0) {
            out.MakeRandomChart2011();
            out.PlayFillers();
            out.selectFirstFiller();
        }
    }
    if (!trimmed(r.AdTrack).isEmpty()) {
        adSlot(r, record);
        return true;
    }
    if (!trimmed(r.MovieTrack).isEmpty()) {
        movieSlot(r, record);
        return true;
    }
    return false;
}

// Gives the path of a break's list. For a "WIZ" entry it also builds that break now, from the slot
// key in the last six characters, so it must run before slotList is asked for the path. The entry
// must already be free of "NS:", or the test for "WIZ" fails.
QString TimeBasedEngine::breakSource(const QString &entry)
{
    if (entry.startsWith(QStringLiteral("WIZ"))) {
        MakeWIZADFILE(entry.right(6));
        return wizardBreakPath();
    }
    return dataPath(QStringLiteral("playlists\\ads\\") + entry);
}

// Starts a break and records how to get back from it. The movie interrupted is parked, while a
// movie in the break's own row replaces it and begins after the break.
void TimeBasedEngine::adSlot(const DayScheduleRecord &r, int record)
{
    SettingsStore &s = store();
    const QString entry = trimmed(r.AdTrack);
    const QString movie = trimmed(r.MovieTrack);
    // An entry starting with "WIZ" leaves the flag as the last other break set it, and a flag of 1
    // makes such an entry count as skipped below.
    if (!entry.startsWith(QStringLiteral("WIZ")))
        s.AdNonStop = entry.startsWith(kNonStop) ? 1 : 0;
    QString name = entry;
    name.remove(kNonStop);
    // A skipped or empty break is decided before anything moves: the list on air plays on.
    const bool skipped
        = s.MovieNonStop == 1 || (name.startsWith(QStringLiteral("WIZ")) && s.AdNonStop == 1);
    std::optional<PlaylistFileRows> list;
    if (!skipped)
        list = slotList(breakSource(name), trimmed(r.SlotTime));
    if (!list) {
        // Without a playable break, a movie in the same row starts straight away.
        if (!movie.isEmpty())
            movieSlot(r, record);
        return;
    }

    ReloadMovieAfterBreak = 0;
    // Elapsed time is counted in rows: six rows after the movie's row means six times SlotSeconds.
    // The floor of 0 covers a movie row number higher than the current one.
    SecsSinceMovieSlot = std::max(0, (record - MovieSlotRecord) * DaySlot::SlotSeconds);
    AdSecsSinceMovie = 0;
    if (AdBreakOnAir == 0 && MovieListOnAir == 0)
        ResumeAfterList = kFillers;
    // When one break follows another, neither this test nor the one above holds, so the list
    // parked by the first break and its return point survive.
    if (MovieListOnAir == 1) {
        ResumeAfterList = MovieEntry;
        // The list as the output plays it, which the disk may not have taken; the file only
        // where the disk takes it.
        m_parkedList = runningList().fileRows();
        const QString parked = platform::paths::toNative(parkedListPath());
        QDir().mkpath(QFileInfo(parked).absolutePath());
        QString error;
        if (!platform::writeFileAtomically(parked, m_parkedList->bytes(), &error))
            appendDebugTrace(parkedListPath() + QStringLiteral(" could not be written: ") + error);
        ParkedPlayPoint = s.PlayPoint;
    }
    if (!movie.isEmpty()) {
        // The movie starts fresh after the break, so it is read from its file with an offset of 0
        // and the parked list is not used.
        ReloadMovieAfterBreak = 1;
        lastMFile = plainEntryName(movie);
        ResumeAfterList = lastMFile;
        SecsSinceMovieSlot = 0;
        AdSecsSinceMovie = 0;
        s.PlayPoint = 0;
    }
    AdBreakOnAir = 1;
    MovieListOnAir = 0;
    s.PlayPoint = 0;
    out.setPLAYINGSPOTADSCURRENTLY(0);
    if (!putRunningList(*list))
        return;
    if (s.BackInSecsMargin > 0) {
        double d = 0;
        // A holding list is measured from its rows in memory; otherwise the length is taken from
        // the running playlist file.
        if (runningList().holding()) {
            for (const PlaylistRecord &row : runningList().rows())
                d += row.Duration;
        } else {
            d = day.getDurationOfREF(runningPlaylistPath());
        }
        if (d > s.BackInSecsMargin) {
            // For a 120 s break and a margin of 15 the delay is 120 - 15 - 3 = 102 s and the
            // countdown starts at 16. A break no longer than the margin gets no countdown.
            s.BackInDelaySecs
                = platform::toI32(platform::roundHalfEven(d - s.BackInSecsMargin - 3));
            s.BackInCountdownSecs = s.BackInSecsMargin + 1;
            host.enableBackIn();
        }
    }
    host.OpenOutputWindowTimed();
    host.hidePictureCover();
    playRunningList();
}

// Starts a movie list or the live input. A "CONT:" entry means the movie already running carries
// on, so it returns before touching anything. An unreadable or empty list also returns early and
// leaves the state on air as it was.
void TimeBasedEngine::movieSlot(const DayScheduleRecord &r, int record)
{
    SettingsStore &s = store();
    const QString entry = trimmed(r.MovieTrack);
    if (entry.startsWith(QStringLiteral("CONT:")))
        return;
    const QString name = plainEntryName(entry);
    const QString source = dataPath(QStringLiteral("playlists\\movies\\") + name);
    std::optional<PlaylistFileRows> list;
    if (name != kLive) {
        list = slotList(source, trimmed(r.SlotTime));
        if (!list)
            return;
    }
    // Tested on the raw entry, since name has lost its marks.
    s.MovieNonStop = entry.startsWith(kNonStop) ? 1 : 0;
    MovieEntry = name;
    if (MovieEntry == kLive) {
        // MovDur is in seconds and the live countdown in minutes: 5400 becomes 90.
        LiveSlotMinutes = r.MovDur / 60.0;
        out.LiveStart();
    }
    ResumeAfterList = kFillers;
    lastMFile = MovieEntry;
    s.PlayPoint = 0;
    MovieSlotRecord = int16_t(record);
    MovieListOnAir = 1;
    AdBreakOnAir = 0;
    if (MovieEntry == kLive) {
        // With lastMFile empty and ResumeAfterList on the fillers, the end of the live countdown
        // leads ContinueWhatever to the fillers and not back to the live input.
        lastMFile.clear();
        armLiveMinutes(LiveSlotMinutes);
        return;
    }
    if (!putRunningList(*list))
        return;
    host.setAdPlayOverContinueMovie(0);
    host.setTrackLine(QStringLiteral("MOV"));
    s.CurrentListName = listDisplayName(MovieEntry);
    host.OpenOutputWindowTimed();
    playRunningList();
}

// Chooses what follows when a break, a list or a live slot is over: the live input if it is due
// back, else the movie waiting behind a break, else the fillers. Each return uses up
// ResumeAfterList by setting it to the fillers, so the call after that does not bring the same
// item back.
void TimeBasedEngine::ContinueWhatever()
{
    SettingsStore &s = store();
    if (s.SessionStopped == 1)
        return;
    if (ResumeAfterList == kLive || lastMFile == kLive) {
        out.setPLAYINGSPOTADSCURRENTLY(0);
        out.LiveStart();
        ResumeAfterList = kFillers;
        AdBreakOnAir = 0;
        MovieListOnAir = 1;
        return;
    }
    if (!lastMFile.isEmpty() && ResumeAfterList != kFillers) {
        out.setPLAYINGSPOTADSCURRENTLY(0);
        ResumeAfterList = kFillers;
        bool copied = false;
        if (AdBreakOnAir == 1 && ReloadMovieAfterBreak == 0) {
            // The copy in memory comes first because the disk may not have taken the file; the
            // file serves only when there is no copy.
            std::optional<PlaylistFileRows> parked = m_parkedList;
            if (!parked)
                parked = readPlaylistFileRows(parkedListPath());
            double secs = ParkedPlayPoint;
            copied = parked && putRunningList(*parked, &secs);
            if (!parked)
                ShowMsg(QStringLiteral("The list parked for the break is gone; the fillers play."));
        } else {
            const QString source = dataPath(QStringLiteral("playlists\\movies\\") + lastMFile);
            const std::optional<PlaylistFileRows> list = slotList(source, GetNearestSlot());
            // Both counters are 0 when the movie shared its row with the break, so it then plays
            // from the top. After a start in mid-break they hold the time already gone.
            double secs = SecsSinceMovieSlot - AdSecsSinceMovie;
            copied = list && putRunningList(*list, &secs);
        }
        // A parked list serves one return only; kept longer, it could come back after a later
        // break it does not belong to.
        m_parkedList.reset();
        // A list that cannot come back gives way to the fillers.
        if (copied) {
            host.OpenOutputWindowTimed();
            playRunningList();
            host.hidePictureCover();
            AdBreakOnAir = 0;
            MovieListOnAir = 1;
            return;
        }
    }
    out.setPLAYINGSPOTADSCURRENTLY(0);
    out.setPLAYINGFILLER(0);
    out.SetFillerPath(s.FillerCategory);
    out.enableScrollStart();
    if (s.PyrrellEdition == 1) {
        s.LiveSession = 1;
        host.OpenOutputWindow();
        host.OpenOutputWindowTimed();
    } else {
        if (out.PLAYINGFILLER() != 0)
            return;
        s.PlayPoint = 0;
        s.CurrentListName.clear();
        out.MakeRandomChart2011();
        out.PlayFillers();
        out.EnableLogos();
    }
    AdBreakOnAir = 0;
    MovieListOnAir = 0;
}

// Counts one minute per tick and hands over when the slot is used up. A length of 2.5 ends on the
// third tick. The timer is stopped before ContinueWhatever so that it cannot end the following
// item too.
void TimeBasedEngine::tmrLiveinTB_Timer()
{
    if (store().SessionStopped == 1) {
        tmrLiveinTB.stop();
        return;
    }
    LiveElapsedMinutes += 1;
    if (LiveElapsedMinutes >= LiveSlotMinutes) {
        tmrLiveinTB.stop();
        ContinueWhatever();
    }
}

// Drops from the running list what secs says has already been played. The resume point is deleted
// only when items were actually skipped, and it stays in place when the rewrite fails.
void TimeBasedEngine::DeletePoweroffVideos2007Lvo4(double &secs)
{
    bool skipped = false;
    QString error;
    if (!runningList().dropPlayed(secs, &skipped, &error)) {
        ShowMsg(QStringLiteral("The running playlist %1 could not be rewritten (%2).")
                    .arg(runningPlaylistPath(), error));
        return;
    }
    if (skipped)
        QFile::remove(platform::paths::toNative(resumePointPath()));
}

// Makes the given list the running one. Callers joining late pass the seconds already gone in
// secs, while a slot starting on time leaves it out. A full disk still gives true; any other write
// error gives false and the caller must not start playback.
bool TimeBasedEngine::putRunningList(const PlaylistFileRows &list, double *secs)
{
    const QString running = runningPlaylistPath();
    bool skipped = false;
    QString error;
    // The slot starts all the same, from memory, when the disk has no room for it.
    if (!runningList().putSlotList(list, secs, &skipped, &error)) {
        if (!platform::isOutOfRoomText(error)) {
            ShowMsg(QStringLiteral("The slot's list could not be written over %1 (%2).")
                        .arg(running, error));
            return false;
        }
        held_writes::failed(QStringLiteral("PlayList.Ref"),
            QStringLiteral("The slot's list could not be written over PlayList.Ref (%1); it plays "
                           "from memory.")
                .arg(error));
        appendDebugTrace(QStringLiteral("PlayList.Ref could not be written for the slot: ") + error);
    }
    // The resume point belonged to an item of the list before.
    if (skipped)
        QFile::remove(platform::paths::toNative(resumePointPath()));
    return true;
}

// Plays from the top of the running list, so putRunningList must have succeeded beforehand.
void TimeBasedEngine::playRunningList()
{
    out.PlayTopVideo();
}

// Builds the wizard break for one slot key from the ads whose dates cover the present moment. An
// invalid key or a slot without current ads gives an empty break, which slotList then turns down.
void TimeBasedEngine::MakeWIZADFILE(const QString &ftime)
{
    QList<AdSlotRecord> ads;
    if (isSlotKey(ftime))
        readAdSlotFile(slotFilePath(ftime), ads);
    const QDateTime now = platform::now();
    QList<PlaylistRecord> rows;
    for (const AdSlotRecord &ad : ads) {
        const auto from = scheduleDate(trimmed(ad.FromDate));
        // An ad from 1 March to 3 March plays on the 1st and 2nd and drops out once midnight into
        // the 3rd has passed. An ad with an unreadable date is left out.
        const auto to = scheduleDate(trimmed(ad.ToDate));
        // From the start of the From day up to the start of the To day.
        if (!from || !to || now < QDateTime(*from, QTime(0, 0)) || now > QDateTime(*to, QTime(0, 0)))
            continue;
        PlaylistRecord row;
        row.Time = QStringLiteral("12:00:00");
        row.File = ad.AdFile;
        row.Duration = ad.Dur;
        row.CAT = PlaylistCategory::Ads;
        row.From = 0;
        row.To = 9000;
        rows.append(row);
    }
    QString error;
    // Written as records are put: the file ends right after the last record's data. The break
    // plays from memory where the disk does not take it.
    m_wizardBreak = PlaylistFileRows { rows, PlaylistRecord::FieldsLength };
    if (platform::writeFileAtomically(
            platform::paths::toNative(wizardBreakPath()), m_wizardBreak->bytes(), &error))
        return;
    if (platform::isOutOfRoomText(error))
        appendDebugTrace(wizardBreakPath() + QStringLiteral(" could not be written: ") + error);
    else
        ShowMsg(QStringLiteral("The wizard break %1 could not be written (%2).")
                    .arg(wizardBreakPath(), error));
}

// Checks that a slot's list can be read and has at least one item. A missing or unreadable file is
// shown to the operator, while an empty one only goes to the trace.
bool TimeBasedEngine::listReady(const QString &path, const QString &slotTime)
{
    QList<PlaylistRecord> rows;
    int error = 0;
    if (!platform::paths::isFile(path) || !readRecordList(path, rows, &error)) {
        ShowMsg(QStringLiteral("The list %1 of the slot %2 could not be read; what is on air "
                               "plays on.")
                    .arg(path, slotTime));
        return false;
    }
    if (rows.isEmpty()) {
        appendDebugTrace(
            QStringLiteral("Slot %1: the list %2 is empty; what is on air plays on.")
                .arg(slotTime, path));
        return false;
    }
    return true;
}

// Returns the rows to play, or nothing when the slot must leave the output alone. The callers that
// switch slots rely on this answer before they change any state.
std::optional<PlaylistFileRows> TimeBasedEngine::slotList(
    const QString &path, const QString &slotTime)
{
    // The wizard break comes from memory, since the file at that path may still hold an earlier
    // break if the last write failed.
    if (m_wizardBreak && path == wizardBreakPath()) {
        if (m_wizardBreak->rows.isEmpty()) {
            appendDebugTrace(
                QStringLiteral("Slot %1: the list %2 is empty; what is on air plays on.")
                    .arg(slotTime, path));
            return std::nullopt;
        }
        return m_wizardBreak;
    }
    if (!listReady(path, slotTime))
        return std::nullopt;
    std::optional<PlaylistFileRows> list = readPlaylistFileRows(path);
    if (!list)
        ShowMsg(QStringLiteral("The list %1 of the slot %2 could not be read; what is on air "
                               "plays on.")
                    .arg(path, slotTime));
    return list;
}
