#include "platform/atomic_file.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

// The mode a plain create would give: 0666 less the umask. Read from /proc because umask(2)
// can only be queried by changing it, which races with other threads.
mode_t defaultMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666 & ~mode_t(mask);
            }
        }
    }
    return 0644;
}

std::mutex g_hookLock;
std::function<void(const QString &)> g_syncHook;

void runSyncHook(const QString &path)
{
    std::function<void(const QString &)> hook;
    {
        std::lock_guard guard(g_hookLock);
        hook = g_syncHook;
    }
    if (hook)
        hook(path);
}

// Writing through a link updates the file it points to rather than replacing the link.
QString targetOf(const QString &nativePath)
{
    QFileInfo info(nativePath);
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

QString errorText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

QString systemError(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), errorText(errno));
}

std::function<int(const QString &, qint64)> g_writeFault;
std::function<int(const QString &, bool)> g_renameHook;

// The error number the test's stand-in gives for the rename; 0 for none.
int renameFault(const QString &target, bool exchange)
{
    std::function<int(const QString &, bool)> hook;
    {
        std::lock_guard guard(g_hookLock);
        hook = g_renameHook;
    }
    return hook ? hook(target, exchange) : 0;
}

// rename(2), and renameat2(2) with RENAME_EXCHANGE, behind the test's stand-in.
int renameFile(const QByteArray &from, const QByteArray &to, bool exchange)
{
    if (const int fault = renameFault(QFile::decodeName(to), exchange)) {
        errno = fault;
        return -1;
    }
    return exchange ? ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                          RENAME_EXCHANGE)
                    : ::rename(from.constData(), to.constData());
}

// The error number the test's stand-in gives for the write; 0 for none.
int writeFault(const QString &path, qint64 growth)
{
    std::function<int(const QString &, qint64)> fault;
    {
        std::lock_guard guard(g_hookLock);
        fault = g_writeFault;
    }
    return fault ? fault(path, growth) : 0;
}

// Writes all of bytes at the descriptor's position; false with errno set when the disk took
// less (a short write is retried, so the error is the disk's own, not a count).
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

