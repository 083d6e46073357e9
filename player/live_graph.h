#pragma once

#include "player/graph.h"

#include <QSize>
#include <QString>

#include <memory>
#include <mutex>

namespace pexorin {

class AudioRing;
class FrameRenderer;
class LayerRenderer;
struct RendererContext;

// A playback graph fed by a capture device instead of a file. Its elements carry the names the
// live input's filters are known by: "vr" (the frame renderer), "ar" (the output's sound),
// "LiveVideo", "LiveAudio", "DVSplitter", "DVCodec" and "Render" (a layer renderer).
class LiveGraph : public CDSGraph {
public:
    enum class Kind { Any, Video, Audio, Interleaved };

    LiveGraph(RendererContext &context, int serial);
    ~LiveGraph() override;

    FrameRenderer &renderer() { return *m_renderer; }
    // Adds "vr".
    int32_t addVideoRenderer();
    // Adds "ar" on the output's sound ring.
    int32_t addAudioRenderer(std::shared_ptr<AudioRing> ring);
    // Adds a device's element under name inside a bin of that name whose first source pad is
    // the device's picture through a size filter ("video") and whose second its sound
    // ("audio"), when it has one. Takes the floating reference.
    int32_t addDevice(GstElement *device, const char *name);
    // Adds the DV decoder under name: its pictures at 1 / divisor of their size (0: as the
    // decoder gives them).
    int32_t addDvDecoder(const char *name, int divisor);
    // Asks the device named name for width x height; false (format left alone) when it does
    // not offer that size.
    bool setCaptureSize(const char *name, int width, int height);
    // Connects a source pad of from offering kind to the sink pad of to; a pad that appears
    // later is connected then. to nullptr with kind Audio: the system's default audio device.
    int32_t connect(GstElement *from, GstElement *to, Kind kind);
    // Suggests capture periods of bytes to each source pad of element; the status of the last
    // suggestion ("no interface" when the element cannot take one).
    int32_t suggestBufferBytes(GstElement *element, int bytes);

    // A device's source pads left unconnected take what comes and drop it, as an unconnected
    // pin of a device would; an unconnected pad would stop the whole graph.
    void dropUnconnected(GstElement *device);
    // The size the video renderer will get (or gets), empty when unknown.
    QSize videoSize() const;
    // "%" and each element's name, in the pipeline's order.
    QString filterReport() const;

    // The layer renderer "Render" of a live picture into a bitmap slot, when there is one.
    std::shared_ptr<LayerRenderer> overlay;

private:
    struct Callbacks;
    struct PendingLink;

    void renderSample(GstSample *sample);

    RendererContext &m_context;
    std::unique_ptr<FrameRenderer> m_renderer;
    GstElement *m_videoSink = nullptr; // borrowed
    std::mutex m_sampleLock;
    GstCaps *m_lastCaps = nullptr;     // guarded by m_sampleLock
};

} // namespace pexorin
