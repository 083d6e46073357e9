#include "core/bookkeeping_writer.h"
#include "core/held_writes.h"
#include "core/running_list.h"
#include "core/store.h"
#include "testing/files.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

PlaylistRecord row(const char *file)
{
    PlaylistRecord r;
    r.File = QString::fromLatin1(file);
    r.CAT = 1;
    r.Duration = 60;
    return r;
}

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
    QStringList onDisk()
    {
        QList<PlaylistRecord> rows;
        EXPECT_TRUE(readPlaylistFile(runningPlaylistPath(), rows));
        QStringList files;
        for (const PlaylistRecord &r : rows)
            files << r.File.trimmed();
        return files;
    }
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
    const RowKind kinds[]
        = { RowKind::Filler, RowKind::Blank, RowKind::Live, RowKind::ComingUp, RowKind::Other };
    ASSERT_EQ(list.rowCount(), 5);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(list.data(list.index(r, 1), RunningList::KindRole).toInt(), int(kinds[r])) << r;
        EXPECT_EQ(list.kindAt(r), kinds[r]) << r;
    }

    // A view's save in another order: each row keeps its id; a row of its own gets a new one.
    QList<quint64> ids = { list.idAt(4), list.idAt(0), 0 };
    const QList<quint64> before = ids;
    ASSERT_TRUE(list.write({ row("a.avi"), row("FILLER - Select"), row("b.avi") }, nullptr, &ids));
    EXPECT_EQ(ids[0], before[0]);
    EXPECT_EQ(ids[1], before[1]);
    EXPECT_NE(ids[2], 0u);
    EXPECT_FALSE(before.contains(ids[2]));
    EXPECT_EQ(list.idAt(2), ids[2]);

    QSignalSpy left(&list, &RunningList::itemLeft);
    list.removeFirst();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0][0].value<quint64>(), before[0]);
    settle();
    EXPECT_EQ(onDisk(), (QStringList { "FILLER - Select", "b.avi" }));
}

TEST_F(RunningListTest, AListAnotherHandWroteIsTakenInAndAMissingOneStaysMissing)
{
    RunningList &list = runningList();
    ASSERT_TRUE(list.write({ row("a.avi"), row("b.avi") }, nullptr));
    ASSERT_TRUE(writePlaylistFile(runningPlaylistPath(), { row("x.avi") }));
    ASSERT_TRUE(list.pull());
    EXPECT_EQ(held(), QStringList { "x.avi" });

    QFile::remove(root.native(runningPlaylistPath()));
    ASSERT_TRUE(list.pull(nullptr, false));
    EXPECT_TRUE(list.rows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.native(runningPlaylistPath())));
}

TEST_F(RunningListTest, AListTheDiskDidNotTakeIsHeldPlayedFromAndWrittenWithRoom)
{
    RunningList &list = runningList();
    ASSERT_TRUE(list.write({ row("a.avi"), row("b.avi"), row("c.avi") }, nullptr));
    {
        testing_support::FullDisk disk;
        list.removeFirst();
        settle();
        EXPECT_TRUE(list.holding());
        EXPECT_EQ(onDisk(), (QStringList { "a.avi", "b.avi", "c.avi" }));
        ASSERT_TRUE(list.pull());
        EXPECT_EQ(held(), (QStringList { "b.avi", "c.avi" }));
        EXPECT_EQ(list.content(), playlistFileBytes(list.rows()));
        list.removeFirst();
        settle();
        EXPECT_EQ(held(), QStringList { "c.avi" });
        ASSERT_EQ(messages.texts().size(), 1) << qPrintable(messages.texts().join('\n'));

        disk.giveRoom();
        list.retryHeldList();
        settle();
    }
    EXPECT_FALSE(list.holding());
    EXPECT_EQ(onDisk(), QStringList { "c.avi" });

    // Held again; then another hand writes the file: its list holds, and the outage ends.
    ASSERT_TRUE(list.write({ row("c.avi"), row("d.avi") }, nullptr));
    {
        testing_support::FullDisk disk;
        list.removeFirst();
        settle();
        ASSERT_TRUE(list.holding());
    }
    ASSERT_TRUE(writePlaylistFile(runningPlaylistPath(), { row("x.avi") }));
    ASSERT_TRUE(list.pull());
    EXPECT_FALSE(list.holding());
    EXPECT_EQ(held(), QStringList { "x.avi" });
    EXPECT_FALSE(held_writes::inOutage());
}
