/*
 * Builds a GStreamer pipeline fed by capture devices and passes its pictures to the frame
 * renderer. The add methods put elements into named bins; connect joins them by the kind of caps
 * their pads offer, at once or, through a PendingLink, when a demuxer brings out its pads.
 * Pictures end in the appsink of "vr", whose callback calls renderSample on a streaming thread. A
 * device has to be added before setCaptureSize can find it by name, and dropUnconnected belongs
 * after the connections, since it removes ghost pads that are still unlinked.
 */
#include "player/live_graph.h"

#include "player/audio_renderer.h"
#include "player/frame_renderer.h"
#include "player/layer_graph.h"
#include "player/layer_renderer.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

namespace pexorin {

namespace {

// Names a pad by the media type of its first caps structure. Caps already in force win; a pad that
// has not negotiated yet is asked what it could offer. Empty or unrestricted caps give an empty
// string, which matches no kind, not even Any.
QString padKind(GstPad *pad)
{
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    QString kind;
    if (caps && !gst_caps_is_empty(caps) && !gst_caps_is_any(caps)) {
        const GstStructure *s = gst_caps_get_structure(caps, 0);
        kind = QString::fromUtf8(gst_structure_get_name(s));
        gboolean system = FALSE;
        // DV with systemstream true carries picture and sound in one stream, so it gets a kind of
        // its own; video/x-dv without that flag remains a video kind.
        if (kind == QLatin1String("video/x-dv") && gst_structure_get_boolean(s, "systemstream", &system)
            && system)
            kind = QStringLiteral("interleaved");
    }
    if (caps)
        gst_caps_unref(caps);
    return kind;
}

bool kindMatches(const QString &kind, LiveGraph::Kind want)
{
    switch (want) {
    case LiveGraph::Kind::Any:
        return !kind.isEmpty();
    case LiveGraph::Kind::Audio:
        return kind.startsWith(QLatin1String("audio/"));
    case LiveGraph::Kind::Interleaved:
        return kind == QLatin1String("interleaved");
    // Whatever has a name and is neither sound nor interleaved counts as picture, so image/jpeg
    // passes as well as video/x-raw.
    case LiveGraph::Kind::Video:
        return !kind.isEmpty() && !kind.startsWith(QLatin1String("audio/"))
               && kind != QLatin1String("interleaved");
    }
    return false;
}

// Returns the pads with a reference on each, which the caller has to drop. The list is copied
// under the object lock because a streaming thread may add pads meanwhile; caps queries and
// linking then run with the lock released.
std::vector<GstPad *> sourcePads(GstElement *e)
{
    std::vector<GstPad *> pads;
    GST_OBJECT_LOCK(e);
    for (GList *l = e->srcpads; l; l = l->next)
        pads.push_back(GST_PAD(gst_object_ref(l->data)));
    GST_OBJECT_UNLOCK(e);
    return pads;
}

// Fails when the element has no static pad "sink" or that pad is already taken, so the first
// matching source pad wins and a later one stays unlinked.
bool linkToSink(GstPad *pad, GstElement *to)
{
    GstPad *sink = gst_element_get_static_pad(to, "sink");
    const bool ok = sink && !gst_pad_is_linked(sink) && gst_pad_link(pad, sink) == GST_PAD_LINK_OK;
    if (sink)
        gst_object_unref(sink);
    return ok;
}

// The child with the property, the element itself first.
GstElement *withProperty(GstElement *e, const char *property)
{
    // Both ways of finding the property return a new reference, so the caller unrefs the result.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(e), property))
        return GST_ELEMENT(gst_object_ref(e));
    if (!GST_IS_BIN(e))
        return nullptr;
    GstElement *found = nullptr;
    GstIterator *it = gst_bin_iterate_recurse(GST_BIN(e));
    GValue item = G_VALUE_INIT;
    while (!found && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto *child = GST_ELEMENT(g_value_get_object(&item));
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(child), property))
            found = GST_ELEMENT(gst_object_ref(child));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return found;
}

// Reads the pad templates of the class, so it can tell that source pads may still come before the
// element has any, as with a demuxer that has seen no data.
bool hasSometimesPads(GstElement *e)
{
    for (const GList *t = gst_element_class_get_pad_template_list(GST_ELEMENT_GET_CLASS(e)); t;
         t = t->next) {
        auto *templ = static_cast<GstPadTemplate *>(t->data);
        if (GST_PAD_TEMPLATE_DIRECTION(templ) == GST_PAD_SRC
            && GST_PAD_TEMPLATE_PRESENCE(templ) == GST_PAD_SOMETIMES)
            return true;
    }
    return false;
}

} // namespace

