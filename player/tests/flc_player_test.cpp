/*
 * Plays small generated FLC files through a FlcPlayer and checks its start and end signals, the
 * frame it stops on and what it paints. The fixture writes a good file before each test and counts
 * the signals; a test sets the file, starts play and waits for EndAnimation. Posted events are
 * then flushed before the counts are compared, so that a signal raised twice would be noticed.
 */
#include "player/flc_player.h"
#include "testing/flc_file.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <gtest/gtest.h>

namespace {

using testing_support::waitFor;

// One plain colour per frame, so a single pixel tells which frame is showing.
const QList<QColor> kFrames { Qt::red, Qt::green, Qt::blue };

class FlcPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.writeFile(QStringLiteral("C:\\Data\\ads\\promo.flc"),
            testing_support::flcFile(32, 16, kFrames, 20));
        QObject::connect(&player, &FlcPlayer::StartAnimation, [this] {
            ++starts;
            // Copied inside the signal, because later frames replace the current one before the
            // test gets to look.
            firstFrame = player.currentFrame();
        });
        QObject::connect(&player, &FlcPlayer::EndAnimation, [this] { ++ends; });
    }

    // Declared before the player, so it is built first and destroyed after it.
    testing_support::TestRoot root;
    FlcPlayer player;
    int starts = 0;
    int ends = 0;
    QImage firstFrame;
};

TEST_F(FlcPlayerTest, PlaysFromItsStartFrameThroughOnce)
{
    struct Case {
        int startFrame;
        QColor first;
    };
    // Start frames count from 1: frame 1 is red and frame 2 green. Both runs still end on frame 3,
    // the blue one.
    for (const Case &c : { Case { 1, Qt::red }, Case { 2, Qt::green } }) {
        starts = ends = 0;
        player.setFileName(QStringLiteral("C:\\Data\\ads\\promo.flc"));
        player.setStartFrame(c.startFrame);
        player.setPlayState(1);
        ASSERT_TRUE(waitFor([&] { return ends > 0; }, 10000)) << c.startFrame;
        testing_support::flushPostedEvents();
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(firstFrame.size(), QSize(32, 16));
        EXPECT_EQ(firstFrame.pixelColor(5, 5), c.first) << c.startFrame;
        EXPECT_EQ(player.frameNumber(), 3);
        EXPECT_EQ(player.currentFrame().pixelColor(31, 15), QColor(Qt::blue));
    }
}

TEST_F(FlcPlayerTest, StretchFillsTheControl)
{
    player.resize(200, 100);
    player.setFileName(QStringLiteral("C:\\Data\\ads\\promo.flc"));
    for (bool stretch : { true, false }) {
        ends = 0;
        player.setStretch(stretch);
        // A run that has reached its end starts over on this call, with no stop or new file name
        // in between.
        player.setPlayState(1);
        ASSERT_TRUE(waitFor([&] { return ends > 0; }, 10000));
        const QImage shown = player.grab().toImage();
        EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::blue));
        // The picture is 32 by 16 in a control of 200 by 100, so (10, 10) lies inside it either
        // way, while (190, 90) is covered only when stretched and is black otherwise.
        EXPECT_EQ(shown.pixelColor(190, 90), stretch ? QColor(Qt::blue) : QColor(Qt::black));
    }
}

// A damaged file is never handed to the decoder, which reads a palette's colours past its
// buffer.
TEST_F(FlcPlayerTest, AFileThatDoesNotPlayEndsWithoutStarting)
{
    root.writeFile(QStringLiteral("C:\\Data\\ads\\broken.flc"), QByteArray(300, 'x'));
    root.writeFile(QStringLiteral("C:\\Data\\ads\\palette.flc"),
        testing_support::flcFile(32, 16, kFrames, 20, 100));
    const QByteArray whole = testing_support::flcFile(32, 16, kFrames, 20);
    // Only the last 40 bytes are gone, so the file still begins like a good one.
    root.writeFile(QStringLiteral("C:\\Data\\ads\\cut.flc"), whole.left(whole.size() - 40));
    for (const char *file : { "C:\\Data\\ads\\missing.flc", "C:\\Data\\ads\\broken.flc",
             "C:\\Data\\ads\\palette.flc", "C:\\Data\\ads\\cut.flc" }) {
        starts = ends = 0;
        player.setFileName(QString::fromLatin1(file));
        player.setPlayState(1);
        ASSERT_TRUE(waitFor([&] { return ends > 0; }, 10000)) << file;
        testing_support::flushPostedEvents();
        EXPECT_EQ(starts, 0) << file;
        // A file that cannot play still reports its end once, so whoever waits for EndAnimation is
        // not left hanging.
        EXPECT_EQ(ends, 1) << file;
    }
}

TEST_F(FlcPlayerTest, StoppingEndsNothing)
{
    player.setFileName(QStringLiteral("C:\\Data\\ads\\promo.flc"));
    player.setPlayState(1);
    // Stops before the test has waited for anything; a signal from this first run would push the
    // counts below to 2.
    player.setPlayState(0);
    // A second run after the stop is the only one that reports.
    player.setPlayState(1);
    ASSERT_TRUE(waitFor([&] { return ends > 0; }, 10000));
    testing_support::flushPostedEvents();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 1);
}

} // namespace
