#pragma once

#include <QString>
#include <QStringList>

// The files of a folder that match a pattern, listed the same way by the file browser and by the
// file lists of the playlist and the playout.

// Whether a file name matches one of the ";"-separated patterns ("*.png;*.tga"), without regard
// to case. "*.*" and "*" take every name, names without an extension too; a pattern naming
// nothing takes every name as well.
bool matchesPattern(const QString &name, const QString &pattern);

// Case-blind order, with the exact spelling breaking ties so that "Skins" and "skins" keep a
// fixed order.
void sortFileNames(QStringList &names);

// The existing folder a stored path names, spelled as on disk ("C:\", "D:\Clips"); empty when
// it is no folder.
QString existingFolder(const QString &folder);

// The names of the files in a folder (stored path) that match the pattern, sorted.
QStringList matchingFiles(const QString &folder, const QString &pattern);
