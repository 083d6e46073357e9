#include "platform/background_writes.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace background {

namespace {

struct Job {
    quint64 id = 0;
    QString root; // the computer the path was asked under
    QString stored;
    QByteArray bytes;
    bool unlessPresent = false;
    std::function<void(const QString &)> done;
};

struct Pending {
    quint64 id = 0;
    QByteArray bytes;
};

QString keyOf(const QString &stored)
{
    return stored.toLower();
}

class Writer {
public:
    ~Writer()
    {
        // The process ends once the file under way is in: on a slow disk the rest would hold its
        // end for seconds each, and the next start lays them down again.
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
            m_queue.clear();
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void add(Job job)
    {
        {
            std::lock_guard guard(m_lock);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            job.id = ++m_lastId;
            m_pending.insert(keyOf(job.stored), { job.id, job.bytes });
            m_pendingCount = int(m_pending.size());
            m_queue.push_back(std::move(job));
        }
        m_wake.notify_all();
    }

    std::optional<QByteArray> pending(const QString &stored)
    {
        // Asked at every file check of the playout: nothing to look up once all went in.
        if (m_pendingCount.load(std::memory_order_acquire) == 0)
            return std::nullopt;
        std::lock_guard guard(m_lock);
        const auto it = m_pending.constFind(keyOf(stored));
        if (it == m_pending.constEnd())
            return std::nullopt;
        return it->bytes;
    }

    void settle()
    {
        std::unique_lock guard(m_lock);
        m_settled.wait(guard, [this] { return m_queue.empty() && !m_busy; });
    }

private:
    void run()
    {
        for (;;) {
            Job job;
            {
                std::unique_lock guard(m_lock);
                m_wake.wait(guard, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                job = std::move(m_queue.front());
                m_queue.pop_front();
                m_busy = true;
            }
            QString error;
            // A root changed since (a test's next computer) takes nothing of the one before.
            const bool sameRoot = paths::root() == job.root;
            const QString native = sameRoot ? paths::toNative(job.stored) : QString();
            if (sameRoot && (!job.unlessPresent || !QFileInfo::exists(native))) {
                if (makeFolder(QFileInfo(native).absolutePath(), true, &error))
                    writeFileAtomically(native, job.bytes, &error);
            }
            // Its outcome is on its way before a settle() returns, so what the caller's thread
            // handles next includes it.
            if (job.done) {
                if (QCoreApplication *app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(
                        app, [done = std::move(job.done), error] { done(error); },
                        Qt::QueuedConnection);
            }
            {
                std::lock_guard guard(m_lock);
                const auto it = m_pending.find(keyOf(job.stored));
                if (it != m_pending.end() && it->id == job.id)
                    m_pending.erase(it);
                m_pendingCount = int(m_pending.size());
                m_busy = false;
            }
            m_settled.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    std::deque<Job> m_queue;
    QHash<QString, Pending> m_pending;
    std::atomic<int> m_pendingCount = 0;
    quint64 m_lastId = 0;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

Writer &writer()
{
    static Writer instance;
    return instance;
}

} // namespace

void write(const QString &storedPath, const QByteArray &bytes, bool unlessPresent,
    std::function<void(const QString &error)> done)
{
    writer().add({ 0, paths::root(), storedPath, bytes, unlessPresent, std::move(done) });
}

std::optional<QByteArray> pending(const QString &storedPath)
{
    return writer().pending(storedPath);
}

void settle()
{
    writer().settle();
}

} // namespace background
} // namespace platform