mode_t modeFor(const QString &target)
{
    struct stat old;
    return ::stat(QFile::encodeName(target).constData(), &old) == 0 ? (old.st_mode & 07777)
                                                                    : defaultMode();
}

} // namespace

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void syncFolder(const QString &folder)
{
    runSyncHook(folder);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

AtomicFile::AtomicFile(const QString &nativePath)
    : m_path(targetOf(nativePath))
{
}

AtomicFile::AtomicFile(const QString &nativePath, const QString &temporarySuffix)
    : AtomicFile(nativePath)
{
    m_fixedTemp = temporaryPath(m_path, temporarySuffix);
}

QString AtomicFile::temporaryPath(const QString &nativePath, const QString &suffix)
{
    const QFileInfo info(targetOf(nativePath));
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' + suffix;
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open()
{
    discard();
    m_error.clear();
    if (!m_fixedTemp.isEmpty()) {
        // One left by a crash is stale.
        auto temp = std::make_unique<QFile>(m_fixedTemp);
        temp->remove();
        if (!temp->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_error = temp->errorString();
            return false;
        }
        m_temp = std::move(temp);
        return true;
    }
    const QFileInfo info(m_path);
    auto temp = std::make_unique<QTemporaryFile>(
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp->open()) {
        m_error = temp->errorString();
        return false;
    }
    m_temp = std::move(temp);
    return true;
}

QIODevice *AtomicFile::device()
{
    return m_temp.get();
}

bool AtomicFile::write(const QByteArray &bytes)
{
    if (!m_temp) {
        m_error = QStringLiteral("not open");
        return false;
    }
    if (const int fault = writeFault(m_path, bytes.size())) {
        m_error = errorText(fault);
        return false;
    }
    // Straight to the descriptor: a write the disk takes in part reports no reason through
    // QFile, and the disk's own reason is what the operator needs to read.
    if (!m_temp->flush()) {
        m_error = m_temp->errorString();
        return false;
    }
    if (!writeAll(m_temp->handle(), bytes.constData(), bytes.size())) {
        m_error = errorText(errno);
        return false;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (!sync() || !replace())
        return false;
    syncFolder();
    return true;
}

bool AtomicFile::sync()
{
    if (!m_temp) {
        m_error = QStringLiteral("not open");
        return false;
    }
    if (m_synced)
        return true;
    QFile *temp = m_temp.get();
    runSyncHook(m_path);
    if (!temp->flush()) {
        m_error = temp->errorString();
        discard();
        return false;
    }
    const int fd = temp->handle();
    if (::fchmod(fd, modeFor(m_path)) != 0) {
        m_error = systemError("fchmod");
        discard();
        return false;
    }
    if (::fsync(fd) != 0) {
        m_error = systemError("fsync");
        discard();
        return false;
    }
    m_synced = true;
    return true;
}

bool AtomicFile::replace()
{
    if (!sync())
        return false;
    QFile *temp = m_temp.get();
    const QByteArray from = QFile::encodeName(temp->fileName());
    if (renameFile(from, QFile::encodeName(m_path), false) != 0) {
        m_error = systemError("rename");
        discard();
        return false;
    }
    if (auto *unique = dynamic_cast<QTemporaryFile *>(temp))
        unique->setAutoRemove(false);
    temp->close();
    m_temp.reset();
    m_synced = false;
    return true;
}

void AtomicFile::syncFolder()
{
    platform::syncFolder(folder());
}

QString AtomicFile::folder() const
{
    return QFileInfo(m_path).absolutePath();
}

void AtomicFile::discard()
{
    m_synced = false;
    if (!m_temp)
        return;
    m_temp->close();
    m_temp->remove();
    m_temp.reset();
}

SpareFile::SpareFile(const QString &nativePath, const QString &suffix)
    : m_path(targetOf(nativePath))
    , m_spare(AtomicFile::temporaryPath(m_path, suffix))
{
}

void SpareFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool SpareFile::write(const QByteArray &bytes)
{
    close();
    m_error.clear();
    m_fd = ::open(QFile::encodeName(m_spare).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_error = systemError("open");
        return false;
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        m_error = systemError("fstat");
        close();
        return false;
    }
    if (const int fault = writeFault(m_spare, std::max<qint64>(0, bytes.size() - st.st_size))) {
        m_error = errorText(fault);
        close();
        return false;
    }
    // Over the old bytes first, then cut: a shorter content needs no block the spare lacks.
    if (::lseek(m_fd, 0, SEEK_SET) != 0 || !writeAll(m_fd, bytes.constData(), bytes.size())) {
        m_error = systemError("write");
        close();
        return false;
    }
    if (::ftruncate(m_fd, bytes.size()) != 0) {
        m_error = systemError("ftruncate");
        close();
        return false;
    }
    return true;
}

bool SpareFile::sync()
{
    if (m_fd < 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("not written");
        return false;
    }
    runSyncHook(m_path);
    if (::fchmod(m_fd, modeFor(m_path)) != 0) {
        m_error = systemError("fchmod");
        return false;
    }
    if (::fsync(m_fd) != 0) {
        m_error = systemError("fsync");
        return false;
    }
    // Nothing stays open for writing while the spare waits: a folder may turn read-only then.
    close();
    return true;
}

bool SpareFile::replace()
{
    close();
    const QByteArray from = QFile::encodeName(m_spare);
    const QByteArray to = QFile::encodeName(m_path);
    if (renameFile(from, to, true) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != ENOENT) {
        m_error = systemError("rename");
        return false;
    }
    // The old bytes keep their blocks under a second name, which a link gives without room;
    // without links (or a file) the spare is used up and the next content needs new room.
    const QByteArray held = from + ".old";
    ::unlink(held.constData()); // one a crash left
    const bool kept = ::link(to.constData(), held.constData()) == 0;
    if (renameFile(from, to, false) != 0) {
        m_error = systemError("rename");
        if (kept)
            ::unlink(held.constData());
        return false;
    }
    if (kept && renameFile(held, from, false) != 0)
        ::unlink(held.constData());
    return true;
}

void SpareFile::remove()
{
    close();
    ::unlink(QFile::encodeName(m_spare).constData());
    ::unlink(QFile::encodeName(m_spare + QStringLiteral(".old")).constData());
}

QString SpareFile::folder() const
{
    return QFileInfo(m_path).absolutePath();
}

void setWriteFault(std::function<int(const QString &nativePath, qint64 growth)> fault)
{
    std::lock_guard guard(g_hookLock);
    g_writeFault = std::move(fault);
}

bool isOutOfRoom(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG
        || errorNumber == EROFS || errorNumber == EACCES || errorNumber == EPERM;
}

bool isOutOfRoomText(const QString &error)
{
    // Whatever isOutOfRoom() counts among these.
    for (const int number : { ENOSPC, EDQUOT, EFBIG, EROFS, EACCES, EPERM }) {
        if (isOutOfRoom(number) && error.contains(errorText(number)))
            return true;
    }
    return false;
}

bool hasRoom(const QString &nativeFolder, qint64 bytes)
{
    bool faulted = false;
    {
        std::lock_guard guard(g_hookLock);
        faulted = bool(g_writeFault);
    }
    if (faulted)
        return writeFault(nativeFolder, bytes) == 0;
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(nativeFolder).constData(), &disk) != 0)
        return true;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize) >= bytes;
}

