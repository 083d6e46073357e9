#pragma once

#include <QImage>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <mutex>
#include <vector>

typedef struct _GstElement GstElement;
typedef struct _GstCaps GstCaps;

namespace pexorin {

class Compositor;

// The video renderer of a layer graph: writes every frame into its bitmap slot's picture with
// the layer's key. Frames are made in a picture of the renderer's own and swapped with the slot's
// under the frame lock, so a composed frame never mixes two layer frames and nothing is allocated
// per frame. It writes only while the slot holds the picture it installed.
class LayerRenderer {
public:
    // layer: the layer number, slot layer mod 50. deinterlace is read on every frame.
    LayerRenderer(Compositor &compositor, int layer, const std::atomic<int> &deinterlace);
    ~LayerRenderer();
    LayerRenderer(const LayerRenderer &) = delete;
    LayerRenderer &operator=(const LayerRenderer &) = delete;

    // A new bin (floating) taking any raw video into BGRA frames for this renderer; its sink
    // pad is "sink". paced: frames are shown at their times (a file), else as they come.
    GstElement *makeElement(bool paced = false);
    // Waits until the video's size reaches the renderer, at most ms, ending early when giveUp
    // says so; empty when no picture came.
    QSize waitForSize(int ms, const std::function<bool()> &giveUp);
    // Size of the video the element will get, from its caps now; empty when unknown.
    QSize negotiatedSize() const;

    // Gives the slot a cleared picture of size w x h and the layer's fields: sizes, reference
    // size = the output frame size, alpha, key (-1 none, -2 the frames' own alpha, else
    // 0x00RRGGBB). When position is set, X and Y as well.
    void installSlot(int width, int height, int32_t alpha, int32_t transparentColor);
    // Stops writing into the slot for good.
    void detach() { m_detached = true; }
    bool writesSlot() const;

    // One BGRA frame (top-down rows).
    void render(const uint8_t *pixels, int stride, int width, int height);
    int64_t framesRendered() const { return m_frames.load(); }

private:
    struct Callbacks;

    Compositor &m_compositor;
    const int m_layer;
    const int m_slot;
    const std::atomic<int> &m_deinterlace;
    GstElement *m_sink = nullptr; // held while the renderer lives
    std::atomic<bool> m_detached{false};
    std::atomic<int64_t> m_frames{0};

    std::mutex m_sizeLock;
    std::condition_variable m_sizeKnown;
    QSize m_size; // the stream's, from its caps; m_sizeLock

    std::mutex m_renderLock;      // one frame at a time
    int32_t m_transparent = -1;   // guarded by the frame lock
    QImage m_back;                // the picture the next frame is made in
    qint64 m_frontKey = 0;        // the slot's picture while it is ours; frame lock
    std::vector<uint8_t> m_mask;
    std::vector<uint8_t> m_soft; // one row of the soft mask
};

} // namespace pexorin
