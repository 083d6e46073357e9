/*
 * Checks the poll box inside the fixture's graphics: first the movie it writes and loads, then how
 * a new result reaches the player. Counts go in through setPollCounts and are read back from the
 * movie's variables, the drawn picture and the recorded player calls.
 */
#include "overlays_fixture.h"

#include "platform/background_writes.h"
#include "platform/flash_player.h"

#include "overlays/poll_box.h"
#include <QFile>

using namespace overlays_testing;

class PollBoxTest : public OverlayTest {
protected:
    PollBox &box() { return graphics().get<PollBox>(); }
};

TEST_F(PollBoxTest, OurMovieIsWrittenBesideTheSamplesAndLoaded)
{
    PollBox &poll = box();
    // The box plays it at once; the file goes in off the window's thread.
    platform::background::settle();
    EXPECT_TRUE(QFile::exists(root.native(PollBox::moviePath())));
    const platform::SwfHeader &stage = poll.shockPoll->header();
    EXPECT_TRUE(stage.readable);
    EXPECT_EQ(QSize(stage.width, stage.height), QSize(200, 150));
    EXPECT_EQ(poll.picPollswf->size(), QSize(200, 150));
    QStringList bound;
    for (const auto &field : poll.shockPoll->movie().fields)
        if (!field.variable.isEmpty())
            bound << field.variable;
    // Sorted because the movie lists its fields in its own order, while the expected names are
    // alphabetical.
    bound.sort();
    EXPECT_EQ(bound,
        (QStringList {
            "polln", "polly", "txtLine1", "txtLine2", "txtLine3", "txtLine4", "txtLine5" }));
}

TEST_F(PollBoxTest, EachResultShowsBothCountsAndIsCopiedOnce)
{
    PollBox &poll = box();
    poll.shockPoll->SetVariable(QStringLiteral("txtLine1"), QStringLiteral("Rain today?"));
    const QImage before = poll.picPollswf->grab().toImage();
    poll.tmrPollswf->start();
    poll.tmrPollswf->tick();
    // Drops whatever the first tick recorded. Of the two ticks after the counts 12 and 7, just one
    // may then add a call, as the second finds nothing changed.
    calls.clear();

    graphics().get<PollBox>().setPollCounts(12, 7);
    EXPECT_EQ(poll.shockPoll->GetVariable(QStringLiteral("polly")), "12");
    EXPECT_EQ(poll.shockPoll->GetVariable(QStringLiteral("polln")), "7");
    EXPECT_NE(poll.picPollswf->grab().toImage(), before);
    poll.tmrPollswf->tick();
    poll.tmrPollswf->tick();
    EXPECT_EQ(calls, QStringList { "Pexor1.UpdateBitmapOverlayFromWindow 0 picPollswf" });
}
