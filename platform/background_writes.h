#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Files a start lays down that the user-interface thread must not wait for: on a slow disk each
// rename takes seconds, and a lookup in the folder waits behind it. Each file goes in whole (an
// atomic rewrite, its folder made first) on a thread of its own, in the order asked. Until it is
// on disk its bytes are kept here, so a reader that comes first sees what the file will hold.
// What still waits when the process ends is left out: the next start lays it down again.
namespace platform {
namespace background {

// Queues the file's bytes under its stored path. unlessPresent: never over a file that exists
// when its turn comes (that file holds). done, when given, runs later on the application's
// thread with the error, empty when the file went in or was already there.
void write(const QString &storedPath, const QByteArray &bytes, bool unlessPresent,
    std::function<void(const QString &error)> done = nullptr);
// The bytes of a file still on its way to disk, by its stored path (without regard to case).
std::optional<QByteArray> pending(const QString &storedPath);
// Waits until every write asked so far is done.
void settle();

} // namespace background
} // namespace platform
