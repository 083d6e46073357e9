#include "core/bookkeeping_writer.h"
#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

TEST(BookkeepingWriter, ANewerContentNeverOvertakesAFolderFlushAskedBeforeIt)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).absolutePath();
    const QString busy = folder + "/au.txt";
    const QString point = folder + "/point.txt";

    // The writer is held on its first file until every later job is queued.
    std::mutex lock;
    std::condition_variable released;
    bool letGo = false;
    QStringList order;
    bookkeeping::setWriteHook([&](const QString &path) {
        std::unique_lock guard(lock);
        order << (path == folder ? QStringLiteral("folder") : QFileInfo(path).fileName());
        if (path == busy)
            released.wait_for(guard, std::chrono::seconds(20), [&] { return letGo; });
    });
    bookkeeping::replace(busy, "1");
    bookkeeping::replace(point, "before the rename");
    bookkeeping::syncFolder(folder);
    bookkeeping::replace(point, "after the rename");
    bookkeeping::syncFolder(folder); // covered by the one waiting
    {
        std::lock_guard guard(lock);
        letGo = true;
    }
    released.notify_all();
    bookkeeping::settle();
    bookkeeping::setWriteHook(nullptr);

    EXPECT_EQ(order, (QStringList { "au.txt", "point.txt", "folder", "point.txt" }));
    QFile file(point);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "after the rename");
}

TEST(BookkeepingWriter, AContentOverAnotherGoesInOnlyOverWhatItsCallerRead)
{
    QTemporaryDir dir;
    const QString list = QDir(dir.path()).absoluteFilePath("PlayList.Ref");
    const auto writeFile = [&](const QByteArray &bytes) {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto readFile = [&] {
        QFile file(list);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The plain whole write a caller would make.
    const auto put = [&](const QByteArray &bytes) {
        return [&, bytes](const auto &commit, QString *error) {
            platform::AtomicFile file(list);
            if (!file.open() || !file.write(bytes) || !file.sync()) {
                *error = file.errorString();
                return false;
            }
            return commit([&] { return file.replace(); });
        };
    };
    const struct {
        const char *what;
        bool editedMeanwhile; // another hand writes the file before the writer's turn
        QByteArray after;
        bool heldByOther;
    } cases[] = {
        { "nothing else wrote", false, "C", false },
        { "another hand wrote", true, "X Y Z", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("A B C");
        // The writer is held until the other hand has written.
        std::mutex lock;
        std::condition_variable released;
        bool letGo = false;
        bookkeeping::setWriteHook([&](const QString &) {
            std::unique_lock guard(lock);
            released.wait_for(guard, std::chrono::seconds(20), [&] { return letGo; });
        });
        QStringList told;
        bookkeeping::replaceOver(list, "A B C", "B C", put("B C"),
            [&](const QString &error, bool heldByOther) {
                told << (heldByOther ? QStringLiteral("held by other") : error);
            });
        bookkeeping::replaceOver(list, "B C", "C", put("C"),
            [&](const QString &error, bool heldByOther) {
                told << (heldByOther ? QStringLiteral("held by other") : error);
            });
        // Readers see the content the file is to have, over what is on disk then.
        EXPECT_TRUE(bookkeeping::hasWaiting(list));
        EXPECT_EQ(bookkeeping::contentOver(list, readFile()), "C");
        if (c.editedMeanwhile) {
            writeFile("X Y Z");
            EXPECT_EQ(bookkeeping::contentOver(list, readFile()), "X Y Z");
        }
        {
            std::lock_guard guard(lock);
            letGo = true;
        }
        released.notify_all();
        bookkeeping::settle();
        bookkeeping::setWriteHook(nullptr);
        QCoreApplication::sendPostedEvents();

        EXPECT_EQ(readFile(), c.after);
        const QString outcome = c.heldByOther ? QStringLiteral("held by other") : QString();
        EXPECT_EQ(told, (QStringList { outcome, outcome }));
        EXPECT_FALSE(bookkeeping::hasWaiting(list));
    }
}
