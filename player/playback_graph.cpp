#include "player/playback_graph.h"

#include "player/audio_renderer.h"
#include "player/frame_memory.h"
#include "player/frame_renderer.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <array>

namespace pexorin {

namespace {

constexpr const char *VideoRendererName = "Video Renderer";
constexpr const char *AudioRendererName = "Audio Renderer";
constexpr const char *AcmWrapperName = "ACM Wrapper";
// Preroll of a local file; a graph still pending after this cannot be played.
constexpr GstClockTime PrerollTimeout = 10 * GST_SECOND;
constexpr GstClockTime PrerollStep = 20 * GST_MSECOND;
constexpr int RendererVideo = 1;
constexpr int RendererAudio = 2;

bool endsWith(const QString &name, const char *ending)
{
    return name.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

std::function<bool(PlaybackGraph::Component)> &componentCheck()
{
    static std::function<bool(PlaybackGraph::Component)> check;
    return check;
}

bool factoryInstalled(const char *name)
{
    GstElementFactory *f = gst_element_factory_find(name);
    if (f)
        gst_object_unref(f);
    return f != nullptr;
}

// Time per frame in 100-ns units; 0 when the rate is unknown.
int64_t avgTimePerFrame(const GstVideoInfo &info)
{
    return GST_VIDEO_INFO_FPS_N(&info) > 0
               ? gst_util_uint64_scale_int(10000000, GST_VIDEO_INFO_FPS_D(&info),
                                           GST_VIDEO_INFO_FPS_N(&info))
               : 0;
}

// Links a demuxer's pad to the element's sink pad.
bool linkPadTo(GstPad *pad, GstElement *element)
{
    GstPad *sinkPad = gst_element_get_static_pad(element, "sink");
    const bool ok = gst_pad_link(pad, sinkPad) == GST_PAD_LINK_OK;
    gst_object_unref(sinkPad);
    return ok;
}

} // namespace

PlaybackPath playbackPathFor(const QString &name)
{
    if (endsWith(name, ".jpg") || endsWith(name, ".png"))
        return PlaybackPath::Still;
    if (isWindowsMediaName(name.toLower()))
        return PlaybackPath::WindowsMedia;
    if (endsWith(name, ".avi"))
        return PlaybackPath::Avi;
    static constexpr std::array listed{".mov", ".m4v", ".mp4", ".m2ts", ".flv", ".mkv", ".ts",
                                       ".m2p", ".mpg", ".mpeg", ".dat", ".vob", ".m3u8"};
    for (const char *ending : listed) {
        if (endsWith(name, ending))
            return PlaybackPath::Listed;
    }
    return PlaybackPath::Unlisted;
}

bool isNetworkAddress(const QString &name)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    return scheme.match(name).hasMatch();
}

// Static trampolines of the GStreamer callbacks.
struct PlaybackGraph::Callbacks {
    static void padAdded(GstElement *, GstPad *pad, gpointer self)
    {
        static_cast<PlaybackGraph *>(self)->onPadAdded(pad);
    }
    static void noMorePads(GstElement *, gpointer self)
    {
        auto *g = static_cast<PlaybackGraph *>(self);
        std::lock_guard guard(g->m_linkLock);
        g->m_noMorePads = true;
        g->m_allPads.notify_all();
    }
    static gboolean autoplugContinue(GstElement *, GstPad *, GstCaps *caps, gpointer self)
    {
        auto *g = static_cast<PlaybackGraph *>(self);
        const QString kind = capsName(caps);
        if (g->m_path == PlaybackPath::Avi && kind == QLatin1String("video/x-dv"))
            g->m_dv = true;
        // The coded size, for a graph whose first picture is not decoded before it runs.
        int w = 0, h = 0;
        if (kind.startsWith(QLatin1String("video/")) && g->m_streamWidth.load() == 0
            && gst_structure_get_int(gst_caps_get_structure(caps, 0), "width", &w)
            && gst_structure_get_int(gst_caps_get_structure(caps, 0), "height", &h)) {
            g->m_streamHeight = h;
            g->m_streamWidth = w;
        }
        return TRUE;
    }
    static GstPadProbeReturn allocationQuery(GstPad *, GstPadProbeInfo *info, gpointer)
    {
        // Decoded pictures in frame memory, like every whole frame the output reads: the
        // converter's pool then hands out huge-page blocks.
        GstQuery *query = GST_PAD_PROBE_INFO_QUERY(info);
        if (query && GST_QUERY_TYPE(query) == GST_QUERY_ALLOCATION
            && (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_PUSH)) {
            static GstAllocator *const allocator = newFrameAllocator(FrameSharing::Private);
            GstAllocationParams params;
            gst_allocation_params_init(&params);
            gst_query_add_allocation_param(query, allocator, &params);
            // Strides come with each picture: a decoder then writes its pictures, padded as
            // it needs them, straight into this pool's blocks instead of into its own and
            // copying each one out.
            gst_query_add_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
            if (gst_query_get_n_allocation_pools(query) == 0) {
                GstCaps *caps = nullptr;
                gboolean needPool = FALSE;
                gst_query_parse_allocation(query, &caps, &needPool);
                GstVideoInfo video;
                if (caps && gst_video_info_from_caps(&video, caps)) {
                    GstBufferPool *pool = newPicturePool();
                    GstStructure *config = gst_buffer_pool_get_config(pool);
                    gst_buffer_pool_config_set_params(config, caps, guint(video.size), 0, 0);
                    gst_buffer_pool_config_set_allocator(config, allocator, &params);
                    gst_buffer_pool_set_config(pool, config);
                    gst_query_add_allocation_pool(query, pool, guint(video.size), 0, 0);
                    gst_object_unref(pool);
                }
            }
        }
        return GST_PAD_PROBE_OK;
    }
    static GstPadProbeReturn videoEvent(GstPad *, GstPadProbeInfo *info, gpointer self)
    {
        static_cast<PlaybackGraph *>(self)->onRendererEvent(RendererVideo,
                                                            GST_PAD_PROBE_INFO_EVENT(info));
        return GST_PAD_PROBE_OK;
    }
    static GstPadProbeReturn audioEvent(GstPad *, GstPadProbeInfo *info, gpointer self)
    {
        static_cast<PlaybackGraph *>(self)->onRendererEvent(RendererAudio,
                                                            GST_PAD_PROBE_INFO_EVENT(info));
        return GST_PAD_PROBE_OK;
    }
    static GstFlowReturn newPreroll(GstAppSink *sink, gpointer self)
    {
        auto *g = static_cast<PlaybackGraph *>(self);
        // The preroll frame is kept back until Start or Stop; a paused, armed graph shows it
        // (after a seek, too).
        if (g->m_armed.load()) {
            if (GstSample *sample = gst_app_sink_pull_preroll(sink)) {
                g->renderSample(sample, false);
                gst_sample_unref(sample);
            }
        }
        return GST_FLOW_OK;
    }
    static GstFlowReturn newSample(GstAppSink *sink, gpointer self)
    {
        auto *g = static_cast<PlaybackGraph *>(self);
        if (GstSample *sample = gst_app_sink_pull_sample(sink)) {
            if (g->m_armed.load())
                g->renderSample(sample, true);
            gst_sample_unref(sample);
        }
        return GST_FLOW_OK;
    }
};

PlaybackGraph::PlaybackGraph(RendererContext &context, int serial, std::shared_ptr<AudioRing> ring)
    : m_context(context),
      m_renderer(std::make_unique<FrameRenderer>(context, serial)),
      m_ring(std::move(ring))
{
    this->serial = serial;
}

PlaybackGraph::~PlaybackGraph()
{
    // The streaming threads end before the renderer they call goes.
    finishStop();
    if (pipeline())
        gst_element_set_state(pipeline(), GST_STATE_NULL);
    m_renderer.reset();
    dropConvertedAhead();
    if (m_lastCaps)
        gst_caps_unref(m_lastCaps);
}

void PlaybackGraph::setComponentCheck(std::function<bool(Component)> check)
{
    componentCheck() = std::move(check);
}

bool PlaybackGraph::componentInstalled(Component c) const
{
    if (componentCheck())
        return componentCheck()(c);
    return factoryInstalled(c == Component::VideoDecoder ? "avdec_h264" : "avdec_aac");
}

bool PlaybackGraph::waitForPreroll(GstElement *e)
{
    // An error or an end of stream ends the wait.
    GstStateChangeReturn r = GST_STATE_CHANGE_ASYNC;
    for (GstClockTime waited = 0; r == GST_STATE_CHANGE_ASYNC && waited < PrerollTimeout;
         waited += PrerollStep) {
        r = gst_element_get_state(e, nullptr, nullptr, PrerollStep);
        if (r == GST_STATE_CHANGE_ASYNC && hasEvents())
            break;
    }
    return !hasEvents() && (r == GST_STATE_CHANGE_SUCCESS || r == GST_STATE_CHANGE_NO_PREROLL);
}

int32_t PlaybackGraph::build(const QString &name, const QString &nativePath, int stillRate)
{
    const int32_t result = buildPath(name, nativePath, stillRate);
    m_report = elementNames(true);
    // A renderer no stream reached would refuse every seek of the graph; it has had its place
    // in the report.
    if (result >= 0) {
        for (const char *renderer : {VideoRendererName, AudioRendererName}) {
            GstElement *e = element(renderer);
            if (e && gst_element_is_locked_state(e)) {
                gst_bin_remove(GST_BIN(pipeline()), e);
                if (e == m_videoSink)
                    m_videoSink = nullptr;
            }
        }
    }
    return result;
}

int32_t PlaybackGraph::buildPath(const QString &name, const QString &nativePath, int stillRate)
{
    m_path = playbackPathFor(name);
    m_stillRate = std::max(1, stillRate);
    if (!pipeline())
        return status::Pointer;

    // A Windows Media name that does not load leaves nothing behind; a network address is
    // never loaded.
    const QFileInfo file(nativePath);
    const bool remote = isNetworkAddress(name);
    const bool readable = remote || (file.isFile() && file.isReadable());
    if (m_path == PlaybackPath::WindowsMedia
        && (name.contains(QLatin1String("mms://"), Qt::CaseInsensitive) || !readable))
        return ReaderLoadFailed;

    // The renderers wait outside the graph's state changes until a stream reaches them, so a
    // file without sound (or without picture) still prerolls.
    m_videoSink = makeElement("appsink", VideoRendererName);
    if (!m_videoSink)
        return status();
    // 4:2:0 pictures in whole frames come as decoded and are converted here (see renderSample).
    GstCaps *accepted = gst_caps_from_string(
        "video/x-raw,format=BGRA; "
        "video/x-raw,format=I420,interlace-mode={progressive,interleaved,mixed}");
    g_object_set(m_videoSink, "caps", accepted, "sync", TRUE, "emit-signals", FALSE, nullptr);
    gst_caps_unref(accepted);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &Callbacks::newPreroll;
    callbacks.new_sample = &Callbacks::newSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(m_videoSink), &callbacks, this, nullptr);
    GstPad *videoPad = gst_element_get_static_pad(m_videoSink, "sink");
    gst_pad_add_probe(videoPad, GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM, &Callbacks::allocationQuery,
                      nullptr, nullptr);
    gst_object_unref(videoPad);
    watchEnd(m_videoSink, RendererVideo);
    gst_element_set_locked_state(m_videoSink, TRUE);

