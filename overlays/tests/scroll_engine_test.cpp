/*
 * Drives the scroll engine through its whole life: set-up, start of the session's source, hiding
 * and showing around breaks, hand-over from a movie to its text, and unload. Most tests run a
 * table of cases on one fixture, so each case first resets the settings, flags, timers and call
 * list that the previous one left. Timer handlers are called directly, so no case waits for an
 * interval. In the expected values ScrollState is 1 once scrolls are shown and 2 once they are
 * hidden, and flags that are set mostly read -1.
 */
#include "overlays/scroll_ads.h"
#include "overlays/tests/scroll_ads_fixture.h"

#include "platform/flash_player.h"
#include "text/picture_box.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace overlays_testing;

namespace {

class ScrollEngineTest : public ScrollAdsTest {
protected:
    // Calling ads() here already builds the graphics, before a test's body runs. A setting that is
    // read only while they are built therefore can't be changed from a test in this class.
    ScrollEngineTest()
    {
        // The output window's own scroll-start timer, as the play loop and the console reach it.
        tmrForScrollStart = new QTimer(&window);
        tmrForScrollStart->setObjectName("tmrForScrollStart");
        tmrForScrollStart->setInterval(4000);
        ads().tmrForScrollStart = tmrForScrollStart;
    }
    // Owned by the window, its parent; the engine is merely given the pointer.
    QTimer *tmrForScrollStart;
};

// The source follows from the settings: a no-scroll item puts the start off, the time-based switch
// starts the minute clock's timer, and otherwise the file's extension decides between an own
// script and signage. "day.sc" shows that case does not matter in it.
TEST_F(ScrollEngineTest, TheStartTakesTheSourceOfTheSessionsScrolls)
{
    struct Case {
        const char *name;
        int16_t noScrollItem;
        uint8_t timeBased;
        QString file;
        int16_t signageRunning;
        int16_t secondScreen;
        // What the start leaves.
        bool startTimerRuns;
        int16_t state;
        // Each case begins at 77. The signage cases keep that value, while the other four expect
        // -18000, the position that parks the signage window off screen.
        double signageLeft;
        bool timeBasedClock;
        short running;
        QStringList calls;
    };
    const Case cases[] = {
        { "no-scroll item: tried again at the next tick", 1, 0, "Day.SC", 0, 0, true, 0, -18000,
            false, 0, { "hidePictureCover", "hideFlcStrip" } },
        { "own script", 0, 0, "Day.SC", 0, 0, false, 1, -18000, false, 0, {} },
        { "own script, output on the second screen", 0, 0, "day.sc", 0, -1, false, 1, -18000, false,
            -1, { "hidePictureCover" } },
        { "time-based", 0, 1, "Day.SC", 0, 0, false, 0, -18000, true, 0, { "hidePictureCover" } },
        { "signage", 0, 0, "Mall.CB", 0, 0, false, 1, 77, false, 0, { "LoadScala" } },
        { "signage already running", 0, 0, "Mall.CB", -1, 0, false, 1, 77, false, 0, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore &s = store();
        s.NoScrollItem = c.noScrollItem;
        s.TimeBasedScrolls = c.timeBased;
        s.ScrollFileForSession = c.file;
        s.SignagePlayerRunning = c.signageRunning;
        s.OutputOnSecondScreen = c.secondScreen;
        s.SignageLeftPixels = 77;
        s.ScrollState = 0;
        s.ScrollEngine = "QUENVAR";
        ads().ScrollsRunning = 0;
        ads().tmrCheckForTBScrolls->stop();
        tmrForScrollStart->start();
        calls.clear();
        g().get<ScrollAds>().tmrForScrollStart_Timer();
        EXPECT_EQ(tmrForScrollStart->isActive(), c.startTimerRuns);
        EXPECT_EQ(s.ScrollState, c.state);
        EXPECT_EQ(s.SignageLeftPixels, c.signageLeft);
        EXPECT_EQ(ads().tmrCheckForTBScrolls->isActive(), c.timeBasedClock);
        EXPECT_EQ(ads().ScrollsRunning, c.running);
        // A start that was put off must not count as done, or the next tick would have nothing
        // left to try.
        EXPECT_EQ(playout().state.ScrollStartDone, c.noScrollItem == 1 ? 0 : -1);
        QStringList neighbourCalls;
        // Player calls are left out, so that the table lists just what the neighbours were asked.
        for (const QString &call : calls)
            if (!call.startsWith("Pexor1."))
                neighbourCalls << call;
        EXPECT_EQ(neighbourCalls, c.calls);
        // Cleared by hand, since a start marked done would otherwise carry over into the next
        // case.
        playout().state.ScrollStartDone = 0;
    }
}

TEST_F(ScrollEngineTest, ACategoryEightItemSkipsOneAdAtTheStart)
{
    writePicture("C:\\Data\\images\\a.bmp", { 10, 10 }, Qt::red);
    writeAd("A1.AD", layout(), "a.bmp", 1);
    writeAd("B2.AD", layout(), "a.bmp", 1);
    writeScript({ { "A1.AD" }, { "B2.AD" } });
    ads().OpenScriptFile();
    // Asks for one ad to be passed over. The script is already on A1.AD, so the start must move on
    // to B2.AD and use the request up, leaving 0.
    playout().state.SkipScrollAdAtStart = 1;
    g().get<ScrollAds>().tmrForScrollStart_Timer();
    EXPECT_EQ(playout().state.SkipScrollAdAtStart, 0);
    EXPECT_EQ(ads().lblAdfile->text(), "B2.AD");
    // The counter stands one past the ad on air: 2 while the first plays, 3 for the second.
    EXPECT_EQ(store().CurrentAdRecord, 3);
}

// Each case hides and then shows from the same beginnings. Hiding halts ads only for an own script
// that has been set up; signage is moved instead, and showing brings back nothing that the
// operator stopped.
TEST_F(ScrollEngineTest, HideAndShowActOnTheEngineThatRuns)
{
    struct Case {
        const char *name;
        QString engine;
        uint8_t timeBased, crawlers;
        int16_t stoppedByOperator, boxesReady;
        int16_t stateAfterHide;
        QStringList hideCalls;
        int16_t stateAfterShow;
        QStringList showCalls;
        bool startedAfterShow; // what the console's start/stop button shows
    };
    // The order counts, as the whole list is compared. The last call lays an empty picture on
    // layer 25, which takes the strip off instead of only making it transparent.
    const QStringList ownHide = { "hideFlcStrip", "Pexor1.SetOverlayAlpha 25 0",
        "Pexor1.SetOverlayAlpha 24 0", "stopScrollAdGif", "Pexor1.SetBitmapOverlay 25 0 0 -1 0" };
    const Case cases[] = {
        { "own scripts", "QUENVAR", 0, 1, 0, 1, 2, ownHide, 1, {}, true },
        { "before the set-up: layers only, nothing halted", "QUENVAR", 0, 1, 0, 0, 7,
            { "hideFlcStrip", "Pexor1.SetOverlayAlpha 25 0", "Pexor1.SetOverlayAlpha 24 0" }, 1, {},
            true },
        { "time-based: the state alone", "QUENVAR", 1, 1, 0, 1, 7, {}, 1, {}, false },
        { "no scrolls at this station", "QUENVAR", 0, 0, 0, 1, 7, {}, 7, {}, false },
        { "stopped by the operator: shown again by nothing", "QUENVAR", 0, 1, 1, 1, 2, ownHide, 2,
            {}, false },
        { "signage: parked off screen and placed back", "SCALA", 0, 1, 0, 1, 2,
            { "PlaceScalaWindow -270000 6000" }, 1,
            { "PlaceScalaWindow 30000 6000", "hidePictureCover" }, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore &s = store();
        s.ScrollEngine = c.engine;
        s.TimeBasedScrolls = c.timeBased;
        s.ShowCrawlers = c.crawlers;
        s.ScrollsStoppedByOperator = c.stoppedByOperator;
        s.SCALATOP = 400;
        // Window positions are expected at 15 units to the pixel: 2000 gives 30000 and a top of
        // 400 gives 6000. The hidden position, -270000, is -18000 times 15, and the 2000 must
        // survive the hiding for the window to return.
        s.SignageLeftPixels = 2000;
        ads().ScrollBoxesReady = c.boxesReady;
        // A value that neither hiding (2) nor showing (1) sets, so a 7 in the table means the call
        // left the state alone.
        s.ScrollState = 7;
        s.ScrollAdsHalted = 0;
        s.SupressScroll = 0;
        calls.clear();
        g().get<ScrollAds>().HideScrollsOnly();
        EXPECT_EQ(s.ScrollState, c.stateAfterHide);
        EXPECT_EQ(calls, c.hideCalls);
        // Stopping the GIF belongs to halting an ad, so the expected flag is read from the case's
        // own call list: -1 where that call is listed, otherwise 0.
        EXPECT_EQ(s.ScrollAdsHalted, c.hideCalls.contains("stopScrollAdGif") ? -1 : 0);
        calls.clear();
        // No script in this data folder: a resumed own script only says so.
        messages.clear();
        // Cleared so that a started state after the show can come only from the show itself.
        ads().setScrollsStarted(false);
        g().get<ScrollAds>().ShowScrollsOnly();
        EXPECT_EQ(s.ScrollState, c.stateAfterShow);
        EXPECT_EQ(ads().ScrollsStarted(), c.startedAfterShow);
        QStringList showCalls;
        for (const QString &call : calls)
            if (!call.startsWith("Pexor1."))
                showCalls << call;
        EXPECT_EQ(showCalls, c.showCalls);
        s.ShowCrawlers = 1;
    }
}

TEST_F(ScrollEngineTest, AHaltedAdPlaysAgainFromItsStartAndTheFirstRecordStaysFirst)
{
    writePicture("C:\\Data\\images\\a.bmp", { 10, 10 }, Qt::red);
    writeAd("A1.AD", layout(), "a.bmp", 5);
    writeAd("B2.AD", layout(), "a.bmp", 5);
    writeScript({ { "A1.AD" }, { "B2.AD" } });
    // The set-up has to come first, because hiding halts an ad only once the scroll boxes are
    // ready.
    g().get<ScrollAds>().SetUpScrollArea();
    ads().OpenScriptFile();
    for (const QString &ad : { QString("A1.AD"), QString("B2.AD") }) {
        SCOPED_TRACE(ad.toStdString());
        EXPECT_TRUE(ads().timer1playad->isActive());
        g().get<ScrollAds>().HideScrollsOnly();
        EXPECT_FALSE(ads().timer1playad->isActive());
        EXPECT_EQ(store().ScrollAdsHalted, -1);
        // Its strip is taken off: still moving unseen, its end would cut the replay short.
        EXPECT_TRUE(Pexor1.laid.at(25).picture.isNull());
        // Emptied so that the name can return only if the ad is really played again.
        ads().lblAdfile->clear();
        g().get<ScrollAds>().ShowScrollsOnly();
        EXPECT_EQ(ads().lblAdfile->text(), ad);
        EXPECT_EQ(store().SupressScroll, 0);
        EXPECT_TRUE(ads().timer1playad->isActive());
        // Moves to the second ad for the next turn of the loop. Had the replay advanced the
        // script, this step would land past B2.AD.
        ads().PUSH2NEXTSCROLL();
    }
}

// The overlays' return and the script's start timer may come in either order. Whichever is first
// puts A1.AD on air, and the other must neither log it again nor move on to B2.AD.
TEST_F(ScrollEngineTest, TheOverlaysReturnLeavesTheFirstAdOnAirLoggedOnceAndABreakPlaysItAgain)
{
    writePicture("C:\\Data\\images\\a.bmp", { 10, 10 }, Qt::red);
    writeAd("A1.AD", layout(), "a.bmp", 5);
    writeAd("B2.AD", layout(), "a.bmp", 5);
    writeScript({ { "A1.AD" }, { "B2.AD" } });
    struct Case {
        const char *name;
        QStringList steps; // "show": the overlays come back; "start": the script's start timer
    };
    const Case cases[] = {
        { "the first item's overlays back before the script starts", { "show", "start" } },
        { "the overlays back after it", { "start", "show", "show" } },
        { "a first item without scrolls: the return starts the script",
            { "no scroll", "start", "scroll", "show" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one line in the log, so the previous case's entries are
        // emptied and the script's position goes back to its beginning.
        root.writeFile("C:\\Data\\PlayLogs\\ScrollAds-14Dec2026.txt", QByteArray());
        store().CurrentAdRecord = 0;
        store().ScriptRecordCount = 0;
        g().get<ScrollAds>().SetUpScrollArea();
        for (const QString &step : c.steps) {
            if (step == "show")
                g().get<ScrollAds>().ShowScrollsOnly();
            else if (step == "start")
                ads().TmrWaitAminute_Timer();
            else
                store().NoScrollItem = step == "no scroll" ? 1 : 0;
        }
        EXPECT_EQ(scrollLog(), "14-12-2026 10:00:00 A1.AD\r\n");
        EXPECT_EQ(store().CurrentAdRecord, 2);
        EXPECT_TRUE(ads().timer1playad->isActive());
        // A break halts it; its end plays it again from its start, a start logged again.
        g().get<ScrollAds>().HideScrollsOnly();
        g().get<ScrollAds>().ShowScrollsOnly();
        // One entry from the first start and one from the replay. The record number stays at 2, so
        // the replay did not advance the script.
        EXPECT_EQ(scrollLog().count(" A1.AD"), 2);
        EXPECT_EQ(store().CurrentAdRecord, 2);
        EXPECT_TRUE(ads().timer1playad->isActive());
        // Also clears the boxes-ready flag, so the next case's set-up begins from an unloaded
        // engine.
        g().get<ScrollAds>().StopScrollEngine();
    }
}

TEST_F(ScrollEngineTest, AFlashGraphicHandsOverToItsTextWithinItsLastTenFrames)
{
    struct Case {
        int frames;
        int frameAtTick;
        bool textStarts;
    };
    // The text starts once ten frames or fewer remain: of 30 frames, 19 is too early and 20 is the
    // first that counts. A movie of 8 frames is shorter than the margin, so its text starts at the
    // first tick.
    const Case cases[] = { { 30, 19, false }, { 30, 20, true }, { 8, 1, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frames);
        writeMovie("C:\\Data\\images\\m.swf", c.frames);
        writeAd("M.AD", layout(), "m.swf");
        writeRichText("M", "Movie text");
        writeScript({ { "M.AD" } });
        store().DontLoopSWF = 1;
        ads().OpenScriptFile();
        EXPECT_TRUE(ads().tmrForSWFBanners->isActive());
        EXPECT_EQ(ads().SwfGraphicPlaying, -1);
        // The layer's entry is removed so that finding one after the tick proves the tick laid the
        // text.
        Pexor1.laid.erase(25);
        ads().shockwaveDecklink->GotoFrame(c.frameAtTick);
        ads().tmrForSWFBanners_Timer();
        EXPECT_EQ(Pexor1.laid.count(25) == 1, c.textStarts);
        // The banner timer must keep running until the hand-over, since it is what looks at the
        // frame again; afterwards both it and the movie stop.
        EXPECT_EQ(ads().tmrForSWFBanners->isActive(), !c.textStarts);
        if (c.textStarts) {
            EXPECT_FALSE(ads().shockwaveDecklink->Playing());
        }
        ads().tmrForSWFBanners->stop();
    }
}

TEST_F(ScrollEngineTest, TheSetUpSizesTheWholeMovieAdAndArmsTheScriptOnlyWithScrollsOn)
{
    struct Case {
        uint8_t crawlers;
        double frameWidth;
        int swf640;
        int left;
        QSize box;
    };
    // The 720 box is centred in the frame: (1920 - 720) / 2 = 600, and 0 when the frame is 720
    // wide. The 640 box is expected at 40, which is (720 - 640) / 2, so it is centred within the
    // 720 width and not within 1920.
    const Case cases[] = {
        { 1, 720, 0, 0, { 720, 100 } },
        { 1, 1920, 0, 600, { 720, 100 } },
        { 1, 1920, 1, 40, { 640, 100 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frameWidth);
        SettingsStore &s = store();
        s.ShowCrawlers = c.crawlers;
        s.FrameWidth = c.frameWidth;
        s.swf640 = c.swf640;
        // Zero stands for a speed not set, which the set-up replaces with 2.
        s.CaptionScrollSpeed = 0;
        g().get<ScrollAds>().SetUpScrollArea();
        EXPECT_EQ(ads().UCNSwfLeft, c.left);
        EXPECT_EQ(ads().picUCNSwf->size(), c.box);
        EXPECT_EQ(s.CaptionScrollSpeed, 2);
        EXPECT_EQ(ads().ScrollBoxesReady, 1);
        EXPECT_TRUE(ads().TmrWaitAminute->isActive());
        ads().TmrWaitAminute->stop();
    }
    // The loop left this at 1, so it is reset to show that with scrolls off the set-up returns
    // without touching the flag, the speed or the timer.
    ads().ScrollBoxesReady = 0;
    store().ShowCrawlers = 0;
    store().CaptionScrollSpeed = 0;
    g().get<ScrollAds>().SetUpScrollArea();
    EXPECT_EQ(ads().ScrollBoxesReady, 0);
    EXPECT_EQ(store().CaptionScrollSpeed, 0);
    EXPECT_FALSE(ads().TmrWaitAminute->isActive());
}

TEST_F(ScrollEngineTest, TheFlcBackgroundTakesTheSettingsColourOrBlackForNoColourNumber)
{
    // A whole number passes through unchanged, even a negative one. 5e9 exceeds the int32_t limit
    // of 2147483647 and 1e400 exceeds the largest double, so both give black, just as text that is
    // no number does.
    const std::pair<const char *, int32_t> colours[] = { { "255", 255 }, { "-7", -7 }, { "red", 0 },
        { "5e9", 0 }, { "1e400", 0 }, { "94d824", 0 } };
    for (const auto &[text, colour] : colours) {
        store().FLCBGCOLOR = QString::fromLatin1(text);
        g().get<ScrollAds>().SetUpScrollArea();
        EXPECT_EQ(ads().picFLCBGCOLOR->BackColor(), colour) << text;
        // The steps after the colour still run.
        EXPECT_EQ(ads().ScrollBoxesReady, 1) << text;
        EXPECT_TRUE(ads().TmrWaitAminute->isActive()) << text;
        // Stopped after each colour, so that finding it active next time proves that this set-up
        // ran to its end.
        ads().TmrWaitAminute->stop();
    }
}

// The set-up arms the script's start timer, and the two copies and the running flag are switched
// on by hand, so each check below has something to undo.
TEST_F(ScrollEngineTest, TheUnloadStopsTheCopiesAndCountsTheScrollsAsHidden)
{
    g().get<ScrollAds>().SetUpScrollArea();
    g().refresh("tmrScrollGraphicswf")->start();
    g().refresh("tmrShockUCN")->start();
    ads().ScrollsRunning = -1;
    g().get<ScrollAds>().StopScrollEngine();
    EXPECT_FALSE(g().refresh("tmrScrollGraphicswf")->isActive());
    EXPECT_FALSE(g().refresh("tmrShockUCN")->isActive());
    EXPECT_FALSE(ads().TmrWaitAminute->isActive());
    // The same state that hiding leaves, so a later show finds the scrolls hidden.
    EXPECT_EQ(store().ScrollState, 2);
    EXPECT_EQ(ads().ScrollsRunning, 0);
    EXPECT_EQ(ads().ScrollBoxesReady, 0);
}

} // namespace

// The key is reached by its name through call(), as the playout's keys reach the graphics. All
// three timers are started by hand, so one still active afterwards was left alone by the key.
TEST_F(ScrollEngineTest, TheOperatorsKeyStopsTheAdsTimersAndHidesTheScrolls)
{
    // This local hides the fixture's ads() for the rest of the test.
    ScrollAds &ads = g().get<ScrollAds>();
    ads.timer1playad->start();
    ads.tmrForSWFBanners->start();
    ads.timer2playad->start();
    g().call(QStringLiteral("StopScrollsByKey"));
    EXPECT_FALSE(ads.timer1playad->isActive());
    EXPECT_FALSE(ads.tmrForSWFBanners->isActive());
    // Only the key's two: the other ad timer is not its.
    EXPECT_TRUE(ads.timer2playad->isActive());
}
