/*
 * Keeps one copy of the program running by taking two things that one process at a time can hold:
 * a lock on a file named after the program's path, and a listening port on the local host. The
 * system releases both when the process ends, even after a crash. Only a clear sign of another
 * holder shows a message and returns EndProgram; other failures let start-up go on.
 */
#include "core/instance_guard.h"

#include "core/store.h"
#include "platform/messages.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

void refuse(const QString &text)
{
    platform::messages::systemBox(nullptr, QMessageBox::NoIcon,
                                  QGuiApplication::applicationDisplayName(), text);
}

} // namespace

InstanceGuard::InstanceGuard(const QString &lockFolder) : m_lockFolder(lockFolder)
{
}

InstanceGuard::~InstanceGuard()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

GuardOutcome InstanceGuard::checkPreviousInstance(const QString &programPath)
{
    // A second call must not try again: flock ties the lock to one open of the file, so a fresh
    // open here would collide with the object's own lock.
    if (m_lockFd >= 0)
        return GuardOutcome::GoOn;
    // The canonical path, so a link or a "..\" spelling names the same program file.
    const QFileInfo program(programPath);
    // canonicalFilePath is empty for a missing file, which would give all such paths the same
    // lock.
    const QString path = program.exists() ? program.canonicalFilePath() : program.absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString lockFile = QDir(m_lockFolder).filePath("kelvane-" + QString::fromLatin1(hash) + ".lock");

    // Close-on-exec: a program started later (the companion program) must not keep the lock.
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return GuardOutcome::GoOn; // nothing tells that another copy runs
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_lockFd = fd;
        return GuardOutcome::GoOn;
    }
    // Read before close, which may change errno.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    if (!held)
        return GuardOutcome::GoOn;
    refuse("Software is Already running...");
    return GuardOutcome::EndProgram;
}

quint16 InstanceGuard::editionPort()
{
    return store().PyrrellEdition == 1 ? PyrrellGuardPort : GuardPort;
}

GuardOutcome InstanceGuard::GuardInstancePort(quint16 port)
{
    if (Winsock1.isListening())
        return GuardOutcome::GoOn;
    if (Winsock1.listen(QHostAddress::LocalHost, port))
        return GuardOutcome::GoOn;
    if (Winsock1.serverError() != QAbstractSocket::AddressInUseError)
        return GuardOutcome::GoOn;
    refuse(store().SoftwareName + " is Already running...");
    return GuardOutcome::EndProgram;
}