QByteArray readWhole(const QString &nativePath)
{
    QFile file(nativePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool appendWhole(const QString &nativePath, const QByteArray &bytes, QString *error,
                 int *errorNumber)
{
    const auto fail = [error, errorNumber](int number) {
        if (error)
            *error = errorText(number);
        if (errorNumber)
            *errorNumber = number;
        return false;
    };
    const QByteArray name = QFile::encodeName(nativePath);
    const bool existed = ::access(name.constData(), F_OK) == 0;
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int number = errno;
        ::close(fd);
        return fail(number);
    }
    int failed = writeFault(nativePath, bytes.size());
    if (!failed && !writeAll(fd, bytes.constData(), bytes.size()))
        failed = errno;
    if (failed) {
        // Cutting back needs no space; a file this call made goes again.
        [[maybe_unused]] const int cut = ::ftruncate(fd, st.st_size);
        ::close(fd);
        if (!existed)
            ::unlink(name.constData());
        return fail(failed);
    }
    ::close(fd);
    return true;
}

bool makeFolder(const QString &nativeFolder, bool parents, QString *error, int *errorNumber)
{
    const auto fail = [error, errorNumber](int number) {
        if (error)
            *error = errorText(number);
        if (errorNumber)
            *errorNumber = number;
        return false;
    };
    const QFileInfo folder(nativeFolder);
    if (folder.isDir())
        return true;
    if (const int fault = writeFault(nativeFolder, 0))
        return fail(fault);
    if (parents && !makeFolder(folder.absolutePath(), true, error, errorNumber))
        return false;
    if (::mkdir(QFile::encodeName(nativeFolder).constData(), 0777) != 0) {
        const int number = errno;
        // Made meanwhile by another hand.
        if (number != EEXIST || !QFileInfo(nativeFolder).isDir())
            return fail(number);
    }
    return true;
}

void setSyncHook(std::function<void(const QString &nativePath)> hook)
{
    std::lock_guard guard(g_hookLock);
    g_syncHook = std::move(hook);
}

void setRenameHook(std::function<int(const QString &nativePath, bool exchange)> hook)
{
    std::lock_guard guard(g_hookLock);
    g_renameHook = std::move(hook);
}

void setDiskFromEnvironment()
{
    bool ok = false;
    const int delayMs = qEnvironmentVariableIntValue("KELVANE_SLOW_DISK", &ok);
    const bool noExchange = qEnvironmentVariableIsSet("KELVANE_NO_RENAME_EXCHANGE");
    const QByteArray whileFile = qgetenv("KELVANE_SLOW_DISK_WHILE");
    const auto hold = [delayMs, whileFile] {
        if (delayMs <= 0 || (!whileFile.isEmpty() && ::access(whileFile.constData(), F_OK) != 0))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    };
    // As on such a disk, a lookup in a folder waits while a rename in it is under way.
    struct Renaming {
        std::mutex mutex;
        std::condition_variable done;
        QHash<QString, int> folders;
    };
    static Renaming renaming;
    const auto folderOf = [](const QString &path) { return path.left(path.lastIndexOf(u'/')); };
    if (ok && delayMs > 0) {
        setSyncHook([hold](const QString &) { hold(); });
        paths::setLookupHook([](const QString &folder) {
            std::unique_lock lock(renaming.mutex);
            renaming.done.wait(lock, [&] { return renaming.folders.value(folder) == 0; });
        });
    }
    if ((ok && delayMs > 0) || noExchange) {
        setRenameHook([hold, noExchange, folderOf](const QString &path, bool exchange) {
            if (exchange && noExchange)
                return EINVAL;
            const QString folder = folderOf(path);
            {
                std::lock_guard lock(renaming.mutex);
                ++renaming.folders[folder];
            }
            hold();
            {
                std::lock_guard lock(renaming.mutex);
                if (--renaming.folders[folder] == 0)
                    renaming.folders.remove(folder);
            }
            renaming.done.notify_all();
            return 0;
        });
    }
}

namespace {

// The slot at offset at, cut short at the end of bytes.
QByteArrayView slotAt(const QByteArray &bytes, qsizetype at, int slotLength)
{
    return QByteArrayView(bytes.constData() + at, std::min<qsizetype>(slotLength, bytes.size() - at));
}

} // namespace

namespace {

// The offsets in old of the slots bytes keeps, in order; none when bytes is not such a list.
std::optional<QList<qsizetype>> keptSlots(const QByteArray &old, const QByteArray &bytes, int slotLength)
{
    if (slotLength <= 0 || bytes.size() >= old.size())
        return std::nullopt;
    QList<qsizetype> kept;
    qsizetype from = 0;
    for (qsizetype at = 0; at < bytes.size(); at += slotLength) {
        const QByteArrayView slot = slotAt(bytes, at, slotLength);
        for (;;) {
            if (from >= old.size())
                return std::nullopt;
            const QByteArrayView candidate = slotAt(old, from, slotLength);
            from += slotLength;
            if (candidate == slot) {
                kept.append(from - slotLength);
                break;
            }
        }
    }
    return kept;
}

// One slot fewer in place: the slots from the first that changes written over the front, flushed,
// then the cut. A failure puts the old slots back, so the file holds one of the two contents.
bool dropOneSlot(int fd, const QString &nativePath, const QByteArray &old, const QByteArray &bytes,
    int slotLength, const char **step)
{
    qsizetype same = 0;
    while (same < bytes.size()
        && slotAt(bytes, same, slotLength) == slotAt(old, same, slotLength))
        same += slotLength;
    same = std::min(same, bytes.size());
    const auto putBack = [&](qsizetype upTo) {
        const int number = errno;
        [[maybe_unused]] const ssize_t back
            = ::pwrite(fd, old.constData() + same, size_t(upTo - same), off_t(same));
        errno = number;
    };
    for (qsizetype at = same; at < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + at, size_t(bytes.size() - at), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            // A size limit, say, refused the rest.
            putBack(at);
            *step = "write";
            return false;
        }
        at += n;
    }
    // The file as a crash before the cut leaves it.
    runSyncHook(nativePath);
    if (same < bytes.size() && ::fdatasync(fd) != 0) {
        putBack(bytes.size());
        *step = "fdatasync";
        return false;
    }
    if (::ftruncate(fd, off_t(bytes.size())) != 0) {
        putBack(bytes.size());
        *step = "ftruncate";
        return false;
    }
    if (::fsync(fd) != 0) {
        *step = "fsync";
        return false;
    }
    return true;
}

} // namespace

