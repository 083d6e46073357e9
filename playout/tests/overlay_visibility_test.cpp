/*
 * Checks how OverlayVisibility takes the on-screen features off for a break and brings them back,
 * and how it handles the player's start event and the end of a music file. The neighbours fake
 * records each request in the calls list and keeps the visible state of the features, so tests
 * compare both the order of calls and the result. A hide sets ControlsHidden and remembers a
 * weather box it took off; a show reads the settings to decide what returns and clears both marks.
 * Timer and player handlers are called directly, so no test waits for real time.
 */
#include "playout_fixture.h"

#include "playlist/file_list_box.h"
#include "playout/overlay_visibility.h"

using namespace playout_testing;

namespace {

class OverlayVisibilityTest : public PlayoutTest {
protected:
    OverlayVisibility &overlays()
    {
        // Built at the first call. The constructor looks at the overlay port, so a test that wants
        // the port empty must clear it before calling this.
        if (!m_overlays)
            m_overlays = std::make_unique<OverlayVisibility>(playout());
        return *m_overlays;
    }
    // The calls from the first one named on.
    QStringList callsFrom(const QString &first) const { return calls.mid(calls.indexOf(first)); }
    void dropOverlays() { m_overlays.reset(); }

private:
    std::unique_ptr<OverlayVisibility> m_overlays;
};

TEST_F(OverlayVisibilityTest, HideTakesEveryFeatureOffOnce)
{
    // Each switch set here adds its own calls to the expected list; the test after this one shows
    // what remains without them.
    neighbours.weatherVisible = true;
    neighbours.breakingNewsShowing = true;
    neighbours.pollVisible = true;
    neighbours.cricketPressed = true;
    store().DirectScoresOn = 1;
    store().OverlaysShown = 1;

    overlays().HideCONTROLS();
    // The whole list is compared, so both the order and a feature taken off twice would show.
    const QStringList expected = { "HidePIP", "Pexor1.SetOverlayAlpha 37 0", "HideYouAreWatching",
        "HideChannelLogozForAds", "HideInfoLinesOnly", "HideScrollsOnly",
        "Pexor1.SetOverlayAlpha 27 0", "Pexor1.SetTextOverlay 28  0 0  0 0 0 0 0 0 0",
        "cmdSMSPoll_Click", "ShowHideCricketScores 0", "Pexor1.SetOverlayAlpha 32 0",
        "KeyForWeatherPressed" };
    EXPECT_EQ(calls, expected) << qPrintable(calls.join('\n'));
    EXPECT_EQ(store().OverlaysShown, 0);
    // This mark is what turns a second hide into a no-op.
    EXPECT_EQ(store().ControlsHidden, 1);
    // Remembers that the hide itself took the weather box off, so that a later show can tell this
    // from a box the operator had switched off.
    EXPECT_TRUE(neighbours.weatherHiddenForAd);
    EXPECT_FALSE(neighbours.breakingNewsShowing);
    EXPECT_FALSE(neighbours.weatherVisible);

    // A second hide before any show leaves everything as it is.
    calls.clear();
    // Cleared by hand so that a second hide which wrongly ran again would be seen setting it.
    neighbours.weatherHiddenForAd = false;
    overlays().HideCONTROLS();
    EXPECT_TRUE(calls.isEmpty()) << qPrintable(calls.join('\n'));
    EXPECT_FALSE(neighbours.weatherHiddenForAd);
}

TEST_F(OverlayVisibilityTest, HideLeavesFeaturesThatAreOffAlone)
{
    overlays().HideCONTROLS();
    // These six go out whatever is on. The weather key and the poll button are toggles, so
    // pressing them for a feature that is off would put it on air.
    const QStringList expected = { "HidePIP", "Pexor1.SetOverlayAlpha 37 0", "HideYouAreWatching",
        "HideChannelLogozForAds", "HideInfoLinesOnly", "HideScrollsOnly" };
    EXPECT_EQ(calls, expected) << qPrintable(calls.join('\n'));
    EXPECT_FALSE(neighbours.weatherHiddenForAd);
}

TEST_F(OverlayVisibilityTest, ShowAfterHideRestoresFeaturesFromTheirSwitches)
{
    SettingsStore &s = store();
    s.PicInPic = 1;
    s.InfoLine1Started = 1;
    s.JOVAKID = "123";
    s.ShowPolls = 1;
    s.DirectScoresOn = 1;
    s.BreakingNewsOn = 1;
    // The scrolls return for this engine name; with another one ShowScrollsOnly would be missing
    // from the list below.
    s.ScrollEngine = "QUENVAR";
    neighbours.cricketPressed = true;
    neighbours.weatherVisible = true;
    neighbours.pollVisible = true;

    overlays().HideCONTROLS();
    calls.clear();
    overlays().ShowCONTROLS();
    // One click on the info lines also comes with nothing switched on, as the next test shows; the
    // second appears with the switches set here. Breaking news comes last, after the boxes are
    // placed and the scrolls are back.
    const QStringList expected = { "StartPIP", "cmdStartStopInfoLines_Click", "cmdSMSPoll_Click",
        "ShowHideCricketScores 1", "Pexor1.SetOverlayAlpha 32 255", "cmdStartStopInfoLines_Click",
        "KeyForWeatherPressed", "ShowTimeBoxNow", "placeNewsBoxes", "ShowScrollsOnly",
        "ShowBreakingNews 1" };
    EXPECT_EQ(calls, expected) << qPrintable(calls.join('\n'));
    EXPECT_TRUE(neighbours.weatherVisible);
    // The poll button sees the box as hidden, so it shows it.
    EXPECT_FALSE(neighbours.pollVisible);
    EXPECT_EQ(s.ControlsHidden, 0);
    EXPECT_EQ(s.OverlaysShown, 1);
    EXPECT_FALSE(neighbours.weatherHiddenForAd);

    // Hidden again after a show: the hide works once more.
    calls.clear();
    overlays().HideCONTROLS();
    // One call is enough to prove that the hide ran, since its full list is fixed by the tests
    // above.
    EXPECT_EQ(calls.value(0), "HidePIP");
}

TEST_F(OverlayVisibilityTest, ShowWithNothingSwitchedOnOnlyTogglesTheInfoLinesAndTheBoxes)
{
    // No hide came before: unlike the hide, a show is not held back by an earlier state.
    overlays().ShowCONTROLS();
    const QStringList expected
        = { "cmdStartStopInfoLines_Click", "ShowTimeBoxNow", "placeNewsBoxes" };
    EXPECT_EQ(calls, expected) << qPrintable(calls.join('\n'));
    EXPECT_EQ(store().OverlaysShown, 1);
}

TEST_F(OverlayVisibilityTest, PictureInPictureAndPollsFollowTheirSettings)
{
    struct Case {
        int picInPic, liveSession;
        const char *jovakid;
        int showPolls;
        bool pip, poll;
    };
    // Picture in picture needs its setting and no live session. The poll comes back just in the
    // row that has both 123 and ShowPolls 1; with ShowPolls 0 the same id brings nothing.
    const Case cases[] = {
        { 1, 0, "", 0, true, false },
        { 1, 1, "", 0, false, false }, // the live picture has no box over it
        { 0, 0, "", 0, false, false },
        { 0, 0, "123", 1, false, true },
        { 0, 0, "", 1, false, false },
        { 0, 0, "123", 0, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.picInPic << c.liveSession << c.jovakid << c.showPolls);
        store().PicInPic = uint8_t(c.picInPic);
        store().LiveSession = int16_t(c.liveSession);
        store().JOVAKID = c.jovakid;
        store().ShowPolls = int16_t(c.showPolls);
        calls.clear();
        overlays().ShowCONTROLS();
        EXPECT_EQ(calls.contains("StartPIP"), c.pip);
        EXPECT_EQ(calls.contains("cmdSMSPoll_Click"), c.poll);
    }
}

// The weather box is worked by one toggling key, so a show has to look at the box before pressing
// it. In the fourth row the box is already up and wanted at startup; a blind press would take it
// off air.
TEST_F(OverlayVisibilityTest, WeatherBoxComesBackAndIsNeverToggledOff)
{
    struct Case {
        bool visible;
        int weatherOnStartup;
        bool hideFirst;
        bool visibleAfter;
    };
    const Case cases[] = {
        { true, 0, true, true }, // hidden for the break, back after it
        { false, 0, true, false }, // the operator had it off
        { false, 1, false, true }, // on at startup, shown though nothing hid it
        { true, 1, false, true }, // already on air: a show keeps it there
        { true, 1, true, true },
        { true, 0, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << c.weatherOnStartup << c.hideFirst);
        store().WeatherOnStartup = int16_t(c.weatherOnStartup);
        neighbours.weatherHiddenForAd = false;
        // A mark left at 1 would make the hide of this row do nothing.
        store().ControlsHidden = 0;
        neighbours.weatherVisible = c.visible;
        if (c.hideFirst)
            overlays().HideCONTROLS();
        overlays().ShowCONTROLS();
        EXPECT_EQ(neighbours.weatherVisible, c.visibleAfter);
        // The memory must be used up by the show; left set, it would bring the box back later
        // against the operator's choice.
        EXPECT_FALSE(neighbours.weatherHiddenForAd);
    }
}

TEST_F(OverlayVisibilityTest, EmergencyLinesAreLoadedShownAndStacked)
{
    struct Case {
        int line1, line2;
        QStringList expected;
    };
    // The settings count the lines from 1 and the calls from 0, so Emline1Show leads to
    // LoadEmergencyLine 0. Each line is loaded before it is shown, and the stacking follows once
    // for both, with one flag per line. With neither line on there is no stacking call.
    const Case cases[] = {
        { 0, 0, { "placeNewsBoxes" } },
        { 1, 0,
            { "placeNewsBoxes", "LoadEmergencyLine 0", "showEmergencyLine 0",
                "stackEmergencyLines 1 0" } },
        { 0, 1,
            { "placeNewsBoxes", "LoadEmergencyLine 1", "showEmergencyLine 1",
                "stackEmergencyLines 0 1" } },
        { 1, 1,
            { "placeNewsBoxes", "LoadEmergencyLine 0", "showEmergencyLine 0", "LoadEmergencyLine 1",
                "showEmergencyLine 1", "stackEmergencyLines 1 1" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.line1 << c.line2);
        store().Emline1Show = int16_t(c.line1);
        store().Emline2Show = int16_t(c.line2);
        calls.clear();
        overlays().ShowCONTROLS();
        // Compares from placeNewsBoxes on and so leaves out the calls before it, which other tests
        // cover. If that call were missing, indexOf would give -1 and mid would return the whole
        // list, which fails the comparison.
        EXPECT_EQ(callsFrom("placeNewsBoxes"), c.expected);
    }
}

TEST_F(OverlayVisibilityTest, ScrollsReturnOnlyOnTheirOwnEngineAndNotOverFillers)
{
    struct Case {
        const char *engine;
        int noScrollItem, hideFillerScrolls, playingFiller;
        const char *expected; // the scroll call of the show, if any
    };
    // The filler rule comes first: with HideFillerScrolls 1 and a filler playing, the scrolls are
    // hidden on whichever engine, as the last row shows. Otherwise they are shown if the engine is
    // QUENVAR and NoScrollItem is 0; 1 and -1 both hold them back.
    const Case cases[] = {
        { "QUENVAR", 0, 0, 0, "ShowScrollsOnly" },
        { "SCALA", 0, 0, 0, nullptr }, // the outside signage player keeps its own
        { "", 0, 0, 0, nullptr },
        { "QUENVAR", 1, 0, 0, nullptr },
        { "QUENVAR", -1, 0, 0, nullptr },
        { "QUENVAR", 0, 1, -1, "HideScrollsOnly" },
        { "QUENVAR", 0, 1, 0, "ShowScrollsOnly" }, // the next programme item
        { "QUENVAR", 0, 0, -1, "ShowScrollsOnly" },
        { "SCALA", 0, 1, -1, "HideScrollsOnly" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.engine << c.noScrollItem << c.hideFillerScrolls << c.playingFiller);
        store().ScrollEngine = c.engine;
        store().NoScrollItem = int16_t(c.noScrollItem);
        store().HideFillerScrolls = uint8_t(c.hideFillerScrolls);
        playout().state.PLAYINGFILLER = int16_t(c.playingFiller);
        calls.clear();
        overlays().ShowCONTROLS();
        // Both kinds are joined into one list, so a show that hid and showed the scrolls in the
        // same pass would fail.
        const QStringList scrolls
            = callsMatching("HideScrollsOnly") + callsMatching("ShowScrollsOnly");
        EXPECT_EQ(scrolls, c.expected ? QStringList { c.expected } : QStringList {});
    }
}

TEST_F(OverlayVisibilityTest, GapTimerShowsTheOverlaysUnlessTheyAreHeld)
{
    QTimer &gap = overlays().tmrGapToShowControls;
    EXPECT_FALSE(gap.isActive());
    EXPECT_EQ(gap.interval(), 250);

    // While the overlays are held the tick shows nothing but still stops the timer, so there is no
    // retry until the gap is enabled again.
    store().HoldOverlaysHidden = 1;
    overlays().enableGapToShowControls();
    EXPECT_TRUE(gap.isActive());
    // Moved away from 250 so that the check below proves the handler puts the interval back.
    gap.setInterval(1000);
    overlays().tmrGapToShowControls_Timer();
    EXPECT_FALSE(gap.isActive());
    EXPECT_EQ(gap.interval(), 250);
    EXPECT_TRUE(calls.isEmpty()) << qPrintable(calls.join('\n'));
    EXPECT_EQ(store().OverlaysShown, 0);

    store().HoldOverlaysHidden = 0;
    overlays().enableGapToShowControls();
    overlays().tmrGapToShowControls_Timer();
    EXPECT_FALSE(gap.isActive());
    EXPECT_TRUE(calls.contains("ShowTimeBoxNow"));
    EXPECT_EQ(store().OverlaysShown, 1);

    // The timer can also be called off before it fires.
    overlays().enableGapToShowControls();
    overlays().disableGapToShowControls();
    EXPECT_FALSE(gap.isActive());
}

TEST_F(OverlayVisibilityTest, BecomesTheOverlayPortUnlessOneIsWired)
{
    overlays();
    // The fixture has wired its fake already, and building the object must not push it out. The
    // cast compares the address of the OverlayControl part, which need not be the address of the
    // whole fake.
    EXPECT_EQ(playout().ports.overlays, static_cast<OverlayControl *>(&neighbours));
}

TEST_F(OverlayVisibilityTest, AStartedItemBringsTheOverlaysBackThroughTheGapTimer)
{
    // Has to come before overlays(), as the object takes the port in its constructor and just when
    // it is empty.
    ports.overlays = nullptr;
    makeMedia("C:\\Cat1\\A.AVI");
    writeList({ row("A.AVI", 1, 60) });
    OverlayVisibility &o = overlays();
    EXPECT_EQ(playout().ports.overlays, static_cast<OverlayControl *>(&o));

    playout().loop.PlayTopVideo();
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");
    EXPECT_TRUE(o.tmrGapToShowControls.isActive());
    o.tmrGapToShowControls_Timer();
    EXPECT_EQ(store().OverlaysShown, 1);

    // The destructor must clear the port, or the loop would keep a pointer to a dead object and
    // call it at the next item.
    dropOverlays();
    EXPECT_EQ(playout().ports.overlays, nullptr);
}

TEST_F(OverlayVisibilityTest, StartedRefreshesLogosAndAppliesAPendingChroma)
{
    struct Case {
        int tolerance1, tolerance2, applyAfterStart;
        bool chroma;
    };
    // The chroma needs both a tolerance on input 1 and the pending flag; either alone changes
    // nothing.
    const Case cases[] = {
        { 5, 0, 1, true },
        { 0, 5, 1, false }, // only live input 1's tolerance counts
        { 5, 0, 0, false },
        { 0, 0, 0, false },
    };
    neighbours.backImage = "C:\\Data\\bg.jpg";
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tolerance1 << c.tolerance2 << c.applyAfterStart);
        store().ChromaTolerance[1] = int16_t(c.tolerance1);
        store().ChromaTolerance[2] = int16_t(c.tolerance2);
        store().ApplyChromaAfterStart = int16_t(c.applyAfterStart);
        calls.clear();
        overlays().Pexor1_Started();
        QStringList expected = { "cmdRefreshLogos_Click", "streamStarted" };
        if (c.chroma)
            expected << "SetChromaNow C:\\Data\\bg.jpg"
                     << "Pexor1.SetOverlayAlpha 11 0";
        EXPECT_EQ(calls, expected);
        // Applying uses up the request, so the flag drops from 1 to 0. In the second row it was
        // not applied and the 1 stays, still pending.
        EXPECT_EQ(store().ApplyChromaAfterStart, c.chroma ? 0 : c.applyAfterStart);
    }
}

