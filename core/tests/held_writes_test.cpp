#include "core/held_writes.h"
#include "testing/files.h"
#include "testing/message_capture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

TEST_F(HeldWrites, AFileThatCannotBeWrittenForAnotherReasonIsNotHeld)
{
    const QString missing = dir.filePath("gone/DEBUG.txt");
    EXPECT_FALSE(held_writes::append(missing, "trace\r\n", "The debug trace DEBUG.txt"));
    EXPECT_TRUE(held_writes::heldFor(missing).isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

} // namespace
