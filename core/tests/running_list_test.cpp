/*
 * Checks the running list, the playlist being played, which is kept in memory and mirrored in a
 * file. Saves go in through write, item changes through removeFirst, and pull takes in what the
 * file holds. The file may lag behind an item change until queued bookkeeping is done, so tests
 * call settle before they read the disk. Comparing held(), the rows in memory, with onDisk(), the
 * rows in the file, shows whether a list went in or is being held. A FullDisk object stands for a
 * disk without room while it is in scope, or until giveRoom is called.
 */
#include "core/bookkeeping_writer.h"
#include "core/held_writes.h"
#include "core/running_list.h"
#include "core/store.h"
#include "running_list_fixture.h"
#include "testing/files.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using running_list_fixture::onDisk;
using running_list_fixture::row;

// Held writes are process-wide state like the store, so both are reset before and after each test.
// The message capture lets a test count what the user would have been told.
class RunningListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        held_writes::reset();
        store().DataFolder = QStringLiteral("C:\\Data");
        root.writeFile("C:\\Data\\keep", {});
    }
    void TearDown() override
    {
        // Queued writes must finish while this test's root and settings are still in place.
        settle();
        runningList().endSession();
        held_writes::reset();
        resetStore();
    }
    static void settle()
    {
        bookkeeping::settle();
        testing_support::flushPostedEvents();
    }
    // The list's rows as memory has them, trimmed because File fields read from disk are
    // blank-padded.
    static QStringList held()
    {
        QStringList files;
        for (const PlaylistRecord &r : runningList().rows())
            files << r.File.trimmed();
        return files;
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
};

} // namespace

TEST_F(RunningListTest, RowsAnswerTheirKindAndKeepTheirIdsThroughASave)
{
    RunningList &list = runningList();
    ASSERT_TRUE(list.write({ row("FILLER - Select"), row("BLANK"), row("LIVE"), row("COMING UP LIST"),
                               row("a.avi") },
        nullptr));
    // Each row was built with the same CAT, so it is the File text that decides the kind.
    const RowKind kinds[]
        = { RowKind::Filler, RowKind::Blank, RowKind::Live, RowKind::ComingUp, RowKind::Other };
    ASSERT_EQ(list.rowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(list.data(list.index(r, 1), RunningList::KindRole).toInt(), int(kinds[r])) << r;
        EXPECT_EQ(list.kindAt(r), kinds[r]) << r;
    }

    // A view's save in another order: each row keeps its id; a row of its own gets a new one.
    QList<quint64> ids = { list.idAt(4), list.idAt(0), 0 };
    // The ids go in and come out: write keeps a nonzero id with its row and replaces a 0 with a
    // new one. The copy remembers what was asked for.
    const QList<quint64> before = ids;
    ASSERT_TRUE(list.write({ row("a.avi"), row("FILLER - Select"), row("b.avi") }, nullptr, &ids));
    EXPECT_EQ(ids[0], before[0]);
    EXPECT_EQ(ids[1], before[1]);
    EXPECT_NE(ids[2], 0u);
    EXPECT_FALSE(before.contains(ids[2]));
    EXPECT_EQ(list.idAt(2), ids[2]);

    // The spy starts after the save, so it counts only the removal.
    QSignalSpy left(&list, &RunningList::itemLeft);
    list.removeFirst();
    // itemLeft has come by the time removeFirst returns; only the file needs settle.
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0][0].value<quint64>(), before[0]);
    settle();
    EXPECT_EQ(onDisk(), (QStringList { "FILLER - Select", "b.avi" }));
}

