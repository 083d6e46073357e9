#include "playout_fixture.h"

#include "core/bookkeeping_writer.h"
#include "core/held_writes.h"
#include "core/running_list.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playlist/file_list_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

using namespace playout_testing;

namespace {

QString timeField(const QString &time)
{
    return time.leftJustified(PlaylistRecord::TimeLength, QLatin1Char(' '));
}

} // namespace

TEST(PlaylistItemKind, RowsAreClassedInOrder)
{
    struct Case {
        const char *file;
        int16_t cat;
        PlaylistItemKind kind;
    };
    const Case cases[] = {
        { "FILLER", 11, PlaylistItemKind::Filler }, // filler before advertisement
        { "  FILLERS  ", 0, PlaylistItemKind::Filler },
        { "COMING UP LIST 24-12-2026", 98, PlaylistItemKind::ComingUp },
        { "BLANK", 11, PlaylistItemKind::Blank },
        { "BLANKET.AVI", 1, PlaylistItemKind::Movie },
        { "LIVE", 97, PlaylistItemKind::Live },
        { "live", 97, PlaylistItemKind::Movie }, // case matters
        { "SPOT.AVI", 11, PlaylistItemKind::Advertisement },
        { "FILM.AVI", 3, PlaylistItemKind::Movie },
    };
    for (const Case &c : cases) {
        PlaylistRecord row;
        row.File = QString::fromLatin1(c.file);
        row.CAT = c.cat;
        EXPECT_EQ(itemKind(row), c.kind) << c.file;
    }
}

TEST(DisplayTitle, PartNumberIsCutWithTheExtension)
{
    const std::pair<const char *, const char *> cases[] = {
        { "FILM02.AVI", "FILM" },
        { "FILM.AVI", "FILM" },
        { "FILM00.AVI", "FILM00" },
        { "AB.MPG", "AB" },
        { "X.AVI", "X" },
        { "AVI", "" },
    };
    for (const auto &[name, title] : cases)
        EXPECT_EQ(displayTitle(QString::fromLatin1(name)), QString::fromLatin1(title)) << name;
}

class PlayLoopTest : public PlayoutTest {
protected:
    void SetUp() override
    {
        for (const char *name : { "A.AVI", "B.AVI", "C.AVI", "D.AVI" })
            makeMedia(QStringLiteral("C:\\Cat1\\") + name);
    }
    PlayLoop &loop() { return playout().loop; }
    // The item on air ends, and the change's writes reach the disk.
    void complete()
    {
        loop().Pexor1_Complete(Pexor1.serial);
        settleWrites();
    }
};

TEST_F(PlayLoopTest, EachEndRemovesRecordOneLogsItAndStartsTheNext)
{
    writeList({ row("A.AVI", 1, 60, "14/12/2026 10:00:00"), row("B.AVI", 1, 60, "10:01:00"),
        row("SPOT.AVI", 11, 30, "MULTI") });
    makeMedia("C:\\Ads\\SPOT.AVI");
    makeMedia("C:\\Data\\banner.jpg");
    loop().PlayTopVideo();
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");
    EXPECT_EQ(playout().state.Label1, "VIDEO TRACK");
    EXPECT_EQ(store().TopVideoTime, "100000");
    EXPECT_EQ(store().ChannelStarted, 1);

    const int first = Pexor1.serial;
    complete();
    EXPECT_EQ(listFiles(), (QStringList { "B.AVI", "SPOT.AVI" }));
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");

    // A late end of the first item's graph changes nothing.
    loop().Pexor1_Complete(first);
    EXPECT_EQ(listFiles(), (QStringList { "B.AVI", "SPOT.AVI" }));

    complete();
    EXPECT_EQ(Pexor1.opened, "C:\\Ads\\SPOT.AVI");
    EXPECT_EQ(playout().state.PLAYINGSPOTADSCURRENTLY, -1);
    complete();
    EXPECT_TRUE(listFiles().isEmpty());
    EXPECT_EQ(Pexor1.opened, "C:\\Data\\banner.jpg"); // end of the list: the still picture

    const QString log = playLog();
    EXPECT_TRUE(log.contains(
        "MVL - 14/12/2026 10:00:00  -  A.AVI - " + timeField("14/12/2026 10:00:00") + "\r\n"))
        << qPrintable(log);
    EXPECT_TRUE(log.contains("MVL - 14/12/2026 10:00:00  -  B.AVI - " + timeField("10:01:00")));
    EXPECT_TRUE(log.contains("ADL - 14/12/2026 10:00:00  -  SPOT.AVI - " + timeField("MULTI")));
    EXPECT_EQ(log.count("\r\n"), 3);
}

// The score panel's replay is opened on the output player by the panel itself, in place of the
// item on air.
TEST_F(PlayLoopTest, AFileOpenedOverTheItemEndsItWhenItEnds)
{
    writeList({ row("A.AVI", 1, 60, "14/12/2026 10:00:00"), row("B.AVI", 1, 60, "10:01:00") });
    loop().PlayTopVideo();
    const int item = Pexor1.serial;
    Pexor1.OpenFile(QStringLiteral("c:\\shot.avi"), 0, 0, 0);
    Pexor1.Start();

    loop().Pexor1_Complete(item);
    EXPECT_EQ(listFiles(), (QStringList { "A.AVI", "B.AVI" })) << "a late end of the item's graph";
    complete();
    EXPECT_EQ(listFiles(), QStringList { "B.AVI" });
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");
}

TEST_F(PlayLoopTest, StartPointUsesTheResumePointOnlyBelowTheMarkOut)
{
    struct Case {
        double from, to;
        int32_t playPoint;
        QString opened;
    };
    const Case cases[] = {
        { 30, 0, 50, "C:\\Cat1\\A.AVI 30 0" }, { 30, 600, 50, "C:\\Cat1\\A.AVI 80 600" },
        { 30, 70, 50, "C:\\Cat1\\A.AVI 30 70" },
        { 10.5, 0, 0, "C:\\Cat1\\A.AVI 10 0" }, // whole numbers, halves to even
    };
    for (const Case &c : cases) {
        calls.clear();
        writeList({ row("A.AVI", 1, 60, "10:00:00", c.from, c.to) });
        store().PlayPoint = c.playPoint;
        loop().PlayTopVideo();
        EXPECT_EQ(callsMatching("Pexor1.OpenFile"), QStringList { "Pexor1.OpenFile " + c.opened });
    }
}

