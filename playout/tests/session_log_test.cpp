/*
 * Checks the files a playout session leaves behind and the order in which the program shuts down.
 * Play log tests set the clock, call one write method and compare the day file byte for byte; the
 * timer tests set the fake player's position and levels, run one tick and read point.txt, au.txt
 * and DEBUG.txt. The unload tests compare the whole sequence of recorded calls to the neighbours,
 * then repeat the unload with one neighbour throwing. Files and the settings store persist within
 * a test, so tests that loop over cases clear or reset what the previous round left.
 */
#include "playout_fixture.h"

#include "core/bookkeeping_writer.h"
#include "core/edition.h"
#include "testing/wait_for.h"

#include <QFileInfo>

namespace {

using namespace playout_testing;

// Has to stay above kHeader, which is built from it: constants in one source file are initialised
// in the order they are defined.
const QByteArray kRule(58, '-');
const QByteArray kHeader = " \r\nSESSION PLAY LOG\r\n" + kRule
    + "\r\n"
      "Scheduled    -    Actual   -        File    -    Category\r\n"
    + kRule + "\r\n";

// The footer carries the time alone, without a date, and ends with a line of two blanks. The
// version comes from buildVersionText, so a new build does not break the comparisons.
QByteArray footer(const char *time)
{
    return kRule + "\r\nSESSION OVER AT " + time + "\r\n" + kRule
        + "\r\nDATA COURTESY : Keldra 3 (FROM QUENVAR) VER : " + buildVersionText().toLatin1()
        + "\r\n  \r\n";
}

class SessionLogTest : public PlayoutTest {
protected:
    SessionLog &log() { return playout().log; }
    // One tick of the play points timer, its files written and their outcome told.
    void tick()
    {
        log().tmrPlayPoints_Timer();
        // The writes must have finished before posted events are run; in the other order a tick
        // could return with its outcome still undelivered, and the trace checks would depend on
        // timing.
        bookkeeping::settle();
        testing_support::flushPostedEvents();
    }
    QByteArray dayLog(const char *name) const
    {
        return root.readFile(QStringLiteral("C:\\Data\\PlayLogs\\") + name);
    }
    QStringList debugLines() const
    {
        const QString text = QString::fromLatin1(root.readFile("C:\\Data\\PlayLogs\\DEBUG.txt"));
        QStringList lines = text.split("\r\n");
        // Each line ends in CR LF, so the split leaves one empty piece at the end. Dropping it
        // makes the size equal the number of lines, and makes empty text give an empty list.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    void at(int h, int m, int s, int day = 14)
    {
        clock.set(QDateTime(QDate(2026, 12, day), QTime(h, m, s)));
    }
};

TEST_F(SessionLogTest, SessionLinesAreWrittenInTheCodePageWithCrLf)
{
    // An item's time field keeps its trailing blanks; its file loses the padding of its slot.
    const QString timeField = QStringLiteral("14/12/2026 22:05:00").leftJustified(30);
    at(22, 5, 3);
    EXPECT_TRUE(log().writeHeader());
    EXPECT_TRUE(log().writeItemLine(false, QStringLiteral("CAF\u00C9.AVI    "), timeField));
    at(22, 6, 0);
    EXPECT_TRUE(log().writeItemLine(true, QStringLiteral("SPOT.MPG"), timeField));
    EXPECT_TRUE(log().writeFillerLine(QStringLiteral("D:\\Fillers"), QStringLiteral("F1.AVI")));
    at(22, 7, 9);
    EXPECT_TRUE(log().writeFooter());

    // The date and time before the file name come from the clock, the one after it from the
    // caller's field: 22:05:03 against 22:05:00. That field is 19 characters padded to 30, so 11
    // blanks stand before the line end. The accented letter U+00C9 must become the single byte C9,
    // not a two-byte UTF-8 sequence.
    EXPECT_EQ(dayLog("14Dec2026.txt"),
        kHeader
            + "MVL - 14/12/2026 22:05:03  -  CAF\xC9.AVI - 14/12/2026 22:05:00           \r\n"
              "ADL - 14/12/2026 22:06:00  -  SPOT.MPG - 14/12/2026 22:05:00           \r\n"
              "FIL - 14/12/2026 22:06:00  -  D:\\Fillers\\F1.AVI - FILLER\r\n"
            + footer("22:07:09"));
}

TEST_F(SessionLogTest, TwoSessionsOfADayAppendToOneFile)
{
    // Existing content has to survive, as the day file may already hold earlier sessions.
    root.writeFile("C:\\Data\\PlayLogs\\14Dec2026.txt", "earlier\r\n");
    for (int session = 0; session < 2; ++session) {
        at(9 + session, 0, 0);
        log().writeHeader();
        at(9 + session, 30, 0);
        log().writeFooter();
    }
    EXPECT_EQ(dayLog("14Dec2026.txt"),
        "earlier\r\n" + kHeader + footer("09:30:00") + kHeader + footer("10:30:00"));
}

TEST_F(SessionLogTest, LinesAfterMidnightGoToTheNextDaysFile)
{
    at(23, 59, 50);
    log().writeHeader();
    // The file is chosen from the clock at each write, not from the start of the session, so this
    // session has its header in one file and its footer in the next.
    at(0, 0, 0, 15);
    log().writeItemLine(false, "NEWS.AVI", QString(30, u' '));
    at(0, 0, 5, 15);
    log().writeFooter();

    EXPECT_EQ(dayLog("14Dec2026.txt"), kHeader);
    // At exactly midnight the date text holds the date alone.
    EXPECT_EQ(dayLog("15Dec2026.txt"),
        "MVL - 15/12/2026  -  NEWS.AVI - " + QByteArray(30, ' ') + "\r\n" + footer("00:00:05"));
}

TEST_F(SessionLogTest, PlayLogPathUsesTheDayPattern)
{
    EXPECT_EQ(SessionLog::playLogPath(QDate(2027, 3, 5)), "C:\\Data\\PlayLogs\\05Mar2027.txt");
}

TEST_F(SessionLogTest, NumberFieldHasSignOrBlankAndATrailingBlank)
{
    // A value that is not negative has a blank where the minus sign would stand. INT64_MIN is
    // included because it has no positive counterpart: code that negates the value before printing
    // would overflow.
    const struct {
        int64_t value;
        const char *text;
    } cases[] = {
        { 0, " 0 " },
        { 7, " 7 " },
        { -3, "-3 " },
        { 86400, " 86400 " },
        { INT64_MIN, "-9223372036854775808 " },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SessionLog::numberField(c.value), QLatin1String(c.text)) << c.value;
}

TEST_F(SessionLogTest, PlayPointsTimerWritesRoundedPositionAndLevel)
{
    // Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The level is twice the
    // sum of both channels: (10 + 20) * 2 = 60. The stored play point has to match the number in
    // the file.
    const struct {
        double position;
        int left, right;
        const char *point;
        int32_t playPoint;
        const char *level;
    } cases[] = {
        { 0.4, 0, 0, " 0 \r\n", 0, " 0 \r\n" },
        { 2.5, 10, 20, " 2 \r\n", 2, " 60 \r\n" },
        { 3.5, 100, 100, " 4 \r\n", 4, " 400 \r\n" },
        { 59.6, 1, 0, " 60 \r\n", 60, " 2 \r\n" },
        { -1.2, 0, 0, "-1 \r\n", -1, " 0 \r\n" },
    };
    Pexor1.serial = 1;
    for (const auto &c : cases) {
        Pexor1.position = c.position;
        Pexor1.levelLeft = c.left;
        Pexor1.levelRight = c.right;
        tick();
        EXPECT_EQ(root.readFile("C:\\Data\\point.txt"), c.point) << c.position;
        EXPECT_EQ(store().PlayPoint, c.playPoint) << c.position;
        EXPECT_EQ(root.readFile("C:\\Data\\au.txt"), c.level) << c.position;
    }
    // Successful ticks must leave no trace at all, otherwise a running channel would fill the
    // debug file.
    EXPECT_FALSE(QFileInfo::exists(root.native("C:\\Data\\PlayLogs\\DEBUG.txt")));
}

TEST_F(SessionLogTest, PlayerWithoutGraphLeavesThePointButWritesTheLevel)
{
    // Both the file and the stored value start at 9, so that an unwanted reset to 0 would be
    // noticed.
    root.writeFile("C:\\Data\\point.txt", " 9 \r\n");
    store().PlayPoint = 9;
    Pexor1.serial = 0;
    Pexor1.levelLeft = 5;
    Pexor1.levelRight = 5;
    tick();
    EXPECT_EQ(root.readFile("C:\\Data\\point.txt"), " 9 \r\n");
    EXPECT_EQ(store().PlayPoint, 9);
    // The level does not depend on a graph: (5 + 5) * 2 = 20 is written although the point is
    // skipped.
    EXPECT_EQ(root.readFile("C:\\Data\\au.txt"), " 20 \r\n");
}

TEST_F(SessionLogTest, FailedPointWriteKeepsTheOldFileAndTracesOncePerOutage)
{
    // A folder where point.txt should be: the rewrite cannot replace it.
    const QString blocker = root.native("C:\\Data\\point.txt");
    auto block = [&] {
        // An ordinary point.txt has to go first, because a folder cannot be created under the name
        // of an existing file. Writing the file keep inside gives the folder content, so it cannot
        // be replaced as an empty one could.
        QFile::remove(blocker);
        root.writeFile("C:\\Data\\point.txt\\keep", "old");
    };
    block();
    Pexor1.serial = 1;
    Pexor1.position = 12;
    for (int n = 0; n < 3; ++n)
        tick();
    EXPECT_EQ(root.readFile("C:\\Data\\point.txt\\keep"), "old");
    // The value in memory follows the player even when its file cannot be written, and the level
    // file is written independently of the failure.
    EXPECT_EQ(store().PlayPoint, 12);
    EXPECT_EQ(root.readFile("C:\\Data\\au.txt"), " 0 \r\n");
    ASSERT_EQ(debugLines().size(), 1);
    EXPECT_TRUE(debugLines()[0].startsWith("point.txt")) << debugLines()[0].toStdString();

    // Once a write succeeds, the next outage is traced again.
    QDir(blocker).removeRecursively();
    tick();
    EXPECT_EQ(root.readFile("C:\\Data\\point.txt"), " 12 \r\n");
    block();
    Pexor1.position = 13;
    tick();
    tick();
    // The two failing ticks of the second outage add one line to the one from the first.
    EXPECT_EQ(debugLines().size(), 2);
}

TEST_F(SessionLogTest, DeletePointFileRemovesIt)
{
    root.writeFile("C:\\Data\\point.txt", " 3 \r\n");
    SessionLog::deletePointFile();
    EXPECT_FALSE(QFileInfo::exists(root.native("C:\\Data\\point.txt")));
}

TEST_F(SessionLogTest, DebugTraceFindsThePlayLogsFolderWhateverItsCase)
{
    SessionLog::debugTrace("one");
    SessionLog::debugTrace("two");
    EXPECT_EQ(root.readFile("C:\\Data\\PlayLogs\\DEBUG.txt"), "one\r\ntwo\r\n");
}

TEST_F(SessionLogTest, StopAllTimersStopsTheScrollEngineTimersOnly)
{
    log().tmrPlayPoints.start();
    log().timerForATOP.start();
    log().StopAllTimers();
    // The list is exact, so a further timer stopped here, or a changed order, fails the test. The
    // play points timer must keep running, since stopping the scrolls does not end playout.
    EXPECT_EQ(calls,
        QStringList({ "disable tmrCheckForTBScrolls", "disable tmrForSWFBanners",
            "disable tmrScrollGraphicswf", "disable TmrWaitAminute", "disable timer1playad",
            "disable timer2playad" }));
    EXPECT_FALSE(log().timerForATOP.isActive());
    EXPECT_TRUE(log().tmrPlayPoints.isActive());
}

TEST_F(SessionLogTest, ClosingHaltsScrollAdsAndMarksTheWindowClosing)
{
    log().Form_QueryUnload();
    EXPECT_EQ(store().ScrollAdsHalted, -1);
    EXPECT_EQ(playout().state.WindowClosing, -1);

    // Both flags are put back by hand so that the exit timer has to set them itself and cannot
    // pass on what Form_QueryUnload left behind.
    store().ScrollAdsHalted = 0;
    playout().state.WindowClosing = 0;
    int unloads = 0;
    // Replaces the real closing of the window with a counter, which shows that the timer asks for
    // it exactly once.
    log().unloadWindow = [&] { ++unloads; };
    log().tmrForExiting_Timer();
    EXPECT_EQ(calls, QStringList({ "disable timer1playad" }));
    EXPECT_EQ(store().ScrollAdsHalted, -1);
    EXPECT_EQ(playout().state.WindowClosing, -1);
    EXPECT_EQ(unloads, 1);
}

// The unload sequence before the layers: timers of the graphics, the overlays and the banner.
const QStringList kUnloadTimers = {
    "disable tmrCaptionswf",
    "disable tmrBNswf",
    "disable tmrChannelLogo1",
    "disable tmrChannelLogo2",
    "disable tmrChannelLogo3",
    "disable tmrChannelLogo4",
    "disable tmrCricketScoreswf",
    "disable tmrDeckLinkShockTime",
    "disable tmrForScrollStart",
    "disable tmrGapToShowControls",
    "disable tmrLogoswf(0)",
    "disable tmrLogoswf(1)",
    "disable tmrLogoswf(2)",
    "disable tmrLogoswf(3)",
    "disable tmrPOLL",
    "disable tmrPollswf",
    "disable tmrSWFVA",
    "disable tmrTBVertAds",
    "disable tmrYoureDecklink",
    "disable Timer4",
    "tmrBannerAds 0",
};

TEST_F(SessionLogTest, UnloadRunsItsStepsInOrderAndEndsTheLog)
{
    // The first case takes both optional steps and writes the debug trace; the second takes
    // neither and must leave no trace.
    const struct {
        int16_t debug;
        bool lineOpen;
        bool newsSequence;
    } cases[] = { { 1, true, true }, { 0, false, false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.debug);
        calls.clear();
        // Both files are appended to, so without removal the second case would also read the lines
        // of the first.
        QFile::remove(root.native("C:\\Data\\PlayLogs\\DEBUG.txt"));
        QFile::remove(root.native("C:\\Data\\PlayLogs\\14Dec2026.txt"));
        SettingsStore &s = store();
        s.DebugVersion = c.debug;
        // The flags start out set, so the zeros checked after the unload must come from the unload
        // itself.
        s.ChannelStarted = 1;
        s.BreakingNewsOn = 1;
        s.OutputOnSecondScreen = -1;
        s.OutputWindowRunning = -1;
        neighbours.lineOpen = c.lineOpen;
        neighbours.breakingNewsSequence = c.newsSequence;
        Pexor1.serial = 1;
        log().tmrPlayPoints.start();
        playout().fillers.tmrFillerOver.start();
        playout().loop.tmrSeconds.start();

        log().Form_Unload();

        QStringList expected = QStringList { "clearOverlayFlags" } + kUnloadTimers;
        // These five layers are cleared whatever the state, 30 ahead of the others. Layer 27
        // follows only while a breaking news sequence is showing.
        for (int layer : { 30, 15, 16, 17, 18 })
            expected << QStringLiteral("Pexor1.SetImageSequenceOverlay %1 ").arg(layer);
        if (c.newsSequence)
            expected << "Pexor1.SetImageSequenceOverlay 27 ";
        expected << "clearNewsBarFlags"
                 << "Pexor1.Stop"
                 << "StopLive";
        if (c.lineOpen)
            expected << "OffTheLine";
        expected << "StopScrollEngine";
        EXPECT_EQ(calls, expected);

        EXPECT_FALSE(log().tmrPlayPoints.isActive());
        EXPECT_FALSE(playout().fillers.tmrFillerOver.isActive());
        EXPECT_FALSE(playout().loop.tmrSeconds.isActive());
        EXPECT_EQ(s.ChannelStarted, 0);
        EXPECT_EQ(s.BreakingNewsOn, 0);
        EXPECT_EQ(s.OutputOnSecondScreen, 0);
        EXPECT_EQ(s.OutputWindowRunning, 0);
        // The file holds a footer alone because no header was written here, and its time is the
        // fixture's starting time, as this test does not move the clock.
        EXPECT_EQ(dayLog("14Dec2026.txt"), footer("10:00:00"));
        EXPECT_EQ(debugLines(),
            c.debug == 1 ? QStringList({ "CSS-10.A", "CSS-10.B", "CSS-10.C", "CSS-10.D", "CSS-10.E",
                "CSS-10.F", "CSS-10.G", "CSS-10.H", "CSS-10.I", "CSS-10.J" })
                         : QStringList());
    }
}

// Neighbours one of whose calls fails.
class FailingNeighbours : public RecordingNeighbours {
public:
    // The list goes both to the base class, which records into it, and to m_log, from which
    // check() reads the latest entry.
    FailingNeighbours(QStringList &log, QString failing)
        : RecordingNeighbours(log)
        , m_log(log)
        , m_failing(std::move(failing))
    {
    }
    void at(Step step) override
    {
        // Recording comes before the check, so the failing call itself still appears in the list;
        // check() depends on this order, as it compares the last entry.
        RecordingNeighbours::at(step);
        check();
    }
    void stopTimer(const QString &timer) override
    {
        RecordingNeighbours::stopTimer(timer);
        check();
    }
    void StopLive() override
    {
        RecordingNeighbours::StopLive();
        check();
    }

private:
    void check()
    {
        // The failing call is picked by its exact recorded text, for example "disable tmrPOLL",
        // and throws each time that text is recorded.
        if (!m_log.isEmpty() && m_log.last() == m_failing)
            throw std::runtime_error("broken");
    }
    QStringList &m_log;
    QString m_failing;
};

TEST_F(SessionLogTest, AFailingUnloadStepSkipsNothingElse)
{
    // The failures sit at the first step, inside the run of timers and close to the end, so a
    // guard around only part of the unload would not pass.
    for (const char *failing : { "clearOverlayFlags", "disable tmrPOLL", "StopLive" }) {
        SCOPED_TRACE(failing);
        QStringList failingCalls;
        FailingNeighbours broken(failingCalls, failing);
        // A copy of the ports, so the fixture's own set keeps its working neighbours; only the
        // graphics and live entries point to the throwing object.
        PlayoutPorts brokenPorts = ports;
        brokenPorts.graphics = &broken;
        brokenPorts.live = &broken;
        Playout engine(brokenPorts);
        QFile::remove(root.native("C:\\Data\\PlayLogs\\14Dec2026.txt"));
        QFile::remove(root.native("C:\\Data\\PlayLogs\\DEBUG.txt"));
        store().DebugVersion = 1;
        store().OutputWindowRunning = -1;

        engine.log.Form_Unload();

        // This timer comes directly after tmrPOLL in the sequence. If one exception ended the
        // whole run of timers, it would be absent.
        EXPECT_TRUE(failingCalls.contains("disable tmrPollswf"));
        EXPECT_EQ(failingCalls.last(), "StopScrollEngine");
        EXPECT_EQ(dayLog("14Dec2026.txt"), footer("10:00:00"));
        EXPECT_EQ(store().OutputWindowRunning, 0);
        // The ten step codes and one line naming the failure.
        const QStringList lines = debugLines();
        EXPECT_EQ(lines.size(), 11);
        EXPECT_EQ(lines.filter("failed").size(), 1);
    }
}

} // namespace
