/*
 * Checks when a configured HHMM minute counts as reached and what the scheduled shutdown then
 * does. The pure function minuteEntered is tested on pairs of clock readings; the object itself is
 * driven by setting the fixture's clock and calling the timer handler by hand, so no real minute
 * passes. Power off requests and the exit callback write to the same calls list, which makes their
 * relative order visible. The clock has to be set before Form_Load, because the loading time is
 * what the first tick is compared with.
 */
#include "playout_fixture.h"

#include "playout/scheduled_shutdown.h"

using namespace playout_testing;

namespace {

// Records each request; the test answers it.
class RecordingPower : public platform::PowerControl {
public:
    explicit RecordingPower(QStringList &log)
        : m_log(log)
    {
    }
    // Keeping the callback leaves the request unanswered until a test calls pending: an empty
    // string means success, any other text is the reason for a refusal.
    void powerOff(Done done) override
    {
        m_log << "PowerOff";
        pending = std::move(done);
    }
    Done pending;

private:
    QStringList &m_log;
};

class ScheduledShutdownTest : public PlayoutTest {
protected:
    ScheduledShutdownTest()
    {
        // The raw pointer is taken before the move, since ownership passes to the shutdown object;
        // power may be used only while shutdown lives.
        auto fake = std::make_unique<RecordingPower>(calls);
        power = fake.get();
        shutdown = std::make_unique<ScheduledShutdown>(std::move(fake), [this] { calls << "exit"; });
    }
    void at(int h, int m, int s = 0, int day = 14)
    {
        clock.set(QDateTime(QDate(2026, 12, day), QTime(h, m, s)));
    }
    void tickAt(int h, int m, int s = 0, int day = 14)
    {
        at(h, m, s, day);
        shutdown->Timer1_Timer();
    }

    RecordingPower *power;
    std::unique_ptr<ScheduledShutdown> shutdown;
};

} // namespace

TEST(ScheduledShutdownMinute, FiresWhenTheMinuteBeganSinceThePreviousCheck)
{
    const QDate d(2026, 12, 14);
    const auto t = [&](int h, int m, int s, int dayOffset = 0) {
        return QDateTime(d.addDays(dayOffset), QTime(h, m, s));
    };
    struct Case {
        const char *setting;
        QDateTime previous, now;
        bool fires;
    };
    // A case fires when the start of the minute lies after previous and not after now: 22:58:50 to
    // 23:01:10 contains 23:00:00, while 23:00:10 to 23:01:10 does not. A now of exactly 09:30:00
    // already counts. For 2359 checked at 00:00:30 the start belongs to the day before, so looking
    // at the date of now alone would miss it. Settings that are not four digits forming a valid
    // time, such as 930, 2400 or 1260, do not fire.
    const Case cases[] = {
        { "2300", t(22, 59, 30), t(23, 0, 30), true },
        { "2300", t(23, 0, 30), t(23, 1, 30), false }, // already seen
        { "2300", t(22, 58, 50), t(23, 1, 10), true }, // a late tick
        { "2300", t(23, 0, 10), t(23, 1, 10), false }, // loaded inside the minute
        { "0000", t(23, 59, 40), t(0, 0, 40, 1), true }, // midnight between two checks
        { "2359", t(23, 58, 30), t(0, 0, 30, 1), true },
        { "2359", t(23, 59, 40), t(0, 0, 40, 1), false },
        { "0930", t(9, 29, 59), t(9, 30, 0), true },
        { "930", t(9, 29, 0), t(9, 31, 0), false },
        { "", t(0, 0, 0), t(23, 59, 0), false },
        { "2400", t(23, 0, 0), t(0, 1, 0, 1), false },
        { "1260", t(12, 0, 0), t(13, 1, 0), false },
        { "12:3", t(12, 0, 0), t(13, 0, 0), false },
        { " 930", t(9, 0, 0), t(10, 0, 0), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.setting << " " << c.previous.toString().toStdString() << " -> "
            << c.now.toString().toStdString());
        EXPECT_EQ(ScheduledShutdown::minuteEntered(c.setting, c.previous, c.now), c.fires);
    }
}