TEST_F(PlayLoopTest, CategoryOneIsLookedForInFoldersTwoToFourAndWaitsWhenMissing)
{
    makeMedia("C:\\Cat3\\ONLY3.AVI");
    makeMedia("C:\\Cat3\\TWO.AVI");
    writeList({ row("ONLY3.AVI", 1, 60), row("TWO.AVI", 2, 60), row("NOWHERE.AVI", 1, 60) });
    loop().PlayTopVideo();
    EXPECT_EQ(Pexor1.opened, "C:\\Cat3\\ONLY3.AVI");

    // Category 2 has no fallback: the file cannot open, the row is reported and skipped.
    Pexor1.unplayable.insert("C:\\Cat2\\TWO.AVI");
    complete();
    EXPECT_EQ(listFiles(), QStringList { "NOWHERE.AVI" });
    // Category 1 found nowhere: the operator is told where it was looked for, and the row stays.
    EXPECT_TRUE(messages.texts().contains("C:\\Cat4\\NOWHERE.AVI used in the playlist not found!\n"
                                          "Looked for in:\n"
                                          "C:\\Cat1\\NOWHERE.AVI (category 1)\n"
                                          "C:\\Cat2\\NOWHERE.AVI (category 2)\n"
                                          "C:\\Cat3\\NOWHERE.AVI (category 3)\n"
                                          "C:\\Cat4\\NOWHERE.AVI (category 4)"))
        << qPrintable(messages.texts().join('\n'));
    EXPECT_EQ(listFiles(), QStringList { "NOWHERE.AVI" });

    // A category without a folder is named as such; the categories by their names.
    messages.clear();
    store().VideoPath[4].clear();
    store().catName[1] = QStringLiteral("Movies");
    loop().PlayTopVideo();
    EXPECT_EQ(messages.texts(),
        QStringList { "\\NOWHERE.AVI used in the playlist not found!\n"
                      "Looked for in:\n"
                      "C:\\Cat1\\NOWHERE.AVI (Movies)\n"
                      "C:\\Cat2\\NOWHERE.AVI (category 2)\n"
                      "C:\\Cat3\\NOWHERE.AVI (category 3)\n"
                      "category 4: no folder set" });
}

// Once a movie or advertisement has started, record 2 is named to the player when the loop
// will open it next: its file as the loop finds it and its mark-in; other kinds and files that
// are not there are not named.
TEST_F(PlayLoopTest, TheNextFileIsNamedToThePlayerOnceAnItemStarts)
{
    makeMedia("C:\\Cat3\\ONLY3.AVI");
    makeMedia("C:\\Ads\\SPOT.AVI");
    writeList({ row("A.AVI", 1, 60, "10:00:00"), row("ONLY3.AVI", 1, 60, "", 12.5, 40),
        row("SPOT.AVI", 11, 30, "", 3, 0), row("BLANK", 0, 60), row("B.AVI", 1, 60),
        row("MISSING.AVI", 2, 60), row("C.AVI", 1, 60) });
    loop().PlayTopVideo();
    complete();
    complete();
    EXPECT_EQ(Pexor1.preparedNext,
        (QStringList { "C:\\Cat3\\ONLY3.AVI 12", "C:\\Ads\\SPOT.AVI 3" }));
    // The loop itself runs as before: the opens are those the rows ask for.
    EXPECT_EQ(callsMatching("Pexor1.OpenFile"),
        (QStringList { "Pexor1.OpenFile C:\\Cat1\\A.AVI 0 0",
            "Pexor1.OpenFile C:\\Cat3\\ONLY3.AVI 12 40", "Pexor1.OpenFile C:\\Ads\\SPOT.AVI 3 0" }));
    Pexor1.preparedNext.clear();
    complete(); // the blank item names nothing
    loop().nextItem(); // B.AVI: MISSING.AVI is not there
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");
    EXPECT_TRUE(Pexor1.preparedNext.isEmpty()) << qPrintable(Pexor1.preparedNext.join('\n'));
}

TEST_F(PlayLoopTest, RowsThatCannotPlayAreReportedRemovedAndTheLoopGoesOn)
{
    // A category without a folder, a file the player refuses, a filler row with nothing after.
    Pexor1.unplayable.insert("C:\\Cat1\\B.AVI");
    writeList({ row("NOFOLDER.AVI", 50, 60), row("B.AVI", 1, 60), row("C.AVI", 1, 60),
        row("FILLER", 10, 0) });
    loop().PlayTopVideo();
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\C.AVI");
    EXPECT_EQ(listFiles(), (QStringList { "C.AVI", "FILLER" }));
    EXPECT_EQ(messages.texts().filter("taken off the playlist").size(), 2);
    complete();
    EXPECT_TRUE(listFiles().isEmpty());
    EXPECT_EQ(messages.texts().filter("taken off the playlist").size(), 3);
    const QByteArray trace = root.readFile("C:\\Data\\PlayLogs\\DEBUG.txt");
    EXPECT_TRUE(trace.contains("NOFOLDER.AVI")) << trace.constData();
}

