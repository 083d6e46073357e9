// The control's layer graphs: video files, capture devices and picture sequences playing into
// bitmap slots beside the programme.
#include "player/Pexor.h"

#include "player/compositor.h"
#include "player/event_pump.h"
#include "player/frame_renderer.h"
#include "player/image_sequence_source.h"
#include "player/input_router.h"
#include "player/layer_graph.h"
#include "player/layer_renderer.h"
#include "player/live_graph.h"
#include "player/pexor_live.h"
#include "player/playback_graph.h"

#include "platform/paths.h"

#include <QMetaMethod>

using namespace pexorin;

namespace {

constexpr int Layers = 50;
constexpr int SilentLayer = 10;  // its sound is never played
constexpr int PictureOnly = -5;  // AudioDeviceIndex: no sound device
constexpr int SequenceFileLimit = 3000;
constexpr int CaptureBytes = 4096;
// How long a member waits for a new layer's picture size.
constexpr int SizeWaitMs = 5000;

bool validLayer(int index)
{
    return index >= 0 && index < Layers;
}

} // namespace

void Pexor::placeLayer(int Index, int X, int Y, int ScrollX, int ScrollY)
{
    std::lock_guard guard(m_compositor->frameLock());
    BitmapSlot &slot = m_compositor->bitmapSlot(Index % Layers);
    slot.X = X;
    slot.Y = Y;
    slot.ScrollXStep = ScrollX;
    slot.ScrollYStep = ScrollY;
}

void Pexor::keepLayerStatus(int32_t status)
{
    m_status = status;
    if (status < 0)
        debugBox(status);
}

void Pexor::dropLayerGraphWriting(int slot)
{
    // Layer graph n writes slot n.
    if (validLayer(slot))
        m_layerGraphs[slot].reset();
}

void Pexor::SetVideoOverlay(int Index, const QString &VideoFile, int X, int Y,
                            int TransparentColor, int Alpha, int)
{
    if (!validLayer(Index))
        return;
    m_layerGraphs[Index].reset();
    if (VideoFile.isEmpty()) {
        removeSlotPicture(*m_compositor, Index);
        return;
    }
    placeLayer(Index, X, Y, 0, 0);
    auto graph = std::make_unique<VideoLayerGraph>(*m_compositor, Index,
                                                   m_rendererContext->deinterlaceInput);
    VideoLayerGraph &g = *graph;
    m_layerGraphs[Index] = std::move(graph);
    // A stream is fetched like the main video's; a placeholder address leaves the graph empty
    // like one whose source failed.
    const int32_t added = isLayerAddress(VideoFile) ? layer_status::FileNotFound
                          : isNetworkAddress(VideoFile)
                              ? g.addAddress(VideoFile)
                              : g.addSource(platform::paths::toNative(VideoFile));
    keepLayerStatus(added);
    if (added < 0)
        return;
    keepLayerStatus(g.addRenderer(Index != SilentLayer));
    g.pause();
    const QSize size = g.renderer().waitForSize(
        SizeWaitMs, [&g] { return g.hasEvents() || g.withoutPicture(); });
    if (size.isEmpty()) {
        keepLayerStatus(status::CannotConnect);
        removeSlotPicture(*m_compositor, Index);
    } else {
        g.renderer().installSlot(size.width(), size.height(), Alpha, TransparentColor);
    }
    keepLayerStatus(g.run());
    g.setNotify(m_pump->poster(), messages::GraphEvent);
}

