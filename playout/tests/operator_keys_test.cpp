/*
 * Feeds key codes to Form_KeyDown and checks what comes out: the calls recorded in the calls list,
 * the player's position, the item clock and the stored settings. The fixture swaps the cursor and
 * display hooks for its own fields, so no real pointer moves. Tests that play an item build a list
 * and run PlayTopVideo first, then clear the recorded calls so that just the key's own effect is
 * compared. The scrolls button and the cursor guard are called directly, and the guard once more
 * through the loop's seconds tick.
 */
#include "playout_fixture.h"

#include "platform/windows.h"
#include "playout/operator_keys.h"

#include <QWidget>

using namespace playout_testing;

namespace {

class OperatorKeysTest : public PlayoutTest {
protected:
    OperatorKeys &keys()
    {
        // Built at the first call and then kept, so a test decides when the object comes to life
        // and can also run the loop without one.
        if (!m_keys) {
            m_keys = std::make_unique<OperatorKeys>(playout());
            // The hooks capture the fixture. m_keys is declared after the fields they use, so it
            // is destroyed before them and no hook can outlive its data.
            m_keys->cursorPos = [this] { return cursor; };
            m_keys->setCursorPos = [this](const QPoint &at) {
                cursor = at;
                ++cursorMoves;
            };
            m_keys->firstDisplayWidth = [this] { return displayWidth; };
        }
        return *m_keys;
    }
    void dropKeys() { m_keys.reset(); }
    // The output player with an open graph at a position.
    void openGraphAt(double seconds)
    {
        Pexor1.OpenFile("C:\\Cat1\\A.AVI", seconds, 0, 0);
        // Drops whatever the open recorded, so later comparisons see the key's calls alone.
        calls.clear();
    }

    QPoint cursor;
    int cursorMoves = 0;
    int displayWidth = 1024;

private:
    std::unique_ptr<OperatorKeys> m_keys;
};

TEST_F(OperatorKeysTest, EachCodeDoesItsOwnThingAndNoOther)
{
    struct Case {
        int code;
        QStringList expected;
    };
    // Raw numbers instead of the OperatorKeys names: a constant changed by accident there then
    // fails here instead of being followed silently.
    const Case cases[] = {
        { 80, { "Pexor1.Stop" } },
        { 32, { "Pexor1.Start" } },
        { 116, { "HideInfoLinesOnly" } },
        { 67, { "TapiStart" } },
        { 68, { "OffTheLine" } },
        { 88, { "cmdStopSession_Click" } },
        // The telephone's F2, F3 and F4 reach the handler and change nothing.
        { 113, {} },
        { 114, {} },
        { 115, {} },
        { 0, {} },
        { 83, {} },
    };
    openGraphAt(30);
    for (const Case &c : cases) {
        // The expected list is the same for both shift values, so the modifier must play no part
        // in the choice.
        for (int shift : { 0, 1 }) {
            SCOPED_TRACE(testing::Message() << c.code << " shift " << shift);
            calls.clear();
            keys().Form_KeyDown(c.code, shift);
            EXPECT_EQ(calls, c.expected);
        }
    }
    // Checked once for the whole table: no code in it may move the item clock, the player or the
    // resume point.
    EXPECT_EQ(playout().state.lblTimeCount, "0");
    EXPECT_EQ(Pexor1.position, 30);
    EXPECT_EQ(store().PlayPoint, 0);
}

TEST_F(OperatorKeysTest, TheGuardWaitsForTheFirstScrollStartWhileScrollsAreOn)
{
    struct Case {
        int playingFiller, noScrollItem, showCrawlers, scrollStartDone, playingAds, code;
        bool acts;
    };
    // The first row is the closed guard: no filler, no NoScrollItem, ShowCrawlers 1, scroll start
    // not done, no spot ads. The rows from the fourth on change one value each and open it.
    // ShowCrawlers 2 opens it too, so the test is for exactly 1, while NoScrollItem counts as set
    // with 1 or -1. KeyX gets through even when the guard is closed.
    const Case cases[] = {
        { 0, 0, 1, 0, 0, OperatorKeys::KeyP, false },
        { 0, 0, 1, 0, 0, OperatorKeys::KeyF5, false },
        { 0, 0, 1, 0, 0, OperatorKeys::KeyX, true },
        { -1, 0, 1, 0, 0, OperatorKeys::KeyP, true },
        { 0, 1, 1, 0, 0, OperatorKeys::KeyP, true },
        { 0, -1, 1, 0, 0, OperatorKeys::KeyP, true },
        { 0, 0, 0, 0, 0, OperatorKeys::KeyP, true },
        { 0, 0, 2, 0, 0, OperatorKeys::KeyP, true },
        { 0, 0, 1, -1, 0, OperatorKeys::KeyP, true },
        { 0, 0, 1, 0, -1, OperatorKeys::KeyP, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.playingFiller << c.noScrollItem << c.showCrawlers
                                        << c.scrollStartDone << c.playingAds << " code " << c.code);
        // The playout lives through the whole table, so every input of the guard is written again
        // for each row.
        PlayoutState &st = playout().state;
        st.PLAYINGFILLER = int16_t(c.playingFiller);
        store().NoScrollItem = int16_t(c.noScrollItem);
        store().ShowCrawlers = uint8_t(c.showCrawlers);
        st.ScrollStartDone = int16_t(c.scrollStartDone);
        st.PLAYINGSPOTADSCURRENTLY = int16_t(c.playingAds);
        calls.clear();
        keys().Form_KeyDown(c.code, 0);
        // Asks just whether the key did anything; which call belongs to which code is settled by
        // the table of the first test.
        EXPECT_EQ(!calls.isEmpty(), c.acts) << qPrintable(calls.join('\n'));
    }
}

TEST_F(OperatorKeysTest, NextItemWaitsForTheScrollStartThenEndsTheItemOnAir)
{
    makeMedia("C:\\Cat1\\A.AVI");
    makeMedia("C:\\Cat1\\B.AVI");
    writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60) });
    playout().loop.PlayTopVideo();
    ASSERT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");

    // ShowCrawlers 1 with ScrollStartDone 0 closes the guard, so the first F8 must leave A.AVI on
    // air and record nothing.
    store().ShowCrawlers = 1;
    playout().state.ScrollStartDone = 0;
    calls.clear();
    keys().Form_KeyDown(OperatorKeys::KeyF8, 0);
    EXPECT_TRUE(calls.isEmpty()) << qPrintable(calls.join('\n'));
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");

    playout().state.ScrollStartDone = -1;
    keys().Form_KeyDown(OperatorKeys::KeyF8, 0);
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");
    // The ended item has left the list, while the one now playing is still in it.
    EXPECT_EQ(listFiles(), QStringList { "B.AVI" });
    EXPECT_EQ(callsMatching("picLiveStatus 0").size(), 1);
}