TEST_F(PlayLoopTest, ThePlayLogNamesOnlyItemsThatOpened)
{
    // Each row that cannot start leaves its debug line and nothing in the play log.
    const struct {
        const char *why;
        PlaylistRecord bad;
        const char *unplayable;
    } cases[] = {
        { "a spot the player refuses", row("SPOT.AVI", 11, 30, "10:00:00"), "C:\\Ads\\SPOT.AVI" },
        { "a movie the player refuses", row("B.AVI", 1, 60, "10:00:00"), "C:\\Cat1\\B.AVI" },
        { "a mark-out no Long holds", row("B.AVI", 1, 60, "10:00:00", 0, 3e9), nullptr },
        { "a category without a folder", row("B.AVI", 50, 60, "10:00:00"), nullptr },
    };
    makeMedia("C:\\Ads\\SPOT.AVI");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        QFile::remove(root.native(QStringLiteral("C:\\Data\\PlayLogs\\")
            + platform::formatDDMMMYYYY(clock.now().date()) + ".txt"));
        QFile::remove(root.native("C:\\Data\\PlayLogs\\DEBUG.txt"));
        Pexor1.unplayable.clear();
        if (c.unplayable)
            Pexor1.unplayable.insert(c.unplayable);
        writeList({ c.bad, row("A.AVI", 1, 60, "10:05:00") });
        calls.clear();
        loop().PlayTopVideo();
        EXPECT_EQ(callsMatching("Pexor1.OpenFile C:\\Cat1\\A.AVI").size(), 1);
        EXPECT_EQ(
            playLog(), "MVL - 14/12/2026 10:00:00  -  A.AVI - " + timeField("10:05:00") + "\r\n");
        const QByteArray trace = root.readFile("C:\\Data\\PlayLogs\\DEBUG.txt");
        EXPECT_EQ(trace.count("could not play"), 1) << trace.constData();
        EXPECT_TRUE(trace.contains(c.bad.File.trimmed().toLatin1())) << trace.constData();
    }
}

TEST_F(PlayLoopTest, TenFailuresInARowStopTheLoop)
{
    QList<PlaylistRecord> rows;
    for (int i = 0; i < 12; ++i) {
        rows << row(QStringLiteral("BAD%1.AVI").arg(i), 1, 60);
        makeMedia(QStringLiteral("C:\\Cat1\\BAD%1.AVI").arg(i));
        Pexor1.unplayable.insert(QStringLiteral("C:\\Cat1\\BAD%1.AVI").arg(i));
    }
    writeList(rows);
    loop().PlayTopVideo();
    EXPECT_EQ(callsMatching("Pexor1.OpenFile").size(), 10);
    EXPECT_EQ(listFiles().size(), 3); // nine removed; the tenth stays for the operator
    EXPECT_EQ(messages.texts().filter("rows in a row could not play").size(), 1);
}

TEST_F(PlayLoopTest, AFullDiskNeverStopsAirAndWhatItHeldGoesInWhenItHasRoom)
{
    const QString data = root.native("C:\\Data");
    const QString debug = "C:\\Data\\PlayLogs\\DEBUG.txt";
    const struct {
        const char *what;
        bool fullFromTheFirstItem; // before the list beside it was ever written
    } cases[] = {
        { "full while an item plays", false },
        { "full from the first item on", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        root.writeFile(debug, "before\r\n");
        QFile::remove(root.native("C:\\Data\\PlayLogs\\")
            + platform::formatDDMMMYYYY(clock.now().date()) + ".txt");
        QFile::remove(data + "/.PlayList.Ref.next");
        writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60), row("C.AVI", 1, 60),
            row("D.AVI", 1, 60) });
        std::optional<testing_support::FullDisk> disk;
        if (c.fullFromTheFirstItem)
            disk.emplace();
        loop().PlayTopVideo();
        // The list is written ahead while the item plays.
        settleWrites();
        if (!disk)
            disk.emplace();
        const QByteArray logBefore = playLog().toLatin1();
        // The resume point cannot be written either; its trace waits for room as well.
        playout().log.tmrPlayPoints_Timer();
        bookkeeping::settle();
        QCoreApplication::processEvents();

        // Each change starts the next item whatever the disk says.
        QStringList onDisk;
        for (const char *next : { "C:\\Cat1\\B.AVI", "C:\\Cat1\\C.AVI" }) {
            complete();
            EXPECT_EQ(Pexor1.opened, next);
            onDisk << listFiles().join(' ');
        }
        // The list beside it, or without one the list itself written over in place, keeps the
        // file current on the full disk, so a restart replays at most the item on air.
        EXPECT_EQ(onDisk, (QStringList { "B.AVI C.AVI D.AVI", "C.AVI D.AVI" }));
        // Nothing is written in part; the operator is told once, with the disk's reason.
        EXPECT_EQ(playLog().toLatin1(), logBefore);
        EXPECT_EQ(root.readFile(debug), "before\r\n");
        ASSERT_EQ(messages.texts().size(), 1) << qPrintable(messages.texts().join('\n'));
        EXPECT_TRUE(messages.texts()[0].contains("(No space left on device)"))
            << qPrintable(messages.texts()[0]);
        EXPECT_TRUE(messages.texts()[0].contains("Air goes on")) << qPrintable(messages.texts()[0]);

        // Room again: the list, the item lines and the traces go in, in order.
        disk->giveRoom();
        runningList().retryHeldList();
    settleWrites();
        settleWrites();
        held_writes::retry();
        EXPECT_EQ(listFiles(), (QStringList { "C.AVI", "D.AVI" }));
        const QString log = playLog();
        EXPECT_EQ(log.count("MVL - "), 3) << qPrintable(log);
        EXPECT_LT(log.indexOf("B.AVI"), log.indexOf("C.AVI"));
        const QByteArray trace = root.readFile(debug);
        EXPECT_TRUE(trace.startsWith("before\r\npoint.txt not written: No space left on device"))
            << trace.constData();
        // The resume point goes in again at its next tick.
        playout().log.tmrPlayPoints_Timer();
        bookkeeping::settle();
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFileInfo::exists(data + "/point.txt"));
        EXPECT_EQ(messages.texts().size(), 1);
        disk.reset();

        // The next change is as on any day.
        complete();
        EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\D.AVI");
        EXPECT_EQ(listFiles(), QStringList { "D.AVI" });
        EXPECT_EQ(playLog().count("MVL - "), 4);
    }
}