    if (m_ring) {
        GstElement *audioSink = makeElement("appsink", AudioRendererName);
        if (audioSink) {
            audioRenderer = std::make_shared<AudioRenderer>(m_ring);
            audioRenderer->attach(audioSink);
            g_object_set(audioSink, "sync", TRUE, nullptr);
            watchEnd(audioSink, RendererAudio);
            gst_element_set_locked_state(audioSink, TRUE);
        }
    }

    // The platform's source of a rendered file goes under the name the file was opened by.
    QByteArray sourceName = name.toUtf8();
    const char *decoderName = nullptr;
    switch (m_path) {
    case PlaybackPath::Still:
        sourceName = "Src";
        break;
    case PlaybackPath::WindowsMedia:
        sourceName = "ASF Reader";
        break;
    case PlaybackPath::Avi:
        if (!readable)
            return status::NotFound; // no source for the file
        sourceName = "AVI SOURCE";
        if (componentInstalled(Component::VideoDecoder))
            decoderName = "FFDshow Video Decoder for AVI";
        break;
    case PlaybackPath::Listed:
    case PlaybackPath::Unlisted: {
        makeElement("audioconvert", AcmWrapperName);
        const bool listed = m_path == PlaybackPath::Listed;
        if (componentInstalled(Component::VideoDecoder))
            decoderName = listed ? "FFDShow Video Decoder" : "FFD V-DECODER";
        else
            m_errorText = QString::fromLatin1(open_errors::VideoNotInstalled);
        if (listed && !componentInstalled(Component::AudioDecoder)) {
            m_errorText = QString::fromLatin1(open_errors::AudioNotInstalled);
            if (decoderName)
                makeElement("decodebin", decoderName);
            return status::ClassNotRegistered;
        }
        break;
    }
    }

