/*
 * Builds the graphs behind overlay layers: decoded video through a GStreamer pipeline, or numbered
 * pictures from a source with its own thread. A video graph gets its source and its renderer
 * before it plays, because the decoder announces its streams only later, on streaming threads.
 * onPadAdded then gives the first picture stream to "Render", the first wanted sound stream to a
 * new audio bin, and the rest to fake sinks. Teardown runs the other way: the pipeline stops
 * before the renderer it calls is destroyed.
 */
#include "player/layer_graph.h"

#include "player/compositor.h"
#include "player/image_sequence_source.h"
#include "player/layer_renderer.h"
#include "player/playback_graph.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace pexorin {

namespace {

// Adds element to a playing pipeline and feeds it from pad.
bool attach(GstElement *pipeline, GstElement *element, GstPad *pad)
{
    if (!gst_bin_add(GST_BIN(pipeline), element))
        return false;
    GstPad *sink = gst_element_get_static_pad(element, "sink");
    const bool ok = gst_pad_link(pad, sink) == GST_PAD_LINK_OK;
    gst_object_unref(sink);
    // A newly added element starts in the NULL state; without this it would stay there while the
    // pipeline plays and refuse the stream's data.
    gst_element_sync_state_with_parent(element);
    return ok;
}

} // namespace

GstElement *makeDefaultAudioRenderer(bool paced)
{
    // A variable that is set but empty leaves the sound on.
    const bool silent = !qEnvironmentVariableIsEmpty("KELVANE_NO_SOUND");
    GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement *resample = gst_element_factory_make("audioresample", nullptr);
    GstElement *volume = gst_element_factory_make("volume", "Volume");
    GstElement *sink = gst_element_factory_make(silent ? "fakesink" : "autoaudiosink", nullptr);
    if (!convert || !resample || !volume || !sink) {
        for (GstElement *e : {convert, resample, volume, sink}) {
            // New elements have a floating reference; sinking it first makes the unref release a
            // properly owned one.
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        }
        return nullptr;
    }
    if (silent)
        g_object_set(sink, "sync", paced ? TRUE : FALSE, nullptr);
    return sinkBin({convert, resample, volume, sink});
}

int32_t setLayerVolume(CDSGraph &graph, int64_t level)
{
    if (level < -10000 || level > 0)
        return layer_status::InvalidArgument;
    // The lookup also searches nested bins, so it finds the control inside the audio bin. It
    // returns a new reference, dropped below.
    GstElement *volume = graph.pipeline()
                             ? gst_bin_get_by_name(GST_BIN(graph.pipeline()), "Volume")
                             : nullptr;
    if (!volume)
        return status::NoInterface;
    g_object_set(volume, "volume", linearVolume(level), nullptr);
    gst_object_unref(volume);
    return status::Ok;
}

bool isLayerAddress(const QString &name)
{
    // A bare IPv4 address with an optional port and path.
    static const QRegularExpression ipv4(
        QStringLiteral(R"(^\s*\d{1,3}(\.\d{1,3}){3}(:\d+)?([/\\].*)?\s*$)"));
    if (ipv4.match(name).hasMatch())
        return true;
    if (!name.contains(QLatin1String("://")))
        return false;
    // An mms address is refused even when isNetworkAddress accepts it.
    return !isNetworkAddress(name) || name.startsWith(QLatin1String("mms://"), Qt::CaseInsensitive);
}

void removeSlotPicture(Compositor &compositor, int slot)
{
    // Frame lock first, then slot lock, the order LayerRenderer also uses; reversing it here could
    // deadlock. Emptying the picture also changes its cache key, so a renderer or sequence source
    // that was writing this slot stops doing so.
    std::lock_guard guard(compositor.frameLock());
    BitmapSlot &s = compositor.bitmapSlot(slot);
    std::lock_guard slotGuard(s.lock);
    s.picture = QImage();
}

// ---- video layers

struct VideoLayerGraph::Callbacks {
    static void padAdded(GstElement *, GstPad *pad, gpointer self)
    {
        static_cast<VideoLayerGraph *>(self)->onPadAdded(pad);
    }
    static void noMorePads(GstElement *, gpointer self)
    {
        // GStreamer emits this once the decoder has finished adding pads, so withoutPicture waits
        // for it before taking a missing video link as final.
        static_cast<VideoLayerGraph *>(self)->m_allPads = true;
    }
};

