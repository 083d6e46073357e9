#include "core/bookkeeping_writer.h"

#include "platform/atomic_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace bookkeeping {

namespace {

enum class Kind {
    Replace, // bytes for the file
    Folder,  // path is a folder to flush, no file to write
    Remove,  // the file goes
    Over,    // bytes for the file, only over the content over, written by put
    Work,    // work, run in its turn
};

struct Job {
    Kind kind = Kind::Replace;
    QString path;
    QByteArray bytes;
    std::function<void(const QString &)> done;
    QByteArray over;
    Put put;
    std::function<void()> work;
    OverDone overDone;
    quint64 id = 0; // of a content over another, in m_overs
};

// A content over another, from its asking until its caller heard how it went.
struct OverEntry {
    quint64 id;
    QString path;
    QByteArray over;
    QByteArray bytes;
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

    void add(Job job)
    {
        {
            std::lock_guard guard(m_lock);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            if (job.kind == Kind::Over) {
                job.id = ++m_lastId;
                m_overs.push_back({ job.id, job.path, job.over, job.bytes });
            }
            if (job.kind == Kind::Remove)
                std::erase_if(m_queue,
                    [&](const Job &j) { return j.kind == Kind::Replace && j.path == job.path; });
            // A job still waiting takes the newer content (a folder flush waiting covers every
            // rename done so far), but never one from before a folder flush, a removal or a
            // content over another: what is asked after them reaches the disk after them.
            bool merged = false;
            if (job.kind == Kind::Replace || job.kind == Kind::Folder) {
                for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
                    if (it->path == job.path && it->kind == job.kind) {
                        it->bytes = std::move(job.bytes);
                        it->done = std::move(job.done);
                        merged = true;
                        break;
                    }
                    if (it->kind != Kind::Replace)
                        break;
                }
            }
            if (!merged)
                m_queue.push_back(std::move(job));
        }
        m_wake.notify_all();
    }

    void cancel(const QString &path)
    {
        bool underWay = false;
        std::vector<OverDone> heldByOther;
        {
            std::lock_guard guard(m_lock);
            std::erase_if(m_queue, [&](Job &job) {
                if (job.path != path || (job.kind != Kind::Replace && job.kind != Kind::Over))
                    return false;
                if (job.kind == Kind::Over)
                    heldByOther.push_back(heardOf(job.id, std::move(job.overDone)));
                return true;
            });
            if (m_writing && m_writingPath == path) {
                m_writingCancelled = true;
                underWay = true;
            }
            m_settled.notify_all();
        }
        // A rename already begun is waited for: after this no content asked before lands.
        if (underWay)
            std::lock_guard commit(m_commitLock);
        // Each content over another hears of its end, in its turn.
        for (OverDone &done : heldByOther)
            tell(std::move(done), QString(), true);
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

    bool hasWaiting(const QString &path)
    {
        std::lock_guard guard(m_lock);
        return std::any_of(
            m_overs.begin(), m_overs.end(), [&](const OverEntry &e) { return e.path == path; });
    }

    QByteArray contentOver(const QString &path, const QByteArray &onDisk)
    {
        std::lock_guard guard(m_lock);
        // One that failed counts until its caller heard of it and holds it itself.
        QByteArray content = onDisk;
        for (const OverEntry &e : m_overs) {
            if (e.path == path && e.over == content)
                content = e.bytes;
        }
        for (const Job &job : m_queue) {
            if (job.path != path)
                continue;
            if (job.kind == Kind::Remove)
                content.clear();
            else if (job.kind == Kind::Replace)
                content = job.bytes;
        }
        return content;
    }

private:
    // done, once the content's entry is gone: its caller holds what failed by then.
    OverDone heardOf(quint64 id, OverDone done)
    {
        return [this, id, done = std::move(done)](const QString &error, bool heldByOther) {
            {
                std::lock_guard guard(m_lock);
                std::erase_if(m_overs, [id](const OverEntry &e) { return e.id == id; });
            }
            if (done)
                done(error, heldByOther);
        };
    }

    // Runs done on the user-interface thread; with none left (the process ends) nobody hears.
    static void tell(OverDone done, const QString &error, bool heldByOther)
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [done = std::move(done), error, heldByOther] { done(error, heldByOther); },
                Qt::QueuedConnection);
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
            if (job.kind == Kind::Over && foldIntoNewer(job))
                continue;
            m_busy = true;
            m_writing = job.kind == Kind::Replace || job.kind == Kind::Over;
            m_writingCancelled = false;
            m_writingPath = m_writing ? job.path : QString();
            const auto hook = m_hook;
            guard.unlock();

