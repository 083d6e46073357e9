/*
 * Starts outside programs detached, after checking that they can be found, and opens files by
 * passing their path to a configurable opener. The opener's name is shared state, read and written
 * under g_mutex.
 */
#include "platform/launcher.h"

#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

namespace platform::launcher {

namespace {
QMutex g_mutex;
QString g_opener = QStringLiteral("xdg-open");
} // namespace

bool start(const QString &program, const QStringList &arguments, qint64 *pid, QString *error,
           const QString &workingDirectory)
{
    // A name with a slash is checked as a file path; a bare name is looked up on the PATH.
    const bool hasPath = program.contains('/');
    if (program.isEmpty() || (hasPath && !QFileInfo(program).isExecutable())
        || (!hasPath && QStandardPaths::findExecutable(program).isEmpty())) {
        if (error)
            *error = QStringLiteral("Program not found: %1").arg(program);
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    // A signal mask survives exec, so it has to be cleared in the child before the new program
    // takes over.
    process.setChildProcessModifier(&unblockSignalsInChild);
    qint64 id = 0;
    if (!process.startDetached(&id)) {
        if (error)
            *error = QStringLiteral("Cannot start %1: %2").arg(program, process.errorString());
        return false;
    }
    if (pid)
        *pid = id;
    return true;
}

void unblockSignalsInChild()
{
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
}

bool openWithDesktop(const QString &nativePath, QString *error)
{
    // desktopOpener returns a copy, so the lock is not held during the start.
    return start(desktopOpener(), {nativePath}, nullptr, error);
}

void setDesktopOpener(const QString &program)
{
    QMutexLocker lock(&g_mutex);
    g_opener = program;
}

QString desktopOpener()
{
    QMutexLocker lock(&g_mutex);
    return g_opener;
}

} // namespace platform::launcher