// One waiting connection, owned by the signal handler it was made for: freeLink deletes it when
// that handler goes, at the latest with the source element.
struct LiveGraph::PendingLink {
    GstElement *to; // held by the pipeline; nullptr: the default audio device, made on demand
    Kind kind;
    GstElement *pipeline; // borrowed
};

struct LiveGraph::Callbacks {
    // Runs on the streaming thread. The pull gives null at end of stream or once the sink is
    // stopped; the flow result stays OK even when renderSample skips a frame, so a single unusable
    // one does not end the stream.
    static GstFlowReturn newSample(GstAppSink *sink, gpointer self)
    {
        if (GstSample *sample = gst_app_sink_pull_sample(sink)) {
            static_cast<LiveGraph *>(self)->renderSample(sample);
            gst_sample_unref(sample);
        }
        return GST_FLOW_OK;
    }
    // Called for each pad the source adds. The handler stays connected after a success: pads of
    // other kinds are passed over, and a second one of the right kind finds the sink already
    // linked.
    static void padAdded(GstElement *, GstPad *pad, gpointer data)
    {
        auto *link = static_cast<PendingLink *>(data);
        if (!GST_PAD_IS_SRC(pad) || gst_pad_is_linked(pad) || !kindMatches(padKind(pad), link->kind))
            return;
        if (!link->to) {
            // A sink waiting for a stream that never comes would hold a live graph out of
            // playing: the sound device is added only once its stream is there.
            GstElement *sound = makeDefaultAudioRenderer(false);
            if (!sound)
                return;
            gst_object_set_name(GST_OBJECT(sound), "Default Audio Renderer");
            if (!gst_bin_add(GST_BIN(link->pipeline), sound))
                return;
            // Kept for later calls, so that another audio pad does not add a second sound device.
            link->to = sound;
        }
        // The pipeline may be playing already while an element added just now is still stopped; it
        // has to take on the parent's state before data can pass.
        if (linkToSink(pad, link->to))
            gst_element_sync_state_with_parent(link->to);
    }
    static void freeLink(gpointer data, GClosure *) { delete static_cast<PendingLink *>(data); }
};

LiveGraph::LiveGraph(RendererContext &context, int serial)
    : m_context(context), m_renderer(std::make_unique<FrameRenderer>(context, serial))
{
    this->serial = serial;
}

LiveGraph::~LiveGraph()
{
    // The streaming threads end before the renderers they call go.
    finishStop();
    // Going to NULL deactivates the pads and waits for their streaming threads, which is why
    // m_lastCaps can be released below without m_sampleLock.
    if (pipeline())
        gst_element_set_state(pipeline(), GST_STATE_NULL);
    overlay.reset();
    m_renderer.reset();
    if (m_lastCaps)
        gst_caps_unref(m_lastCaps);
}

int32_t LiveGraph::addVideoRenderer()
{
    GstElement *convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    if (!convert || !sink)
        return status::ClassNotRegistered;
    // BGRA is a single plane, and renderSample reads plane 0 only. The sink queues two frames and
    // drops the oldest, so a slow renderer loses pictures instead of falling behind the device.
    GstCaps *bgra = gst_caps_from_string("video/x-raw,format=BGRA");
    // A live graph never prerolls: its sinks play at once.
    g_object_set(sink, "caps", bgra, "sync", FALSE, "async", FALSE, "emit-signals", FALSE,
                 "max-buffers", 2, "drop", TRUE, nullptr);
    gst_caps_unref(bgra);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &Callbacks::newSample;
    // The appsink copies the callback table, so the local one may go. The graph is passed without
    // a reference and has to outlive the streaming.
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    m_videoSink = sink;
    return addElement(sinkBin({convert, sink}), "vr");
}

