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

struct Told {
    std::mutex lock;
    SkippedFileSink sink;
    std::set<Version> versions;
};

// Never destroyed: a sequence's thread may still tell while the program ends.
Told &told()
{
    static auto *state = new Told;
    return *state;
}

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
    Told &state = told();
    std::lock_guard guard(state.lock);
    std::swap(state.sink, sink);
    return sink;
}

void reportSkippedFile(const QString &nativePath, const QString &line)
{
    Version version = versionOf(nativePath);
    Told &state = told();
    // Held while the sink runs, so a sink being replaced is not called after.
    std::lock_guard guard(state.lock);
    if (!state.versions.insert(std::move(version)).second)
        return;
    if (state.sink)
        state.sink(line);
    else
        qWarning("%s", qPrintable(line));
}

} // namespace pexorin
