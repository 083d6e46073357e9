/*
 * Tests the timer that starts vertical ads by time of day. A schedule is written to its file, the
 * clock is set, tmrTBVertAds_Timer is called by hand, and an entry whose minute has come is passed
 * to ContractVideoScheduled, which here only adds a line to a log. The tests compare that log, so
 * they check which entry started, at which tick and how often.
 */
#include "overlays_fixture.h"

#include "core/record_list.h"
#include "schedule/vertical_schedule.h"

#include "overlays/vertical_ads.h"
#include <QDir>
#include <QTimer>

using namespace overlays_testing;

namespace {

VerticalAdRecord entry(const QString &time, const QString &file, int16_t seconds)
{
    VerticalAdRecord r;
    r.AdTime = time;
    r.FlashFile = file;
    r.Seconds = seconds;
    r.AdType = QStringLiteral("JPG");
    return r;
}

} // namespace

class VerticalAdsTest : public OverlayTest {
protected:
    VerticalAdsTest()
    {
        store().TBVerticalAds = 1;
        // The line carries the clock's time as well, as in "14:30:00 b.jpg 20", which shows the
        // tick that started the entry.
        ads().ContractVideoScheduled = [this](const QString &file, int16_t seconds) {
            log << QStringLiteral("%1 %2 %3")
                       .arg(clock.now().time().toString("HH:mm:ss"), file)
                       .arg(seconds);
        };
    }
    VerticalAds &ads() { return graphics().get<VerticalAds>(); }
    void schedule(const QList<VerticalAdRecord> &rows)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(writeRecordList(verticalSchedulePath(), rows));
    }
    // One tick at each time of day.
    void tickAt(const QStringList &times)
    {
        for (const QString &t : times) {
            clock.set({ QDate(2026, 12, 14), QTime::fromString(t, "HH:mm:ss") });
            ads().tmrTBVertAds_Timer();
        }
    }
    QStringList log;
};

TEST_F(VerticalAdsTest, TheFirstEntryOfAMinuteStartsOnceOnThatMinutesFirstTick)
{
    struct Case {
        const char *name;
        QList<VerticalAdRecord> rows;
        QStringList ticks;
        QStringList expected;
    };
    // Spaces around time and file are ignored, and later ticks in 14:30 start nothing more. Of two
    // entries at one time the first wins. A time with seconds matches no tick, not even its own
    // second. When 14:30:00 is missed, 14:30:01 still starts the entry.
    const Case cases[] = {
        { "match, and the same minute again",
            { entry("14:31", "a.jpg", 10), entry(" 14:30 ", " b.jpg ", 20) },
            { "14:29:58", "14:30:00", "14:30:01", "14:30:59" }, { "14:30:00 b.jpg 20" } },
        { "two entries at one time",
            { entry("14:30", "first.jpg", 5), entry("14:30", "second.jpg", 6) }, { "14:30:00" },
            { "14:30:00 first.jpg 5" } },
        { "seconds in the field", { entry("14:30:15", "a.jpg", 5) }, { "14:30:00", "14:30:15" },
            {} },
        { "a skipped second", { entry("14:30", "a.jpg", 7) }, { "14:29:59", "14:30:01" },
            { "14:30:01 a.jpg 7" } },
    };
    for (const Case &c : cases) {
        schedule(c.rows);
        // One object serves all cases, and the second begins in the minute the first ended in. It
        // still expects a start, so the load must not carry over the minute already handled.
        ads().Form_Load();
        log.clear();
        tickAt(c.ticks);
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_TRUE(ads().tmrTBVertAds->isActive()) << c.name;
    }
}

TEST_F(VerticalAdsTest, AnEmptyScheduleLeavesTheClockRunningForEntriesSavedLater)
{
    ads().Form_Load();
    tickAt({ "14:28:00" });
    // The first tick ran with no schedule written, this one meets an empty one. The entry saved
    // afterwards starts without another Form_Load, so the file has to be read while the clock
    // runs.
    schedule({});
    tickAt({ "14:29:00" });
    EXPECT_TRUE(ads().tmrTBVertAds->isActive());
    schedule({ entry("14:30", "later.jpg", 9) });
    tickAt({ "14:30:00" });
    EXPECT_EQ(log, QStringList { "14:30:00 later.jpg 9" });
}

TEST_F(VerticalAdsTest, AnUnreadableScheduleEndsTheTickQuietly)
{
    // A folder in the file's place makes reading fail whatever rights the test runs with.
    QDir().mkpath(root.native(verticalSchedulePath()));
    ads().Form_Load();
    tickAt({ "14:30:00" });
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(messages.all().isEmpty());
    EXPECT_TRUE(ads().tmrTBVertAds->isActive());
}

TEST_F(VerticalAdsTest, WithoutTheSettingTheClockNeverRuns)
{
    store().TBVerticalAds = 0;
    schedule({ entry("10:00", "a.jpg", 5) });
    ads().Form_Load();
    EXPECT_FALSE(ads().tmrTBVertAds->isActive());
    // The interval is set even when the timer is not started.
    EXPECT_EQ(ads().tmrTBVertAds->interval(), 1000);
}
