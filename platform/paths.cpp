/*
 * Turns stored Windows paths into folders below one root and back. The root sits in a
 * mutex-guarded static, put there by setRoot or, while empty, by the next root() call, and the
 * conversions that need it ask again each time, so a new root applies from then on. toNative
 * splits the text into components and then walks them down the disk, while toStored only
 * rearranges text. The lookup hook has a mutex of its own, and so has the table in which
 * toNativeOnce keeps its results.
 */
#include "platform/paths.h"

#include "platform/background_writes.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace platform {
namespace paths {

namespace {

const QString kAppFolder = QStringLiteral("Kelvane");

struct RootState {
    std::mutex mutex;
    QString root; // empty until set: the default is resolved on first use
};

RootState &rootState()
{
    static RootState state;
    return state;
}

QString defaultRoot()
{
    const QString env = qEnvironmentVariable("KELVANE_ROOT");
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.local/share/kelvane");
}

// A relative folder is fixed against the working folder of this moment. The cleaned form has no
// trailing slash, which lets toStored compare prefixes as plain text.
QString absoluteClean(const QString &dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

QString drivesFolder(const QString &rootDir)
{
    return rootDir + QStringLiteral("/drives");
}

// With both spellings present the upper-case folder wins. With neither, the upper-case path is
// returned all the same, so callers must test for existence themselves, as driveExists does.
QString driveFolderIn(const QString &rootDir, QChar drive)
{
    const QString upper = drivesFolder(rootDir) + u'/' + drive.toUpper();
    if (QFileInfo(upper).isDir())
        return upper;
    // A drive made by hand in lower case is still that drive.
    const QString lower = drivesFolder(rootDir) + u'/' + drive.toLower();
    if (QFileInfo(lower).isDir())
        return lower;
    return upper;
}

struct LookupHook {
    std::mutex mutex;
    std::function<void(const QString &)> hook;
    std::atomic<bool> set = false;
};

LookupHook &lookupHook()
{
    static LookupHook state;
    return state;
}

void beforeLookup(const QString &folder)
{
    LookupHook &h = lookupHook();
    // The flag spares lookups the mutex while no hook is set.
    if (!h.set.load(std::memory_order_acquire))
        return;
    // Copied under the lock but run after its release, so a hook may block or call setLookupHook
    // without a deadlock.
    std::function<void(const QString &)> hook;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        hook = h.hook;
    }
    if (hook)
        hook(folder);
}

// The entry of folder whose name equals name without regard to case, the first in sorted
// order so that the choice does not depend on the order the file system lists them in.
QString findWithoutCase(const QString &folder, const QString &name)
{
    QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(entries.begin(), entries.end());
    for (const QString &entry : std::as_const(entries)) {
        if (QString::compare(entry, name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

void initRoot(QStringList &args)
{
    QString chosen;
    // i advances only past arguments that stay, since after a removal the next one slides into the
    // same slot. Of several roots given, the last wins.
    for (int i = 0; i < args.size();) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--root")) {
            if (i + 1 < args.size()) {
                chosen = args.at(i + 1);
                args.remove(i, 2);
            } else {
                args.removeAt(i);
            }
        } else if (arg.startsWith(QLatin1String("--root="))) {
            // The text after the 7 characters of "--root=" is taken before removeAt, which leaves
            // arg no longer valid.
            chosen = arg.mid(7);
            args.removeAt(i);
        } else {
            ++i;
        }
    }
    setRoot(chosen.isEmpty() ? defaultRoot() : chosen);
}

void setRoot(const QString &nativeDir)
{
    // An empty folder returns to the default, read again from the environment.
    const QString cleaned = nativeDir.isEmpty() ? QString() : absoluteClean(nativeDir);
    RootState &state = rootState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.root = cleaned;
}

QString root()
{
    RootState &state = rootState();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Resolved once and kept: a later change of the environment counts only after setRoot() with
    // an empty folder.
    if (state.root.isEmpty())
        state.root = absoluteClean(defaultRoot());
    return state.root;
}

QString appPath()
{
    return QStringLiteral("C:\\") + kAppFolder;
}

QString driveFolder(QChar drive)
{
    return driveFolderIn(root(), drive);
}

bool driveExists(QChar drive)
{
    return QFileInfo(driveFolder(drive)).isDir();
}

QStringList drives()
{
    const QStringList entries =
        QDir(drivesFolder(root())).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    QStringList result;
    for (const QString &entry : entries) {
        if (entry.size() != 1 || !isAsciiLetter(entry.at(0)))
            continue;
        const QString drive = entry.toUpper() + u':';
        // Folders "c" and "C" both give "C:", which is listed once.
        if (!result.contains(drive))
            result.append(drive);
    }
    result.sort();
    return result;
}

// With root /r, "D:\clips\x\..\A.avi" gives drive D and the components clips and A.avi. If the
// disk holds clips/a.avi, the result is /r/drives/D/clips/a.avi.
QString toNative(const QString &storedPath)
{
    if (storedPath.isEmpty())
        return QString();
    if (storedPath.startsWith(u'/'))
        return QDir::cleanPath(storedPath);

    QChar drive = u'C';
    QStringView rest(storedPath);
    QStringList components;
    if (storedPath.size() >= 2 && storedPath.at(1) == u':' && isAsciiLetter(storedPath.at(0))) {
        // "X:rel" has no current folder of its own here, so it is read as "X:\rel".
        drive = storedPath.at(0);
        rest = rest.mid(2);
    } else if (!isSeparator(storedPath.at(0))) {
        components.append(kAppFolder);
    }
    // A UNC path ("\\server\share") falls onto drive C like any other path without a drive.

    qsizetype start = 0;
    while (start < rest.size()) {
        qsizetype end = start;
        while (end < rest.size() && !isSeparator(rest.at(end)))
            ++end;
        const QStringView comp = rest.mid(start, end - start);
        start = end + 1;
        if (comp.isEmpty() || comp == u".")
            continue;
        if (comp == u"..") {
            // At the top there is nothing to remove, so "C:\..\a" is "C:\a". The program folder is
            // an ordinary component, so "..\a" leaves it and is "C:\a" too.
            if (!components.isEmpty())
                components.removeLast();
            continue;
        }
        components.append(comp.toString());
    }

    QString native = driveFolderIn(root(), drive);
    bool found = true;
    for (const QString &comp : std::as_const(components)) {
        if (found) {
            beforeLookup(native);
            const QString exact = native + u'/' + comp;
            // The exact name goes first: it saves listing the folder and picks the right entry
            // where names differ only in case.
            if (QFileInfo::exists(exact)) {
                native = exact;
                continue;
            }
            const QString match = findWithoutCase(native, comp);
            if (!match.isEmpty()) {
                native += u'/' + match;
                continue;
            }
            // Nothing below a missing component can exist: stop looking.
            found = false;
        }
        native += u'/' + comp;
    }
    return native;
}

QString toNativeOnce(const QString &storedPath)
{
    static std::mutex mutex;
    static QHash<QString, QString> resolved;
    // The root is part of the key, so a result found under one root is not given out under
    // another.
    const QString key = root() + u'|' + storedPath;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = resolved.constFind(key);
        if (it != resolved.constEnd())
            return *it;
    }
    // Resolved with the mutex released, so a slow lookup does not hold up threads asking for paths
    // already known.
    const QString native = toNative(storedPath);
    std::lock_guard<std::mutex> lock(mutex);
    resolved.insert(key, native);
    return native;
}

void setLookupHook(std::function<void(const QString &nativeFolder)> hook)
{
    LookupHook &h = lookupHook();
    std::lock_guard<std::mutex> lock(h.mutex);
    // A thread that sees the flag before the hook is stored waits at the mutex, held here until
    // both agree.
    h.set = bool(hook);
    h.hook = std::move(hook);
}

QString toStored(const QString &nativePath)
{
    if (!nativePath.startsWith(u'/'))
        return nativePath;
    const QString cleaned = QDir::cleanPath(nativePath);
    const QString prefix = drivesFolder(root()) + u'/';
    if (!cleaned.startsWith(prefix) || cleaned.size() == prefix.size())
        return nativePath;
    const QChar drive = cleaned.at(prefix.size());
    const qsizetype afterDrive = prefix.size() + 1;
    // The drive must be one letter followed by a slash or the end. With root /r, /r/drives/d/a/b
    // becomes "D:\a\b" and /r/drives/d becomes "D:\", while /r/drives/data comes back unchanged.
    if (!isAsciiLetter(drive) || (cleaned.size() > afterDrive && cleaned.at(afterDrive) != u'/'))
        return nativePath;
    QString tail = cleaned.mid(afterDrive + 1);
    tail.replace(u'/', u'\\');
    return drive.toUpper() + QStringLiteral(":\\") + tail;
}

// Separators are trimmed on both sides of the seam, so "C:\" and "\a" give "C:\a". An empty folder
// gives "\a", which toNative reads from the top of drive C.
QString join(const QString &folder, const QString &name)
{
    qsizetype end = folder.size();
    while (end > 0 && isSeparator(folder.at(end - 1)))
        --end;
    qsizetype start = 0;
    while (start < name.size() && isSeparator(name.at(start)))
        ++start;
    return folder.left(end) + u'\\' + name.mid(start);
}

bool isFile(const QString &storedPath)
{
    // A file on its way to disk is there for its readers already.
    if (background::pending(storedPath))
        return true;
    return QFileInfo(toNative(storedPath)).isFile();
}

} // namespace paths
} // namespace platform