TEST_F(RunningListTest, AListAnotherHandWroteIsTakenInAndAMissingOneStaysMissing)
{
    RunningList &list = runningList();
    ASSERT_TRUE(list.write({ row("a.avi"), row("b.avi") }, nullptr));
    // Writes the file without going through the list, which still has a and b until it pulls.
    ASSERT_TRUE(writePlaylistFile(runningPlaylistPath(), { row("x.avi") }));
    ASSERT_TRUE(list.pull());
    EXPECT_EQ(held(), QStringList { "x.avi" });

    QFile::remove(root.native(runningPlaylistPath()));
    // With false passed, the missing file is not made, and it counts as an empty list and not as a
    // failure.
    ASSERT_TRUE(list.pull(nullptr, false));
    EXPECT_TRUE(list.rows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.native(runningPlaylistPath())));
}

TEST_F(RunningListTest, AListTheDiskDidNotTakeIsHeldPlayedFromAndWrittenWithRoom)
{
    RunningList &list = runningList();
    // Goes in while there is room, so the disk has an older list to be told apart from the held
    // one.
    ASSERT_TRUE(list.write({ row("a.avi"), row("b.avi"), row("c.avi") }, nullptr));
    {
        testing_support::FullDisk disk;
        // A longer list has no room: it is held.
        QString error;
        EXPECT_FALSE(list.write(
            { row("a.avi"), row("b.avi"), row("c.avi"), row("d.avi") }, &error, nullptr, true));
        EXPECT_TRUE(list.holding());
        EXPECT_EQ(onDisk(), (QStringList { "a.avi", "b.avi", "c.avi" }));
        // Takes a off the held list, leaving b, c, d in memory, while the file stays at a, b, c.
        list.removeFirst();
        settle();
        EXPECT_TRUE(list.holding());
        EXPECT_EQ(onDisk(), (QStringList { "a.avi", "b.avi", "c.avi" }));
        // While a list is held, memory is newer than the file; a pull that took the file's rows
        // would bring a back and lose d.
        ASSERT_TRUE(list.pull());
        EXPECT_EQ(held(), (QStringList { "b.avi", "c.avi", "d.avi" }));
        EXPECT_EQ(list.content(), playlistFileBytes(list.rows()));
        list.removeFirst();
        settle();
        EXPECT_EQ(held(), (QStringList { "c.avi", "d.avi" }));
        // One message in all for the refused save and the two item changes after it.
        ASSERT_EQ(messages.texts().size(), 1) << qPrintable(messages.texts().join('\n'));

        // What goes in now is the list as it stands, c and d, and not the four rows that were
        // refused.
        disk.giveRoom();
        list.retryHeldList();
        settle();
    }
    EXPECT_FALSE(list.holding());
    EXPECT_EQ(onDisk(), (QStringList { "c.avi", "d.avi" }));

    // Held again; then another hand writes the file: its list holds, and the outage ends.
    {
        testing_support::FullDisk disk;
        EXPECT_FALSE(list.write(
            { row("c.avi"), row("d.avi"), row("e.avi") }, nullptr, nullptr, true));
        list.removeFirst();
        settle();
        ASSERT_TRUE(list.holding());
    }
    // The disk has room again as its scope has ended, but the list is still held until a pull
    // finds the changed file.
    ASSERT_TRUE(writePlaylistFile(runningPlaylistPath(), { row("x.avi") }));
    ASSERT_TRUE(list.pull());
    EXPECT_FALSE(list.holding());
    EXPECT_EQ(held(), QStringList { "x.avi" });
    // The trace lines of the refusals go in at the next retry.
    held_writes::retry();
    EXPECT_FALSE(held_writes::inOutage());
}

