#include "platform/atomic_file.h"
#include "testing/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::readAll;
using testing_support::writePlain;

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

const QByteArray kOld = QByteArray("old contents, which must survive\n").repeated(50);
const QByteArray kNew = QByteArray("NEW").repeated(1000);

} // namespace

TEST(AtomicFile, ReplacesContentKeepingModeAndLeavingNoTemporary)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("list.ref");
    writePlain(target, kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);

    platform::AtomicFile file(target);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write(kNew.left(100)));
    ASSERT_EQ(file.device()->write(kNew.mid(100)), kNew.size() - 100);
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();

    EXPECT_EQ(readAll(target), kNew);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path()), QStringList{"list.ref"});

    // A new file gets the mode of a plain create, not the temporary's private one.
    const QString fresh = dir.filePath("fresh.ini");
    ASSERT_TRUE(platform::writeFileAtomically(fresh, "a=1\r\n"));
    EXPECT_EQ(readAll(fresh), "a=1\r\n");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
}

TEST(AtomicFile, FailureLeavesTargetAndRemovesTemporary)
{
    QTemporaryDir dir;

    // Missing folder: nothing is created.
    QString error;
    EXPECT_FALSE(platform::writeFileAtomically(dir.filePath("missing/x.ini"), kNew, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(entries(dir.path()).isEmpty());

    // The rename fails when the target is a folder; the folder and its content stay.
    const QString target = dir.filePath("busy");
    ASSERT_TRUE(QDir(dir.path()).mkdir("busy"));
    writePlain(target + "/inside", kOld);
    platform::AtomicFile file(target);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write(kNew));
    EXPECT_FALSE(file.commit());
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_EQ(readAll(target + "/inside"), kOld);
    EXPECT_EQ(entries(dir.path()), QStringList{"busy"});
}

TEST(AtomicFile, AbandonedWriteLeavesOldFileWhole)
{
    for (const bool explicitDiscard : {false, true}) {
        SCOPED_TRACE(explicitDiscard ? "discard()" : "destructor");
        QTemporaryDir dir;
        const QString target = dir.filePath("PlayList.Ref");
        writePlain(target, kOld);
        {
            platform::AtomicFile file(target);
            ASSERT_TRUE(file.open());
            ASSERT_TRUE(file.write(kNew.left(kNew.size() / 2)));
            if (explicitDiscard) {
                file.discard();
                EXPECT_FALSE(file.commit());
            }
        }
        EXPECT_EQ(readAll(target), kOld);
        EXPECT_EQ(entries(dir.path()), QStringList{"PlayList.Ref"});
    }
}

TEST(AtomicFile, ProcessDyingMidWriteLeavesOldFileWhole)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("PlayList.Ref");
    writePlain(target, kOld);
    const QByteArray half = kNew.left(kNew.size() / 2);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Succeeds only once half the new bytes sit in the temporary file on disk.
        platform::AtomicFile file(target);
        bool ok = file.open() && file.write(half);
        auto *device = static_cast<QFileDevice *>(file.device());
        struct stat st;
        ok = ok && device->flush() && ::fstat(device->handle(), &st) == 0
            && st.st_size == half.size();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readAll(target), kOld);

    // Whatever the dead writer left behind does not disturb the next one.
    ASSERT_TRUE(platform::writeFileAtomically(target, kNew));
    EXPECT_EQ(readAll(target), kNew);
}

TEST(AtomicFile, AWriteTheDiskTakesInPartGivesTheDisksReason)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("PlayList.Ref");
    writePlain(target, kOld);
    QString error;
    // Room for a part of the bytes only: the write goes in short, then fails.
    testing_support::withWritesLimitedTo(
        100, [&] { EXPECT_FALSE(platform::writeFileAtomically(target, kNew, &error)); });
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(readAll(target), kOld);
    EXPECT_EQ(entries(dir.path()), QStringList { "PlayList.Ref" });
}

