#include "core/bookkeeping_writer.h"
#include "core/held_journal.h"
#include "core/held_writes.h"
#include "core/running_list.h"
#include "core/store.h"
#include "running_list_fixture.h"
#include "testing/files.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::readAll;

using running_list_fixture::onDisk;
using running_list_fixture::row;

class HeldJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        store().DataFolder = QStringLiteral("C:\\Data");
        root.writeFile("C:\\Data\\PlayLogs\\keep", {});
    }
    void TearDown() override
    {
        bookkeeping::settle();
        testing_support::flushPostedEvents();
        runningList().endSession();
        resetStore();
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
};

} // namespace

// The program dies while its play log's lines wait for room: the next start writes them, in
// order, after the lines already there; lines that went in before the death are not kept.
TEST_F(HeldJournal, LinesHeldOnAFullDiskOutliveACrashAndGoInAtTheNextStart)
{
    const QString log = root.native("C:\\Data\\PlayLogs\\14DEC2026.txt");
    const QString what = QStringLiteral("The play log 14DEC2026.txt");
    ASSERT_TRUE(held_writes::append(log, "one\r\n", what));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        testing_support::FullDisk disk;
        held_writes::append(log, "two\r\n", what);
        held_writes::append(log, "three\r\n", what);
        disk.giveRoom();
        held_writes::retry(); // two and three go in
        disk.fill();
        held_writes::append(log, "four\r\n", what);
        held_writes::append(log, "five\r\n", what);
        _exit(0); // as a crash: nothing more is written
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readAll(log), "one\r\ntwo\r\nthree\r\n");

    held_journal::putBack();
    EXPECT_EQ(readAll(log), "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
    EXPECT_FALSE(QFileInfo::exists(held_journal::basePath() + ".lines"));
    // Once only.
    held_journal::putBack();
    EXPECT_EQ(readAll(log), "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");

    // Still full at the next start: the lines are held again, and kept again.
    {
        testing_support::FullDisk disk;
        held_writes::append(log, "six\r\n", what);
        // The memory of a run that died, its journal left.
        const held_journal::Kept kept = held_journal::take();
        ASSERT_EQ(kept.lines.size(), 1);
        held_writes::reset();
        held_journal::keepLine(kept.lines[0]);
        held_journal::putBack();
        EXPECT_EQ(held_writes::heldFor(log), "six\r\n");
    }
    held_writes::retry();
    EXPECT_EQ(readAll(log), "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\n");
    EXPECT_FALSE(QFileInfo::exists(held_journal::basePath() + ".lines"));
}

// A list held when the session ends on a full disk (a signal, say) is written then when the
// disk takes it, else kept: the next start puts it over the list it went over, never over a
// list another hand wrote since.
TEST_F(HeldJournal, AListHeldAsTheSessionEndsGoesInThenOrAtTheNextStart)
{
    RunningList &list = runningList();
    ASSERT_TRUE(list.write({ row("a.avi"), row("b.avi") }, nullptr));
    const QList<PlaylistRecord> longer = { row("s1.avi"), row("s2.avi"), row("a.avi") };
    {
        testing_support::FullDisk disk;
        EXPECT_FALSE(list.write(longer, nullptr, nullptr, true));
        ASSERT_TRUE(list.holding());
        list.endSession();
        EXPECT_EQ(onDisk(), (QStringList { "a.avi", "b.avi" }));
    }
    held_journal::putBack();
    EXPECT_EQ(onDisk(), (QStringList { "s1.avi", "s2.avi", "a.avi" }));

    // Room back by the session's end, before a retry: the held list goes in then.
    {
        testing_support::FullDisk disk;
        EXPECT_FALSE(list.write({ row("t.avi"), row("s1.avi"), row("s2.avi"), row("a.avi") },
            nullptr, nullptr, true));
        ASSERT_TRUE(list.holding());
        disk.giveRoom();
        list.endSession();
    }
    EXPECT_EQ(onDisk(), (QStringList { "t.avi", "s1.avi", "s2.avi", "a.avi" }));
    EXPECT_TRUE(held_journal::take().listPath.isEmpty());
    // Kept, but the file changed since: it stays as the other hand wrote it.
    {
        testing_support::FullDisk disk;
        EXPECT_FALSE(list.write({ row("y.avi"), row("z.avi") }, nullptr, nullptr, true));
        list.endSession();
    }
    ASSERT_TRUE(writePlaylistFile(runningPlaylistPath(), { row("w.avi") }));
    held_journal::putBack();
    EXPECT_EQ(onDisk(), QStringList { "w.avi" });
    EXPECT_TRUE(root.readFile("C:\\Data\\PlayLogs\\DEBUG.txt").contains("PlayList.Ref changed"));
}