class MusicTest : public OverlayVisibilityTest {
protected:
    void SetUp() override
    {
        for (const char *name : { "A.MP3", "B.MP3", "C.MP3" })
            addMusic(name);
        // Comes after the files are written, since it fills the list from what is in the folder.
        // The index then points at A.MP3 as if it were playing, so the first end leads to B.MP3.
        playout().loop.loadMusicFolder();
        playout().state.PlayMP3 = 1;
        playout().state.MP3Index = 0;
    }
    void addMusic(const QString &name) { root.writeFile("C:\\Data\\MP3\\" + name, "music"); }
    void removeMusic(const QString &name) { QFile::remove(root.native("C:\\Data\\MP3\\" + name)); }
    // The files the music player opens at the next n ends.
    QStringList nextFiles(int n)
    {
        QStringList played;
        for (int i = 0; i < n; ++i) {
            // Emptied before each end, so an end that opens nothing gives an empty name rather
            // than repeating the last file.
            PexorMP3.opened.clear();
            overlays().PexorMP3_Complete();
            // Keeps the part after the last backslash: C:\Data\MP3\B.MP3 becomes B.MP3.
            played << PexorMP3.opened.section('\\', -1);
        }
        return played;
    }
};

TEST_F(MusicTest, FilesPlayInListOrderAndWrap)
{
    // From index 0 the ends lead to 1, 2, 0 and 1: past the last of three files the index wraps to
    // the first.
    EXPECT_EQ(nextFiles(4), (QStringList { "B.MP3", "C.MP3", "A.MP3", "B.MP3" }));
    EXPECT_EQ(calls.mid(calls.size() - 2),
        (QStringList { "PexorMP3.OpenFile C:\\Data\\MP3\\B.MP3 0 0", "PexorMP3.Start" }));
    // The stored index and the selected row of the list must stay in step.
    EXPECT_EQ(playout().state.MP3Index, 1);
    EXPECT_EQ(playout().loop.FileMP3().currentRow(), 1);
}

