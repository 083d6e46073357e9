#include "platform/atomic_file.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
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

QString systemError(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step),
                                        QString::fromLocal8Bit(std::strerror(errno)));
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
    if (m_temp->write(bytes) != bytes.size()) {
        m_error = m_temp->errorString();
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
    struct stat old;
    const mode_t mode = ::stat(QFile::encodeName(m_path).constData(), &old) == 0
        ? (old.st_mode & 07777) : defaultMode();
    if (::fchmod(fd, mode) != 0) {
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
    if (::rename(from.constData(), QFile::encodeName(m_path).constData()) != 0) {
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

void setSyncHook(std::function<void(const QString &nativePath)> hook)
{
    std::lock_guard guard(g_hookLock);
    g_syncHook = std::move(hook);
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
