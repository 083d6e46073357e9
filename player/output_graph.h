#pragma once

#include "player/window_messages.h"

#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
typedef struct _GstElement GstElement;

namespace pexorin {

class AudioRing;
class FrameDisplay;

// One output frame read back from the tap.
struct TapFrame {
    std::vector<uint8_t> bytes; // premultiplied BGRA, top-down rows
    int width = 0;
    int height = 0;
    int stride = 0;
    uint64_t pts = 0; // nanoseconds from the start of the output
    uint64_t duration = 0; // nanoseconds
};

// One block of output sound read back from the audio tap.
struct TapAudioBlock {
    std::vector<int16_t> samples; // 48 kHz stereo, interleaved L R
    uint64_t pts = 0; // nanoseconds from the start of the output
    uint64_t duration = 0; // nanoseconds
};

// AudioOutput value that sends the sound to the video output card's audio renderer.
constexpr int32_t DeckLinkAudioOutput = 1;

// The control's output: composed frames leave through one pipeline, a frame source fed by the
// output's own thread, then a tee whose branches are the renderer (a window or the video
// output card) and a tap that readers can pull from. Later branches (recording, broadcast)
// hang off the same tee. The sound has a source and tee of its own beside the picture's: its
// thread takes 40 ms blocks from the audio ring (silence when the ring is empty) to the
// sound device (or the card's audio renderer) and an audio tap.
class OutputGraph {
public:
    OutputGraph();
    ~OutputGraph();
    OutputGraph(const OutputGraph &) = delete;
    OutputGraph &operator=(const OutputGraph &) = delete;

    // How many frames the tap keeps for a reader; older ones are dropped. Read by build().
    void setTapDepth(int frames);
    // AudioOutput: DeckLinkAudioOutput asks for the card's audio renderer, when one is found;
    // otherwise the sound goes to the system's audio device. With KELVANE_NO_SOUND set (the
    // tests), or no usable device, it goes only to the audio tap. Read by build().
    void setAudioOutput(int32_t audioOutput);

    // Builds and runs the output at width x height. DeckLinkVideoOutput sends it to the card
    // at 25 frames per second, or, when no card is found, to a window of its own; any other
    // value renders at fps into a window placed over displayParent's client area (none: the
    // frames go only to the tap). Sets ScrollStepFactor. Any earlier output is stopped first.
    // False when the size is unusable or the pipeline cannot run.
    bool build(int width, int height, double fps, int32_t videoOutput, FrameSourceFn source,
        QWidget *displayParent = nullptr);
    // The same with a source that also draws the window's picture at the size the window shows
    // it: the window gets that picture, once per output frame and only while it is shown, and
    // never reads the whole frame back.
    bool buildWithView(int width, int height, double fps, int32_t videoOutput,
        ViewedFrameSourceFn source, QWidget *displayParent = nullptr);

    // Ends the thread, stops the pipeline and frees it; safe to call more than once.
    void stop();

    bool isRunning() const;
    // True when the frames go to the video output card.
    bool usesCard() const;
    double frameRate() const;
    QSize frameSize() const;
    // Frames delivered since the output was last built.
    int64_t frameCounter() const;
    // Time the frame source took for them, in ms (for the benchmark).
    double composeMs() const;
    // The window showing the output, or null (card output, or no window asked for).
    FrameDisplay *display() const;

    // Waits up to timeoutMs for the oldest frame the tap holds and takes it.
    std::optional<TapFrame> pullTapFrame(int timeoutMs);

    // The output's sound queue; the graphs' audio renderers write to it. It lives as long as
    // this object; its memory is there while the output runs.
    std::shared_ptr<AudioRing> audioRing() const;
    // True when the sound goes to the card's audio renderer.
    bool usesCardAudio() const;
    // How many blocks the audio tap keeps for a reader; older ones are dropped. Read by build().
    void setAudioTapDepth(int blocks);
    // Waits up to timeoutMs for the oldest block the audio tap holds and takes it.
    std::optional<TapAudioBlock> pullTapAudio(int timeoutMs);

    // The running pipeline (borrowed; null while stopped), whose tees "tee" and "audtee" take
    // further branches such as a recording.
    GstElement *pipeline() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace pexorin
