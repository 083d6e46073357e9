#include "core/held_writes.h"
#include "testing/files.h"
#include "testing/message_capture.h"
#include "testing/wait_for.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

using testing_support::readAll;

class HeldWrites : public ::testing::Test {
protected:
    void SetUp() override { held_writes::reset(); }
    void TearDown() override { held_writes::reset(); }

    QTemporaryDir dir;
    testing_support::MessageCapture messages;
};

TEST_F(HeldWrites, LinesAFullDiskRefusesGoInInOrderOnceItHasRoom)
{
    const QString log = dir.filePath("14DEC2026.txt");
    const QString debug = dir.filePath("DEBUG.txt");
    ASSERT_TRUE(held_writes::append(log, "one\r\n", "The play log 14DEC2026.txt"));
    {
        testing_support::FullDisk disk;
        EXPECT_FALSE(held_writes::append(log, "two\r\n", "The play log 14DEC2026.txt"));
        EXPECT_FALSE(held_writes::append(debug, "trace\r\n", "The debug trace DEBUG.txt"));
        EXPECT_FALSE(held_writes::append(log, "three\r\n", "The play log 14DEC2026.txt"));
        held_writes::retry();
        EXPECT_EQ(readAll(log), "one\r\n");
        EXPECT_FALSE(QFileInfo::exists(debug));
        EXPECT_EQ(held_writes::heldFor(log), "two\r\nthree\r\n");
        // Told once, by the first file that failed.
        EXPECT_EQ(messages.texts(),
            QStringList { "The play log 14DEC2026.txt could not be written (No space left on "
                          "device). Air goes on; what could not be written is tried again until "
                          "the data folder takes it." });

        // A line asked for with room again comes after those held.
        disk.giveRoom();
        EXPECT_TRUE(held_writes::append(log, "four\r\n", "The play log 14DEC2026.txt"));
    }
    held_writes::retry();
    EXPECT_EQ(readAll(log), "one\r\ntwo\r\nthree\r\nfour\r\n");
    EXPECT_EQ(readAll(debug), "trace\r\n");
    EXPECT_TRUE(held_writes::heldFor(log).isEmpty());

    // Everything went in: the next shortage is told again.
    testing_support::FullDisk disk;
    EXPECT_FALSE(held_writes::append(debug, "again\r\n", "The debug trace DEBUG.txt"));
    EXPECT_EQ(messages.texts().size(), 2);
}

TEST_F(HeldWrites, ALongShortageKeepsAtMostFourMegabytesAndCountsTheRest)
{
    const QString log = dir.filePath("14DEC2026.txt");
    const QByteArray line = QByteArray("x").repeated(1022) + "\r\n";
    testing_support::FullDisk disk;
    for (int i = 0; i < 4096 + 10; ++i)
        held_writes::append(log, line, "The play log 14DEC2026.txt");
    EXPECT_EQ(held_writes::heldFor(log).size(), 4096 * line.size());
    disk.giveRoom();
    held_writes::retry();
    EXPECT_EQ(readAll(log).size(), 4096 * line.size());
    EXPECT_EQ(readAll(dir.filePath("DEBUG.txt")),
        "10 log lines were lost while the data folder was full\r\n");
}

// A disk with a few blocks coming and going: now and then a write slips in and everything held
// goes in, then the next fails again. That is one outage, told once; it ends when the disk has
// room, and the next one is told again.
TEST_F(HeldWrites, AnOutageIsToldOnceThoughWritesSlipInWhileItLasts)
{
    std::atomic<qint64> freeBytes = 0;
    platform::setWriteFault(
        [&](const QString &, qint64 growth) { return growth > freeBytes ? ENOSPC : 0; });
    const QString log = dir.filePath("14DEC2026.txt");
    const QString told = "au.txt could not be written (No space left on device).";
    for (int round = 0; round < 3; ++round) {
        held_writes::failed("au.txt", told);
        EXPECT_FALSE(held_writes::append(log, "line\r\n", "The play log 14DEC2026.txt"));
        freeBytes = 8 * 1024;
        held_writes::succeeded("au.txt");
        held_writes::retry();
        EXPECT_TRUE(held_writes::heldFor(log).isEmpty());
        EXPECT_TRUE(held_writes::inOutage());
        freeBytes = 0;
    }
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(readAll(log), "line\r\nline\r\nline\r\n");

    // Room again: the retries end the outage by themselves.
    freeBytes = qint64(1) << 30;
    EXPECT_TRUE(testing_support::waitFor([] { return !held_writes::inOutage(); }, 10000));
    freeBytes = 0;
    held_writes::failed("au.txt", told);
    EXPECT_EQ(messages.texts().size(), 2);
    platform::setWriteFault(nullptr);
}

