#include "playout_fixture.h"


namespace {

using namespace playout_testing;

class RecoveryTest : public PlayoutTest {
protected:
    void at(int day, int h, int m, int s)
    {
        clock.set(QDateTime(QDate(2026, 12, day), QTime(h, m, s)));
    }
};

TEST_F(RecoveryTest, DropsThePlayedRowsAndSetsThePointInTheRowDueNow)
{
    const struct {
        const char *name;
        QTime clockTime;
        int clockDay;
        const char *firstTime;
        QList<int16_t> durations;
        QStringList kept; // rows left, named by their position in the list
        int32_t playPoint; // 77: left as it was
        const char *message;
    } cases[] = {
        { "second row due now", QTime(10, 5, 0), 14, "14/12/2026 10:00:00", { 120, 240, 600 },
            { "R2", "R3" }, 180, nullptr },
        { "not yet due", QTime(10, 0, 0), 14, "14/12/2026 10:05:00", { 120, 240 }, { "R1", "R2" },
            77, nullptr },
        { "due at once", QTime(10, 0, 0), 14, "14/12/2026 10:00:00", { 120, 240 }, { "R1", "R2" },
            77, nullptr },
        // 23:30 seen at 00:15 lies more than six hours ahead: due 2700 s ago.
        { "due yesterday evening", QTime(0, 15, 0), 15, "14/12/2026 23:30:00", { 1800, 600, 1200 },
            { "R3" }, 300, nullptr },
        // 17:00 seen at 10:00 counts as 17 hours ago (61200 s).
        { "seven hours ahead", QTime(10, 0, 0), 14, "14/12/2026 17:00:00", { 30000, 30000, 2000 },
            { "R3" }, 1200, nullptr },
        { "elapsed ends with a row", QTime(10, 5, 0), 14, "14/12/2026 10:00:00", { 100, 200, 50 },
            { "R2", "R3" }, 200, nullptr },
        { "every row in the past", QTime(10, 5, 0), 14, "14/12/2026 10:00:00", { 60, 60, 60 }, {},
            0, nullptr },
        { "empty list", QTime(10, 5, 0), 14, nullptr, {}, {}, 77, nullptr },
        // The date part is not used; a date alone is midnight.
        { "date alone", QTime(0, 10, 0), 15, "01/01/2020", { 300, 900 }, { "R2" }, 300, nullptr },
        { "time alone", QTime(10, 0, 0), 14, "09:59:00", { 30, 60 }, { "R2" }, 30, nullptr },
        { "no time in the row", QTime(10, 0, 0), 14, "COPIED", { 30, 60 }, { "R1", "R2" }, 77,
            "Error when Setting Times DPOV13" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<PlaylistRecord> rows;
        for (int i = 0; i < c.durations.size(); ++i)
            rows << row(QStringLiteral("R%1").arg(i + 1), 1, c.durations[i],
                i == 0 ? QLatin1String(c.firstTime) : QStringLiteral("COPIED"));
        writeList(rows);
        clock.set(QDateTime(QDate(2026, 12, c.clockDay), c.clockTime));
        store().PlayPoint = 77;
        messages.clear();

        playout().recovery.DeletePowerOffVideos();
        settleWrites();

        EXPECT_EQ(listFiles(), c.kept);
        EXPECT_EQ(store().PlayPoint, c.playPoint);
        EXPECT_EQ(messages.texts(), c.message ? QStringList { c.message } : QStringList());
    }
}

TEST_F(RecoveryTest, StopsWhenTheListCannotBeRewritten)
{
    writeList(
        { row("A.AVI", 1, 60, "14/12/2026 10:00:00"), row("B.AVI", 1, 60), row("C.AVI", 1, 600) });
    at(14, 10, 5, 0);
    // Writes of a record or more fail, as on a full disk.
    withWritesLimitedTo(
        PlaylistRecord::SlotLength - 1, [&] {
            playout().recovery.DeletePowerOffVideos();
            settleWrites();
        });

    // Reported once by the rewrite; the first row is not charged again.
    EXPECT_EQ(listFiles(), (QStringList { "A.AVI", "B.AVI", "C.AVI" }));
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts().filter("could not be rewritten").size(), 1);
}

} // namespace
