#include "player/skipped_files.h"

#include <QFile>
#include <QtGlobal>

#include <sys/stat.h>

#include <mutex>
#include <set>
#include <tuple>

namespace pexorin {

namespace {

using Version = std::tuple<QString, uint64_t, uint64_t, int64_t, int64_t, int64_t>;

std::mutex g_lock;
SkippedFileSink g_sink;
std::set<Version> g_told;

Version versionOf(const QString &nativePath)
{
    struct stat st {};
    if (::stat(QFile::encodeName(nativePath).constData(), &st) != 0)
        return { nativePath, 0, 0, -1, 0, 0 };
    return { nativePath, uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
             int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec) };
}

} // namespace

SkippedFileSink setSkippedFileSink(SkippedFileSink sink)
{
    std::lock_guard guard(g_lock);
    std::swap(g_sink, sink);
    return sink;
}

void reportSkippedFile(const QString &nativePath, const QString &line)
{
    Version version = versionOf(nativePath);
    // Held while the sink runs, so a sink being replaced is not called after.
    std::lock_guard guard(g_lock);
    if (!g_told.insert(std::move(version)).second)
        return;
    if (g_sink)
        g_sink(line);
    else
        qWarning("%s", qPrintable(line));
}

} // namespace pexorin
