/*
 * Runs the time-based playout engine against a fake clock and checks what it puts on air at each
 * slot of a day. The tests write a day file and its movie and ad lists, start the engine with
 * TBPLout() and then call its timer handlers by hand, one second a tick. What the engine asks of
 * its host and of the output goes into one shared journal, so the order across the two can be
 * compared, while the running playlist and the store's play point tell which item plays and from
 * where. The later cases take the disk's room away and follow the same lists in memory.
 */
#include "core/debug_trace.h"
#include "core/bookkeeping_writer.h"
#include "core/held_writes.h"
#include "core/running_list.h"
#include "testing/files.h"
#include "platform/clock.h"
#include "platform/record_file.h"
#include "schedule/output_window.h"
#include "schedule/timebased_engine.h"
#include "schedule/tests/day_schedule_fixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <cmath>

static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

using schedule_testing::DayScheduleTest;

// Shared by both recorders below and global, so it outlives a test; SetUp() empties it. Recorder
// methods with an empty body leave no entry, so an exact comparison of the journal says nothing
// about them.
QStringList journal;

class RecordingHost : public TimeBasedHost {
public:
    void HideOrShowCetainButtonsForSession() override { journal << "HideOrShow"; }
    void OpenOutputWindow() override { journal << "OpenOutputWindow"; }
    void OpenOutputWindowTimed() override { journal << "OpenOutputWindowTimed"; }
    void cmdStartLive_Click() override { journal << "cmdStartLive_Click"; }
    void hidePictureCover() override { }
    void enableBackIn() override { journal << "enableBackIn"; }
    void showClock(const QString &text) override { clock << text; }
    void setTrackLine(const QString &v) override { TrackLine = v; }
    void setAdPlayOverContinueMovie(int16_t) override { }
    QStringList clock;
    QString TrackLine;
};

class RecordingOutput : public OutputWindowPort {
public:
    void PlayTopVideo() override { journal << "PlayTopVideo"; }
    void LiveStart() override { journal << "LiveStart"; }
    void SetFillerPath(int16_t n) override { journal << QStringLiteral("SetFillerPath %1").arg(n); }
    void MakeRandomChart2011() override { journal << "MakeRandomChart2011"; }
    void PlayFillers() override { journal << "PlayFillers"; }
    int16_t PLAYINGFILLER() override { return playingFiller; }
    // Only the engine or a test changes this flag. PlayFillers() above just writes to the journal,
    // so a test that needs fillers on air sets playingFiller to -1 itself.
    void setPLAYINGFILLER(int16_t v) override { playingFiller = v; }
    void setPLAYINGSPOTADSCURRENTLY(int16_t) override { }
    void setSCROLLS_ALREADY_INITED(int16_t) override { }
    int fileFillersCount() override { return fillers; }
    void selectFirstFiller() override { journal << "selectFirstFiller"; }
    void enableGapToShowControls(int ms) override { journal << QStringLiteral("Gap %1").arg(ms); }
    void EnableLogos() override { journal << "EnableLogos"; }
    void enableScrollStart() override { }
    void tmrForScrollStart_Timer() override { }
    bool isLoaded() override { return true; }
    void Form_KeyDown(int, int) override { }
    void DeletePowerOffVideos() override { }
    int16_t playingFiller = 0;
    int fillers = 0;
};

// One entry of a day file. The defaults give a slot without an ad, durations or a filler category,
// so a test names only the parts it needs.
struct Slot {
    const char *time;
    const char *movie;
    const char *ad = "";
    int16_t movDur = 0;
    int16_t adDurn = 0;
    int16_t filno = 0;
};

class TimeBasedEngineTest : public DayScheduleTest {
protected:
    void SetUp() override
    {
        DayScheduleTest::SetUp();
        store().TimeBasedPlayout = 1;
        // The category in force until a slot brings its own; it shows up as "SetFillerPath 10"
        // when a list ends and fillers follow.
        store().FillerCategory = 10;
        journal.clear();
    }

    // A day file of 289 slots; the slots given replace those of their time.
    void writeDay(const QDate &date, std::initializer_list<Slot> entries)
    {
        QList<DayScheduleRecord> rows;
        for (int k = 0; k < DaySlot::Records; ++k) {
            DayScheduleRecord r;
            // The last row lies past the day's end, where addSecs() would wrap to 00:00:00. It is
            // held at the last slot's time here and its text is cleared just below.
            const int secs = std::min(k, DaySlot::SlotsPerDay - 1) * DaySlot::SlotSeconds;
            r.SlotTime = QTime(0, 0).addSecs(secs).toString("HH:mm:ss");
            if (k == DaySlot::Records - 1)
                r.SlotTime.clear();
            rows.append(r);
        }
        for (const Slot &s : entries) {
            // Rounds down to the five-minute row: 10:00:27 is 36027000 ms, and divided by 300000
            // that gives row 120. The text keeps its odd seconds, which lets a test place a switch
            // off the grid.
            const int k = QTime::fromString(s.time, "HH:mm:ss").msecsSinceStartOfDay() / 300000;
            DayScheduleRecord &r = rows[k];
            r.SlotTime = QString::fromLatin1(s.time);
            r.MovieTrack = QString::fromLatin1(s.movie);
            r.AdTrack = QString::fromLatin1(s.ad);
            r.MovDur = s.movDur;
            r.AdDurn = s.adDurn;
            r.FILNO = s.filno;
        }
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(writeRecordList(dayFilePath(scheduleDateText(date)), rows));
    }