int32_t LiveGraph::addAudioRenderer(std::shared_ptr<AudioRing> ring)
{
    GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement *resample = gst_element_factory_make("audioresample", nullptr);
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    if (!convert || !resample || !sink)
        return status::ClassNotRegistered;
    audioRenderer = std::make_shared<AudioRenderer>(std::move(ring));
    audioRenderer->attach(sink);
    // A DV camera's sound may never come: the sink does not wait for it.
    g_object_set(sink, "async", FALSE, nullptr);
    return addElement(sinkBin({convert, resample, sink}), "ar");
}

int32_t LiveGraph::addDevice(GstElement *device, const char *name)
{
    GstElement *bin = gst_bin_new(nullptr);
    GstElement *size = gst_element_factory_make("capsfilter", "size");
    gst_bin_add_many(GST_BIN(bin), device, size, nullptr);
    bool video = false;
    for (GstPad *pad : sourcePads(device)) {
        // A pad not plainly marked as audio is taken for the picture, so a device whose caps are
        // still unknown gets a video pad too. Only the first such pad is exposed.
        const bool audio = padKind(pad).startsWith(QLatin1String("audio/"));
        if (!audio && !video) {
            video = true;
            GstPad *sink = gst_element_get_static_pad(size, "sink");
            gst_pad_link(pad, sink);
            gst_object_unref(sink);
            GstPad *out = gst_element_get_static_pad(size, "src");
            // The outer pad sits behind the filter, so setCaptureSize can change the size later
            // without touching the connection made to "video".
            gst_element_add_pad(bin, gst_ghost_pad_new("video", out));
            gst_object_unref(out);
        } else if (audio) {
            gst_element_add_pad(bin, gst_ghost_pad_new("audio", pad));
        }
        gst_object_unref(pad);
    }
    // With no picture there is nothing to filter. Removing the child "size" also makes
    // setCaptureSize return false for this device, as it looks for that name.
    if (!video)
        gst_bin_remove(GST_BIN(bin), size);
    return addElement(bin, name);
}

int32_t LiveGraph::addDvDecoder(const char *name, int divisor)
{
    // The splitter's pictures are decoded on a thread of their own.
    GstElement *queue = gst_element_factory_make("queue", nullptr);
    GstElement *dec = gst_element_factory_make("dvdec", nullptr);
    GstElement *scale = gst_element_factory_make("videoscale", nullptr);
    GstElement *size = gst_element_factory_make("capsfilter", nullptr);
    if (!queue || !dec || !scale || !size) {
        // New elements carry a floating reference; sinking and then dropping it frees those that
        // were made.
        for (GstElement *e : {queue, dec, scale, size}) {
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        }
        return status::ClassNotRegistered;
    }
    GstElement *bin = sinkBin({queue, dec, scale, size});
    GstPad *out = gst_element_get_static_pad(size, "src");
    gst_element_add_pad(bin, gst_ghost_pad_new("src", out));
    gst_object_unref(out);
    if (divisor > 1) {
        // The decoded size is known from the stream: the scale follows it.
        struct Scale {
            // Borrowed: it lives in the same bin as the decoder whose pad carries the probe.
            GstElement *filter;
            int divisor;
        };
        // The caps event leaves the decoder ahead of the first picture, so the filter has its size
        // in time. With divisor 2, 720 x 576 becomes 360 x 288; the division rounds down. A
        // divisor of 0 or 1 sets no probe and leaves the filter open.
        GstPad *src = gst_element_get_static_pad(dec, "src");
        gst_pad_add_probe(
            src, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
            [](GstPad *, GstPadProbeInfo *info, gpointer data) {
                GstEvent *ev = GST_PAD_PROBE_INFO_EVENT(info);
                GstCaps *caps = nullptr;
                int w = 0, h = 0;
                // Other events pass untouched. Caps that change in mid-stream come through here
                // again and set the filter anew.
                if (GST_EVENT_TYPE(ev) != GST_EVENT_CAPS)
                    return GST_PAD_PROBE_OK;
                gst_event_parse_caps(ev, &caps);
                const GstStructure *s = gst_caps_get_structure(caps, 0);
                const auto *scale = static_cast<const Scale *>(data);
                if (gst_structure_get_int(s, "width", &w) && gst_structure_get_int(s, "height", &h)) {
                    GstCaps *want = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT,
                                                        w / scale->divisor, "height", G_TYPE_INT,
                                                        h / scale->divisor, nullptr);
                    g_object_set(scale->filter, "caps", want, nullptr);
                    gst_caps_unref(want);
                }
                return GST_PAD_PROBE_OK;
            },
            new Scale{size, divisor}, [](gpointer data) { delete static_cast<Scale *>(data); });
        gst_object_unref(src);
    }
    return addElement(bin, name);
}