TEST_F(PlayLoopTest, NoResumePointSurvivesBesideARewrittenList)
{
    // The resume point of the item that ended goes before the list loses its row, so a restart
    // after a kill at any moment between the two never applies it to the next item. Neither
    // failing stops the next item.
    const QString point = root.native("C:\\Data\\point.txt");
    const struct {
        const char *what;
        bool diskFull;
        bool pointStuck;
        bool rewritten;
        const char *message;
    } cases[] = {
        { "both succeed", false, false, true, nullptr },
        { "point.txt cannot be removed", false, true, true,
            "The resume point point.txt could not be removed (" },
        // A write the disk takes in part tells its reason. Last: the loop then holds the list.
        { "the rewrite fails", true, false, false,
            "The running playlist PlayList.Ref could not be rewritten (File too large)." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        held_writes::reset();
        QDir(point).removeRecursively();
        QFile::remove(point);
        QFile::remove(root.native("C:\\Data\\.PlayList.Ref.next"));
        writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60), row("C.AVI", 1, 60) });
        const auto playAndComplete = [&] {
            loop().PlayTopVideo();
            if (c.pointStuck)
                root.writeFile("C:\\Data\\point.txt\\keep", "x"); // a folder in its place
            else
                root.writeFile("C:\\Data\\point.txt", " 40 \r\n");
            complete();
        };
        // The disk full from before the list is written ahead.
        if (c.diskFull)
            withWritesLimitedTo(PlaylistRecord::SlotLength, playAndComplete);
        else
            playAndComplete();

        EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");
        const QStringList rows = listFiles();
        EXPECT_EQ(rows.size(), c.rewritten ? 2 : 3);
        EXPECT_EQ(QFileInfo::exists(point), c.pointStuck);
        EXPECT_EQ(messages.texts().filter("The item on air stays the first row").size(), 0);
        if (c.message) {
            ASSERT_EQ(messages.texts().size(), 1) << qPrintable(messages.texts().join('\n'));
            EXPECT_TRUE(messages.texts()[0].startsWith(c.message))
                << qPrintable(messages.texts()[0]);
        } else {
            EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
        }
    }
}

TEST_F(PlayLoopTest, TheChangeRenamesTheListWrittenAheadOnlyOverTheBytesItWasMadeFor)
{
    const QString data = root.native("C:\\Data");
    const QString ahead = data + "/.PlayList.Ref.next";
    const struct {
        const char *what;
        bool edited;
        bool aheadGone;
        QStringList after;
        int wholeWrites; // of the list at the change, on the writer's thread
    } cases[] = {
        { "nothing changed", false, false, { "B.AVI", "C.AVI" }, 0 },
        { "the list was edited", true, false, { "B.AVI", "C.AVI", "D.AVI" }, 1 },
        { "the file written ahead is gone", false, true, { "B.AVI", "C.AVI" }, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        root.writeFile("C:\\Data\\.PlayList.Ref.next", "left by a crash");
        writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60), row("C.AVI", 1, 60) });
        loop().PlayTopVideo();
        // Written ahead while the item plays.
        settleWrites();
        if (c.edited)
            writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60), row("C.AVI", 1, 60),
                row("D.AVI", 1, 60) });
        if (c.aheadGone) {
            ASSERT_TRUE(QFile::remove(ahead));
        }

        // No flush or rename of the change waits on this thread; the writer's flushes a list
        // written whole, and the next one written ahead.
        std::atomic<int> here = 0, flushes = 0;
        const std::thread::id ui = std::this_thread::get_id();
        platform::setSyncHook([&](const QString &path) {
            if (std::this_thread::get_id() == ui)
                ++here;
            else if (path.endsWith("PlayList.Ref"))
                ++flushes;
        });
        platform::setRenameHook([&](const QString &, bool) {
            if (std::this_thread::get_id() == ui)
                ++here;
            return 0;
        });
        complete();
        platform::setSyncHook(nullptr);
        platform::setRenameHook(nullptr);

        EXPECT_EQ(listFiles(), c.after);
        EXPECT_EQ(here, 0);
        EXPECT_EQ(flushes, c.wholeWrites + 1);
        EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");
        // Beside the list only what the next item wrote ahead, in place of the one a crash left.
        EXPECT_EQ(QDir(data).entryList({ ".PlayList.Ref*" }, QDir::Hidden | QDir::Files),
            QStringList { ".PlayList.Ref.next" });
    }
}

TEST_F(PlayLoopTest, ASlowResumePointWriteHoldsNeitherTheNextItemNorItsRemoval)
{
    // The disk takes its time over point.txt until the test lets it go.
    std::mutex lock;
    std::condition_variable released, begun;
    bool letGo = false, writing = false, written = false;
    bookkeeping::setWriteHook([&](const QString &path) {
        if (!path.endsWith("point.txt"))
            return;
        std::unique_lock guard(lock);
        writing = true;
        begun.notify_all();
        // Capped only so that a write made on the calling thread cannot hang the run.
        released.wait_for(guard, std::chrono::seconds(20), [&] { return letGo; });
        written = true;
    });
    const auto release = [&] {
        {
            std::lock_guard guard(lock);
            letGo = true;
        }
        released.notify_all();
        bookkeeping::settle();
        bookkeeping::setWriteHook(nullptr);
    };

    writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60) });
    loop().PlayTopVideo();
    Pexor1.position = 58;
    playout().log.tmrPlayPoints_Timer();
    {
        // The write is under way before the item ends: one still waiting would be cancelled.
        std::unique_lock guard(lock);
        ASSERT_TRUE(begun.wait_for(guard, std::chrono::seconds(20), [&] { return writing; }));
    }
    loop().Pexor1_Complete(Pexor1.serial);
    bool startedDuringTheWrite = false;
    {
        std::lock_guard guard(lock);
        startedDuringTheWrite = !written;
    }
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");
    EXPECT_TRUE(startedDuringTheWrite);
    EXPECT_EQ(listFiles(), (QStringList { "B.AVI" }));
    release();
    EXPECT_TRUE(writing);
    // The ended item's point, asked for before its removal, never lands after it.
    EXPECT_FALSE(QFileInfo::exists(root.native("C:\\Data\\point.txt")));
}

