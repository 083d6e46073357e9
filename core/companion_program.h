#pragma once

#include <QList>
#include <QString>

// The maker's companion program, "Pelmora.exe" in the program folder. It counts as running
// while a process started from that file exists.
namespace companion {

// Native path of the program folder's Pelmora.exe.
QString programFile();

// Processes whose executable is nativeFile (compared by canonical path).
QList<qint64> processesOf(const QString &nativeFile);

// Starts the companion program when its file exists and no process of it runs. Returns the
// new process id, or 0 when nothing was started; errors are ignored.
qint64 start();

} // namespace companion

// Asks every running companion program to end (SIGTERM), without waiting. Returns how many were
// asked; errors are ignored.
int ClosePelmora();