void Pexor::SetLiveOverlay(int Index, int VideoDeviceIndex, int VideoInputIndex, int VideoWidth,
                           int VideoHeight, int X, int Y, int TransparentColor, int Alpha,
                           int ScrollX, int ScrollY, int AudioDeviceIndex, int)
{
    if (!validLayer(Index))
        return;
    m_layerGraphs[Index].reset();
    removeSlotPicture(*m_compositor, Index);
    if (VideoDeviceIndex < 0)
        return;
    placeLayer(Index, X, Y, ScrollX, ScrollY);
    std::shared_ptr<const Device> video, audio;
    {
        std::lock_guard guard(m_live->lock);
        RefreshDeviceTables();
        video = videoDevice(VideoDeviceIndex);
        audio = audioDevice(AudioDeviceIndex);
    }
    if (!video)
        return;

    auto graph = std::make_unique<LiveGraph>(*m_rendererContext, 0);
    GstElement *device = nullptr;
    if (GstElement *e = video->bind ? video->bind() : nullptr) {
        const int32_t added = graph->addDevice(e, "LiveVideo");
        keepLayerStatus(added);
        device = graph->element("LiveVideo");
        if (added == status::Ok && VideoWidth != 0)
            graph->setCaptureSize("LiveVideo", VideoWidth, VideoHeight);
    }
    const bool dv = device && CDSGraph::isDvPin(CDSGraph::nthOutputPin(device, 0));
    if (device && !dv)
        setUpCrossbar(*video, VideoInputIndex);
    auto overlay = std::make_shared<LayerRenderer>(*m_compositor, Index,
                                                   m_rendererContext->deinterlaceInput);
    keepLayerStatus(graph->addElement(overlay->makeElement(), "Render"));
    GstElement *render = graph->element("Render");
    if (dv) {
        // A DV camera's stream is split and decoded first.
        GstElement *splitter = graph->makeElement("dvdemux", "DVSplitter");
        keepLayerStatus(graph->addDvDecoder("DVCodec", 0));
        GstElement *codec = graph->element("DVCodec");
        keepLayerStatus(graph->connect(device, splitter, LiveGraph::Kind::Interleaved));
        keepLayerStatus(graph->connect(splitter, codec, LiveGraph::Kind::Video));
        keepLayerStatus(graph->connect(codec, render, LiveGraph::Kind::Video));
    } else {
        keepLayerStatus(graph->connect(device, render, LiveGraph::Kind::Any));
    }
    if (AudioDeviceIndex != PictureOnly && audio) {
        int32_t last = status::Pointer;
        if (GstElement *e = audio->bind ? audio->bind() : nullptr) {
            last = graph->addDevice(e, "LiveAudio");
            GstElement *liveAudio = graph->element("LiveAudio");
            if (liveAudio && CDSGraph::nthOutputPin(liveAudio, 0))
                last = graph->suggestBufferBytes(liveAudio, CaptureBytes);
        }
        keepLayerStatus(last);
        if (last == status::Ok)
            keepLayerStatus(graph->connect(graph->element("LiveAudio"), nullptr,
                                           LiveGraph::Kind::Audio));
    }
    graph->dropUnconnected(device);
    graph->overlay = overlay;
    LiveGraph &g = *graph;
    m_layerGraphs[Index] = std::move(graph);
    // A live source gives its first picture only once it runs.
    keepLayerStatus(g.run());
    const QSize size = overlay->waitForSize(SizeWaitMs, [&g] { return g.hasEvents(); });
    if (!size.isEmpty())
        overlay->installSlot(size.width(), size.height(), Alpha, TransparentColor);
}

void Pexor::SetImageSequenceOverlay(int Index, const QString &Filepath, int X, int Y, int,
                                    int Alpha, int bLoop)
{
    if (!validLayer(Index))
        return;
    const int32_t rate = int(m_FramesPerSecond);
    const auto start = [&](ImageSequenceSource &source) {
        placeLayer(Index, X, Y, 0, 0);
        // The slot's picture is replaced in one step, so no frame goes out with the layer empty.
        if (!source.installSlot(Alpha)) {
            removeSlotPicture(*m_compositor, Index);
            keepLayerStatus(status::CannotConnect);
        }
        source.run();
    };
    // The next pass of a sequence played once (the breaking news at each pass) goes on with the
    // source that played the last: no new thread, and the files listed and read as they were.
    if (auto *kept = dynamic_cast<SequenceLayerGraph *>(m_layerGraphs[Index].get());
        kept && !Filepath.isEmpty() && kept->source().madeFor(Filepath, rate, bLoop != 0)
        && kept->source().startPass()) {
        start(kept->source());
        return;
    }
    m_layerGraphs[Index].reset();
    if (Filepath.isEmpty()) {
        removeSlotPicture(*m_compositor, Index);
        return;
    }
    // Played once, the sequence reports its frames and its end; looped, nothing. A frame's
    // report that nobody receives would only wake the window's thread at every frame.
    PostMessageFn reports;
    if (bLoop == 0) {
        reports = [this, post = m_pump->poster()](int message, int64_t wParam, int64_t lParam) {
            static const QMetaMethod frames = QMetaMethod::fromSignal(&Pexor::FrameComplete);
            if (message != messages::FrameComplete || isSignalConnected(frames))
                post(message, wParam, lParam);
        };
    }
    auto source = std::make_unique<ImageSequenceSource>(*m_compositor, Index, Filepath, rate,
        SequenceFileLimit, bLoop != 0, std::move(reports));
    auto graph = std::make_unique<SequenceLayerGraph>(std::move(source));
    start(graph->source());
    m_layerGraphs[Index] = std::move(graph);
}

int Pexor::StartVideoLayer(int Index, int Mode)
{
    CDSGraph *g = layerGraph(Index);
    if (!g)
        return -1;
    if (auto *sequence = dynamic_cast<SequenceLayerGraph *>(g))
        return m_status = sequence->startLayer(Mode);
    if (Mode == 0)
        return m_status = g->seek(0.0);
    return m_status = Mode == 1 ? g->pause() : g->run();
}

void Pexor::SetLayerVolume(int Index, int X)
{
    if (CDSGraph *g = layerGraph(Index))
        keepLayerStatus(setLayerVolume(*g, (int64_t(X) - 100) * 100));
    m_modified = true;
}