TEST_F(PlayLoopTest, TheNextItemsResumePointReachesTheDiskOnlyAfterTheListsRename)
{
    // Else a crash could keep the ended item first in the list with the next one's point.
    std::mutex lock;
    QStringList written;
    bookkeeping::setWriteHook([&](const QString &path) {
        std::lock_guard guard(lock);
        written << QFileInfo(path).fileName();
    });
    writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60) });
    loop().PlayTopVideo();
    complete();
    Pexor1.position = 5;
    playout().log.tmrPlayPoints_Timer();
    bookkeeping::settle();
    bookkeeping::setWriteHook(nullptr);

    std::lock_guard guard(lock);
    EXPECT_EQ(written.filter(QRegularExpression("^(Data|point\\.txt)$")),
        (QStringList { "Data", "point.txt" }));
}

TEST_F(PlayLoopTest, TheOnceASecondFilesAndTheItemChangeLookUpNoNameOfTheDataFolderHere)
{
    // On a slow disk a lookup in a folder waits behind the writer's rename there.
    const QString data = root.native("C:\\Data");
    std::atomic<int> here = 0;
    const std::thread::id ui = std::this_thread::get_id();
    const auto look = [&](const QString &folder) {
        if (std::this_thread::get_id() == ui && folder == data)
            ++here;
    };
    std::atomic<int> pointWrites = 0, levelWrites = 0;
    bookkeeping::setWriteHook([&](const QString &path) {
        pointWrites += path.endsWith("/point.txt");
        levelWrites += path.endsWith("/au.txt");
    });
    writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60), row("C.AVI", 1, 60) });
    loop().PlayTopVideo();
    // The session's first tick may find its files.
    playout().log.tmrPlayPoints_Timer();
    settleWrites();
    platform::paths::setLookupHook(look);
    for (int second : { 1, 2, 3, 3 }) {
        Pexor1.position = second;
        playout().log.tmrPlayPoints_Timer();
        settleWrites();
    }
    // A point and a level that stay as they are are written once.
    EXPECT_EQ(pointWrites, 4);
    EXPECT_EQ(levelWrites, 1);
    complete();
    Pexor1.position = 3;
    playout().log.tmrPlayPoints_Timer();
    settleWrites();
    platform::paths::setLookupHook(nullptr);
    bookkeeping::setWriteHook(nullptr);

    EXPECT_EQ(here, 0);
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");
    // The next item's point goes in though the last one asked held the same number.
    EXPECT_EQ(pointWrites, 5);
    EXPECT_EQ(root.readFile("C:\\Data\\point.txt"), " 3 \r\n");
    EXPECT_TRUE(playLog().contains("B.AVI")) << qPrintable(playLog());
}

TEST_F(PlayLoopTest, AnEndingSessionStartsNothingAndTakesNoRowOff)
{
    // An end of the item, or an open the ending cut short, reaching the window as it closes.
    writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60), row("C.AVI", 1, 60) });
    loop().PlayTopVideo();
    playout().log.Form_QueryUnload();
    calls.clear();
    complete();
    loop().rowFailed(QStringLiteral("the session ended"), row("A.AVI", 1, 60));
    loop().nextItem();
    settleWrites();
    EXPECT_TRUE(callsMatching("Pexor1.OpenFile").isEmpty());
    EXPECT_EQ(listFiles(), (QStringList { "A.AVI", "B.AVI", "C.AVI" }));
    EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
}

TEST_F(PlayLoopTest, EndOfListLoopsFromTheBackupOnce)
{
    writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60), row("C.AVI", 1, 60) }, "PlayList.bak");
    writeList({});
    store().LoopPlaylist = 1;
    QSignalSpy replaced(&runningList(), &RunningList::replaced);
    loop().PlayTopVideo();
    EXPECT_EQ(listFiles(), (QStringList { "A.AVI", "B.AVI", "C.AVI" }));
    EXPECT_EQ(replaced.size(), 1);
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");

    // An empty backup ends the list instead of starting over without end.
    calls.clear();
    replaced.clear();
    writeList({}, "PlayList.bak");
    writeList({});
    loop().PlayTopVideo();
    EXPECT_TRUE(callsMatching("Pexor1.OpenFile").isEmpty());
    EXPECT_TRUE(replaced.isEmpty());
}

TEST_F(PlayLoopTest, AListLoopedFromItsBackupPlaysOnOnAFullDisk)
{
    writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60) }, "PlayList.bak");
    writeList({ row("D.AVI", 1, 60) });
    store().LoopPlaylist = 1;
    loop().PlayTopVideo();
    std::optional<testing_support::FullDisk> disk;
    disk.emplace();
    complete();
    // The backup could not be copied over the list, which keeps its last whole content. The
    // operator is told once, of the first write the disk refused (the copy's or the log's).
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");
    EXPECT_EQ(listFiles(), QStringList {});
    ASSERT_EQ(messages.texts().size(), 1) << qPrintable(messages.texts().join('\n'));
    EXPECT_TRUE(messages.texts()[0].contains("(No space left on device). Air goes on"))
        << qPrintable(messages.texts()[0]);
    complete();
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");

    disk->giveRoom();
    runningList().retryHeldList();
    settleWrites();
    EXPECT_EQ(listFiles(), QStringList { "B.AVI" });
    EXPECT_EQ(messages.texts().size(), 1);
}

TEST_F(PlayLoopTest, EndOfListGoesLiveOrHandsOverTheAdvertisementTrack)
{
    writeList({});
    store().LiveAfterPLEnds = 1;
    loop().PlayTopVideo();
    EXPECT_EQ(callsMatching("StartTV").size(), 1);
    EXPECT_EQ(playout().state.ScrollStartDone, -1);

    calls.clear();
    store().TimeBasedPlayout = 1;
    neighbours.trackLine = "AD";
    loop().PlayTopVideo();
    EXPECT_EQ(calls,
        (QStringList { "PexorMP3.Stop", "HideMovieNameContinuous", "AdPlayOverContinueMovie 1" }));
}

