#pragma once

#include <QString>

#include <cstdint>

// Tiny media files made at test time from GStreamer's test sources.
namespace media_fixtures {

enum class Media {
    Avi,    // MPEG-4 part 2 video, PCM sound
    AviDv,  // DV video (720 x 576 at 25 frames per second whatever the clip asks)
    Wmv,    // Windows Media video and audio in ASF
    MpegTs, // MPEG-2 video, MPEG audio in a transport stream
    MpegPs, // the same in a program stream
    Mp4,    // H.264 and AAC
    Mkv,    // H.264 and Vorbis in Matroska
    Wav,    // sound only
    Mp3,    // sound only
    Png,    // still picture
    Jpeg,   // still picture
};

struct Clip {
    int width = 160;
    int height = 120;
    int fps = 25;
    double seconds = 1.0;
    bool audio = true;
    // 0xRRGGBB of a plain picture; -1 for colour bars.
    int32_t colour = -1;
};

// Writes the file; false (with the reason in *error) when it could not be made.
bool makeMedia(const QString &path, Media kind, const Clip &clip = {}, QString *error = nullptr);

// The pipeline description makeMedia runs (shown when a file cannot be made).
QString pipelineFor(const QString &path, Media kind, const Clip &clip = {});

} // namespace media_fixtures
