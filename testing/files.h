#pragma once

#include "platform/atomic_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace testing_support {

// Whole-file reads and writes of native paths for test set-up and checks.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs action with every file write beyond the given size failing, as on a full disk.
inline void withWritesLimitedTo(rlim_t bytes, const std::function<void()> &action)
{
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    action();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

// Stands in for a full disk while it lives: each write of the atomic layer (atomic files, the
// list's spare, whole appends) that adds bytes beyond a file's end fails with "No space left on
// device"; writing over bytes a file already has goes in. giveRoom() ends the shortage.
class FullDisk {
public:
    FullDisk()
    {
        platform::setWriteFault(
            [this](const QString &, qint64 growth) { return m_full && growth > 0 ? ENOSPC : 0; });
    }
    ~FullDisk() { platform::setWriteFault(nullptr); }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
    void giveRoom() { m_full = false; }
    void fill() { m_full = true; }

private:
    std::atomic<bool> m_full = true;
};

} // namespace testing_support