TEST_F(PlayLoopTest, TimeBasedLastRowHandsTheListToTheWorkingWindow)
{
    store().TimeBasedPlayout = 1;
    writeList({ row("A.AVI", 1, 60) });
    root.writeFile("C:\\Data\\point.txt", " 12 \r\n");
    loop().PlayTopVideo();
    calls.clear();
    complete();
    EXPECT_TRUE(listFiles().isEmpty());
    EXPECT_EQ(callsMatching("ContinueWhatever").size(), 1);
    EXPECT_TRUE(callsMatching("Pexor1.OpenFile").isEmpty());
    EXPECT_EQ(root.readFile("C:\\Data\\point.txt"), " 12 \r\n");
}

TEST_F(PlayLoopTest, TimeBasedFailedLastRowLeavesTheListToTheWorkingWindow)
{
    store().TimeBasedPlayout = 1;
    writeList({ row("BAD.AVI", 1, 60) });
    makeMedia("C:\\Cat1\\BAD.AVI");
    Pexor1.unplayable.insert("C:\\Cat1\\BAD.AVI");
    // What the working window starts when the list is handed over.
    neighbours.onContinueWhatever = [this] { writeList({ row("NEXT.AVI", 1, 60) }); };
    loop().PlayTopVideo();
    EXPECT_EQ(callsMatching("ContinueWhatever").size(), 1);
    EXPECT_EQ(callsMatching("Pexor1.OpenFile").size(), 1) << "the failed row alone";
    EXPECT_EQ(listFiles(), (QStringList { "NEXT.AVI" }));
}

TEST_F(PlayLoopTest, EachItemChangeTellsTheRunningListsViewsWhichRowLeft)
{
    writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60), row("C.AVI", 1, 60) });
    loop().PlayTopVideo();
    const quint64 a = runningList().idAt(0);
    const quint64 b = runningList().idAt(1);
    QSignalSpy left(&runningList(), &RunningList::itemLeft);
    complete();
    complete();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0][0].value<quint64>(), a);
    EXPECT_EQ(left[1][0].value<quint64>(), b);
    EXPECT_EQ(runningList().rows().size(), 1);
    EXPECT_EQ(runningList().rows()[0].File.trimmed(), "C.AVI");
}

TEST_F(PlayLoopTest, AdvertisementBreakSetsTheBackInCountdown)
{
    writeList({ row("S1.AVI", 11, 30), row("S2.AVI", 11, 20), row("S3.AVI", 11, 10),
        row("A.AVI", 5, 600) });
    EXPECT_EQ(loop().GetBalAdvTime(), QVariant(60));
    store().BackInSecsMargin = 10;
    loop().PlayTopVideo();
    EXPECT_EQ(store().BackInDelaySecs, 47);
    EXPECT_EQ(store().BackInCountdownSecs, 11);
    EXPECT_EQ(callsMatching("tmrBackIn").size(), 1);

    writeList({ row("A.AVI", 5, 600), row("S1.AVI", 11, 30) });
    EXPECT_FALSE(loop().GetBalAdvTime().isValid());
}

TEST_F(PlayLoopTest, FillersPlayInOrderUntilTheNextRowsTime)
{
    for (const char *name : { "F0.MPG", "F1.MPG", "F2.MPG", "F3.MPG" })
        makeMedia(QStringLiteral("C:\\Cat10\\") + name);
    writeList({ row("FILLER", 0, 0), row("A.AVI", 1, 60, "14/12/2026 10:30:00") });
    playout().fillers.random = [] { return 0.0; };
    loop().PlayTopVideo();
    Fillers &fillers = playout().fillers;
    const PlayoutState &st = playout().state;
    EXPECT_EQ(store().FillerCategory, 10);
    // With r = 0 the order is 1, 2, 3, 0: one cycle. Position 2 plays first.
    EXPECT_EQ(st.FillerOrder, (std::vector<int32_t> { 1, 2, 3, 0, 0 }));
    EXPECT_EQ(neighbours.order, (QStringList { "F1.MPG", "F2.MPG", "F3.MPG", "F0.MPG" }));
    EXPECT_EQ(Pexor1.opened, "C:\\Cat10\\F2.MPG");
    EXPECT_EQ(st.PLAYINGFILLER, -1);
    EXPECT_EQ(st.lblNextVideoAfterFillerPlayTime, "10:30:00");
    EXPECT_TRUE(fillers.tmrFillerOver.isActive());

    complete();
    EXPECT_EQ(Pexor1.opened, "C:\\Cat10\\F3.MPG");
    complete();
    EXPECT_EQ(Pexor1.opened, "C:\\Cat10\\F0.MPG");
    complete(); // the order is used up: a new one starts at its position 1
    EXPECT_EQ(Pexor1.opened, "C:\\Cat10\\F1.MPG");
    EXPECT_EQ(listFiles(), (QStringList { "FILLER", "A.AVI" }));

    clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 29, 59)));
    fillers.tmrFillerOver_Timer();
    EXPECT_EQ(listFiles(), (QStringList { "FILLER", "A.AVI" }));

    // A tick that comes late still ends them.
    const int fillerSerial = Pexor1.serial;
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 2)));
    fillers.tmrFillerOver_Timer();
    EXPECT_EQ(listFiles(), QStringList { "A.AVI" });
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");
    EXPECT_FALSE(fillers.tmrFillerOver.isActive());
    EXPECT_EQ(st.lblNextVideoAfterFillerPlayTime, "00:00:00");

    // The last filler's late end does nothing; the item's own end removes it, once.
    loop().Pexor1_Complete(fillerSerial);
    EXPECT_EQ(callsMatching("Pexor1.OpenFile C:\\Cat1\\A.AVI").size(), 1);
    complete();
    EXPECT_TRUE(listFiles().isEmpty());
    EXPECT_EQ(callsMatching("Pexor1.OpenFile C:\\Cat1\\A.AVI").size(), 1);
    EXPECT_EQ(playLog().count("FIL - 14/12/2026 10:00:00  -  C:\\Cat10\\F2.MPG - FILLER\r\n"), 1);
}

