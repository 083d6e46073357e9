#include "overlays_fixture.h"

#include "platform/background_writes.h"
#include "platform/flash_player.h"

#include "overlays/score_panels.h"
#include <QFile>
#include <QTimer>

using namespace overlays_testing;

class ScorePanelsTest : public OverlayTest {
protected:
    ScorePanels &panels() { return graphics().get<ScorePanels>(); }
    // What the console's ticker switch and the manual panel's window do to the timers.
    void tickerOn()
    {
        panels().tmrDCricket->stop();
        panels().tmrCricketScoreswf->start();
    }
    void manualPanelOpened() { panels().tmrDCricket->start(); }
    // One timeout of each running copy, the manual panel's first, each after a change.
    QStringList copiesOfATimeout()
    {
        calls.clear();
        for (WindowCopy *copy : { panels().tmrDCricket, panels().tmrCricketScoreswf }) {
            if (!copy->isActive())
                continue;
            copy->markChanged();
            QMetaObject::invokeMethod(copy->timer(), "timeout");
        }
        return calls;
    }
};

TEST_F(ScorePanelsTest, TheTickerIsOurGreenKeyedMovieWithItsTwoLines)
{
    ScorePanels &p = panels();
    // The box plays it at once; the file goes in off the window's thread.
    platform::background::settle();
    EXPECT_TRUE(QFile::exists(root.native(ScorePanels::moviePath())));
    p.Form_Load();
    EXPECT_EQ(p.shockcricketscore->GetVariable(QStringLiteral("txtLine1")), "CRICKET");
    EXPECT_EQ(p.shockcricketscore->GetVariable(QStringLiteral("txtLine2")), "SCORE");
    const QImage ticker = p.picCricketScore->grab().toImage();
    EXPECT_EQ(ticker.size(), QSize(240, 64));
    // The see-through green around the lines, the lines' boxes opaque.
    EXPECT_EQ(ticker.pixelColor(1, 1), QColor(0, 255, 0));
    EXPECT_NE(ticker.pixelColor(120, 16), QColor(0, 255, 0));
}

TEST_F(ScorePanelsTest, ThePanelHandedOverLastOwnsTheLayerAlone)
{
    const QString ticker = "Pexor1.UpdateBitmapOverlayFromWindow 32 picCricketScore";
    const QString manual = "Pexor1.UpdateBitmapOverlayFromWindow 32 picDirectCricketScore";

    tickerOn();
    EXPECT_EQ(copiesOfATimeout(), QStringList { ticker });
    manualPanelOpened();
    EXPECT_EQ(copiesOfATimeout(), QStringList { manual });
    EXPECT_FALSE(panels().tmrCricketScoreswf->isActive());
    EXPECT_EQ(copiesOfATimeout(), QStringList { manual });

    // And the reverse: the ticker switched on again takes the layer from the manual panel.
    tickerOn();
    EXPECT_EQ(copiesOfATimeout(), QStringList { ticker });
    EXPECT_FALSE(panels().tmrDCricket->isActive());
}

TEST_F(ScorePanelsTest, APanelIsCopiedOnlyWhenItsMovieChanged)
{
    ScorePanels &p = panels();
    p.tmrCricketScoreswf->start();
    p.tmrCricketScoreswf->tick();
    calls.clear();
    p.shockcricketscore->tick();
    p.tmrCricketScoreswf->tick();
    EXPECT_TRUE(calls.isEmpty());
    p.shockcricketscore->SetVariable(QStringLiteral("txtLine2"), QStringLiteral("120/3"));
    p.tmrCricketScoreswf->tick();
    EXPECT_EQ(calls.size(), 1);
    calls.clear();
    p.tmrDCricket->start();
    p.tmrDCricket->tick();
    p.shockDirectScores->SetVariable(QStringLiteral("txtline3"), QStringLiteral("Need 20"));
    p.tmrDCricket->tick();
    p.tmrDCricket->tick();
    EXPECT_EQ(calls.size(), 1);
}
