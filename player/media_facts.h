#pragma once

#include <QString>

#include <optional>

namespace pexorin {

// What a media file holds, as its container and streams describe themselves.
struct MediaFacts {
    QString container; // empty when the file has none (a bare stream)
    bool hasVideo = false;
    QString videoCodec;
    int width = 0;
    int height = 0;
    double framesPerSecond = 0; // 0: not told
    bool hasAudio = false;
    QString audioCodec;
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0; // 0: not told
};

// Reads the facts of a file on this computer, waiting at most timeoutMs. Nothing when the file
// cannot be read, with the reason in error.
std::optional<MediaFacts> readMediaFacts(const QString &nativePath, QString *error = nullptr,
    int timeoutMs = 5000);

} // namespace pexorin