bool LiveGraph::setCaptureSize(const char *name, int width, int height)
{
    GstElement *bin = element(name);
    GstElement *size = bin ? gst_bin_get_by_name(GST_BIN(bin), "size") : nullptr;
    if (!size)
        return false;
    GstPad *sink = gst_element_get_static_pad(size, "sink");
    GstCaps *offered = gst_pad_peer_query_caps(sink, nullptr);
    gst_object_unref(sink);
    bool ok = false;
    if (offered && !gst_caps_is_any(offered)) {
        // The device's own formats at the size asked.
        GstCaps *want = gst_caps_copy(offered);
        // Writing the size over each structure keeps its format and frame rate; the intersection
        // then leaves only what the device offers. If it has 640 x 480 and 1280 x 720 and is asked
        // for 720 x 576, nothing remains, and the filter keeps its old caps.
        for (guint i = 0; i < gst_caps_get_size(want); ++i)
            gst_structure_set(gst_caps_get_structure(want, i), "width", G_TYPE_INT, width,
                              "height", G_TYPE_INT, height, nullptr);
        GstCaps *both = gst_caps_intersect(offered, want);
        gst_caps_unref(want);
        ok = !gst_caps_is_empty(both);
        if (ok)
            g_object_set(size, "caps", both, nullptr);
        gst_caps_unref(both);
    }
    if (offered)
        gst_caps_unref(offered);
    gst_object_unref(size);
    return ok;
}

// Pads that exist are tried first, then the wait for pad-added is set up if the templates allow
// more. In that second case Ok means only that the wait is in place, not that a link was made.
int32_t LiveGraph::connect(GstElement *from, GstElement *to, Kind kind)
{
    if (!from)
        return status::Pointer;
    if (!to) {
        if (kind != Kind::Audio)
            return status::Pointer;
        // The sound device is not made yet here: padAdded creates it when an audio pad arrives.
        if (hasSometimesPads(from)) {
            g_signal_connect_data(from, "pad-added", G_CALLBACK(&Callbacks::padAdded),
                                  new PendingLink{nullptr, kind, pipeline()}, &Callbacks::freeLink,
                                  GConnectFlags(0));
            return status::Ok;
        }
        to = makeDefaultAudioRenderer(false);
        if (!to)
            return status::ClassNotRegistered;
        if (addElement(to, "Default Audio Renderer") < 0)
            return status();
    }
    for (GstPad *pad : sourcePads(from)) {
        const bool ok = !gst_pad_is_linked(pad) && kindMatches(padKind(pad), kind)
                        && linkToSink(pad, to);
        gst_object_unref(pad);
        if (ok)
            return status::Ok;
    }
    // A demuxer's pads come with the stream: they are connected then.
    if (hasSometimesPads(from)) {
        g_signal_connect_data(from, "pad-added", G_CALLBACK(&Callbacks::padAdded),
                              new PendingLink{to, kind, pipeline()}, &Callbacks::freeLink,
                              GConnectFlags(0));
        return status::Ok;
    }
    return status::CannotConnect;
}

