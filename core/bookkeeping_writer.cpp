#include "core/bookkeeping_writer.h"

#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace bookkeeping {

namespace {

struct Job {
    QString path;
    QByteArray bytes;
    std::function<void(const QString &)> done;
    bool folder = false; // path is a folder to flush, no file to write
};

class Writer {
public:
    ~Writer()
    {
        // What is still waiting goes to disk before the process ends.
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void replace(const QString &path, const QByteArray &bytes,
                 std::function<void(const QString &)> done)
    {
        add({ path, bytes, std::move(done) });
    }

    void syncFolder(const QString &folder)
    {
        add({ folder, {}, nullptr, true });
    }

    void cancel(const QString &path)
    {
        std::lock_guard guard(m_lock);
        std::erase_if(m_queue, [&](const Job &job) { return !job.folder && job.path == path; });
        if (m_writing && m_writingPath == path)
            m_writingCancelled = true;
        m_settled.notify_all();
    }

    void settle()
    {
        std::unique_lock guard(m_lock);
        m_settled.wait(guard, [this] { return m_queue.empty() && !m_busy; });
    }

    void setWriteHook(std::function<void(const QString &)> hook)
    {
        std::lock_guard guard(m_lock);
        m_hook = std::move(hook);
    }

private:
    void add(Job job)
    {
        {
            std::lock_guard guard(m_lock);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            // A job still waiting takes the newer content (a folder flush waiting covers every
            // rename done so far), but never one from before a folder flush: what is asked after
            // a flush reaches the disk after it.
            bool merged = false;
            for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
                if (it->path == job.path && it->folder == job.folder) {
                    it->bytes = std::move(job.bytes);
                    it->done = std::move(job.done);
                    merged = true;
                    break;
                }
                if (it->folder)
                    break;
            }
            if (!merged)
                m_queue.push_back(std::move(job));
        }
        m_wake.notify_all();
    }

    void run()
    {
        for (;;) {
            std::unique_lock guard(m_lock);
            m_wake.wait(guard, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Job job = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
            m_writing = !job.folder;
            m_writingCancelled = false;
            m_writingPath = m_writing ? job.path : QString();
            const auto hook = m_hook;
            guard.unlock();

            if (hook)
                hook(job.path);
            if (job.folder) {
                platform::syncFolder(job.path);
                guard.lock();
                m_busy = false;
                m_settled.notify_all();
                continue;
            }
            platform::AtomicFile file(job.path);
            bool ok = file.open() && file.write(job.bytes) && file.sync();
            guard.lock();
            // The rename under the lock: a cancel either comes before it or finds it done.
            const bool cancelled = m_writingCancelled;
            if (cancelled)
                file.discard();
            else if (ok)
                ok = file.replace();
            m_writing = false;
            m_writingPath.clear();
            guard.unlock();
            if (ok && !cancelled)
                file.syncFolder();
            const QString error = ok ? QString() : file.errorString();

            if (!cancelled && job.done) {
                if (QCoreApplication *app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(
                        app, [done = std::move(job.done), error] { done(error); },
                        Qt::QueuedConnection);
            }
            guard.lock();
            m_busy = false;
            m_settled.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    bool m_busy = false;    // a job taken from the queue is not finished
    bool m_writing = false; // ... and its file not yet renamed into place
    bool m_writingCancelled = false;
    QString m_writingPath;
    std::function<void(const QString &)> m_hook;
    std::thread m_thread;
};

Writer &writer()
{
    static Writer instance;
    return instance;
}

} // namespace

void replace(const QString &nativePath, const QByteArray &bytes,
             std::function<void(const QString &error)> done)
{
    writer().replace(nativePath, bytes, std::move(done));
}

void syncFolder(const QString &nativeFolder)
{
    writer().syncFolder(nativeFolder);
}

void cancel(const QString &nativePath)
{
    writer().cancel(nativePath);
}

void settle()
{
    writer().settle();
}

void setWriteHook(std::function<void(const QString &nativePath)> hook)
{
    writer().setWriteHook(std::move(hook));
}

} // namespace bookkeeping
