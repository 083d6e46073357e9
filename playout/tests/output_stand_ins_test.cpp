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
    // The scroll ads' hide marks the scrolls hidden, which the instruction file's test reads.
    void HideScrollsOnly() override { store().ScrollState = 2; }
    void ShowScrollsOnly() override { }
    void tmrForScrollStart_Timer() override { }
    void StopScrollEngine() override { }
    void SkipToNextAD() override { }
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

TEST_F(GraphicsStandInTest, InstructionFileHidesScrollsMarksLogosAndGoesAfterOnePlay)
{
    StandIn graphics(playout());
    const QString file = QStringLiteral("C:\\Cat1\\A.AVI.ini");
    struct Case {
        const char *contents;
        bool applied;
        bool scrollsHidden;
        bool fileKept;
    };
    const Case cases[] = {
        { "[General]\r\nIC=\r\nLOGO1=a.bmp\r\n", false, false, true },
        { "", false, false, false }, // no file at all
        { "[General]\r\nIC=1\r\n", true, true, false },
        { "[General]\r\nIC=000011\r\n", true, false, true },
        { "[General]\r\nIC=000001\r\n", true, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contents);
        playout().state = PlayoutState();
        store().ScrollState = 1;
        QFile::remove(root.native(file));
        if (*c.contents)
            root.writeFile(file, c.contents);
        graphics.ApplyInstructionFile(file);
        for (int slot = 1; slot <= 4; ++slot)
            EXPECT_EQ(playout().state.LogoChangedByItem[size_t(slot)], c.applied ? 1 : 0);
        EXPECT_EQ(playout().state.ScrollsHiddenByItem, c.scrollsHidden ? 1 : 0);
        EXPECT_EQ(store().ScrollState, c.scrollsHidden ? 2 : 1);
        if (*c.contents) {
            EXPECT_EQ(QFile::exists(root.native(file)), c.fileKept);
        }
    }
}