int32_t LiveGraph::suggestBufferBytes(GstElement *element, int bytes)
{
    int32_t last = status::NoInterface;
    for (GstPad *pad : sourcePads(element)) {
        // The pad serves only as a count: the values go to the element or a child of it, the same
        // ones for each pad. An element without source pads gives NoInterface.
        gst_object_unref(pad);
        // Sound sources count 16-bit stereo frames.
        if (GstElement *e = withProperty(element, "samplesperbuffer")) {
            // 3840 bytes come to 960 here.
            g_object_set(e, "samplesperbuffer", bytes / 4, nullptr);
            gst_object_unref(e);
            last = status::Ok;
        } else if (GstElement *a = withProperty(element, "latency-time")) {
            // Microseconds at 48000 frames a second: 3840 bytes are 960 frames, so 20000 us, with
            // a device buffer of four periods, 80000 us. The 64-bit type keeps the product from
            // overflowing and is the width these properties are read with.
            const gint64 us = gint64(bytes / 4) * 1000000 / 48000;
            g_object_set(a, "latency-time", us, "buffer-time", us * 4, nullptr);
            gst_object_unref(a);
            last = status::Ok;
        } else {
            last = status::NoInterface;
        }
    }
    return last;
}

void LiveGraph::dropUnconnected(GstElement *device)
{
    if (!device || !GST_IS_BIN(device))
        return;
    for (GstPad *pad : sourcePads(device)) {
        GstPad *target = GST_IS_GHOST_PAD(pad) && !gst_pad_is_linked(pad)
                             ? gst_ghost_pad_get_target(GST_GHOST_PAD(pad))
                             : nullptr;
        if (target) {
            gst_element_remove_pad(device, pad);
            GstElement *sink = gst_element_factory_make("fakesink", nullptr);
            g_object_set(sink, "async", FALSE, "sync", FALSE, nullptr);
            gst_bin_add(GST_BIN(device), sink);
            GstPad *in = gst_element_get_static_pad(sink, "sink");
            gst_pad_link(target, in);
            gst_object_unref(in);
            gst_object_unref(target);
        }
        gst_object_unref(pad);
    }
}

QSize LiveGraph::videoSize() const
{
    if (m_renderer->hasFormat())
        return {m_renderer->videoWidth(), m_renderer->videoHeight()};
    if (!m_videoSink)
        return {};
    // Not streaming yet: the size the connected device would give.
    GstElement *vr = element("vr");
    GstPad *pad = vr ? gst_element_get_static_pad(vr, "sink") : nullptr;
    if (!pad || !gst_pad_is_linked(pad)) {
        if (pad)
            gst_object_unref(pad);
        return {};
    }
    GstCaps *offered = gst_pad_peer_query_caps(pad, nullptr);
    gst_object_unref(pad);
    QSize size;
    if (offered && !gst_caps_is_empty(offered) && !gst_caps_is_any(offered)) {
        // Fixating takes over the reference it is given, hence the extra one: offered still needs
        // its own unref. It picks one value from each range or list, so the size is an estimate
        // until frames arrive.
        GstCaps *fixed = gst_caps_fixate(gst_caps_ref(offered));
        int w = 0, h = 0;
        const GstStructure *s = gst_caps_get_structure(fixed, 0);
        if (gst_structure_get_int(s, "width", &w) && gst_structure_get_int(s, "height", &h))
            size = QSize(w, h);
        gst_caps_unref(fixed);
    }
    if (offered)
        gst_caps_unref(offered);
    return size;
}

QString LiveGraph::filterReport() const
{
    return elementNames(false);
}

void LiveGraph::renderSample(GstSample *sample)
{
    std::lock_guard guard(m_sampleLock);
    GstCaps *caps = gst_sample_get_caps(sample);
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps))
        return;
    // The renderer hears of a format only when the caps change, and before the first frame that
    // has them.
    if (!m_lastCaps || !gst_caps_is_equal(m_lastCaps, caps)) {
        gst_caps_replace(&m_lastCaps, caps);
        // Frame time in units of 100 ns: 25/1 gives 400000, and 30000/1001 gives 333666, rounded
        // down. A rate of 0/1, meaning variable or unknown, gives 0 and avoids dividing by zero.
        const int64_t perFrame = GST_VIDEO_INFO_FPS_N(&info) > 0
                                     ? gst_util_uint64_scale_int(10000000, GST_VIDEO_INFO_FPS_D(&info),
                                                                 GST_VIDEO_INFO_FPS_N(&info))
                                     : 0;
        m_renderer->setFormat(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info), 0, perFrame);
    }
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
        return;
    // A live frame is copied: the device wants its buffer back.
    m_renderer->render(static_cast<const uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                       GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), false);
    gst_video_frame_unmap(&frame);
}

} // namespace pexorin