TEST_F(OperatorKeysTest, NextItemEndsABlankItemAndItsMinuteCounter)
{
    makeMedia("C:\\Cat1\\A.AVI");
    writeList({ row("BLANK", 1, 300), row("A.AVI", 1, 60) });
    playout().loop.PlayTopVideo();
    // Without a running counter the later check that F8 stops it would pass for nothing, hence the
    // assert.
    ASSERT_TRUE(playout().comingUp.tmrBLANKorLIVE.isActive());

    calls.clear();
    keys().Form_KeyDown(OperatorKeys::KeyF8, 0);
    // The counter must stop together with the blank; left active it would still fire while A.AVI
    // plays.
    EXPECT_FALSE(playout().comingUp.tmrBLANKorLIVE.isActive());
    // value(0) gives an empty string when nothing was recorded, so the check fails cleanly instead
    // of reading past the end.
    EXPECT_EQ(calls.value(0), "picLiveStatus 0") << qPrintable(calls.join('\n'));
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");
}

TEST_F(OperatorKeysTest, JumpsMoveThePlayerAndTheItemClock)
{
    struct Case {
        bool graph;
        int code;
        double position;
        const char *clock;
    };
    // A jump is 15 seconds either way: 100 becomes 85 or 115 on the player, and 40 becomes 25 or
    // 55 on the clock.
    const Case cases[] = {
        { true, OperatorKeys::KeyF9, 85, "25" },
        { true, OperatorKeys::KeyF10, 115, "55" },
        // Without a graph the player stays where it is; only the clock moves.
        { false, OperatorKeys::KeyF9, 100, "25" },
        { false, OperatorKeys::KeyF10, 100, "55" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.graph << " code " << c.code);
        // A serial of 0 is how the player is put into its state without a graph.
        Pexor1.serial = c.graph ? 1 : 0;
        Pexor1.position = 100;
        playout().state.lblTimeCount = "40";
        calls.clear();
        // The handler has to cope with a missing graph by itself; no exception may leave it, and
        // the clock must still move.
        EXPECT_NO_THROW(keys().Form_KeyDown(c.code, 0));
        EXPECT_EQ(Pexor1.position, c.position);
        EXPECT_EQ(playout().state.lblTimeCount, c.clock);
        EXPECT_TRUE(calls.isEmpty());
    }
    // Back before the start of the count.
    playout().state.lblTimeCount = "10";
    // 10 minus 15 gives -5: the clock is not held at zero.
    keys().Form_KeyDown(OperatorKeys::KeyF9, 0);
    EXPECT_EQ(playout().state.lblTimeCount, "-5");
}

TEST_F(OperatorKeysTest, F12AdvancesTheResumePointOncePerLoad)
{
    store().PlayPoint = 1000;
    openGraphAt(1000);
    // F12 adds 180 to the stored point, so 1000 becomes 1180. PlayPointAdvanced then holds -1 and
    // makes the second press do nothing.
    keys().Form_KeyDown(OperatorKeys::KeyF12, 0);
    EXPECT_EQ(store().PlayPoint, 1180);
    EXPECT_EQ(playout().state.PlayPointAdvanced, -1);
    keys().Form_KeyDown(OperatorKeys::KeyF12, 0);
    EXPECT_EQ(store().PlayPoint, 1180);
    // The player itself is not moved.
    EXPECT_EQ(Pexor1.position, 1000);
    EXPECT_TRUE(callsMatching("Pexor1").isEmpty());

    // A new load releases that latch, so the next press counts on from 1180 to 1360.
    playout().resetForLoad();
    keys().Form_KeyDown(OperatorKeys::KeyF12, 0);
    EXPECT_EQ(store().PlayPoint, 1360);
}