bool keepsSlotsOf(const QByteArray &old, const QByteArray &bytes, int slotLength)
{
    return keptSlots(old, bytes, slotLength).has_value();
}

bool writeShorterInPlace(const QString &nativePath, const QByteArray &bytes, int slotLength,
    QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (const int fault = writeFault(nativePath, 0))
        return fail(errorText(fault));
    const int fd = ::open(QFile::encodeName(targetOf(nativePath)).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(systemError("open"));
    const auto failClosing = [&](const char *step) {
        const QString why = systemError(step);
        ::close(fd);
        return fail(why);
    };
    QByteArray old;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return failClosing("fstat");
    old.resize(qsizetype(st.st_size));
    if (::pread(fd, old.data(), size_t(old.size()), 0) != ssize_t(old.size()))
        return failClosing("read");
    const std::optional<QList<qsizetype>> kept = keptSlots(old, bytes, slotLength);
    if (!kept) {
        ::close(fd);
        return fail(QStringLiteral("not a shorter list of the file's rows"));
    }
    // A slot at a time, the first that goes first: a crash between a write and its cut leaves
    // only that step's old last slot once more at the end.
    QList<qsizetype> left;
    for (qsizetype at = 0; at < old.size(); at += slotLength)
        left.append(at);
    QByteArray now = old;
    while (left.size() > kept->size()) {
        qsizetype i = 0;
        while (i < kept->size() && left[i] == (*kept)[i])
            ++i;
        left.removeAt(i);
        QByteArray next;
        for (const qsizetype at : left)
            next += slotAt(old, at, slotLength).toByteArray();
        const char *step = nullptr;
        if (!dropOneSlot(fd, nativePath, now, next, slotLength, &step))
            return failClosing(step);
        now = next;
    }
    ::close(fd);
    return true;
}

bool writeFileAtomically(const QString &nativePath, const QByteArray &bytes, QString *error)
{
    AtomicFile file(nativePath);
    const bool ok = file.open() && file.write(bytes) && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace platform
