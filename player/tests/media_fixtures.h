#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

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

// Counts GStreamer objects (pipelines, elements) still alive, by a weak reference on each.
class ObjectWatch {
public:
    ObjectWatch();
    void watch(void *gobject);
    int alive() const;
    // GStreamer's own worker threads may hold an object a moment after its owner lets go.
    bool waitUntilAliveAtMost(int count, int ms = 5000) const;

private:
    std::shared_ptr<std::atomic<int>> m_alive;
};

// Waits until the pipeline's stream has ended: no streaming thread at work, every sink past the
// end, or the pipeline held in pause. Each message the end had to post is posted by then.
bool waitUntilStreamEnded(void *pipeline, int ms = 10000);

// Open file descriptors of this process.
int openDescriptors();
// Memory of this process in RAM, in bytes; the test fails when the figure cannot be read.
int64_t residentBytes();

// Writes the file; false (with the reason in *error) when it could not be made.
bool makeMedia(const QString &path, Media kind, const Clip &clip = {}, QString *error = nullptr);

// Runs a pipeline description to its end; false (with the reason in *error) on an error or
// after a minute.
bool runToEnd(const QString &description, QString *error = nullptr);

// The pipeline description makeMedia runs (shown when a file cannot be made).
QString pipelineFor(const QString &path, Media kind, const Clip &clip = {});

} // namespace media_fixtures