TEST_F(OperatorKeysTest, LayoutEditorOpensOnlyWhenTheOutputIsNotOnTheSecondDisplay)
{
    // A bare widget is enough, as the test looks just at whether the window gets created and
    // shown.
    platform::windows::registerWindow("frmPositioning2007", [] { return new QWidget; });
    store().OutputOnSecondScreen = 1;
    keys().Form_KeyDown(OperatorKeys::KeyL, 0);
    EXPECT_FALSE(platform::windows::isLoaded("frmPositioning2007"));

    store().OutputOnSecondScreen = 0;
    keys().Form_KeyDown(OperatorKeys::KeyL, 0);
    QWidget *editor = platform::windows::find("frmPositioning2007");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The window registry is reached through free functions, not the fixture, so the editor is
    // unloaded here by hand.
    platform::windows::unload("frmPositioning2007");
}

TEST_F(OperatorKeysTest, ScrollsButtonTogglesTheScrolls)
{
    SettingsStore &s = store();
    s.ShowCrawlers = 1;
    keys().ScrollsOnAir = -1;

    keys().SkeySPressed();
    // Switching off stops both timers before the scrolls are hidden, and the order is part of the
    // check.
    EXPECT_EQ(calls,
        (QStringList { "ScrollsStarted 0", "disable timer1playad", "disable tmrForSWFBanners",
            "HideScrollsOnly" }));
    EXPECT_EQ(keys().ScrollsOnAir, 0);
    EXPECT_EQ(s.ScrollAdsHalted, -1);
    EXPECT_EQ(s.ScrollsStoppedByOperator, 1);
    EXPECT_EQ(s.SupressScroll, 1);

    calls.clear();
    keys().SkeySPressed();
    // Switching back on goes through SkipToNextAD, not through a plain show of what was hidden.
    EXPECT_EQ(calls, (QStringList { "ScrollsStarted 1", "SkipToNextAD" }));
    EXPECT_EQ(keys().ScrollsOnAir, -1);
    EXPECT_EQ(s.ScrollAdsHalted, 0);
    EXPECT_EQ(s.ScrollsStoppedByOperator, 0);
    // A finished graphic scroll still starts no next one.
    EXPECT_EQ(s.SupressScroll, 1);

    // With the crawlers off the button is ignored, and ScrollsOnAir keeps its value instead of
    // flipping.
    s.ShowCrawlers = 0;
    calls.clear();
    keys().SkeySPressed();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(keys().ScrollsOnAir, -1);
}

TEST_F(OperatorKeysTest, CursorIsKeptOffTheOutputDisplay)
{
    struct Case {
        int rivulen, offScreen, width, x;
        QPoint after;
    };
    // A cursor beyond the width goes to half of it and keeps its y. 1023 gives 511.5 and 1025
    // gives 512.5; rounding to even makes both 512, where cutting off would give 511 for the
    // first. RivulenEdition 1, or OffScreenOutput 1 or -1, switches the guard off.
    const Case cases[] = {
        { 0, 0, 1024, 1024, { 1024, 300 } }, // the first display's last column
        { 0, 0, 1024, 1025, { 512, 300 } },
        { 0, 0, 1024, 3000, { 512, 300 } },
        { 0, 0, 1024, 10, { 10, 300 } },
        { 0, 0, 1025, 1500, { 512, 300 } }, // half of 1025, rounded to even
        { 0, 0, 1023, 1500, { 512, 300 } },
        { 1, 0, 1024, 3000, { 3000, 300 } },
        { 0, 1, 1024, 3000, { 3000, 300 } },
        { 0, -1, 1024, 3000, { 3000, 300 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.rivulen << c.offScreen << " " << c.width << " " << c.x);
        store().RivulenEdition = int16_t(c.rivulen);
        store().OffScreenOutput = int16_t(c.offScreen);
        displayWidth = c.width;
        cursor = QPoint(c.x, 300);
        keys().KeepCursorOffOutput();
        EXPECT_EQ(cursor, c.after);
    }
}

TEST_F(OperatorKeysTest, TheItemClockKeepsTheCursorOffTheOutput)
{
    // Called for its effect: the seconds tick moves the cursor once the object exists.
    keys();
    cursor = QPoint(2000, 50);
    playout().state.lblTimeCount = "7";
    playout().loop.tmrSeconds_Timer();
    EXPECT_EQ(cursor, QPoint(512, 50));
    EXPECT_EQ(playout().state.lblTimeCount, "8");

    // With the object gone the tick must leave the cursor alone, and must not call into what was
    // destroyed.
    dropKeys();
    cursor = QPoint(2000, 50);
    playout().loop.tmrSeconds_Timer();
    EXPECT_EQ(cursor, QPoint(2000, 50));
}

} // namespace
