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
    void HideMovieNameContinuous() override { }
    void ShowMovieNameContinuous() override { }
    void HideYouAreWatching() override { }
    void FillComingUpFromPlaylist() override { }
    void FillComingUpFromSchedule(const QString &) override { }
    void startComingUpMovie(int, int) override { }
    QImage comingUpPicture() override { return {}; }
    void enableComingUpRefresh() override { }
    void FlashOver() override { }
};

class GraphicsStandInTest : public PlayoutTest { };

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
