#pragma once

#include <QString>
#include <QStringList>

// Starting a program with the desktop session: its entry in the user's autostart folder,
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when the variable is unset).
namespace platform::autostart {

QString entryPath(const QString &name); // native path of <name>.desktop
bool exists(const QString &name);

// The Exec= value that runs command (program first), each argument quoted as the desktop entry
// rules ask when it holds a blank or another reserved character.
QString execLine(const QStringList &command);

// The outcome of a change: 0, or the system's error number of the step that failed.
struct Result {
    int openError = 0; // making the autostart folder
    int setError = 0; // writing the entry
};
// Writes the entry (replacing one of the same name) so that a crash leaves the old one whole.
Result set(const QString &name, const QStringList &command);
// Removes the entry; a missing one is no error.
void remove(const QString &name);

} // namespace platform::autostart
