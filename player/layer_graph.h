#pragma once

#include "player/graph.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace pexorin {

class Compositor;
class ImageSequenceSource;
class LayerRenderer;

namespace layer_status {
constexpr int32_t FileNotFound = static_cast<int32_t>(0x80070002);
constexpr int32_t InvalidArgument = static_cast<int32_t>(0x80070057);
} // namespace layer_status

// A new bin (floating) playing sound on the system's default audio device through a volume
// control named "Volume"; under KELVANE_NO_SOUND the sound goes nowhere. paced: the sound keeps
// its times (a file), else it plays as it comes. nullptr when an element is missing.
GstElement *makeDefaultAudioRenderer(bool paced);

// Sets the "Volume" control of a layer graph to level hundredths of a decibel (0 full, -10000
// silence); levels outside that range are refused and change nothing. "No interface" when the
// graph has no sound.
int32_t setLayerVolume(CDSGraph &graph, int64_t level);

// True for names a video layer refuses: a bare IPv4 address (the live settings' placeholder) or
// anything with "://" that is not a stream it can fetch.
bool isLayerAddress(const QString &name);

// Removes the picture of a bitmap slot under its slot lock.
void removeSlotPicture(Compositor &compositor, int slot);

// A layer graph playing a file: "src" through a decoder, its picture into the layer renderer
// "Render" at the pictures' times, its sound (when asked) to the default audio device as
// "Default Audio Renderer"; other streams are dropped.
class VideoLayerGraph : public CDSGraph {
public:
    VideoLayerGraph(Compositor &compositor, int layer, const std::atomic<int> &deinterlace);
    ~VideoLayerGraph() override;

    // Adds the file at nativePath as "src"; "file not found" when it cannot be read.
    int32_t addSource(const QString &nativePath);
    // Adds a network stream, fetched and decoded by "Decoder".
    int32_t addAddress(const QString &uri);
    // Adds "Render"; the source's streams are connected as they appear.
    int32_t addRenderer(bool withSound);
    LayerRenderer &renderer() { return *m_renderer; }
    // Every stream of the source has appeared and none is a picture.
    bool withoutPicture() const { return m_allPads.load() && !m_videoLinked.load(); }

private:
    struct Callbacks;

    void connectDecoder();
    void onPadAdded(GstPad *pad);

    std::unique_ptr<LayerRenderer> m_renderer;
    GstElement *m_decoder = nullptr; // held by the pipeline
    bool m_withSound = false;
    std::mutex m_linkLock;           // pads appear on the source's streaming threads
    std::atomic<bool> m_videoLinked{false};
    std::atomic<bool> m_audioLinked{false};
    std::atomic<bool> m_allPads{false};
};

// A layer graph of numbered pictures: the sequence source writes the slot itself; the graph
// runs, pauses and stops it.
class SequenceLayerGraph : public CDSGraph {
public:
    explicit SequenceLayerGraph(std::unique_ptr<ImageSequenceSource> source);
    ~SequenceLayerGraph() override;

    ImageSequenceSource &source() { return *m_source; }
    // StartVideoLayer's modes: 0 rewinds (a pushed sequence cannot), 1 pauses, others run.
    int32_t startLayer(int mode);

private:
    std::unique_ptr<ImageSequenceSource> m_source;
};

} // namespace pexorin