            if (hook && job.kind != Kind::Remove && job.kind != Kind::Work)
                hook(job.path);
            bool report = true;
            QString error;
            switch (job.kind) {
            case Kind::Folder:
                platform::syncFolder(job.path);
                report = false;
                break;
            case Kind::Work:
                job.work();
                report = false;
                break;
            case Kind::Remove:
                if (::unlink(QFile::encodeName(job.path).constData()) != 0 && errno != ENOENT)
                    error = QString::fromLocal8Bit(std::strerror(errno));
                break;
            case Kind::Replace:
                report = write(job, error);
                break;
            case Kind::Over: {
                const bool heldByOther = !writeOver(job, error);
                report = false;
                tell(heardOf(job.id, std::move(job.overDone)), heldByOther ? QString() : error,
                    heldByOther);
                break;
            }
            }
            if (report && job.done) {
                if (QCoreApplication *app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(
                        app, [done = std::move(job.done), error] { done(error); },
                        Qt::QueuedConnection);
            }
            guard.lock();
            m_writing = false;
            m_writingPath.clear();
            m_busy = false;
            m_settled.notify_all();
        }
    }

    // A content over another whose newer, shorter content (an item change's) waits to go over
    // it is not written on its own: the newer goes over what this one went over, and both
    // callers hear how that went, in their order. On a slow disk the file so keeps up with its
    // callers instead of falling a rename behind at each change. A longer one is not folded in:
    // on a full disk the shorter can go in where it cannot. Under m_lock.
    bool foldIntoNewer(Job &job)
    {
        for (Job &later : m_queue) {
            if (later.path != job.path)
                continue;
            if (later.kind != Kind::Over || later.over != job.bytes
                || later.bytes.size() >= job.bytes.size())
                return false;
            later.over = job.over;
            later.overDone = [told = heardOf(job.id, std::move(job.overDone)),
                                 done = std::move(later.overDone)](
                                 const QString &error, bool heldByOther) {
                told(error, heldByOther);
                // A failure is the older caller's to hold: the newer rows are its newest, over
                // what the file still holds, not over the older content this one was asked over.
                if (done)
                    done(error, heldByOther || !error.isEmpty());
            };
            return true;
        }
        return false;
    }

    // The rename step of a write, unless it was cancelled meanwhile: under a lock of its own,
    // so a slow rename holds no caller that only queues.
    bool commit(const std::function<bool()> &step, bool &cancelled)
    {
        std::lock_guard commit(m_commitLock);
        {
            std::lock_guard guard(m_lock);
            cancelled = m_writingCancelled;
        }
        return !cancelled && step();
    }

    // False when the write was cancelled: nothing to report.
    bool write(Job &job, QString &error)
    {
        platform::AtomicFile file(job.path);
        bool ok = file.open() && file.write(job.bytes) && file.sync();
        bool cancelled = false;
        if (ok)
            ok = commit([&] { return file.replace(); }, cancelled);
        else
            commit([] { return false; }, cancelled);
        if (cancelled) {
            file.discard();
            return false;
        }
        if (ok)
            file.syncFolder();
        else
            error = file.errorString();
        return true;
    }

    // False when the write was cancelled or the file holds another content than it goes over.
    bool writeOver(Job &job, QString &error)
    {
        bool cancelled = false;
        bool otherContent = false;
        const auto commitStep = [&](const std::function<bool()> &step) {
            return commit(
                [&] {
                    if (platform::readWhole(job.path) != job.over) {
                        otherContent = true;
                        return false;
                    }
                    return step();
                },
                cancelled);
        };
        const bool ok = job.put(commitStep, &error);
        if (cancelled || otherContent)
            return false;
        if (ok)
            error.clear();
        else if (error.isEmpty())
            error = QStringLiteral("not written");
        return true;
    }

    std::mutex m_lock;
    std::mutex m_commitLock;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    bool m_busy = false;    // a job taken from the queue is not finished
    bool m_writing = false; // ... and its file not yet renamed into place
    bool m_writingCancelled = false;
    QString m_writingPath;
    std::deque<OverEntry> m_overs;
    quint64 m_lastId = 0;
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
    writer().add({ Kind::Replace, nativePath, bytes, std::move(done), {}, nullptr, nullptr, nullptr });
}

void syncFolder(const QString &nativeFolder)
{
    writer().add({ Kind::Folder, nativeFolder, {}, nullptr, {}, nullptr, nullptr, nullptr });
}

void remove(const QString &nativePath, std::function<void(const QString &error)> done)
{
    writer().add({ Kind::Remove, nativePath, {}, std::move(done), {}, nullptr, nullptr, nullptr });
}

void replaceOver(const QString &nativePath, const QByteArray &over, const QByteArray &bytes,
    Put put, OverDone done)
{
    writer().add(
        { Kind::Over, nativePath, bytes, nullptr, over, std::move(put), nullptr, std::move(done) });
}

void run(std::function<void()> work)
{
    Job job;
    job.kind = Kind::Work;
    job.work = std::move(work);
    writer().add(std::move(job));
}

bool hasWaiting(const QString &nativePath)
{
    return writer().hasWaiting(nativePath);
}

QByteArray contentOver(const QString &nativePath, const QByteArray &onDisk)
{
    return writer().contentOver(nativePath, onDisk);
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