// A whole file the disk has no room for goes in, in its newest content, once it has.
TEST_F(HeldWrites, AWholeFileIsHeldInItsNewestContent)
{
    const QString list = dir.filePath("MOVIES.txt");
    const QString skin = dir.filePath("skins/timebox.swf");
    {
        testing_support::FullDisk disk;
        EXPECT_FALSE(held_writes::replace(list, "first", "MOVIES.txt"));
        EXPECT_FALSE(held_writes::replace(list, "second", "MOVIES.txt"));
        EXPECT_FALSE(held_writes::replace(skin, "made", "timebox.swf", true));
        held_writes::retry();
        EXPECT_FALSE(QFileInfo::exists(list));
        EXPECT_EQ(messages.texts().size(), 1);
        // The operator's own file came in the meantime: it stays.
        QDir().mkpath(dir.filePath("skins"));
        testing_support::writePlain(skin, "own");
    }
    held_writes::retry();
    EXPECT_EQ(readAll(list), "second");
    EXPECT_EQ(readAll(skin), "own");
    EXPECT_FALSE(held_writes::inOutage());
}

TEST_F(HeldWrites, AFileThatCannotBeWrittenForAnotherReasonIsNotHeld)
{
    // Its folder's folder is missing too (a data folder that is not there): nothing is made.
    const QString missing = dir.filePath("gone/playLogs/DEBUG.txt");
    EXPECT_FALSE(held_writes::append(missing, "trace\r\n", "The debug trace DEBUG.txt"));
    EXPECT_TRUE(held_writes::heldFor(missing).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A station whose play-log folder is not there yet: the first line makes it. When the data
// folder refuses writes the lines are held, in order with the other held lines, and written
// (the folder made first) once it takes writes again.
TEST_F(HeldWrites, AMissingLogFolderIsMadeOrItsLinesAreHeldUntilItCanBe)
{
    const QString log = dir.filePath("PlayLogs/14DEC2026.txt");
    const QString debug = dir.filePath("playLogs/DEBUG.txt");
    ASSERT_TRUE(held_writes::append(debug, "first\r\n", "The debug trace DEBUG.txt"));
    EXPECT_EQ(readAll(debug), "first\r\n");
    ASSERT_TRUE(QDir(dir.filePath("playLogs")).removeRecursively());

    for (const int refusal : { EROFS, ENOSPC }) {
        SCOPED_TRACE(std::strerror(refusal));
        held_writes::reset();
        messages.clear();
        std::atomic<bool> refused = true;
        platform::setWriteFault([&](const QString &, qint64) { return refused ? refusal : 0; });
        EXPECT_FALSE(held_writes::append(debug, "trace\r\n", "The debug trace DEBUG.txt"));
        EXPECT_FALSE(held_writes::append(log, "one\r\n", "The play log 14DEC2026.txt"));
        EXPECT_FALSE(held_writes::append(log, "two\r\n", "The play log 14DEC2026.txt"));
        held_writes::retry();
        EXPECT_EQ(held_writes::heldFor(log), "one\r\ntwo\r\n");
        EXPECT_EQ(messages.texts(),
            QStringList { QStringLiteral("The debug trace DEBUG.txt could not be written (%1). Air "
                                         "goes on; what could not be written is tried again "
                                         "until the data folder takes it.")
                              .arg(QString::fromLocal8Bit(std::strerror(refusal))) });

        refused = false;
        held_writes::retry();
        platform::setWriteFault(nullptr);
        EXPECT_TRUE(held_writes::heldFor(log).isEmpty());
        EXPECT_FALSE(held_writes::inOutage());
        // One folder, though the two files name it in two cases.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList { "playLogs" });
        EXPECT_EQ(readAll(debug), "trace\r\n");
        EXPECT_EQ(readAll(dir.filePath("playLogs/14DEC2026.txt")), "one\r\ntwo\r\n");
        ASSERT_TRUE(QDir(dir.filePath("playLogs")).removeRecursively());
    }
}

// A whole file whose folder the disk refuses is held as one the disk has no room for.
TEST_F(HeldWrites, AWholeFileWhoseFolderCannotBeMadeIsHeld)
{
    const QString skin = dir.filePath("skins/videobar/YouAre390-Pink.swf");
    platform::setWriteFault([](const QString &, qint64) { return EROFS; });
    QString error;
    EXPECT_FALSE(held_writes::replace(skin, "bar", "YouAre390-Pink.swf", true, &error));
    EXPECT_EQ(error, "Read-only file system");
    EXPECT_TRUE(held_writes::holdsFile(skin));
    EXPECT_EQ(messages.texts(),
        QStringList { "YouAre390-Pink.swf could not be written (Read-only file system). Air goes "
                      "on; what could not be written is tried again until the data folder takes "
                      "it." });
    // The same folder named in another case by another file.
    const QString checks = dir.filePath("Skins/checks.jpg");
    EXPECT_FALSE(held_writes::replace(checks, "checks", "checks.jpg", true));
    platform::setWriteFault(nullptr);
    held_writes::retry();
    EXPECT_FALSE(held_writes::holdsFile(skin));
    EXPECT_EQ(readAll(skin), "bar");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList { "skins" });
    EXPECT_EQ(readAll(dir.filePath("skins/checks.jpg")), "checks");
}

} // namespace
