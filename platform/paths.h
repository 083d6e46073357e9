#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// One folder, the root, stands for the computer: drive X: is <root>/drives/X and the program's
// own folder is C:\Kelvane. Stored paths stay in Windows form and are turned into native paths
// only at the file-system boundary.
namespace paths {

// The root: --root DIR wins, then KELVANE_ROOT, then ~/.local/share/kelvane.
// initRoot removes "--root DIR" (or "--root=DIR") from args.
void initRoot(QStringList &args);
void setRoot(const QString &nativeDir);
QString root();

// "C:\Kelvane", the program's own folder in Windows form (App.Path).
QString appPath();

QString driveFolder(QChar drive);       // native folder of a drive
bool driveExists(QChar drive);
QStringList drives();                    // "C:", "D:" ... of the existing drives, sorted

// A stored path to a native one. Backslashes and slashes after a drive separate components;
// a path without a drive lies on drive C (a relative one under the program folder); ".." never
// climbs above its drive. Each component is matched without regard to case when the exact name
// is missing; a component found nowhere keeps the spelling given. An absolute native path
// ("/media/clips/a.avi") passes through unchanged.
QString toNative(const QString &storedPath);

// toNative() of the path as it resolved the first time this run asked for it (under the same
// root): for the files a session rewrites while it plays, since on a slow disk a lookup in a
// folder waits behind a rename in it.
QString toNativeOnce(const QString &storedPath);

// Runs before each lookup toNative() makes in a folder, on the looking thread, with the folder's
// native path; for tests and for the stand-in of a slow disk.
void setLookupHook(std::function<void(const QString &nativeFolder)> hook);

// The Windows form of a native path under the root ("X:\a\b"); a native path outside the
// drives comes back unchanged.
QString toStored(const QString &nativePath);

// Joins a folder and a name with one backslash.
QString join(const QString &folder, const QString &name);

// Whether a stored path names an existing file (not a folder), or one on its way to disk
// (background_writes.h).
bool isFile(const QString &storedPath);

} // namespace paths
} // namespace platform