TEST_F(MusicTest, AFileAddedWhileTheMusicRunsIsTakenUp)
{
    EXPECT_EQ(nextFiles(1), QStringList { "B.MP3" });
    addMusic("D.MP3");
    // The folder is read again when a file ends, so D.MP3 takes its place after C.MP3 and the wrap
    // comes one file later.
    EXPECT_EQ(nextFiles(4), (QStringList { "C.MP3", "D.MP3", "A.MP3", "B.MP3" }));
    EXPECT_EQ(playout().state.lblTotalMP3, "4");
}

TEST_F(MusicTest, NothingHappensWhileTheMusicIsOff)
{
    playout().state.PlayMP3 = 0;
    // A file that ends after the music was switched off must not start the next one.
    overlays().PexorMP3_Complete();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(playout().state.MP3Index, 0);
}

TEST_F(MusicTest, AnEmptiedFolderStopsTheMusic)
{
    for (const char *name : { "A.MP3", "B.MP3", "C.MP3" })
        removeMusic(name);
    overlays().PexorMP3_Complete();
    EXPECT_EQ(calls, QStringList { "PexorMP3.Stop" });
    // Switching the flag off as well means a further end does nothing, as the test above shows.
    EXPECT_EQ(playout().state.PlayMP3, 0);
    EXPECT_EQ(playout().state.MP3Index, 0);
    EXPECT_EQ(playout().state.lblTotalMP3, "0");
}

TEST_F(MusicTest, AFileThatCannotPlayIsPassedOver)
{
    PexorMP3.unplayable = { "C:\\Data\\MP3\\B.MP3" };
    // From A.MP3 the next is B.MP3; its open fails and the same end moves straight on to C.MP3.
    // The music flag stays on.
    EXPECT_EQ(nextFiles(2), (QStringList { "C.MP3", "A.MP3" }));
    EXPECT_EQ(playout().state.PlayMP3, 1);

    PexorMP3.unplayable
        = { "C:\\Data\\MP3\\A.MP3", "C:\\Data\\MP3\\B.MP3", "C:\\Data\\MP3\\C.MP3" };
    calls.clear();
    overlays().PexorMP3_Complete();
    // Each file is tried once and then the music stops. Without that limit a folder in which
    // nothing plays would keep the handler going round for ever.
    EXPECT_EQ(callsMatching("PexorMP3.OpenFile").size(), 3);
    EXPECT_EQ(calls.last(), "PexorMP3.Stop");
    EXPECT_EQ(playout().state.PlayMP3, 0);
}

} // namespace