TEST(SpareFile, ReplacesWithoutNewRoomWhileTheFileDoesNotGrow)
{
    // A folder that cannot exchange two names (EINVAL) keeps the guarantee as well.
    for (const bool exchangeRefused : { false, true }) {
        SCOPED_TRACE(exchangeRefused ? "exchanges refused" : "names exchanged");
        if (exchangeRefused)
            platform::setRenameHook([](const QString &, bool exchange) { return exchange ? EINVAL : 0; });
        QTemporaryDir dir;
        const QString target = dir.filePath("PlayList.Ref");
        const QString spare = platform::AtomicFile::temporaryPath(target, "next");
        writePlain(target, kOld);
        platform::SpareFile file(target, "next");
        ASSERT_TRUE(file.write(kNew) && file.sync()) << file.errorString().toStdString();
        ASSERT_TRUE(file.replace()) << file.errorString().toStdString();
        EXPECT_EQ(readAll(target), kNew);
        // The old bytes stay beside it, for the next content to be written over.
        EXPECT_EQ(readAll(spare), kOld);

        testing_support::FullDisk disk;
        // Shorter than what the spare holds: in place, on the full disk.
        const QByteArray shorter = kNew.left(kOld.size() / 2);
        ASSERT_TRUE(file.write(shorter) && file.sync()) << file.errorString().toStdString();
        ASSERT_TRUE(file.replace());
        EXPECT_EQ(readAll(target), shorter);
        EXPECT_EQ(readAll(spare), kNew);
        // Longer than the spare: the full disk refuses, and the file stays whole.
        ASSERT_TRUE(file.write(kOld)); // over kNew, which is longer
        const QByteArray longer = kNew + kNew;
        EXPECT_FALSE(file.write(longer));
        EXPECT_EQ(file.errorString(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
        EXPECT_EQ(readAll(target), shorter);

        file.remove();
        EXPECT_EQ(entries(dir.path()), QStringList { "PlayList.Ref" });
        platform::setRenameHook(nullptr);
    }
}

// A list of slots that only loses some goes over the file itself on a full disk; at the one step
// a crash may come between (after the write, before the cut) every kept slot is there in order,
// with at most the old last slot again at the end.
TEST(WriteShorterInPlace, KeepsEverySlotInOrderAtEachStep)
{
    constexpr int kSlot = 8;
    const auto listOf = [](const QByteArray &names) {
        QByteArray bytes;
        for (const char c : names)
            bytes += QByteArray(kSlot, c);
        return bytes;
    };
    const struct {
        const char *old, *kept;
        bool shrinks;
    } cases[] = {
        { "abcdef", "bcdef", true }, // the item on air left
        { "abcdef", "def", true },   // elapsed items skipped
        { "abcdef", "abce", true },  // rows deleted
        { "abcdef", "", true },
        { "abcdef", "abcdef", false },
        { "abcdef", "bacdef", false },
        { "abcdef", "bcdefg", false },
        { "abc", "abcd", false },
    };
    QTemporaryDir dir;
    const QString target = dir.filePath("PlayList.Ref");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.old) + " -> " + c.kept);
        const QByteArray old = listOf(c.old);
        const QByteArray kept = listOf(c.kept);
        EXPECT_EQ(platform::keepsSlotsOf(old, kept, kSlot), c.shrinks);
        writePlain(target, old);
        QList<QByteArray> beforeTheCuts;
        platform::setSyncHook([&](const QString &path) {
            if (path == target)
                beforeTheCuts << readAll(target);
        });
        QString error;
        {
            testing_support::FullDisk disk;
            EXPECT_EQ(platform::writeShorterInPlace(target, kept, kSlot, &error), c.shrinks)
                << error.toStdString();
        }
        platform::setSyncHook(nullptr);
        if (!c.shrinks) {
            EXPECT_EQ(readAll(target), old);
            continue;
        }
        EXPECT_EQ(readAll(target), kept);
        // What a crash before any cut leaves: every kept row in order, and one row at most twice.
        EXPECT_FALSE(beforeTheCuts.isEmpty());
        for (const QByteArray &beforeTheCut : beforeTheCuts) {
            SCOPED_TRACE(beforeTheCut.toStdString());
            EXPECT_TRUE(platform::keepsSlotsOf(beforeTheCut, kept, kSlot));
            QList<QByteArray> seen;
            int twice = 0;
            for (qsizetype at = 0; at < beforeTheCut.size(); at += kSlot) {
                const QByteArray slot = beforeTheCut.mid(at, kSlot);
                EXPECT_TRUE(old.contains(slot));
                twice += seen.contains(slot);
                seen << slot;
            }
            EXPECT_LE(twice, 1);
        }
    }
    // A last slot cut short is kept as it is.
    writePlain(target, listOf("abc").left(2 * kSlot + 3));
    ASSERT_TRUE(platform::writeShorterInPlace(target, listOf("bc").left(kSlot + 3), kSlot));
    EXPECT_EQ(readAll(target), listOf("bc").left(kSlot + 3));
    // A write the disk takes in part (a size limit) puts the old slots back.
    writePlain(target, listOf("abcdef"));
    testing_support::withWritesLimitedTo(2 * kSlot, [&] {
        EXPECT_FALSE(platform::writeShorterInPlace(target, listOf("bcdef"), kSlot));
    });
    EXPECT_EQ(readAll(target), listOf("abcdef"));
    writePlain(target, listOf("abc").left(2 * kSlot + 3));
    ASSERT_TRUE(platform::writeShorterInPlace(target, listOf("bc").left(kSlot + 3), kSlot));
    // A folder that refuses writes refuses this too.
    platform::setWriteFault([](const QString &, qint64) { return EROFS; });
    EXPECT_FALSE(platform::writeShorterInPlace(target, listOf("c").left(3), kSlot));
    platform::setWriteFault(nullptr);
    EXPECT_EQ(readAll(target), listOf("bc").left(kSlot + 3));
}