    GstElement *decoder = nullptr;
    if (remote) {
        // One element fetches and decodes the address; it goes under the address.
        decoder = makeElement("uridecodebin", sourceName.constData());
        if (!decoder)
            return status();
        g_object_set(decoder, "uri", name.toUtf8().constData(), nullptr);
    } else {
        GstElement *src = makeElement("filesrc", sourceName.constData());
        if (!src)
            return status();
        g_object_set(src, "location", QFile::encodeName(nativePath).constData(), nullptr);
        decoder = gst_element_factory_make("decodebin", nullptr);
        if (!decoder || addElement(decoder, decoderName) < 0)
            return status();
        if (!gst_element_link(src, decoder))
            return status::CannotConnect;
    }
    g_signal_connect(decoder, "pad-added", G_CALLBACK(&Callbacks::padAdded), this);
    g_signal_connect(decoder, "no-more-pads", G_CALLBACK(&Callbacks::noMorePads), this);
    g_signal_connect(decoder, "autoplug-continue", G_CALLBACK(&Callbacks::autoplugContinue), this);

    // Preroll: the streams are found and the first frame decoded, so the length is known.
    // One stream can preroll the graph before the others have their renderers; the graph is
    // ready once every stream is linked and every renderer holds its first buffer.
    if (gst_element_set_state(pipeline(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE
        || !waitForPreroll(pipeline()))
        return status::CannotConnect;
    {
        // An error or an end of stream ends the wait.
        std::unique_lock lock(m_linkLock);
        for (GstClockTime waited = 0; !m_noMorePads && waited < PrerollTimeout;
             waited += PrerollStep) {
            if (hasEvents())
                break;
            m_allPads.wait_for(lock, std::chrono::nanoseconds(PrerollStep));
        }
    }
    for (GstElement *sink : {m_videoSink, element(AudioRendererName)}) {
        if (sink && !gst_element_is_locked_state(sink) && !waitForPreroll(sink))
            return status::CannotConnect;
    }

    const bool needsVideo = m_path == PlaybackPath::Still || m_path == PlaybackPath::WindowsMedia
                            || m_path == PlaybackPath::Avi;
    if (needsVideo ? !m_videoLinked.load() : !(m_videoLinked.load() || m_audioLinked.load()))
        return status::CannotConnect;

    rememberDuration();
    gint64 mediaEnd = 0;
    if (gst_element_query_duration(pipeline(), GST_FORMAT_TIME, &mediaEnd))
        m_mediaEnd = mediaEnd;
    m_renderer->setLineShift(m_dv.load());
    if (m_videoLinked.load()) {
        GstPad *pad = gst_element_get_static_pad(m_videoSink, "sink");
        GstCaps *caps = gst_pad_get_current_caps(pad);
        GstVideoInfo info;
        if (caps && gst_video_info_from_caps(&info, caps)) {
            m_renderer->setFormat(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info), 0,
                                  avgTimePerFrame(info),
                                  GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_I420);
        }
        if (caps)
            gst_caps_unref(caps);
        gst_object_unref(pad);
    }
    return status::Ok;
}

void PlaybackGraph::onPadAdded(GstPad *pad)
{
    std::lock_guard guard(m_linkLock);
    const QString kind = padCapsName(pad);
    bool linked = false;
    if (kind.startsWith(QLatin1String("video/")))
        linked = linkVideo(pad);
    else if (kind.startsWith(QLatin1String("audio/")))
        linked = linkAudio(pad);
    // Further streams are decoded and dropped, so they never stall the ones shown.
    if (!linked)
        linkToFakeSink(pad);
}

bool PlaybackGraph::linkVideo(GstPad *pad)
{
    if (m_videoLinked.load() || !m_videoSink)
        return false;
    GstBin *bin = GST_BIN(pipeline());
    GstElement *convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement *first = convert;
    GstElement *freeze = nullptr;
    GstElement *rate = nullptr;
    if (!convert)
        return false;
    gst_bin_add(bin, convert);
    if (m_path == PlaybackPath::Still) {
        // One picture repeated at the still rate; it never ends by itself.
        freeze = gst_element_factory_make("imagefreeze", nullptr);
        rate = gst_element_factory_make("capsfilter", nullptr);
        if (!freeze || !rate)
            return false;
        GstCaps *caps = gst_caps_new_simple("video/x-raw", "framerate", GST_TYPE_FRACTION,
                                            m_stillRate, 1, nullptr);
        g_object_set(rate, "caps", caps, nullptr);
        gst_caps_unref(caps);
        gst_bin_add_many(bin, freeze, rate, nullptr);
        gst_element_link_many(freeze, rate, convert, nullptr);
        first = freeze;
    }
    if (!gst_element_link(convert, m_videoSink))
        return false;
    gst_element_set_locked_state(m_videoSink, FALSE);
    gst_element_sync_state_with_parent(m_videoSink);
    gst_element_sync_state_with_parent(convert);
    if (rate)
        gst_element_sync_state_with_parent(rate);
    if (freeze)
        gst_element_sync_state_with_parent(freeze);
    const bool ok = linkPadTo(pad, first);
    m_videoLinked = ok;
    return ok;
}

bool PlaybackGraph::linkAudio(GstPad *pad)
{
    GstElement *sink = element(AudioRendererName);
    if (m_audioLinked.load() || !sink)
        return false;
    GstBin *bin = GST_BIN(pipeline());
    GstElement *convert = element(AcmWrapperName);
    if (!convert) {
        convert = gst_element_factory_make("audioconvert", nullptr);
        if (!convert)
            return false;
        gst_bin_add(bin, convert);
    }
    GstElement *resample = gst_element_factory_make("audioresample", nullptr);
    if (!resample)
        return false;
    gst_bin_add(bin, resample);
    if (!gst_element_link_many(convert, resample, sink, nullptr))
        return false;
    gst_element_set_locked_state(sink, FALSE);
    gst_element_sync_state_with_parent(sink);
    gst_element_sync_state_with_parent(resample);
    gst_element_sync_state_with_parent(convert);
    const bool ok = linkPadTo(pad, convert);
    m_audioLinked = ok;
    return ok;
}

void PlaybackGraph::linkToFakeSink(GstPad *pad)
{
    GstElement *sink = gst_element_factory_make("fakesink", nullptr);
    if (!sink)
        return;
    g_object_set(sink, "async", FALSE, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(pipeline()), sink);
    gst_element_sync_state_with_parent(sink);
    linkPadTo(pad, sink);
}

bool PlaybackGraph::takeFormat(GstSample *sample, GstVideoInfo &info)
{
    GstCaps *caps = gst_sample_get_caps(sample);
    if (!caps || !gst_sample_get_buffer(sample) || !gst_video_info_from_caps(&info, caps))
        return false;
    if (!m_lastCaps || !gst_caps_is_equal(m_lastCaps, caps)) {
        gst_caps_replace(&m_lastCaps, caps);
        int fieldOrder = 0;
        if (GST_VIDEO_INFO_INTERLACE_MODE(&info) == GST_VIDEO_INTERLACE_MODE_ALTERNATE)
            fieldOrder = GST_VIDEO_INFO_FIELD_ORDER(&info) == GST_VIDEO_FIELD_ORDER_BOTTOM_FIELD_FIRST
                             ? 2
                             : 1;
        // Pictures converted here from YUV are opaque.
        m_renderer->setFormat(GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
                              fieldOrder, avgTimePerFrame(info),
                              GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_I420);
        m_converted.reset();
        if (GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_I420) {
            m_converted = std::make_unique<FramePool>(size_t(GST_VIDEO_INFO_WIDTH(&info)) * 4
                                                      * size_t(GST_VIDEO_INFO_HEIGHT(&info)));
            m_matrix = yuv::matrixFor(info);
        }
    }
    return true;
}

void PlaybackGraph::renderSample(GstSample *sample, bool pace)
{
    std::lock_guard guard(m_sampleLock);
    GstVideoInfo info;
    if (!takeFormat(sample, info))
        return;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    if (GST_BUFFER_PTS_IS_VALID(buffer) && GST_BUFFER_DURATION_IS_VALID(buffer)) {
        m_pictureDuration = int64_t(GST_BUFFER_DURATION(buffer));
        m_pictureEnd = int64_t(GST_BUFFER_PTS(buffer) + GST_BUFFER_DURATION(buffer));
    }
    if (m_converted) {
        renderPlanar(info, buffer, pace);
        return;
    }
    // The mapped frame holds its buffer; the renderer may keep it on air instead of copying.
    auto *frame = new GstVideoFrame;
    if (!gst_video_frame_map(frame, &info, buffer, GST_MAP_READ)) {
        delete frame;
        return;
    }
    const auto *pixels = static_cast<const uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0);
    std::shared_ptr<const void> keep(frame, [](const void *mapped) {
        auto *f = static_cast<GstVideoFrame *>(const_cast<void *>(mapped));
        gst_video_frame_unmap(f);
        delete f;
    });
    m_renderer->render(pixels, stride, pace, std::move(keep));
}