// A kill while a list is held leaves nothing to the session's end: the list is kept outside the
// process as soon as it is held, and forgotten once it went in.
TEST_F(HeldJournal, AListIsKeptAsSoonAsItIsHeldAndForgottenOnceItGoesIn)
{
    RunningList &list = runningList();
    const QList<PlaylistRecord> before = { row("a.avi"), row("b.avi") };
    ASSERT_TRUE(list.write(before, nullptr));
    const QList<PlaylistRecord> longer = { row("s1.avi"), row("s2.avi"), row("a.avi") };
    const QString keptList = held_journal::basePath() + ".list";
    {
        testing_support::FullDisk disk;
        EXPECT_FALSE(list.write(longer, nullptr, nullptr, true));
        ASSERT_TRUE(list.holding());
        // What the next start would read, had the program died here.
        ASSERT_TRUE(QFileInfo::exists(keptList));
        const QByteArray kept = readAll(keptList);
        const held_journal::Kept read = held_journal::take();
        EXPECT_EQ(read.listPath, root.native("C:\\Data\\PlayList.Ref"));
        EXPECT_EQ(read.listOver, playlistFileBytes(before));
        EXPECT_EQ(read.list, playlistFileBytes(longer));
        // As the dead run left it.
        QFile back(keptList);
        ASSERT_TRUE(back.open(QIODevice::WriteOnly) && back.write(kept) == kept.size());
    }
    EXPECT_EQ(onDisk(), (QStringList { "a.avi", "b.avi" }));
    ASSERT_TRUE(list.write(longer, nullptr));
    EXPECT_FALSE(list.holding());
    EXPECT_FALSE(QFileInfo::exists(keptList));
}

// A list kept as a session ended on a full disk is older than any list that goes in after it: a
// restart never puts it back over a newer one, even one with the content it went over.
TEST_F(HeldJournal, AListKeptAtASessionsEndIsForgottenOnceANewerListGoesIn)
{
    RunningList &list = runningList();
    const QList<PlaylistRecord> morning { row("a.avi"), row("b.avi"), row("c.avi") };
    ASSERT_TRUE(list.write(morning, nullptr));
    {
        testing_support::FullDisk disk;
        EXPECT_FALSE(list.write({ row("a.avi"), row("b.avi"), row("c.avi"), row("d.avi") },
            nullptr, nullptr, true));
        ASSERT_TRUE(list.holding());
        list.endSession();
    }
    ASSERT_TRUE(QFileInfo::exists(held_journal::basePath() + ".list"));
    // Room again: another list, then the morning's again.
    ASSERT_TRUE(list.write({ row("z.avi") }, nullptr));
    ASSERT_TRUE(list.write(morning, nullptr));
    EXPECT_FALSE(QFileInfo::exists(held_journal::basePath() + ".list"));
    held_journal::putBack();
    EXPECT_EQ(onDisk(), (QStringList { "a.avi", "b.avi", "c.avi" }));
}

// The program is told to end while the disk's refusal of a change is still on its way to the
// window's thread: the change is kept all the same.
TEST_F(HeldJournal, AListRefusedJustBeforeTheEndIsKept)
{
    RunningList &list = runningList();
    ASSERT_TRUE(list.write({ row("a.avi"), row("b.avi"), row("c.avi") }, nullptr));
    testing_support::FullDisk disk;
    list.replace({ row("a.avi"), row("b.avi"), row("c.avi"), row("x.avi") }, "%1");
    bookkeeping::settle(); // refused, not yet heard
    list.putHeldAway(); // as the end runs it
    const held_journal::Kept kept = held_journal::take();
    EXPECT_EQ(kept.list,
        playlistFileBytes({ row("a.avi"), row("b.avi"), row("c.avi"), row("x.avi") }));
    EXPECT_EQ(kept.listOver, playlistFileBytes({ row("a.avi"), row("b.avi"), row("c.avi") }));
}

// An edit and an item change that queue behind a slow write go in together; when the full disk
// refuses them, the list is held over what the file still holds, and a retry keeps it.
TEST_F(HeldJournal, ChangesThatWentInTogetherAndWereRefusedAreHeldOverTheFile)
{
    RunningList &list = runningList();
    ASSERT_TRUE(list.write({ row("a.avi"), row("b.avi"), row("c.avi") }, nullptr));
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    QTemporaryDir dir;
    const QString busy = QDir(dir.path()).absolutePath() + "/au.txt";
    bookkeeping::setWriteHook([&](const QString &path) {
        if (path != busy)
            return;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
    });
    bookkeeping::replace(busy, "x");
    {
        testing_support::FullDisk disk;
        list.replace({ row("a.avi"), row("b.avi"), row("c.avi"), row("x.avi") }, "%1");
        list.removeFirst();
        {
            std::lock_guard lock(m);
            release = true;
        }
        cv.notify_all();
        bookkeeping::settle();
        testing_support::flushPostedEvents();
        const QStringList played { "b.avi", "c.avi", "x.avi" };
        const auto held = [&] {
            QStringList files;
            for (const PlaylistRecord &r : list.rows())
                files << r.File.trimmed();
            return files;
        };
        EXPECT_TRUE(list.holding());
        EXPECT_EQ(onDisk(), (QStringList { "a.avi", "b.avi", "c.avi" }));
        EXPECT_EQ(held(), played);
        list.retryHeldList();
        bookkeeping::settle();
        testing_support::flushPostedEvents();
        EXPECT_TRUE(list.holding());
        EXPECT_EQ(held(), played);
        EXPECT_EQ(held_journal::take().listOver,
            playlistFileBytes({ row("a.avi"), row("b.avi"), row("c.avi") }));
    }
    bookkeeping::setWriteHook(nullptr);
}
