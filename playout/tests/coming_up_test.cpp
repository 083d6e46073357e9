/*
 * Checks how the play loop handles a COMING UP LIST row, and how ComingUp finds the next
 * programme's name and the item at a point in time. The tests write a list, drive the loop or
 * ComingUp directly, and read the result from the recorded calls, the rows left in the list and
 * the flags in store(). The neighbours' callbacks supply what happens in the middle of a call,
 * such as a fill that finds nothing.
 */
#include "playout_fixture.h"

using namespace playout_testing;

class ComingUpTest : public PlayoutTest {
protected:
    void SetUp() override
    {
        makeMedia("C:\\Cat1\\A.AVI");
        makeMedia("C:\\Cat1\\PROG02.AVI");
    }
};

TEST_F(ComingUpTest, NothingToListStartsTheNextRowAtOnce)
{
    writeList({ row("COMING UP LIST", 98, 0), row("A.AVI", 1, 60) });
    neighbours.onFill = [this] {
        // Set while the coming-up item starts, cleared by the item that follows it.
        EXPECT_EQ(store().FirstItemStarted, 1);
        playout().state.NothingComingUp = 1;
    };
    // One call handles both rows: the coming-up row is used up and A.AVI opens. A.AVI keeps its
    // row while it is on air, so one row is left.
    playout().loop.PlayTopVideo();
    EXPECT_EQ(store().FirstItemStarted, 0);
    EXPECT_EQ(callsMatching("FillComingUpFromPlaylist").size(), 1);
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");
    EXPECT_EQ(listFiles(), QStringList { "A.AVI" });
}

TEST_F(ComingUpTest, ListGoesFullScreenUntilItsMovieEnds)
{
    writeList(
        { row("COMING UP LIST 24-12-2026", 98, 0), row("A.AVI", 1, 60), row("A.AVI", 1, 60) });
    store().ScrollState = 1;
    // Chooses the schedule as the source of the list; without it the first test fills from the
    // playlist.
    store().TimeBasedPlayout = 1;
    // The next-item key only asks for the flash, so the callback starts the following item as the
    // end of the movie would.
    neighbours.onFlashOver = [this] { playout().loop.PlayTopVideo(); };
    playout().loop.PlayTopVideo();
    EXPECT_EQ(callsMatching("FillComingUpFromSchedule"),
        QStringList { "FillComingUpFromSchedule 24-12-2026" });
    EXPECT_EQ(store().ScrollState, 2);
    const QStringList expected = { "Pexor1.Stop", "HideInfoLinesOnly", "HideScrollsOnly",
        "HideChannelLogozForAds", "Pexor1.SetDestRect 160 160 400 260", "Pexor1.Start",
        "startComingUpMovie 720 576", "Pexor1.SetBitmapOverlay 49 0 0 -1 255", "tmrFullCU" };
    const qsizetype from = calls.indexOf("Pexor1.Stop", calls.indexOf(expected.front()));
    EXPECT_EQ(calls.mid(from, expected.size()), expected) << qPrintable(calls.join('\n'));
    EXPECT_EQ(store().FirstItemStarted, 1);

    // The preview's end is no end of the list; the next-item key ends it through its movie.
    playout().loop.Pexor1_Complete(Pexor1.serial);
    EXPECT_EQ(listFiles().size(), 2);
    playout().loop.nextItem();
    EXPECT_EQ(callsMatching("FlashOver").size(), 1);
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");
    EXPECT_EQ(listFiles().size(), 2);
    // The coming-up item has left the air: the squeeze may run again.
    EXPECT_EQ(store().FirstItemStarted, 0);
}

TEST_F(ComingUpTest, TodaysDateIsAddedToAListWithoutOne)
{
    writeList({ row("COMING UP LIST", 98, 0) });
    store().TimeBasedPlayout = 1;
    neighbours.onFill = [this] { playout().state.NothingComingUp = 1; };
    playout().loop.PlayTopVideo();
    EXPECT_EQ(callsMatching("FillComingUpFromSchedule"),
        QStringList { "FillComingUpFromSchedule 14-12-2026" });
}

TEST_F(ComingUpTest, NextMovieNameSkipsRecordOne)
{
    ComingUp &comingUp = playout().comingUp;
    writeList({});
    EXPECT_FALSE(comingUp.GetNextMovieName().isValid());
    PlaylistRecord programme = row("PROG02.AVI", 1, 60);
    // COMT marks the row whose name is wanted. Alone in the list it is record one and gives an
    // empty name; as record three it is found past A.AVI, and PROG02.AVI comes back as PROG.
    programme.COMT = 1;
    writeList({ programme });
    EXPECT_EQ(comingUp.GetNextMovieName(), QVariant(QString()));
    writeList({ programme, row("A.AVI", 1, 60), programme });
    EXPECT_EQ(comingUp.GetNextMovieName(), QVariant(QStringLiteral("PROG")));
}

TEST_F(ComingUpTest, PointInAListOpensTheItemThere)
{
    makeMedia("C:\\Cat2\\ONE.AVI");
    makeMedia("C:\\Cat2\\TWO.AVI");
    writeList(
        { row("ONE.AVI", 2, 600), row("TWO.AVI", 2, 300), row("GONE.AVI", 2, 900) }, "day.ref");
    struct Case {
        int32_t point, left;
        QString opened;
    };
    // The point comes back as the time left inside the item found: 700 less the 600 of ONE.AVI is
    // 100 into TWO.AVI. A point of exactly 600 still belongs to ONE.AVI, so the end of an item
    // counts as its own.
    const Case cases[]
        = { { 700, 100, "C:\\Cat2\\TWO.AVI 100 0" }, { 600, 600, "C:\\Cat2\\ONE.AVI 600 0" } };
    for (const Case &c : cases) {
        calls.clear();
        int32_t point = c.point;
        playout().comingUp.GotoPointInRefTBAndPlay("C:\\Data\\day.ref", point);
        EXPECT_EQ(point, c.left);
        EXPECT_EQ(calls, QStringList { "Pexor1.OpenFile " + c.opened });
    }
    // 1000 lies past 600 + 300, inside GONE.AVI, which was never made on disk.
    int32_t point = 1000;
    playout().comingUp.GotoPointInRefTBAndPlay("C:\\Data\\day.ref", point);
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_EQ(messages.texts().last(),
        "Path Problem with the content of file GONE.AVI\rTheres no such file in the folder "
        "C:\\Cat2\r\rPlease check the videos in the file C:\\Data\\day.ref");
}