TEST_F(ScheduledShutdownTest, TheSetMinuteFiresOnceAndAgainTheNextDay)
{
    store().ShutPCTime = "2300";
    at(22, 58, 10);
    shutdown->Form_Load();
    EXPECT_TRUE(shutdown->Timer1.isActive());
    EXPECT_EQ(shutdown->Timer1.interval(), 60000);

    tickAt(22, 59, 10);
    EXPECT_TRUE(calls.isEmpty());
    tickAt(23, 0, 10);
    EXPECT_EQ(calls, QStringList { "PowerOff" });
    // The tick at 23:00:10 has already taken in 23:00:00, so the spans ending at 23:00:50 and
    // 23:01:50 no longer contain it.
    tickAt(23, 0, 50); // a second tick inside the same minute
    tickAt(23, 1, 50);
    EXPECT_EQ(calls, QStringList { "PowerOff" });

    tickAt(22, 59, 50, 15);
    tickAt(23, 0, 50, 15);
    EXPECT_EQ(calls, (QStringList { "PowerOff", "PowerOff" }));
}

TEST_F(ScheduledShutdownTest, ASessionStartedAfterTheMinuteWaitsForTheNextDay)
{
    store().ShutSWTime = "0005";
    // Loading 30 seconds after 00:05:00 puts that start outside the first span, so a program
    // restarted within its exit minute does not end again at once.
    at(0, 5, 30);
    shutdown->Form_Load();
    tickAt(0, 6, 30);
    tickAt(12, 0, 0);
    EXPECT_TRUE(calls.isEmpty());
    tickAt(0, 4, 59, 15);
    tickAt(0, 6, 1, 15); // late, across the minute
    EXPECT_EQ(calls, QStringList { "exit" });
}

TEST_F(ScheduledShutdownTest, PowerOffComesFirstAndTheProgramEndsAfterItsRequest)
{
    store().ShutPCTime = "2300";
    store().ShutSWTime = "2300";
    // Loaded the evening before, so one long span up to 23:00:20 reaches both settings in the same
    // tick.
    at(23, 59, 30, 13);
    shutdown->Form_Load();
    tickAt(23, 0, 20);
    // Exit is held back while the power off request is unanswered; it follows only once pending is
    // called.
    EXPECT_EQ(calls, QStringList { "PowerOff" });
    power->pending(QString());
    EXPECT_EQ(calls, (QStringList { "PowerOff", "exit" }));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ScheduledShutdownTest, ARefusedPowerOffIsShownAndTheProgramRunsOn)
{
    store().ShutPCTime = "2300";
    store().ShutSWTime = "2330";
    at(22, 59, 30);
    shutdown->Form_Load();
    tickAt(23, 0, 30);
    power->pending("org.freedesktop.DBus.Error.AccessDenied: Permission denied");
    EXPECT_EQ(calls, QStringList { "PowerOff" });
    EXPECT_EQ(messages.texts(),
        QStringList { "The computer could not be switched off: "
                      "org.freedesktop.DBus.Error.AccessDenied: Permission denied" });
    EXPECT_TRUE(QString::fromLatin1(root.readFile("C:\\Data\\PlayLogs\\DEBUG.txt"))
                    .contains("Power off refused: org.freedesktop.DBus.Error.AccessDenied"));
    // The refusal cancels nothing that is scheduled later: the separate exit time still takes
    // effect.
    tickAt(23, 30, 30);
    EXPECT_EQ(calls, (QStringList { "PowerOff", "exit" }));
}

TEST_F(ScheduledShutdownTest, NothingHappensWithoutSettingsOrAfterTheStop)
{
    at(0, 0, 0);
    shutdown->Form_Load();
    // One tick in each hour of the day, so an unset time read as some real minute, midnight
    // included, would show up in calls.
    for (int h = 0; h < 24; ++h)
        tickAt(h, 30);
    EXPECT_TRUE(calls.isEmpty());
    shutdown->stop();
    EXPECT_FALSE(shutdown->Timer1.isActive());
}
