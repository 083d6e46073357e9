/*
 * Finds, starts and ends the companion program by looking through /proc for processes whose
 * executable is its file. start() and ClosePelmora() both rely on processesOf(), so no process id
 * is stored between calls and a copy started by other means counts too.
 */
#include "core/companion_program.h"

#include "platform/launcher.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <climits>
#include <unistd.h>

namespace companion {

namespace {

QString executableOf(const QString &pid)
{
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    char buffer[PATH_MAX];
    // readlink() adds no terminating zero, so the length comes from n. A result that fills the
    // buffer may be cut off and counts as unreadable.
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
    if (n <= 0 || size_t(n) >= sizeof buffer)
        return QString();
    return QFile::decodeName(QByteArray(buffer, int(n)));
}

} // namespace

QString programFile()
{
    return platform::paths::toNative(
        platform::paths::join(platform::paths::appPath(), QStringLiteral("Pelmora.exe")));
}

QList<qint64> processesOf(const QString &nativeFile)
{
    QList<qint64> found;
    const QString wanted = QFileInfo(nativeFile).canonicalFilePath();
    // A missing file has no canonical path. Stopping here also keeps the empty string of an
    // unreadable process from matching an empty wanted path.
    if (wanted.isEmpty())
        return found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        // Processes of other users cannot be read and are not ours to find.
        if (isPid && executableOf(entry) == wanted)
            found << pid;
    }
    return found;
}

qint64 start()
{
    const QString file = programFile();
    if (!QFileInfo(file).isFile() || !processesOf(file).isEmpty())
        return 0;
    qint64 pid = 0;
    if (!platform::launcher::start(file, {}, &pid, nullptr,
                                   platform::paths::toNative(platform::paths::appPath())))
        return 0;
    return pid;
}

} // namespace companion

int ClosePelmora()
{
    int asked = 0;
    for (qint64 pid : companion::processesOf(companion::programFile())) {
        // Counts just the processes the signal could be sent to; one that ended meanwhile is left
        // out.
        if (::kill(pid_t(pid), SIGTERM) == 0)
            ++asked;
    }
    return asked;
}
