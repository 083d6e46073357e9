#include "playout_fixture.h"

#include "playout/output_stand_ins.h"

#include <QFile>

using namespace playout_testing;

// What the built graphics bring, empty: the stand-in's own behaviour alone.
class StandIn : public GraphicsStandIn {
public:
    using GraphicsStandIn::GraphicsStandIn;
    void HideInfoLinesOnly() override { }
    void clearNewsBarFlags() override { }
    bool breakingNewsIsSequence() const override { return false; }
    void disableTimer(const QString &) override { }
    bool BreakingNewsShowing() const override { return false; }
    void setBreakingNewsShowing(bool) override { }
    void ShowBreakingNews(int) override { }
    void placeNewsBoxes() override { }
    void LoadEmergencyLine(int) override { }
    void showEmergencyLine(int) override { }
    void stackEmergencyLines(bool, bool) override { }
    // Magic bars, time box, banner cycle, weather box.
    void showMagicBarsNow() override { }
    void HideMagicBars() override { }
    int MagicBarsAreShowing() const override { return 0; }
    void ShowTimeBoxNow() override { }
    void HideTimeBoxNow() override { }
    void setBannerCycleEnabled(bool) override { }
    void resetBannerCycle() override { }
    bool weatherBoxVisible() const override { return false; }
    void KeyForWeatherPressed() override { }
    void ApplyInstructionFile(const QString &) override { }
    void EnableLogos() override { }
    void LoadNShowChannelLogoz(int) override { }
    void HideChannelLogozForAds() override { }
    void ShowWaterMark(const QImage &) override { }
    void clearOverlayFlags() override { }
};

class GraphicsStandInTest : public PlayoutTest { };

TEST_F(GraphicsStandInTest, ComingUpListsTheProgrammesAndPreviewsTheFirst)
{
    StandIn graphics(playout());
    PlaylistRecord first = row("NEWS.AVI", 2, 90, "14/12/2026 19:30:00");
    first.COMT = 1;
    PlaylistRecord second = row("FILM02.AVI", 3, 600, "20:00:00");
    second.COMT = 1;
    writeList({ row("SPOT.AVI", 11, 30), first, second });
    graphics.FillComingUpFromPlaylist();
    EXPECT_EQ(graphics.comingUpVariables["textfield1"], "NEWS");
    EXPECT_EQ(graphics.comingUpVariables["txttime1"], "19:30");
    EXPECT_EQ(graphics.comingUpVariables["textfield2"], "FILM02");
    EXPECT_EQ(graphics.comingUpVariables["textfield3"], "");
    EXPECT_EQ(graphics.comingUpVariables["netname"], "Only On Keldra 3");
    EXPECT_EQ(calls, QStringList { "Pexor1.OpenFile C:\\Cat2\\NEWS.AVI 30 90" });
    EXPECT_EQ(playout().state.NothingComingUp, 0);

    writeList({ row("SPOT.AVI", 11, 30) });
    graphics.FillComingUpFromPlaylist();
    EXPECT_EQ(playout().state.NothingComingUp, 1);
}

TEST_F(GraphicsStandInTest, TheListsEndStartsTheNextRowOnlyWhileTheListIsOnAir)
{
    StandIn graphics(playout());
    makeMedia("C:\\Cat1\\A.AVI");
    writeList({ row("A.AVI", 1, 60) });
    playout().state.onAir = OnAirKind::Movie;
    graphics.FlashOver();
    EXPECT_TRUE(callsMatching("Pexor1.OpenFile").isEmpty());
    EXPECT_TRUE(callsMatching("Pexor1.Stop").isEmpty());

    playout().state.onAir = OnAirKind::ComingUp;
    graphics.FlashOver();
    EXPECT_EQ(
        callsMatching("Pexor1.OpenFile"), QStringList { "Pexor1.OpenFile C:\\Cat1\\A.AVI 0 0" });
}
