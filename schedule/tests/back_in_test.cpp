/*
 * Drives the back-in countdown and compares, string by string, the overlay calls it leaves in the
 * recording. A case puts a delay and a countdown in the shared store, then calls the tick by hand,
 * except the last, which lets the movie window's own timer run. The recording is cleared between
 * phases, so a comparison covers only the ticks since. The store is reset before and after each
 * case.
 */
#include "core/store.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "schedule/back_in.h"
#include "schedule/tests/recording_output.h"
#include "testing/real_output_window.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using recording_output::calls;

class BackInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        output.load();
        SettingsStore &s = store();
        s.BackinBGLeft = 14;
        s.BackinBGTop = 8;
        s.BackinMarginLeft = 5;
        s.BackinMarginTop = 6;
        s.NowNextFont = QStringLiteral("Arial");
        s.NowTextSize = 12;
        s.NowNextMarginLeft = 2;
        s.NowNextMarginTop = 3;
        s.NowBGLeft = 24;
        s.NowBGTop = 328;
        s.BackInPNGSkin = QStringLiteral("C:\\Skins\\backin01.png");
        // The skin has to exist in the test root: for a skin file that is missing, the countdown
        // keeps its earlier pattern instead.
        root.writeFile(s.BackInPNGSkin, "png");
    }
    void TearDown() override { resetStore(); }

    // Arms as the play loop does: margin 10 and 25 seconds of advertisements left.
    void arm()
    {
        // Gives 12, so eleven ticks pass silently and the twelfth shows the picture.
        store().BackInDelaySecs = 25 - 10 - 3;
        // Gives 11, one more than the first text: tick 12 shows 00:10, tick 22 shows 00:00 and
        // tick 23 clears.
        store().BackInCountdownSecs = 10 + 1;
        timer.start();
    }

    testing_support::TestRoot root;
    recording_output::Registration output;
    real_output::Graphics graphics;
    // Declared before backIn, which is constructed with a reference to it and must be destroyed
    // first.
    QTimer timer;
    BackInCountdown backIn { timer };
};

// Expected text call: 19 is BackinBGLeft 14 plus BackinMarginLeft 5, and 14 is BackinBGTop 8 plus
// BackinMarginTop 6. The minutes are fixed at 00.
QString text(int seconds)
{
    return QStringLiteral("SetTextOverlay 35, 00:%1, 19, 14, Arial, 12, 1, 0, 16777215, -1, 0, 0")
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

TEST_F(BackInTest, PictureAtTheDelayTextDownToZeroThenEverythingCleared)
{
    arm();
    for (int tick = 1; tick <= 11; ++tick)
        backIn.tmrBackIn_Timer();
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(store().BackInShowing, 0);

    backIn.tmrBackIn_Timer(); // the twelfth
    EXPECT_EQ(store().BackInShowing, 1);
    EXPECT_EQ(calls(),
        (QStringList { QStringLiteral("SetImageSequenceOverlay 30, , 0, 0, 0, 0, 0"),
            QStringLiteral("SetImageSequenceOverlay 30, C:\\Skins\\*.png, 14, 8, 0, 255, 1"),
            text(10), QStringLiteral("SetOverlayAlpha 30, 255") }));
    calls().clear();
    for (int tick = 13; tick <= 22; ++tick)
        backIn.tmrBackIn_Timer();
    // Only the text and the alpha on these ticks; the last text is 00:00.
    EXPECT_EQ(calls().size(), 20);
    // Two calls a tick put the tenth tick's text at index 18.
    EXPECT_EQ(calls().at(18), text(0));
    EXPECT_TRUE(timer.isActive());
    calls().clear();

    backIn.tmrBackIn_Timer(); // the twenty-third only clears
    // The clearing text goes to the now-text place, not the countdown's: 24 + 2 = 26 and 328 + 3 =
    // 331.
    EXPECT_EQ(calls(),
        (QStringList {
            QStringLiteral("SetTextOverlay 35, , 26, 331, Arial, 12, 1, 0, 16777215, -1, 0, 0"),
            QStringLiteral("SetImageSequenceOverlay 30, , 0, 0, 0, 0, 0") }));
    EXPECT_EQ(store().BackInShowing, 0);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(BackInTest, MissingSkinKeepsThePreviousPatternAndTheTextRuns)
{
    store().BackInPNGSkin = QStringLiteral("C:\\Skins\\gone.png");
    arm();
    // Replaces the 12 from arm(), so the very first tick shows the picture.
    store().BackInDelaySecs = 1;
    backIn.tmrBackIn_Timer();
    EXPECT_EQ(calls().mid(0, 3),
        (QStringList { QStringLiteral("SetImageSequenceOverlay 30, , 0, 0, 0, 0, 0"),
            QStringLiteral("SetImageSequenceOverlay 30, , 14, 8, 0, 255, 1"), text(10) }));

    // A skin seen once is kept when it later goes missing.
    calls().clear();
    store().BackInPNGSkin = QStringLiteral("C:\\Skins\\backin01.png");
    arm();
    store().BackInDelaySecs = 1;
    backIn.tmrBackIn_Timer();
    store().BackInPNGSkin = QStringLiteral("C:\\Skins\\gone.tga");
    arm();
    store().BackInDelaySecs = 1;
    calls().clear();
    backIn.tmrBackIn_Timer();
    EXPECT_EQ(calls().at(1),
        QStringLiteral("SetImageSequenceOverlay 30, C:\\Skins\\*.png, 14, 8, 0, 255, 1"));
}

TEST_F(BackInTest, TheWorkingWindowsTimerRunsTheCountdown)
{
    auto *w = qobject_cast<frmMovieData *>(platform::windows::load(QStringLiteral("frmMovieData")));
    ASSERT_NE(w, nullptr);
    auto *tmrBackIn = w->findChild<QTimer *>(QStringLiteral("tmrBackIn"));
    ASSERT_NE(tmrBackIn, nullptr);
    EXPECT_EQ(tmrBackIn->interval(), 1000);
    store().BackInDelaySecs = 1;
    store().BackInCountdownSecs = 1;
    // The real interval was checked above; 0 lets the ticks come as fast as the event loop turns.
    tmrBackIn->setInterval(0);
    tmrBackIn->start();
    // Two ticks: the countdown shows 00:00, then clears and stops the timer.
    EXPECT_TRUE(testing_support::waitFor([&] { return !tmrBackIn->isActive(); }));
    EXPECT_EQ(recording_output::callsStartingWith(QStringLiteral("SetTextOverlay")).size(), 2);
    platform::windows::unload(QStringLiteral("frmMovieData"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