    void movieList(const QString &name, std::initializer_list<int16_t> durations)
    {
        // The first letter of the list's name becomes the prefix of its files, so Film.ref holds
        // F1.avi, F2.avi and so on, and a running list shows at a glance where its items came
        // from. Movies get category 1 and ads 11.
        list("C:\\Data\\playlists\\Movies\\" + name, name.left(1), durations, 1);
    }
    void adList(const QString &name, std::initializer_list<int16_t> durations)
    {
        list("C:\\Data\\playlists\\Ads\\" + name, name.left(1), durations, 11);
    }
    void list(const QString &path, const QString &prefix, std::initializer_list<int16_t> durations,
        int16_t cat)
    {
        QList<PlaylistRecord> rows;
        for (int16_t d : durations) {
            PlaylistRecord r;
            r.File = QStringLiteral("%1%2.avi").arg(prefix).arg(rows.size() + 1);
            r.Duration = d;
            r.CAT = cat;
            r.From = 0.1;
            r.To = d;
            rows.append(r);
        }
        ASSERT_TRUE(writePlaylistFile(path, rows));
    }

    void copyFile(const QString &from, const QString &to)
    {
        root.writeFile(to, root.readFile(from));
    }

    static QByteArray bytesOf(const QString &storedPath)
    {
        QFile file(platform::paths::toNative(storedPath));
        // A file that cannot be opened gives the same empty result as an empty file, so a test
        // that must tell them apart also checks that the file exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Reads the list from the disk. While the disk is full it can differ from what plays, and
    // those cases look at runningList() instead.
    QStringList running() const
    {
        QList<PlaylistRecord> rows;
        EXPECT_TRUE(readRecordList(runningPlaylistPath(), rows));
        QStringList files;
        for (const PlaylistRecord &r : rows)
            files << r.File.trimmed();
        return files;
    }

    void at(int h, int m, int s) { clock.set(QDateTime(kDay, QTime(h, m, s))); }
    // One tick, the system clock a second on.
    void tick()
    {
        // The system clock moves first, so the engine's handler already sees the new second.
        clock.advanceSecs(1);
        engine.tmrTimebasedPlayout_Timer();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }
    // The clock text is a date followed by the time, as in "05/06/2009 10:00:27"; the last eight
    // characters are the time.
    QString shownTime() const { return host.clock.isEmpty() ? QString() : host.clock.last().right(8); }
    int count(const QString &call) const { return int(journal.count(call)); }
    QStringList switchLog() const
    {
        return QString::fromLatin1(root.readFile(TimeBasedEngine::switchLogPath()))
            .split("\r\n", Qt::SkipEmptyParts);
    }

    const QDate kDay { 2009, 6, 5 };
    platform::FakeClock clock { QDateTime(QDate(2009, 6, 5), QTime(10, 0, 0)) };
    platform::ScopedClock useClock { &clock };
    RecordingHost host;
    RecordingOutput out;
    QTimer clockTimer;
    QTimer liveTimer;
    // Declared last because it holds references to the members above: they are built before it and
    // destroyed after it, and the fake clock is already in use when it is made.
    TimeBasedEngine engine { host, out, day, clockTimer, liveTimer };
};

TEST_F(TimeBasedEngineTest, ClockTicksResynchronisesAtTwentyEightAndSwitchesEachTextOnce)
{
    // Slot texts at the seconds the resynchronisation repeats and skips.
    writeDay(kDay, { { "10:00:27", "b.ref" } });
    {
        QList<DayScheduleRecord> rows = records();
        // Row 121 is the 10:05 row of the grid. Giving it the text 10:00:29 shows that a switch
        // goes by the slot's text and not by the row's place in the day.
        rows[121].SlotTime = "10:00:29";
        rows[121].MovieTrack = "a.ref";
        ASSERT_TRUE(writeRecordList(dayFile(), rows));
    }
    movieList("a.ref", { 600 });
    movieList("b.ref", { 600 });
    at(10, 0, 25);
    engine.TBPLout();
    EXPECT_TRUE(clockTimer.isActive());
    // Qt's default coarse timer may be off by five percent of its interval, which is too much for
    // a clock that counts its own ticks.
    EXPECT_EQ(clockTimer.timerType(), Qt::PreciseTimer);
    EXPECT_EQ(liveTimer.timerType(), Qt::PreciseTimer);
    journal.clear();

    // The engine runs a second ahead, then a second behind, of the system's :28.
    engine.ClockSeconds = 26;
    tick(); // system 10:00:26 -> 27
    tick(); // system :27 -> engine 28
    EXPECT_EQ(shownTime(), "10:00:28");
    EXPECT_EQ(host.clock.first(), "05/06/2009 10:00:27");
    EXPECT_EQ(count("PlayTopVideo"), 1) << "10:00:27 switched once";
    // The engine is now two seconds ahead. The next tick brings the system to :28, and the engine
    // goes back to 28 instead of on to 30.
    engine.ClockSeconds = 29;
    clock.set(QDateTime(kDay, QTime(10, 0, 27)));
    tick(); // system :28 sets the engine back
    EXPECT_EQ(shownTime(), "10:00:28");
    tick();
    EXPECT_EQ(shownTime(), "10:00:29");
    EXPECT_EQ(count("PlayTopVideo"), 2) << "10:00:29 switched once";
    engine.ClockSeconds = 27;
    // The system is a full minute ahead and stays so: the engine still shows 10:00:29 at the end,
    // so the resynchronisation moves the seconds alone. The text 10:00:29 comes up a second time
    // and must not start its list again.
    clock.set(QDateTime(kDay, QTime(10, 1, 27)));
    engine.ClockMinutes = 0;
    tick(); // 10:00:28 again, then 29 again: no second switch
    tick();
    EXPECT_EQ(shownTime(), "10:00:29");
    EXPECT_EQ(count("PlayTopVideo"), 2);
    EXPECT_EQ(switchLog().size(), 2);

    // Seconds, minutes and hours roll over.
    engine.ClockHours = 22;
    engine.ClockMinutes = 59;
    engine.ClockSeconds = 59;
    clock.set(QDateTime(kDay, QTime(22, 59, 58)));
    tick();
    EXPECT_EQ(shownTime(), "23:00:00");
}

TEST_F(TimeBasedEngineTest, MidnightTakesTheNextDaysFileAndMakesAMissingOneFromTheGrid)
{
    writeDay(kDay, {});
    writeDay(kDay.addDays(1), { { "00:00:00", "a.ref", "", 600 } });
    movieList("a.ref", { 600 });
    at(23, 59, 50);
    engine.TBPLout();
    journal.clear();
    // The engine reaches midnight a second before the system does.
    clock.set(QDateTime(kDay, QTime(23, 59, 58)));
    engine.ClockSeconds = 59;
    // The engine's clock turns to 00:00:00 while the system still says 23:59:59 on 5 June, so the
    // file to take is that of the day after the system's date.
    tick();
    EXPECT_EQ(shownTime(), "00:00:00");
    EXPECT_EQ(count("PlayTopVideo"), 1);
    // Slot records count from 1, so this is the row of 00:00:00.
    EXPECT_EQ(engine.MovieSlotRecord, 1);
    EXPECT_EQ(store().CurrentListName, "a");

    // A day without a file gets the grid's schedule, saved under its shown date and under the
    // new one.
    clock.set(QDateTime(kDay.addDays(1), QTime(23, 59, 58)));
    engine.ClockHours = 23;
    engine.ClockMinutes = 59;
    engine.ClockSeconds = 58;
    set(DaySlot::FirstSlotRow, DaySchedule::MovieTrack, "a.ref");
    set(DaySlot::FirstSlotRow, DaySchedule::MovDur, "600");
    journal.clear();
    // Both clocks reach midnight together this time, going into 7 June, for which no file has been
    // written.
    ticks(2);
    EXPECT_EQ(shownTime(), "00:00:00");
    EXPECT_TRUE(exists(dayFile("07-06-2009")));
    EXPECT_EQ(records("07-06-2009").first().MovieTrack.trimmed(), "a.ref");
    // The file of 5 June was written without entries at the start, so a movie in it can only have
    // come from the grid.
    EXPECT_EQ(records("05-06-2009").first().MovieTrack.trimmed(), "a.ref")
        << "the grid was saved under its own date first";
    EXPECT_EQ(day.varLblDate, "07-06-2009");
    EXPECT_EQ(count("PlayTopVideo"), 1);
}

TEST_F(TimeBasedEngineTest, StartInsideAListCutsTheSecondsGone)
{
    writeDay(kDay, { { "14:30:00", "Evening.ref", "", 3600 } });
    movieList("Evening.ref", { 300, 300, 3000 });
    root.writeFile("C:\\Data\\point.txt", "5");
    at(14, 37, 12);
    engine.TBPLout();
    EXPECT_EQ(journal, QStringList({ "HideOrShow", "OpenOutputWindowTimed", "PlayTopVideo" }));
    EXPECT_EQ(running(), QStringList({ "E2.avi", "E3.avi" }));
    // From 14:30:00 to 14:37:12 is 432 seconds. The first item takes 300 of them and is dropped,
    // and the second starts 132 seconds in.
    EXPECT_EQ(store().PlayPoint, 132);
    EXPECT_FALSE(exists("C:\\Data\\point.txt"));
    EXPECT_EQ(store().CurrentListName, "Evening");
    EXPECT_EQ(engine.MovieListOnAir, 1);
    EXPECT_EQ(engine.ResumeAfterList, "FILLERS");

    // Beyond its end the list stays whole.
    double secs = 99999;
    // The seconds are passed by reference. 99999 is more than the 3300 left in the list, and then
    // no item is cut.
    engine.DeletePoweroffVideos2007Lvo4(secs);
    EXPECT_EQ(running(), QStringList({ "E2.avi", "E3.avi" }));
}

TEST_F(TimeBasedEngineTest, SeekKeepsTheRecordsByteForByte)
{
    movieList("a.ref", { 10, 20, 30 });
    // A plain copy, so that the bytes on disk before the seek are known exactly.
    copyFile("C:\\Data\\playlists\\Movies\\a.ref", runningPlaylistPath());
    const QByteArray before = root.readFile(runningPlaylistPath());
    double secs = 15;
    engine.DeletePoweroffVideos2007Lvo4(secs);
    // 15 seconds use up the first item of 10 and go 5 into the second. The first record is cut off
    // the front, and the others must keep their bytes unchanged.
    EXPECT_EQ(root.readFile(runningPlaylistPath()), before.mid(PlaylistRecord::SlotLength));
    EXPECT_EQ(store().PlayPoint, 5);

    // Outside time-based playout the seconds move back 5, or to 0 below 10.
    store().TimeBasedPlayout = 0;
    secs = 12;
    engine.DeletePoweroffVideos2007Lvo4(secs);
    // The moved value is also handed back through the argument: 12 - 5 = 7, which lies inside the
    // 20-second item now at the front.
    EXPECT_EQ(secs, 7);
    EXPECT_EQ(store().PlayPoint, 7);
    secs = 9;
    engine.DeletePoweroffVideos2007Lvo4(secs);
    EXPECT_EQ(secs, 0);
}

TEST_F(TimeBasedEngineTest, StartInsideABreakPlaysItsRestThenTheMovieWhereTheBreakLeavesIt)
{
    writeDay(kDay,
        { { "14:30:00", "NS:Film.ref", "", 600 }, { "14:35:00", "", "Spots.ref", 0, 120 } });
    movieList("Film.ref", { 200, 400 });
    adList("Spots.ref", { 60, 60 });
    at(14, 36, 10);
    engine.TBPLout();
    // 14:36:10 is 70 seconds into the break: the first spot of 60 is over and the second starts at
    // 10.
    EXPECT_EQ(running(), QStringList({ "S2.avi" }));
    EXPECT_EQ(store().PlayPoint, 10);
    EXPECT_EQ(engine.AdBreakOnAir, 1);
    // The name is kept without its "NS:" mark, ready to be opened as a list file.
    EXPECT_EQ(engine.ResumeAfterList, "Film.ref");
    EXPECT_EQ(store().ChannelStarted, 1);

    // The break's end: the movie from its slot, less the break, 370 - 120 s in.
    journal.clear();
    engine.ContinueWhatever();
    EXPECT_EQ(journal, QStringList({ "OpenOutputWindowTimed", "PlayTopVideo" }));
    // Of the resulting 250 seconds the first film takes 200, so the second starts at 50.
    EXPECT_EQ(running(), QStringList({ "F2.avi" }));
    EXPECT_EQ(store().PlayPoint, 50);
    EXPECT_EQ(engine.MovieListOnAir, 1);
}

TEST_F(TimeBasedEngineTest, StartOnFillersTakesTheSlotsCategory)
{
    writeDay(kDay, { { "14:35:00", "", "", 0, 0, 3 } });
    at(14, 37, 12);
    engine.TBPLout();
    EXPECT_EQ(journal,
        QStringList({ "HideOrShow", "OpenOutputWindowTimed", "SetFillerPath 3",
            "MakeRandomChart2011", "PlayFillers", "Gap 2000" }));
    EXPECT_EQ(store().FillerCategory, 3);

    // Fillers already on air are left to play.
    journal.clear();
    // With fillers running, another start only sets the category's path; a new chart or
    // PlayFillers would break into the filler on air.
    out.playingFiller = -1;
    engine.TBPLout();
    EXPECT_EQ(journal, QStringList({ "HideOrShow", "OpenOutputWindowTimed", "SetFillerPath 3" }));
}

TEST_F(TimeBasedEngineTest, LiveSlotsEndOnWholeMinutes)
{
    struct Case {
        int16_t movDur;
        int ticksToEnd;
    };
    // A live slot is counted in whole minutes, rounded up: 95 seconds need 2 ticks of the live
    // timer and 1800 need 30.
    for (const Case c : { Case { 95, 2 }, Case { 1800, 30 } }) {
        SCOPED_TRACE(c.movDur);
        writeDay(kDay, { { "10:05:00", "LIVE+", "", c.movDur } });
        at(10, 4, 58);
        engine.TBPLout();
        journal.clear();
        // From 10:04:58 three ticks go past the slot's second to 10:05:01, and LiveStart may be
        // called only once on the way.
        ticks(3);
        EXPECT_EQ(count("LiveStart"), 1);
        EXPECT_TRUE(engine.lastMFile.isEmpty());
        EXPECT_TRUE(liveTimer.isActive());
        // All ticks but the last leave the live input on; the one after the loop stops the timer
        // and brings the fillers.
        for (int i = 1; i < c.ticksToEnd; ++i)
            engine.tmrLiveinTB_Timer();
        EXPECT_EQ(count("PlayFillers"), 0);
        engine.tmrLiveinTB_Timer();
        EXPECT_FALSE(liveTimer.isActive());
        EXPECT_EQ(count("PlayFillers"), 1);
    }

    // A start inside the slot: the minutes left, rounded up, and the live input ends with them.
    writeDay(kDay, { { "10:05:00", "LIVE+", "", 900 } });
    at(10, 7, 30); // 750 s left: 13 minutes
    journal.clear();
    engine.TBPLout();
    // A start in the middle of a live slot goes through the host's start button, where a slot
    // reached while running calls the output's LiveStart.
    EXPECT_EQ(count("cmdStartLive_Click"), 1);
    EXPECT_EQ(engine.LiveSlotMinutes, 13);
    EXPECT_TRUE(engine.lastMFile.isEmpty());
    EXPECT_TRUE(liveTimer.isActive());
}

TEST_F(TimeBasedEngineTest, ABreakParksTheListWhichResumesAtTheSameItemAndSecond)
{
    writeDay(kDay,
        { { "10:00:00", "Film.ref", "", 1800 }, { "10:05:00", "", "Spots.ref", 0, 120 },
            { "10:10:00", "Next.ref", "Spots.ref", 600, 120 } });
    movieList("Film.ref", { 250, 900 });
    movieList("Next.ref", { 100 });
    adList("Spots.ref", { 60, 60 });
    at(10, 0, 10);
    engine.TBPLout();
    EXPECT_EQ(running(), QStringList({ "F1.avi", "F2.avi" }));
    // The output has played on into the second item.
    QList<PlaylistRecord> rows;
    // Stands in for the output's own progress: the first film is taken off the running list and
    // the point is 42 seconds into the second.
    readRecordList(runningPlaylistPath(), rows);
    rows.removeFirst();
    writePlaylistFile(runningPlaylistPath(), rows);
    store().PlayPoint = 42;
    journal.clear();
    clock.set(QDateTime(kDay, QTime(10, 4, 59)));
    // Both clocks are put one second before the slot, so a single tick lands exactly on 10:05:00
    // without 290 ticks in between.
    engine.ClockMinutes = 4;
    engine.ClockSeconds = 59;
    tick();
    EXPECT_EQ(journal, QStringList({ "OpenOutputWindowTimed", "PlayTopVideo" }));
    EXPECT_EQ(running(), QStringList({ "S1.avi", "S2.avi" }));
    EXPECT_EQ(store().PlayPoint, 0);
    // The point is kept apart because the break starts with its own at 0; ContinueWhatever() puts
    // the 42 back together with the parked list.
    EXPECT_EQ(engine.ParkedPlayPoint, 42);
    EXPECT_EQ(engine.SecsSinceMovieSlot, 300);
    EXPECT_EQ(engine.ResumeAfterList, "Film.ref");

    journal.clear();
    engine.ContinueWhatever();
    EXPECT_EQ(running(), QStringList({ "F2.avi" }));
    EXPECT_EQ(store().PlayPoint, 42);
    EXPECT_EQ(journal, QStringList({ "OpenOutputWindowTimed", "PlayTopVideo" }));

    // A break sharing its slot with a movie entry: that list follows from its start.
    clock.set(QDateTime(kDay, QTime(10, 9, 59)));
    engine.ClockMinutes = 9;
    engine.ClockSeconds = 59;
    tick();
    EXPECT_EQ(running(), QStringList({ "S1.avi", "S2.avi" }));
    EXPECT_EQ(engine.ReloadMovieAfterBreak, 1);
    engine.ContinueWhatever();
    // The parked Film.ref is not taken up again, since the movie entry in the break's own slot has
    // replaced it.
    EXPECT_EQ(running(), QStringList({ "N1.avi" }));
    EXPECT_EQ(store().PlayPoint, 0);

    // The end of that list: fillers.
    journal.clear();
    engine.ContinueWhatever();
    EXPECT_EQ(journal,
        QStringList({ "SetFillerPath 10", "MakeRandomChart2011", "PlayFillers", "EnableLogos" }));
    EXPECT_EQ(engine.MovieListOnAir, 0);
}

TEST_F(TimeBasedEngineTest, NonStopEntriesSkipBreaksWithoutTouchingTheAir)
{
    writeDay(kDay,
        { { "10:00:00", "NS:Film.ref", "", 1800 }, { "10:05:00", "", "Spots.ref", 0, 120 },
            { "10:10:00", "Next.ref", "Spots.ref", 600, 120 },
            { "10:15:00", "", "NS:Spots.ref", 0, 120 }, { "10:20:00", "", "WIZ AD 001020", 0, 60 },
            { "10:25:00", "", "Spots.ref", 0, 120 }, { "10:30:00", "", "WIZ AD 001030", 0, 60 } });
    movieList("Film.ref", { 1800 });
    movieList("Next.ref", { 600 });
    adList("Spots.ref", { 60, 60 });
    writeSlotFile("001020", { 30 });
    writeSlotFile("001030", { 30 });
    for (const char *key : { "001020", "001030" }) {
        QList<AdSlotRecord> ads;
        readAdSlotFile(slotFilePath(key), ads);
        // The wizard breaks play only ads that are in date, so the range is set to hold 5 June
        // 2009.
        ads[0].FromDate = "01-06-2009";
        ads[0].ToDate = "30-06-2009";
        writeAdSlotFile(slotFilePath(key), ads);
    }
    at(10, 0, 0);
    engine.TBPLout(); // the first tick starts the list
    tick();
    EXPECT_EQ(store().MovieNonStop, 1);
    store().PlayPoint = 17;
    // Brings both clocks to the last second before the given minute of the ten o'clock hour and
    // ticks once. It empties the journal first, so what follows belongs to that slot alone.
    const auto reachSlot = [&](int minute) {
        journal.clear();
        clock.set(QDateTime(kDay, QTime(10, minute - 1, 59)));
        engine.ClockMinutes = int16_t(minute - 1);
        engine.ClockSeconds = 59;
        tick();
    };
    reachSlot(5);
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(running(), QStringList({ "F1.avi" }));
    EXPECT_EQ(store().PlayPoint, 17);
    EXPECT_EQ(engine.MovieListOnAir, 1);
    // A skipped break must not park the list either: with nothing parked, the film simply plays on
    // from its point.
    EXPECT_FALSE(exists(TimeBasedEngine::parkedListPath()));

    // The skipped break's slot also holds a movie entry: it switches as a movie slot.
    reachSlot(10);
    EXPECT_EQ(journal, QStringList({ "OpenOutputWindowTimed", "PlayTopVideo" }));
    EXPECT_EQ(running(), QStringList({ "N1.avi" }));
    // The mark belongs to the entry on air, so a movie without "NS:" takes it away and breaks
    // count again.
    EXPECT_EQ(store().MovieNonStop, 0);

    reachSlot(15); // "NS:" on the ad entry
    EXPECT_EQ(store().AdNonStop, 1);
    EXPECT_EQ(running(), QStringList({ "S1.avi", "S2.avi" }));
    reachSlot(20); // a wizard break while AdNonStop is 1
    EXPECT_TRUE(journal.isEmpty());
    reachSlot(25); // an ordinary entry clears it
    EXPECT_EQ(store().AdNonStop, 0);
    reachSlot(30);
    // The ordinary break at 10:25 cleared the mark, so this wizard break plays where the one at
    // 10:20 was passed over.
    EXPECT_EQ(running(), QStringList({ "spot0.avi" }));
}

TEST_F(TimeBasedEngineTest, WizardBreakHoldsTheAdsInDateWithTheExactBytes)
{
    writeSlotFile("001030", { 30, 20, 15, 10 });
    QList<AdSlotRecord> ads;
    readAdSlotFile(slotFilePath("001030"), ads);
    // 5 June at 10:00: the From day counts, the To day no longer does.
    const char *dates[][2] = { { "05-06-2009", "06-06-2009" }, { "01-06-2009", "05-06-2009" },
        { "06-06-2009", "09-06-2009" }, { "04-06-2009", "07-06-2009" } };
    for (int i = 0; i < 4; ++i) {
        ads[i].FromDate = dates[i][0];
        ads[i].ToDate = dates[i][1];
    }
    writeAdSlotFile(slotFilePath("001030"), ads);
    engine.MakeWIZADFILE("001030");

    QByteArray expected;
    // Ads 0 and 3 remain: ad 1 has its To day on 5 June and is over, and ad 2 starts only on the
    // 6th.
    for (int i : { 0, 3 }) {
        PlaylistRecord r;
        r.Time = "12:00:00";
        r.File = ads[i].AdFile;
        r.Duration = ads[i].Dur;
        r.CAT = 11;
        r.To = 9000;
        expected += r.encode().bytes();
    }
    // The last record ends with its fields, without the filling up to the slot length that
    // separates it from a next one. The comparison would fail on those extra bytes.
    expected.chop(PlaylistRecord::SlotLength - PlaylistRecord::FieldsLength);
    EXPECT_EQ(bytesOf(TimeBasedEngine::wizardBreakPath()), expected);

    // None in date, or no slot file: the file is rewritten empty.
    clock.set(QDateTime(QDate(2010, 1, 1), QTime(9, 0)));
    engine.MakeWIZADFILE("001030");
    EXPECT_TRUE(bytesOf(TimeBasedEngine::wizardBreakPath()).isEmpty());
    // Content left from an earlier break, to show that a missing slot file clears it and does not
    // let old ads play again.
    root.writeFile("C:\\Data\\playlists\\Ads\\WIZADFILE.TMP", "old break");
    engine.MakeWIZADFILE("009999");
    // bytesOf() is empty for a missing file too, so the file's presence is checked on its own.
    EXPECT_TRUE(QFile::exists(platform::paths::toNative(TimeBasedEngine::wizardBreakPath())));
    EXPECT_TRUE(bytesOf(TimeBasedEngine::wizardBreakPath()).isEmpty());
}

TEST_F(TimeBasedEngineTest, AMissingListOrAnEmptyBreakKeepsTheAir)
{
    writeDay(kDay,
        { { "10:00:00", "Film.ref", "", 1800 }, { "10:05:00", "Gone.ref", "", 600 },
            { "10:10:00", "", "Empty.ref", 0, 60, 4 } });
    movieList("Film.ref", { 1800 });
    adList("Empty.ref", {});
    at(10, 0, 30);
    engine.TBPLout();
    store().PlayPoint = 30;
    messages.clear();
    journal.clear();
    const auto reachSlot = [&](int minute) {
        clock.set(QDateTime(kDay, QTime(10, minute - 1, 59)));
        engine.ClockMinutes = int16_t(minute - 1);
        engine.ClockSeconds = 59;
        tick();
    };
    reachSlot(5);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("Gone.ref")) << messages.texts()[0].toStdString();
    EXPECT_TRUE(messages.texts()[0].contains("10:05:00"));
    reachSlot(10);
    // The journal was not cleared between the two slots, so this covers both: the missing movie
    // list caused no call, and the empty break only set category 4.
    EXPECT_EQ(journal, QStringList({ "SetFillerPath 4" })) << "the common part alone";
    EXPECT_EQ(running(), QStringList({ "F1.avi" }));
    EXPECT_EQ(store().PlayPoint, 30);
    EXPECT_EQ(engine.MovieEntry, "Film.ref");
    EXPECT_EQ(engine.MovieListOnAir, 1);
    EXPECT_TRUE(QString::fromLatin1(root.readFile("C:\\Data\\PlayLogs\\DEBUG.txt"))
                    .contains("Empty.ref"));
    // A slot that could not be played is still logged as reached.
    EXPECT_EQ(switchLog().size(), 2);
}