void PlaybackGraph::renderPlanar(const GstVideoInfo &info, GstBuffer *buffer, bool pace)
{
    // A picture going on air as it is but for the line blend is blended as it is converted:
    // it is then written once, and the output can send it on as its frame.
    bool opaque = false;
    const bool blended = m_renderer->blendsWhileConverting(opaque);
    Converted converted;
    // The first picture converted ahead serves while it was made the way it is wanted now.
    if (m_ahead.from == buffer && m_ahead.blended == blended && m_ahead.opaque == opaque)
        converted = std::move(m_ahead.converted);
    dropConvertedAhead();
    if (!converted.block)
        converted = convertPlanar(info, buffer, blended, opaque);
    if (!converted.block)
        return;
    const uint8_t *pixels = converted.block.get();
    m_renderer->render(pixels, GST_VIDEO_INFO_WIDTH(&info) * 4, pace,
        std::move(converted.block), true, blended, std::move(converted.redraw));
}

PlaybackGraph::Converted PlaybackGraph::convertPlanar(
    const GstVideoInfo &info, GstBuffer *buffer, bool blended, bool opaque)
{
    // The decoded picture stays mapped while its converted block is on air, so the block can be
    // made again once the graphics were blended on it.
    auto *mapped = new GstVideoFrame;
    if (!gst_video_frame_map(mapped, &info, buffer, GST_MAP_READ)) {
        delete mapped;
        return {};
    }
    const std::shared_ptr<GstVideoFrame> frame(mapped, [](GstVideoFrame *f) {
        gst_video_frame_unmap(f);
        delete f;
    });
    std::shared_ptr<uint8_t> block = m_converted->take();
    if (!block)
        return {};
    const int width = GST_VIDEO_INFO_WIDTH(&info);
    const int height = GST_VIDEO_INFO_HEIGHT(&info);
    const bool interlaced = GST_VIDEO_FRAME_IS_INTERLACED(mapped);
    const yuv::Matrix matrix = m_matrix;
    // Its own rows: it may run on the composing thread while the next frame is converted.
    auto convert = [frame, width, height, interlaced, matrix, blended, opaque](
                       uint8_t *out, int outStride, std::vector<uint32_t> &rows) {
        auto plane = [&](int i) {
            return static_cast<const uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(frame.get(), i));
        };
        auto stride = [&](int i) { return GST_VIDEO_FRAME_PLANE_STRIDE(frame.get(), i); };
        if (blended)
            yuv::i420ToBgraLineBlended(plane(0), stride(0), plane(1), stride(1), plane(2),
                                       stride(2), out, outStride, width, height, interlaced,
                                       matrix, opaque, rows);
        else
            yuv::i420ToBgra(plane(0), stride(0), plane(1), stride(1), plane(2), stride(2), out,
                            outStride, width, height, interlaced, matrix);
    };
    convert(block.get(), width * 4, m_convertedRows);
    return { std::move(block), [convert](uint8_t *out, int outStride) {
                std::vector<uint32_t> rows;
                convert(out, outStride, rows);
            } };
}

