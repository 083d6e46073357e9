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
#include <functional>
#include <mutex>

namespace {

// Holds the writer in its hook on each path holds() names until release(): the jobs asked
// meanwhile all wait in its queue. seen, when given, hears of every path first.
class HeldWriter {
public:
    explicit HeldWriter(std::function<bool(const QString &)> holds,
        std::function<void(const QString &)> seen = nullptr)
    {
        bookkeeping::setWriteHook(
            [this, holds = std::move(holds), seen = std::move(seen)](const QString &path) {
                std::unique_lock guard(m_lock);
                if (seen)
                    seen(path);
                if (holds(path))
                    m_released.wait_for(guard, std::chrono::seconds(20), [&] { return m_letGo; });
            });
    }
    ~HeldWriter() { release(); }

    // Lets it go and waits until it is done, the answers it posted handled.
    void release()
    {
        {
            std::lock_guard guard(m_lock);
            m_letGo = true;
        }
        m_released.notify_all();
        bookkeeping::settle();
        bookkeeping::setWriteHook(nullptr);
        QCoreApplication::sendPostedEvents();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_letGo = false;
};

// The plain whole write a list's caller would make.
bookkeeping::Put wholeWrite(
    const QString &path, const QByteArray &bytes, QStringList *written = nullptr)
{
    return [path, bytes, written](const auto &commit, QString *error) {
        if (written)
            *written << QString::fromLatin1(bytes);
        platform::AtomicFile file(path);
        if (!file.open() || !file.write(bytes) || !file.sync()) {
            *error = file.errorString();
            return false;
        }
        return commit([&] { return file.replace(); });
    };
}

} // namespace

TEST(BookkeepingWriter, ANewerContentNeverOvertakesAFolderFlushAskedBeforeIt)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).absolutePath();
    const QString busy = folder + "/au.txt";
    const QString point = folder + "/point.txt";

    // The writer is held on its first file until every later job is queued.
    QStringList order;
    HeldWriter held([&](const QString &path) { return path == busy; },
        [&](const QString &path) {
            order << (path == folder ? QStringLiteral("folder") : QFileInfo(path).fileName());
        });
    bookkeeping::replace(busy, "1");
    bookkeeping::replace(point, "before the rename");
    bookkeeping::syncFolder(folder);
    bookkeeping::replace(point, "after the rename");
    bookkeeping::syncFolder(folder); // covered by the one waiting
    held.release();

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
        HeldWriter held([](const QString &) { return true; });
        QStringList told;
        bookkeeping::replaceOver(list, "A B C", "B C", wholeWrite(list, "B C"),
            [&](const QString &error, bool heldByOther) {
                told << (heldByOther ? QStringLiteral("held by other") : error);
            });
        bookkeeping::replaceOver(
            list, "B C", "C", wholeWrite(list, "C"), [&](const QString &error, bool heldByOther) {
                told << (heldByOther ? QStringLiteral("held by other") : error);
            });
        // Readers see the content the file is to have, over what is on disk then.
        EXPECT_TRUE(bookkeeping::hasWaiting(list));
        EXPECT_EQ(bookkeeping::contentOver(list, readFile()), "C");
        if (c.editedMeanwhile) {
            writeFile("X Y Z");
            EXPECT_EQ(bookkeeping::contentOver(list, readFile()), "X Y Z");
        }
        held.release();

        EXPECT_EQ(readFile(), c.after);
        const QString outcome = c.heldByOther ? QStringLiteral("held by other") : QString();
        EXPECT_EQ(told, (QStringList { outcome, outcome }));
        EXPECT_FALSE(bookkeeping::hasWaiting(list));
    }
}

// On a slow disk the changes of a list queue faster than they go in: those still waiting go in
// as one, the newest, over what the file held, unless one does not go over the one before it.
TEST(BookkeepingWriter, ContentsWaitingInAChainGoInAsTheNewest)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).absolutePath();
    const QString busy = folder + "/au.txt";
    const QString list = folder + "/PlayList.Ref";
    const auto readFile = [&] {
        QFile file(list);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const struct {
        const char *what;
        QList<QByteArray> overs; // what each change goes over
        QList<QByteArray> contents;
        QStringList written;
        QByteArray after;
    } cases[] = {
        { "a chain", { "A B C D", "B C D", "C D" }, { "B C D", "C D", "D" }, { "D" }, "D" },
        { "a change over another content", { "A B C D", "B C D", "X" }, { "B C D", "C D", "D" },
            { "C D", "D" }, "C D" },
        // A longer one may not find the room the shorter one before it would.
        { "a longer change", { "A B C D", "B C D", "C D" }, { "B C D", "C D", "C D E F G" },
            { "C D", "C D E F G" }, "C D E F G" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(list);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("A B C D");
        }
        // The writer is held on another file until every change is queued.
        HeldWriter held([&](const QString &path) { return path == busy; });
        bookkeeping::replace(busy, "1");
        QStringList written, told;
        for (int i = 0; i < c.contents.size(); ++i) {
            const QByteArray bytes = c.contents[i];
            bookkeeping::replaceOver(list, c.overs[i], bytes, wholeWrite(list, bytes, &written),
                [&, bytes](const QString &error, bool heldByOther) {
                    told << QString::fromLatin1(bytes) + (heldByOther ? " held" : "") + error;
                });
            // Each change as the list's writes ask it, a folder flush after it.
            bookkeeping::syncFolder(folder);
        }
        EXPECT_EQ(bookkeeping::contentOver(list, readFile()), c.after);
        held.release();

        EXPECT_EQ(written, c.written);
        EXPECT_EQ(readFile(), c.after);
        EXPECT_EQ(told.size(), 3) << told.join(", ").toStdString();
        EXPECT_EQ(told.value(0), c.contents[0]);
        EXPECT_FALSE(bookkeeping::hasWaiting(list));
    }
}