// A disk with no room across a movie slot, a break that parks the list and the list's return:
// each starts on its second from memory, and the switch log's lines go in once there is room.
TEST_F(TimeBasedEngineTest, AFullDiskStartsEachSlotFromMemoryAndHoldsTheSwitchLog)
{
    writeDay(kDay, { { "10:00:00", "Film.ref", "", 1800 }, { "10:05:00", "", "Spots.ref", 0, 120 } });
    movieList("Film.ref", { 250, 900 });
    adList("Spots.ref", { 60, 60 });
    // Gives the disk a readable, empty running list, so that running() can later show that nothing
    // was written to it.
    ASSERT_TRUE(writePlaylistFile(runningPlaylistPath(), {}));
    held_writes::reset();
    at(9, 59, 58);
    engine.TBPLout();
    const QString switches = platform::paths::toNative(TimeBasedEngine::switchLogPath());
    // Gives names only while the list is held in memory for want of room, so a result with items
    // also proves that the disk does not have them yet.
    const auto held = [&] {
        QStringList files;
        if (!runningList().holding())
            return files;
        for (const PlaylistRecord &r : runningList().rows())
            files << r.File.trimmed();
        return files;
    };
    messages.clear();
    journal.clear();
    {
        // The disk counts as full for as long as this object lives; the end of the block gives the
        // room back before the retry below.
        testing_support::FullDisk disk;
        ticks(2); // 10:00:00
        EXPECT_EQ(journal, QStringList({ "OpenOutputWindowTimed", "PlayTopVideo" }));
        EXPECT_EQ(held(), QStringList({ "F1.avi", "F2.avi" }));
        EXPECT_TRUE(running().isEmpty()) << "the disk took nothing";

        // The output plays on into the second item, from memory.
        runningList().removeFirst();
        bookkeeping::settle();
        QCoreApplication::processEvents();
        store().PlayPoint = 42;
        clock.set(QDateTime(kDay, QTime(10, 4, 59)));
        engine.ClockMinutes = 4;
        engine.ClockSeconds = 59;
        journal.clear();
        tick();
        EXPECT_EQ(journal, QStringList({ "OpenOutputWindowTimed", "PlayTopVideo" }));
        EXPECT_EQ(held(), QStringList({ "S1.avi", "S2.avi" }));

        journal.clear();
        engine.ContinueWhatever();
        EXPECT_EQ(held(), QStringList({ "F2.avi" }));
        EXPECT_EQ(store().PlayPoint, 42);
        EXPECT_EQ(journal, QStringList({ "OpenOutputWindowTimed", "PlayTopVideo" }));
        // The log file has not even been created: both lines, for 10:00:00 and 10:05:00, wait in
        // memory and go in later in that order.
        EXPECT_FALSE(QFileInfo::exists(switches));
        EXPECT_EQ(QString::fromLatin1(held_writes::heldFor(switches)).count("LV - "), 2);
    }
    // Told once, and never of a parked list that was not made.
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(messages.texts()[0].contains("No space left on device"));
    held_writes::retry();
    EXPECT_EQ(switchLog(),
        QStringList({ "LV - 05/06/2009 10:00:00", "LV - 05/06/2009 10:05:00" }));
    // The held writes are shared by the whole program, so nothing may stay behind for the next
    // test.
    held_writes::reset();
}