void PlaybackGraph::convertFirstPicture()
{
    if (!m_videoSink || !m_videoLinked.load())
        return;
    GstSample *sample = nullptr;
    g_object_get(m_videoSink, "last-sample", &sample, nullptr);
    if (!sample)
        return;
    {
        std::lock_guard guard(m_sampleLock);
        GstVideoInfo info;
        if (takeFormat(sample, info) && m_converted && m_renderer->framesRendered() == 0) {
            GstBuffer *buffer = gst_sample_get_buffer(sample);
            dropConvertedAhead();
            bool opaque = false;
            const bool blended = m_renderer->blendsWhileConverting(opaque);
            m_ahead.converted = convertPlanar(info, buffer, blended, opaque);
            if (m_ahead.converted.block) {
                m_ahead.from = gst_buffer_ref(buffer);
                m_ahead.blended = blended;
                m_ahead.opaque = opaque;
            }
        }
    }
    gst_sample_unref(sample);
}

void PlaybackGraph::dropConvertedAhead()
{
    if (m_ahead.from)
        gst_buffer_unref(m_ahead.from);
    m_ahead = {};
}

void PlaybackGraph::watchEnd(GstElement *sink, int bit)
{
    GstPad *pad = gst_element_get_static_pad(sink, "sink");
    const auto types = static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM
                                                    | GST_PAD_PROBE_TYPE_EVENT_FLUSH);
    gst_pad_add_probe(pad, types,
                      bit == RendererVideo ? &Callbacks::videoEvent : &Callbacks::audioEvent,
                      this, nullptr);
    gst_object_unref(pad);
}