TEST_F(PlayLoopTest, FillersWhoseEndHasPassedEndAtTheFirstTick)
{
    makeMedia("C:\\Cat10\\F0.MPG");
    // A time of day without a date counts as long past.
    writeList({ row("FILLER", 10, 0), row("A.AVI", 1, 60, "11:00:00") });
    loop().PlayTopVideo();
    EXPECT_EQ(Pexor1.opened, "C:\\Cat10\\F0.MPG"); // one file: it plays every time
    EXPECT_EQ(playout().state.FillerTimePassed, -1);
    playout().fillers.tmrFillerOver_Timer();
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");
}

TEST_F(PlayLoopTest, ConsecutiveFillerRowsEachRunToTheirTime)
{
    makeMedia("C:\\Cat10\\F0.MPG");
    writeList({ row("FILLER", 10, 0), row("FILLER", 10, 0, "14/12/2026 10:10:00"),
        row("A.AVI", 1, 60, "14/12/2026 10:20:00") });
    loop().PlayTopVideo();
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 10, 0)));
    playout().fillers.tmrFillerOver_Timer();
    EXPECT_EQ(listFiles().first(), "FILLER");
    EXPECT_TRUE(playout().fillers.tmrFillerOver.isActive());
    EXPECT_EQ(playout().state.lblNextVideoAfterFillerPlayTime, "10:20:00");
}

TEST_F(PlayLoopTest, BlankItemRunsItsWholeMinutesAndIgnoresThePlayer)
{
    makeMedia("C:\\Data\\banner.jpg");
    writeList({ row("BLANK", 99, 90), row("A.AVI", 1, 60) });
    loop().PlayTopVideo();
    EXPECT_EQ(neighbours.lbltime, "1.5");
    EXPECT_EQ(listFiles(), QStringList { "A.AVI" }); // the row leaves at once
    EXPECT_EQ(Pexor1.opened, "C:\\Data\\banner.jpg");
    EXPECT_TRUE(playout().comingUp.tmrBLANKorLIVE.isActive());

    complete(); // the banner's end is no end of the item
    EXPECT_EQ(listFiles(), QStringList { "A.AVI" });
    playout().comingUp.tmrBLANKorLIVE_Timer();
    EXPECT_EQ(neighbours.lbltime, "0.5");
    EXPECT_EQ(Pexor1.opened, "C:\\Data\\banner.jpg");
    playout().comingUp.tmrBLANKorLIVE_Timer();
    EXPECT_EQ(neighbours.lbltime, "-0.5");
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI");
    EXPECT_EQ(listFiles(), QStringList { "A.AVI" });
}

TEST_F(PlayLoopTest, NextKeyEndsABlankOrLiveItemWithoutRemovingTheNextRow)
{
    for (const char *kind : { "BLANK", "LIVE" }) {
        writeList({ row(kind, 99, 600), row("A.AVI", 1, 60), row("B.AVI", 1, 60) });
        loop().PlayTopVideo();
        loop().nextItem();
        EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\A.AVI") << kind;
        EXPECT_EQ(listFiles(), (QStringList { "A.AVI", "B.AVI" })) << kind;
        EXPECT_FALSE(playout().comingUp.tmrBLANKorLIVE.isActive());
    }
    // On a movie it ends the item as its own end would.
    loop().nextItem();
    EXPECT_EQ(listFiles(), QStringList { "B.AVI" });
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");
}

TEST_F(PlayLoopTest, CompleteRoutesToTheStreamAndToTheVideoOverLiveFirst)
{
    writeList({ row("A.AVI", 1, 60), row("B.AVI", 1, 60) });
    loop().PlayTopVideo();
    store().AdOverLivePlaying = 1;
    complete();
    EXPECT_EQ(callsMatching("cmdStopVideoDuringLive_Click").size(), 1);
    store().UseIPLive = 1;
    store().PyrrellEdition = 1;
    complete();
    EXPECT_EQ(callsMatching("reconnectStream").size(), 1);
    EXPECT_EQ(listFiles().size(), 2);
    // The video over live's own end (its layer's, tied to no graph) ends it over a stream too.
    loop().Pexor1_Complete(0);
    EXPECT_EQ(callsMatching("cmdStopVideoDuringLive_Click").size(), 2);
    EXPECT_EQ(callsMatching("reconnectStream").size(), 1);
}

TEST_F(PlayLoopTest, LoadReadsTheFoldersAndClearsTheSessionFlags)
{
    makeMedia("C:\\Data\\MP3\\ONE.MP3");
    makeMedia("C:\\Data\\MP3\\TWO.MP3");
    makeMedia("C:\\Cat10\\F0.MPG");
    makeMedia("C:\\Cat10\\NOTES.TXT");
    store().MediaFilter = "*.MPG;*.AVI";
    playout().state.PLAYINGFILLER = -1;
    playout().state.IgnoreNextComplete = -1;
    playout().resetForLoad();
    EXPECT_EQ(playout().state.lblTotalMP3, "2");
    EXPECT_EQ(playout().fillers.fileFillers().count(), 1);
    EXPECT_EQ(playout().state.PLAYINGFILLER, 0);
    EXPECT_EQ(playout().state.IgnoreNextComplete, 0);

    // Without a music folder the load goes on and counts none.
    QDir(root.native("C:\\Data\\MP3")).removeRecursively();
    playout().resetForLoad();
    EXPECT_EQ(playout().state.lblTotalMP3, "0");
}

namespace {

// A timer's tick, as the event loop would deliver it: only while the timer runs.
template <typename Handler> void tickIfRunning(const QTimer &timer, Handler handler)
{
    if (timer.isActive())
        handler();
}

} // namespace