// A disk with no room from before the list was first written, so no file beside it either: each
// item change and each save that only takes rows off goes in over the list itself.
TEST_F(RunningListTest, AListThatOnlyShrinksGoesInOnADiskFullFromTheStart)
{
    RunningList &list = runningList();
    ASSERT_TRUE(list.write(
        { row("a.avi"), row("b.avi"), row("c.avi"), row("d.avi"), row("e.avi"), row("f.avi") },
        nullptr));
    testing_support::FullDisk disk;
    list.removeFirst();
    settle();
    EXPECT_EQ(onDisk(), (QStringList { "b.avi", "c.avi", "d.avi", "e.avi", "f.avi" }));
    // The list made ready beside it finds no room either.
    list.prepareNext();
    list.removeFirst();
    settle();
    EXPECT_EQ(onDisk(), (QStringList { "c.avi", "d.avi", "e.avi", "f.avi" }));
    EXPECT_FALSE(list.holding());

    // A save that deletes rows goes in; one that adds a row or reorders them finds no room.
    QString error;
    ASSERT_TRUE(list.write({ row("c.avi"), row("e.avi"), row("f.avi") }, &error))
        << error.toStdString();
    EXPECT_EQ(onDisk(), (QStringList { "c.avi", "e.avi", "f.avi" }));
    // Two rows are fewer than the file's three, yet f before e cannot be reached by only taking
    // rows off, so a smaller size alone does not get a save in.
    EXPECT_FALSE(list.write({ row("f.avi"), row("e.avi") }, &error));
    EXPECT_FALSE(list.write({ row("c.avi"), row("e.avi"), row("f.avi"), row("g.avi") }, &error));
    // The text comes from the last refused save, the one that added g.
    EXPECT_TRUE(error.contains("No space left on device")) << error.toStdString();
    EXPECT_EQ(onDisk(), (QStringList { "c.avi", "e.avi", "f.avi" }));
    for (int i = 0; i < 3; ++i) {
        list.removeFirst();
        settle();
    }
    EXPECT_TRUE(onDisk().isEmpty());
    // The two refused saves answered their caller through the return value and the error text, and
    // raised no message.
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
}

TEST_F(RunningListTest, AStartCatchingUpDropsEachPassedRowAsAnItemChangeUntilADropIsRefused)
{
    struct Case {
        const char *label;
        double elapsed;
        bool refuse; // the caller's drop fails
        RunningList::CatchUp result;
        QStringList left;
        int playPoint;
    };
    // Each row lasts 60 seconds. A row is dropped only when the elapsed time is past its end, so
    // at exactly 60 the first row stays with play point 60. At 100.5 the first row goes and 40.5
    // remains, held as 40. At 200 all 180 seconds have passed, so the list is empty and the play
    // point is 0.
    const Case cases[] = {
        { "inside the first", 30, false, RunningList::CatchUp::Reached, { "a.avi", "b.avi", "c.avi" },
            30 },
        { "at the first's end", 60, false, RunningList::CatchUp::Reached,
            { "a.avi", "b.avi", "c.avi" }, 60 },
        { "into the second", 100.5, false, RunningList::CatchUp::Reached, { "b.avi", "c.avi" }, 40 },
        { "past the last", 200, false, RunningList::CatchUp::AllPassed, {}, 0 },
        { "a drop refused", 100, true, RunningList::CatchUp::Stopped, { "a.avi", "b.avi", "c.avi" },
            0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        RunningList &list = runningList();
        ASSERT_TRUE(list.write({ row("a.avi"), row("b.avi"), row("c.avi") }, nullptr));
        // A leftover value, so that a play point of 0 shows it was set and not just left alone.
        store().PlayPoint = 7;
        QSignalSpy left(&list, &RunningList::itemLeft);
        int drops = 0;
        // catchUpAtStart works out which rows have passed but leaves each removal to the caller's
        // function; a false from it stops the catching up with the list as it is.
        const RunningList::CatchUp result = list.catchUpAtStart(c.elapsed, [&] {
            ++drops;
            if (c.refuse)
                return false;
            list.removeFirst();
            return true;
        });
        settle();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(onDisk(), c.left);
        EXPECT_EQ(store().PlayPoint, c.playPoint);
        EXPECT_EQ(left.size(), c.refuse ? 0 : 3 - c.left.size());
        // A refused drop is asked for once and not tried again.
        EXPECT_EQ(drops, c.refuse ? 1 : 3 - c.left.size());
    }
}