void PlaybackGraph::onRendererEvent(int bit, GstEvent *event)
{
    const int expected = (m_videoLinked.load() ? RendererVideo : 0)
                         | (m_audioLinked.load() ? RendererAudio : 0);
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_FLUSH_STOP:
    case GST_EVENT_STREAM_START:
        // Serialized after this renderer's own end: once every renderer is past its flush,
        // no end of the stream before it can still arrive.
        if ((m_rendererEnds.fetch_and(~bit) & ~bit & expected) == 0)
            m_endTold = false;
        return;
    case GST_EVENT_EOS:
        break;
    default:
        return;
    }
    // The end is told as the last picture is handed over, before it goes on air, rather than
    // when the renderers have waited out its duration: the host's next item then has a whole
    // frame to start in, and its first picture waits for the frame that shows this last one.
    // Only while playing: an end met in preroll or in a pause is the stream's own.
    if (GST_STATE(pipeline()) != GST_STATE_PLAYING
        || GST_STATE_PENDING(pipeline()) != GST_STATE_VOID_PENDING)
        return;
    // Sound that outlasts the last picture by less than a frame ends with it: the next item's
    // first picture is due before that sound would have been heard to its end.
    const int64_t mediaEnd = m_mediaEnd.load();
    const int64_t pictureEnd = m_pictureEnd.load();
    const int ending = bit == RendererVideo && mediaEnd > 0 && pictureEnd > 0
            && mediaEnd - pictureEnd < m_pictureDuration.load()
        ? expected | bit
        : bit;
    const int before = m_rendererEnds.fetch_or(ending);
    if ((before & expected) != expected && ((before | ending) & expected) == expected) {
        m_endTold = true;
        recordEvent(graph_events::Complete);
    }
}

bool PlaybackGraph::endToldAhead()
{
    return m_endTold.exchange(false);
}

QSize PlaybackGraph::videoSize() const
{
    if (!m_videoLinked.load())
        return {0, 0};
    if (m_renderer->hasFormat())
        return {m_renderer->videoWidth(), m_renderer->videoHeight()};
    return {m_streamWidth.load(), m_streamHeight.load()};
}

void PlaybackGraph::arm(bool showNow)
{
    m_armed = true;
    if (!showNow || !m_videoSink || !m_videoLinked.load() || m_renderer->framesRendered() > 0)
        return;
    GstSample *sample = nullptr;
    g_object_get(m_videoSink, "last-sample", &sample, nullptr);
    if (sample) {
        renderSample(sample, false);
        gst_sample_unref(sample);
    }
}

QString PlaybackGraph::filterReport() const
{
    return m_report + QLatin1Char('%') + m_errorText;
}

} // namespace pexorin