TEST_F(PlayLoopTest, AnotherStartEndsTheTimersOfTheItemOnAir)
{
    makeMedia("C:\\Cat10\\F0.MPG");
    struct Case {
        const char *kind;
        QList<PlaylistRecord> rows;
    };
    const Case cases[] = {
        { "fillers", { row("FILLER", 10, 0), row("A.AVI", 1, 60, "14/12/2026 10:30:00") } },
        { "blank", { row("BLANK", 99, 60), row("A.AVI", 1, 60) } },
        { "live", { row("LIVE", 99, 60), row("A.AVI", 1, 60) } },
    };
    for (const Case &c : cases) {
        clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
        writeList(c.rows);
        loop().PlayTopVideo();
        // The working window starts another list while the item runs.
        writeList({ row("B.AVI", 1, 60), row("C.AVI", 1, 60) });
        loop().PlayTopVideo();
        calls.clear();
        clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 31, 0)));
        Playout &po = playout();
        tickIfRunning(po.fillers.tmrFillerOver, [&] { po.fillers.tmrFillerOver_Timer(); });
        tickIfRunning(po.comingUp.tmrBLANKorLIVE, [&] { po.comingUp.tmrBLANKorLIVE_Timer(); });
        EXPECT_EQ(listFiles(), (QStringList { "B.AVI", "C.AVI" })) << c.kind;
        EXPECT_TRUE(callsMatching("Pexor1.OpenFile").isEmpty()) << c.kind;
    }
}

TEST_F(PlayLoopTest, ItemsAfterFillersLeaveNoResumePointForTheNextMovie)
{
    makeMedia("C:\\Cat10\\F0.MPG");
    makeMedia("C:\\Data\\banner.jpg");
    for (const char *kind : { "BLANK", "LIVE", "COMING UP LIST" }) {
        clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
        writeList({ row("FILLER", 10, 0), row(kind, 99, 60, "14/12/2026 10:10:00"),
            row("A.AVI", 1, 60, "14/12/2026 10:11:00", 0, 61) });
        store().PlayPoint = 0;
        neighbours.onFlashOver = [this] { loop().PlayTopVideo(); };
        loop().PlayTopVideo();
        Playout &po = playout();
        clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 10, 0)));
        po.fillers.tmrFillerOver_Timer();
        ASSERT_EQ(listFiles(), QStringList { "A.AVI" }) << kind;
        // The picture on air has run for 40 s when the item ends.
        Pexor1.position = 40;
        tickIfRunning(po.log.tmrPlayPoints, [&] { po.log.tmrPlayPoints_Timer(); });
        calls.clear();
        loop().nextItem();
        EXPECT_EQ(callsMatching("Pexor1.OpenFile"),
            QStringList { "Pexor1.OpenFile C:\\Cat1\\A.AVI 0 61" })
            << kind;
    }
}

TEST_F(PlayLoopTest, NextKeyAfterFillersMovesOnFromTheRowThatWaits)
{
    makeMedia("C:\\Cat10\\F0.MPG");
    writeList({ row("FILLER", 10, 0), row("NOWHERE.AVI", 1, 60, "14/12/2026 10:10:00"),
        row("B.AVI", 1, 60) });
    loop().PlayTopVideo();
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 10, 0)));
    playout().fillers.tmrFillerOver_Timer();
    ASSERT_EQ(messages.texts().filter("C:\\Cat4\\NOWHERE.AVI used in the playlist not found!\n").size(),
        1);
    EXPECT_EQ(listFiles(), (QStringList { "NOWHERE.AVI", "B.AVI" }));

    calls.clear();
    loop().nextItem();
    EXPECT_EQ(listFiles(), QStringList { "B.AVI" });
    EXPECT_EQ(
        callsMatching("Pexor1.OpenFile"), QStringList { "Pexor1.OpenFile C:\\Cat1\\B.AVI 0 0" });
    EXPECT_EQ(playout().state.PLAYINGFILLER, 0);
}

TEST_F(PlayLoopTest, AMovieThatCannotOpenAfterABlankIsReportedAndSkipped)
{
    Pexor1.unplayable.insert("C:\\Cat1\\C.AVI");
    writeList({ row("BLANK", 99, 60), row("C.AVI", 1, 60), row("B.AVI", 1, 60) });
    loop().PlayTopVideo();
    playout().comingUp.tmrBLANKorLIVE_Timer();
    EXPECT_EQ(messages.texts().filter("taken off the playlist").size(), 1);
    EXPECT_EQ(listFiles(), QStringList { "B.AVI" });
    EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");
}

TEST_F(PlayLoopTest, FillersRunToTheirOwnEndWhenStartedOverFillersAlreadyDue)
{
    makeMedia("C:\\Cat10\\F0.MPG");
    // Due already: these would end at the first tick.
    writeList({ row("FILLER", 10, 0), row("A.AVI", 1, 60, "11:00:00") });
    loop().PlayTopVideo();
    writeList({ row("FILLER", 10, 0), row("B.AVI", 1, 60, "14/12/2026 10:30:00") });
    loop().PlayTopVideo();
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 1)));
    playout().fillers.tmrFillerOver_Timer();
    EXPECT_EQ(listFiles(), (QStringList { "FILLER", "B.AVI" }));
    EXPECT_TRUE(playout().fillers.tmrFillerOver.isActive());
}

TEST_F(PlayLoopTest, MarksNoLongCanHoldFailTheRowNotTheLoop)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, double> marks[] = { { 1e12, 0 }, { 0, -1e12 }, { nan, 60 } };
    for (const auto &[from, to] : marks) {
        messages.clear();
        writeList({ row("A.AVI", 1, 60, "10:00:00", from, to), row("B.AVI", 1, 60) });
        EXPECT_NO_THROW(loop().PlayTopVideo()) << from << " " << to;
        EXPECT_EQ(messages.texts().filter("taken off the playlist").size(), 1) << from << " " << to;
        EXPECT_EQ(listFiles(), QStringList { "B.AVI" });
        EXPECT_EQ(Pexor1.opened, "C:\\Cat1\\B.AVI");
    }
}
