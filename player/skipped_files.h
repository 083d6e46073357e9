#pragma once

#include <QString>

#include <functional>

namespace pexorin {

// Where the player tells of a file it passes over while playing (a picture of a sequence it
// cannot show): the program hands it a sink that writes its debug trace. The sink is called on
// the player's own threads, once for each version of a file; without one the line goes to the
// message log.
using SkippedFileSink = std::function<void(const QString &line)>;
// Returns the sink it replaces. Once it returns, the old sink is no longer being called.
SkippedFileSink setSkippedFileSink(SkippedFileSink sink);

// Tells the sink of nativePath, unless this version of it (same inode, size and time) was told
// already, so a sequence that loops over a damaged file leaves one line.
void reportSkippedFile(const QString &nativePath, const QString &line);

} // namespace pexorin