TEST(AppendWhole, AddsWholeLinesOrNothing)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("14DEC2026.txt");
    ASSERT_TRUE(platform::appendWhole(log, "first line\r\n"));
    const QByteArray line = QByteArray("x").repeated(200) + "\r\n";
    struct {
        const char *what;
        std::function<bool(QString &, int &)> append;
        int number;
    } cases[] = {
        { "room for a part of the line",
            [&](QString &error, int &number) {
                bool ok = true;
                testing_support::withWritesLimitedTo(50,
                    [&] { ok = platform::appendWhole(log, line, &error, &number); });
                return ok;
            },
            EFBIG },
        { "no room at all",
            [&](QString &error, int &number) {
                testing_support::FullDisk disk;
                return platform::appendWhole(log, line, &error, &number);
            },
            ENOSPC },
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        int number = 0;
        EXPECT_FALSE(c.append(error, number));
        EXPECT_EQ(number, c.number);
        EXPECT_TRUE(platform::isOutOfRoom(number));
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(c.number)));
        EXPECT_EQ(readAll(log), "first line\r\n");
    }
    // A file the failed append would have made is not left behind.
    {
        testing_support::FullDisk disk;
        EXPECT_FALSE(platform::appendWhole(dir.filePath("new.txt"), line));
    }
    EXPECT_EQ(entries(dir.path()), QStringList { "14DEC2026.txt" });
    ASSERT_TRUE(platform::appendWhole(log, line));
    EXPECT_EQ(readAll(log), "first line\r\n" + line);
}

TEST(MakeFolder, MakesWhatIsMissingOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString deep = dir.filePath("a/b/c");
    QString error;
    int number = 0;
    // Without its parents a folder whose parent is missing is not made.
    EXPECT_FALSE(platform::makeFolder(deep, false, &error, &number));
    EXPECT_EQ(number, ENOENT);
    EXPECT_TRUE(platform::makeFolder(deep, true, &error, &number));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(platform::makeFolder(deep, false));
    // A disk that refuses writes refuses the folder, with its reason.
    platform::setWriteFault([](const QString &, qint64) { return EROFS; });
    EXPECT_FALSE(platform::makeFolder(dir.filePath("d"), false, &error, &number));
    platform::setWriteFault(nullptr);
    EXPECT_EQ(number, EROFS);
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EROFS)));
    EXPECT_TRUE(platform::isOutOfRoom(number));
    EXPECT_EQ(entries(dir.path()), QStringList { "a" });
    // A file in the folder's place is no folder.
    testing_support::writePlain(dir.filePath("f"), "x");
    EXPECT_FALSE(platform::makeFolder(dir.filePath("f"), false, &error, &number));
    EXPECT_EQ(number, EEXIST);
}
