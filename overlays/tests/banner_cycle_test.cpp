/*
 * Tests the banner cycle's timing without waiting for real seconds. The fixture replaces the two
 * video actions with log entries and calls the timer's handler by hand, once per simulated second.
 * Each test then compares the logged actions and their seconds with the settings for interval and
 * duration.
 */
#include "overlays_fixture.h"

#include "overlays/banner_cycle.h"
#include <QTimer>

using namespace overlays_testing;

class BannerCycleTest : public OverlayTest {
protected:
    BannerCycle &cycle()
    {
        // The actions are set again on each call, so whichever test reaches the cycle through here
        // gets its own log.
        BannerCycle &c = graphics().get<BannerCycle>();
        c.ContractVideo = [this] { log << "ContractVideo"; };
        c.ExpandVideo = [this] { log << "ExpandVideo"; };
        return c;
    }
    // Ticks, each logging its second number when it squeezes or restores.
    void run(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            ++second;
            // A longer log shows that this tick acted; quiet ticks leave no trace.
            const qsizetype before = log.size();
            cycle().tmrBannerAds_Timer();
            if (log.size() > before)
                log.last() += QStringLiteral(" at %1").arg(second);
        }
    }
    QStringList log;
    int second = 0;
};

TEST_F(BannerCycleTest, ThePhasesAlternateAtTheirSettings)
{
    struct Case {
        int16_t interval, duration;
        int ticks;
        QStringList expected;
        bool running;
    };
    // In the first case the squeeze at 120 lasts 5 seconds and the next comes 120 after the
    // restore, at 245. Its restore would be due at 250, so 249 ticks end just short of it.
    const Case cases[] = {
        { 120, 5, 249, { "ContractVideo at 120", "ExpandVideo at 125", "ContractVideo at 245" },
            true },
        // No interval: the first tick switches the cycle off.
        { 0, 5, 3, {}, false },
        // No duration: restored at the next tick.
        { 3, 0, 8,
            { "ContractVideo at 3", "ExpandVideo at 4", "ContractVideo at 7", "ExpandVideo at 8" },
            true },
    };
    for (const Case &c : cases) {
        store().CompressInterval = c.interval;
        store().CompressDuration = c.duration;
        // The cases share one cycle object, so phase and count must be cleared or one case would
        // shift the next.
        cycle().resetBannerCycle();
        log.clear();
        second = 0;
        graphics().get<BannerCycle>().StartBannerCycle();
        run(c.ticks);
        EXPECT_EQ(log, c.expected) << c.interval << " " << c.duration;
        EXPECT_EQ(cycle().tmrBannerAds->isActive(), c.running) << c.interval;
        graphics().get<BannerCycle>().StopBannerCycle();
    }
}

TEST_F(BannerCycleTest, DisablingFreezesThePhaseAndItsCount)
{
    store().CompressInterval = 3;
    store().CompressDuration = 5;
    graphics().get<BannerCycle>().StartBannerCycle();
    // The squeeze comes at tick 3, and ticks 4 and 5 use up two of its five seconds, hence the
    // count of 2 below.
    run(5);
    EXPECT_EQ(log, QStringList { "ContractVideo at 3" });
    graphics().get<BannerCycle>().StopBannerCycle();
    EXPECT_FALSE(cycle().tmrBannerAds->isActive());
    EXPECT_EQ(cycle().CompressPhase, 1);
    EXPECT_EQ(cycle().BannerCycleSeconds, 2);
    // Switched on again, the squeezed phase runs out its remaining three seconds.
    graphics().get<BannerCycle>().StartBannerCycle();
    EXPECT_EQ(cycle().tmrBannerAds->interval(), 1000);
    run(3);
    EXPECT_EQ(log, (QStringList { "ContractVideo at 3", "ExpandVideo at 8" }));
}

TEST_F(BannerCycleTest, AnItemStartedWhileSqueezedStartsTheFullPhaseAgain)
{
    store().CompressInterval = 4;
    store().CompressDuration = 10;
    // The timer is not started, as run calls its handler directly. The squeeze comes at 4, so
    // after six ticks the cycle is two seconds into it.
    run(6);
    ASSERT_EQ(cycle().CompressPhase, 1);
    graphics().get<BannerCycle>().resetBannerCycle();
    EXPECT_EQ(cycle().CompressPhase, 0);
    EXPECT_EQ(cycle().BannerCycleSeconds, 0);
    log.clear();
    // The reset came at second 6, so a fresh interval of 4 ends at 10. The old phase would have
    // restored at 14.
    run(4);
    // A whole interval after the reset, never the squeezed phase's restore.
    EXPECT_EQ(log, QStringList { "ContractVideo at 10" });
}
