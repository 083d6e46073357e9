#include "core/bookkeeping_writer.h"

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