// The disk fills while a movie plays; the break that parks it ends while it is still full. The
// last ad's change empties the list on disk (which needs no room) just as the parked list comes
// back: that list plays on from its point, and goes in once there is room.
TEST_F(TimeBasedEngineTest, ABreakEndingOnAFullDiskResumesTheParkedList)
{
    writeDay(kDay, { { "10:00:00", "Film.ref", "", 1800 }, { "10:05:00", "", "Spots.ref", 0, 30 } });
    movieList("Film.ref", { 250, 900, 900 });
    adList("Spots.ref", { 10, 10, 10 });
    at(10, 0, 10);
    engine.TBPLout();
    // Two rounds, so that work set off by the events of the first round is finished as well before
    // the lists are compared.
    const auto settle = [] {
        bookkeeping::settle();
        QCoreApplication::processEvents();
        bookkeeping::settle();
        QCoreApplication::processEvents();
    };
    runningList().removeFirst(); // into the second item
    settle();
    ASSERT_EQ(running(), QStringList({ "F2.avi", "F3.avi" }));
    const auto playing = [] {
        QStringList files;
        // Goes by the running list's own content, which stays right while the disk is behind.
        for (const PlaylistRecord &r : playlistRowsOf(runningList().content()))
            files << r.File.trimmed();
        return files;
    };
    {
        testing_support::FullDisk disk;
        store().PlayPoint = 42;
        clock.set(QDateTime(kDay, QTime(10, 4, 59)));
        engine.ClockMinutes = 4;
        engine.ClockSeconds = 59;
        tick();
        ASSERT_EQ(playing(), QStringList({ "S1.avi", "S2.avi", "S3.avi" }));
        for (int i = 0; i < 2; ++i) {
            runningList().removeFirst();
            settle();
        }
        ASSERT_EQ(playing(), QStringList({ "S3.avi" }));
        // The last ad leaves, and the loop hands over at once, as at its item change.
        journal.clear();
        // There is deliberately no settle() between these two calls: the parked list has to come
        // back while the write that empties the running list may still be under way, and must not
        // be lost to it.
        runningList().removeFirst();
        engine.ContinueWhatever();
        EXPECT_EQ(journal, QStringList({ "OpenOutputWindowTimed", "PlayTopVideo" }));
        settle();
        EXPECT_EQ(playing(), QStringList({ "F2.avi", "F3.avi" }));
        // The resumed list is still only in memory. The file on disk was emptied, and taking that
        // file for the newer one would leave nothing to play.
        EXPECT_TRUE(runningList().holding());
        EXPECT_EQ(store().PlayPoint, 42);
        // The list the program wrote is no other hand's: a pull keeps what it holds.
        ASSERT_TRUE(runningList().pull());
        EXPECT_EQ(playing(), QStringList({ "F2.avi", "F3.avi" }));
        disk.giveRoom();
        // The retry comes after the room is back and writes the held list, so that the disk and
        // the memory agree again below.
        runningList().retryHeldList();
        settle();
    }
    EXPECT_FALSE(runningList().holding());
    EXPECT_EQ(running(), QStringList({ "F2.avi", "F3.avi" }));
    // The running list is shared between tests, so its session is closed here.
    runningList().endSession();
    held_writes::reset();
}

