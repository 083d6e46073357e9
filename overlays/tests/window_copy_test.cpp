/*
 * Checks the timers that copy boxes of the output window onto overlay layers: their names and
 * intervals, which ticks make a copy, and what is copied while the session is stopped. Each test
 * takes a WindowCopy from graphics() by its timer name, calls tick() by hand instead of waiting
 * out the interval, and compares the port calls gathered in calls.
 */
#include "overlays_fixture.h"

#include <QTimer>

using namespace overlays_testing;

class WindowCopyTest : public OverlayTest { };

TEST_F(WindowCopyTest, EveryRefreshTimerIsTheWindowsByNameAndInterval)
{
    // Called for its effect alone: the timers must exist under the window before findChild looks
    // for them.
    graphics();
    const struct {
        const char *name;
        int interval;
    } timers[] = {
        { "tmrScrollGraphicswf", 100 },
        { "tmrShockUCN", 100 },
        { "tmrCaptionswf", 100 },
        { "tmrBNswf", 100 },
        { "tmrLogoswf(0)", 100 },
        { "tmrLogoswf(3)", 100 },
        { "tmrMagicBarSWF", 100 },
        { "tmrPollswf", 100 },
        { "tmrDeckLinkShockTime", 100 },
        { "tmrYoureDecklink", 100 },
        { "tmrDCricket", 100 },
        { "tmrCricketScoreswf", 100 },
        { "tmrFullCU", 100 },
        { "tmrWeather", 3000 },
    };
    for (const auto &t : timers) {
        const auto *timer = window.findChild<QTimer *>(QLatin1String(t.name));
        // ASSERT ends the test on a missing timer, since the next lines dereference it.
        ASSERT_NE(timer, nullptr) << t.name;
        EXPECT_EQ(timer->interval(), t.interval) << t.name;
        EXPECT_FALSE(timer->isActive()) << t.name;
    }
    // The output window's unload stops them.
    graphics().refresh("tmrCaptionswf")->start();
    graphics().stopTimer(QStringLiteral("tmrCaptionswf"));
    EXPECT_FALSE(graphics().refresh("tmrCaptionswf")->isActive());
}

TEST_F(WindowCopyTest, ABoxIsCopiedOnlyWhenWhatItShowsChanged)
{
    WindowCopy &copy = *graphics().refresh("tmrCaptionswf");
    copy.start();
    copy.tick();
    copy.tick();
    // Started but never marked, so two ticks leave no call.
    EXPECT_TRUE(calls.isEmpty());
    copy.markChanged();
    copy.tick();
    copy.tick();
    // The first tick uses up the mark; the second finds nothing new.
    EXPECT_EQ(calls, QStringList { "Pexor1.UpdateBitmapOverlayFromWindow 26 picCaptionswf" });
    EXPECT_EQ(copy.copies(), 1);

    // Boxes whose changes nothing reports are copied at every tick.
    QWidget box(&window);
    box.setObjectName("picDirectCricketScore");
    graphics().setRefreshBox("tmrDCricket", &box);
    calls.clear();
    graphics().refresh("tmrDCricket")->tick();
    graphics().refresh("tmrDCricket")->tick();
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(WindowCopyTest, TheGraphicScrollCopiesIdleWhileTheSessionIsStopped)
{
    QWidget box(&window);
    box.setObjectName("picDeckLinkGraphic");
    QWidget bars[2];
    WindowCopy &scroll = *graphics().refresh("tmrScrollGraphicswf");
    scroll.setBox(0, &box);
    WindowCopy &magic = *graphics().refresh("tmrMagicBarSWF");
    magic.setBox(0, &bars[0]);
    magic.setBox(1, &bars[1]);
    store().SessionStopped = 1;
    scroll.markChanged();
    magic.markChanged();
    scroll.tick();
    magic.tick();
    // The idle call names no window, although the scroll's box has a name.
    EXPECT_EQ(calls,
        (QStringList { "Pexor1.UpdateBitmapOverlayFromWindow 12 ",
            "Pexor1.UpdateBitmapOverlayFromWindow 13 " }));
    store().SessionStopped = 0;
    calls.clear();
    // Not marked again, yet the first tick after the stop copies the box, now onto layer 24.
    scroll.tick();
    EXPECT_EQ(calls, QStringList { "Pexor1.UpdateBitmapOverlayFromWindow 24 picDeckLinkGraphic" });
}
