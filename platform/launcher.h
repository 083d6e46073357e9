#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Outside programs, always with an argument list and never through a shell.
namespace launcher {

// Starts a program detached. False, with a message in *error, when it cannot be started.
bool start(const QString &program, const QStringList &arguments, qint64 *pid = nullptr,
           QString *error = nullptr, const QString &workingDirectory = QString());

// Unblocks every signal: run in a started program's process before it runs, since the program
// blocks its quit signals in all threads (see blockQuitSignals).
void unblockSignalsInChild();

// Opens a file or folder (native path) with the desktop's default application.
bool openWithDesktop(const QString &nativePath, QString *error = nullptr);
// The program used for openWithDesktop (xdg-open unless changed, e.g. by a test).
void setDesktopOpener(const QString &program);
QString desktopOpener();

} // namespace launcher
} // namespace platform