TEST_F(TimeBasedEngineTest, FillerCategoryChangeReshufflesRunningFillers)
{
    writeDay(kDay, { { "10:05:00", "", "", 0, 0, 4 }, { "10:10:00", "", "", 0, 0, 4 } });
    at(10, 4, 58);
    engine.TBPLout();
    out.playingFiller = -1;
    // With fillers to choose from, the change of category also selects the first one of the new
    // chart.
    out.fillers = 3;
    journal.clear();
    ticks(3);
    // The slot changes the category from 10 to 4 while fillers play, so they are shuffled anew.
    // The slot at 10:10 asks for 4 again and leaves them alone, though it is logged all the same.
    EXPECT_EQ(journal,
        QStringList({ "SetFillerPath 4", "MakeRandomChart2011", "PlayFillers",
            "selectFirstFiller" }));
    journal.clear();
    clock.set(QDateTime(kDay, QTime(10, 9, 59)));
    engine.ClockMinutes = 9;
    engine.ClockSeconds = 59;
    tick();
    EXPECT_TRUE(journal.isEmpty()) << "same category";
    EXPECT_EQ(switchLog(),
        QStringList({ "LV - 05/06/2009 10:05:00", "LV - 05/06/2009 10:10:00" }));
}

TEST_F(TimeBasedEngineTest, NextListIsTheFirstLaterMovieEntry)
{
    writeDay(kDay, { { "09:00:00", "Old.ref" }, { "11:00:00", "Late.ref" }, { "12:00:00", "Last.ref" } });
    at(10, 0, 0);
    engine.TBPLout();
    tick();
    // At 10:00:01 the 09:00 entry is past, and of the two still to come the nearer one is taken.
    // The name is given without its extension.
    EXPECT_EQ(store().NextListName, "Late");
    EXPECT_EQ(store().NextListTime, "11:00:00");
}

TEST_F(TimeBasedEngineTest, NothingActsAfterStop)
{
    writeDay(kDay, { { "10:05:00", "LIVE+", "", 600 } });
    at(10, 4, 58);
    engine.TBPLout();
    ticks(3);
    ASSERT_TRUE(liveTimer.isActive());
    store().SessionStopped = 1;
    engine.stop();
    EXPECT_FALSE(clockTimer.isActive());
    EXPECT_FALSE(liveTimer.isActive());
    journal.clear();
    // The handlers are called directly although their timers are off, like a timeout that was
    // already on its way when the session stopped. Each has to see the stopped session and do
    // nothing.
    engine.ContinueWhatever();
    engine.tmrLiveinTB_Timer();
    clock.set(QDateTime(kDay, QTime(10, 9, 59)));
    engine.tmrTimebasedPlayout_Timer();
    EXPECT_TRUE(journal.isEmpty());
}

} // namespace