VideoLayerGraph::VideoLayerGraph(Compositor &compositor, int layer,
                                 const std::atomic<int> &deinterlace)
    : m_renderer(std::make_unique<LayerRenderer>(compositor, layer, deinterlace))
{
}

VideoLayerGraph::~VideoLayerGraph()
{
    // The streaming threads end before the renderer they call goes.
    if (pipeline())
        gst_element_set_state(pipeline(), GST_STATE_NULL);
    // m_decoder has no reference of its own, so this has to happen while the pipeline still holds
    // the element.
    if (m_decoder)
        g_signal_handlers_disconnect_by_data(m_decoder, this);
}

int32_t VideoLayerGraph::addSource(const QString &nativePath)
{
    const QFileInfo file(nativePath);
    if (!file.isFile() || !file.isReadable())
        return layer_status::FileNotFound;
    GstElement *src = makeElement("filesrc", "src");
    if (!src)
        return status();
    // The encoded name is a temporary that lives until the end of this statement; GStreamer keeps
    // its own copy of the string.
    g_object_set(src, "location", QFile::encodeName(nativePath).constData(), nullptr);
    m_decoder = makeElement("decodebin", "Decoder");
    if (!m_decoder)
        return status();
    // Connected before anything plays, as a pad added earlier would go unnoticed.
    connectDecoder();
    return link({"src", "Decoder"});
}

int32_t VideoLayerGraph::addAddress(const QString &uri)
{
    m_decoder = makeElement("uridecodebin", "Decoder");
    if (!m_decoder)
        return status();
    // This decoder creates its own source element from the address, so there is nothing to link
    // here.
    g_object_set(m_decoder, "uri", uri.toUtf8().constData(), nullptr);
    connectDecoder();
    return status::Ok;
}

void VideoLayerGraph::connectDecoder()
{
    g_signal_connect(m_decoder, "pad-added", G_CALLBACK(&Callbacks::padAdded), this);
    g_signal_connect(m_decoder, "no-more-pads", G_CALLBACK(&Callbacks::noMorePads), this);
}

int32_t VideoLayerGraph::addRenderer(bool withSound)
{
    // Has to be set before the streams appear, because onPadAdded reads it to choose between
    // playing and dropping the sound.
    m_withSound = withSound;
    return addElement(m_renderer->makeElement(true), "Render");
}

void VideoLayerGraph::onPadAdded(GstPad *pad)
{
    std::lock_guard guard(m_linkLock);
    const QString kind = padCapsName(pad);
    // A second video stream, or one whose link fails, falls through to the fake sink at the end.
    if (kind.startsWith(QLatin1String("video/")) && !m_videoLinked) {
        GstElement *render = element("Render");
        GstPad *sink = render ? gst_element_get_static_pad(render, "sink") : nullptr;
        m_videoLinked = sink && gst_pad_link(pad, sink) == GST_PAD_LINK_OK;
        if (sink)
            gst_object_unref(sink);
        if (m_videoLinked)
            return;
    }
    if (kind.startsWith(QLatin1String("audio/")) && m_withSound && !m_audioLinked) {
        if (GstElement *bin = makeDefaultAudioRenderer(true)) {
            gst_object_set_name(GST_OBJECT(bin), "Default Audio Renderer");
            m_audioLinked = attach(pipeline(), bin, pad);
            if (m_audioLinked)
                return;
        }
    }
    // A stream nobody takes is dropped, as an unconnected pin would be; left unlinked it would
    // stop the whole graph.
    GstElement *drop = gst_element_factory_make("fakesink", nullptr);
    // Without sync the data is discarded as it comes, and without async this late sink does not
    // hold up the pipeline's state change by waiting for a first buffer.
    g_object_set(drop, "sync", FALSE, "async", FALSE, nullptr);
    attach(pipeline(), drop, pad);
}

// ---- picture sequences

SequenceLayerGraph::SequenceLayerGraph(std::unique_ptr<ImageSequenceSource> source)
    : m_source(std::move(source))
{
}

SequenceLayerGraph::~SequenceLayerGraph()
{
    // This only halts delivery; the thread is joined when m_source is destroyed right afterwards.
    m_source->stop();
}

int32_t SequenceLayerGraph::startLayer(int mode)
{
    // The unsigned status 0x80004001 becomes negative in the cast, like the other failure codes.
    if (mode == 0)
        return int32_t(m_source->rewind());
    if (mode == 1)
        m_source->pause();
    else
        m_source->run();
    return status::Ok;
}

} // namespace pexorin
