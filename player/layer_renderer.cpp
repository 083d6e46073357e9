/*
 * Turns decoded frames into the picture of one compositor bitmap slot. makeElement supplies the
 * bin that converts a stream to BGRA and hands each sample to render on the streaming thread.
 * There the frame is blended or keyed into a back picture, which is then swapped with the slot's
 * picture. installSlot has to run first, since it creates both pictures and fixes the size that
 * render accepts. The slot counts as this renderer's only while it holds the picture whose cache
 * key was last noted. Locks are taken in the order render, frame, slot.
 */
#include "player/layer_renderer.h"

#include "player/blend.h"
#include "player/compositor.h"
#include "player/frame_renderer.h"
#include "player/output_format.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <chrono>
#include <cstring>

namespace pexorin {

struct LayerRenderer::Callbacks {
    static GstFlowReturn newSample(GstAppSink *sink, gpointer self)
    {
        // The pull hands over a reference, released below; it yields null at end of stream.
        if (GstSample *sample = gst_app_sink_pull_sample(sink)) {
            GstVideoInfo info;
            GstVideoFrame frame;
            GstCaps *caps = gst_sample_get_caps(sample);
            GstBuffer *buffer = gst_sample_get_buffer(sample);
            if (caps && buffer && gst_video_info_from_caps(&info, caps)
                && gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) {
                static_cast<LayerRenderer *>(self)->render(
                    static_cast<const uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                    GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), GST_VIDEO_INFO_WIDTH(&info),
                    GST_VIDEO_INFO_HEIGHT(&info));
                gst_video_frame_unmap(&frame);
            }
            gst_sample_unref(sample);
        }
        // Also returned for a sample that could not be mapped: that frame is skipped and the
        // stream goes on.
        return GST_FLOW_OK;
    }
};

// The double modulo folds negative layers into 0 to 49 too: 53 gives 3, and -3 gives 47.
LayerRenderer::LayerRenderer(Compositor &compositor, int layer, const std::atomic<int> &deinterlace)
    : m_compositor(compositor), m_layer(layer), m_slot(((layer % 50) + 50) % 50),
      m_deinterlace(deinterlace)
{
}

LayerRenderer::~LayerRenderer()
{
    if (m_sink) {
        // The graph has stopped; no callback comes any more.
        GstAppSinkCallbacks none{};
        // The callbacks hold a pointer to this object, and the pipeline may keep the sink alive
        // after it is gone.
        gst_app_sink_set_callbacks(GST_APP_SINK(m_sink), &none, nullptr, nullptr);
        gst_object_unref(m_sink);
    }
}

GstElement *LayerRenderer::makeElement(bool paced)
{
    GstElement *bin = gst_bin_new(nullptr);
    GstElement *convert = gst_element_factory_make("videoconvert", nullptr);
    // Set below to hold at most two samples and discard the oldest when full rather than block the
    // stream. With async off, state changes do not wait for a first frame.
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    // On a little-endian machine these bytes lie in memory like the 32-bit ARGB pixels of the
    // slot's picture, so rows can be copied unchanged.
    GstCaps *bgra = gst_caps_from_string("video/x-raw,format=BGRA");
    // Unpaced, a layer shows its frames as they come.
    g_object_set(sink, "caps", bgra, "sync", paced ? TRUE : FALSE, "async", FALSE, "emit-signals", FALSE,
                 "max-buffers", 2, "drop", TRUE, nullptr);
    gst_caps_unref(bgra);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &Callbacks::newSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    gst_bin_add_many(GST_BIN(bin), convert, sink, nullptr);
    gst_element_link(convert, sink);
    GstPad *pad = gst_element_get_static_pad(convert, "sink");
    // The ghost pad exposes the converter's input as the bin's own "sink", the name onPadAdded
    // links to.
    GstPad *ghost = gst_ghost_pad_new("sink", pad);
    gst_object_unref(pad);
    // The caps event passes here ahead of the first frame, so waitForSize can learn the size
    // before any picture is rendered. The probe only looks and lets the event continue.
    gst_pad_add_probe(
        ghost, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
        [](GstPad *, GstPadProbeInfo *info, gpointer self) {
            GstEvent *ev = GST_PAD_PROBE_INFO_EVENT(info);
            GstCaps *caps = nullptr;
            int w = 0, h = 0;
            if (GST_EVENT_TYPE(ev) == GST_EVENT_CAPS) {
                gst_event_parse_caps(ev, &caps);
                const GstStructure *s = gst_caps_get_structure(caps, 0);
                if (gst_structure_get_int(s, "width", &w) && gst_structure_get_int(s, "height", &h)) {
                    auto *r = static_cast<LayerRenderer *>(self);
                    std::lock_guard guard(r->m_sizeLock);
                    r->m_size = QSize(w, h);
                    r->m_sizeKnown.notify_all();
                }
            }
            return GST_PAD_PROBE_OK;
        },
        this, nullptr);
    gst_element_add_pad(bin, ghost);
    // Our own reference, used by negotiatedSize and released in the destructor.
    m_sink = GST_ELEMENT(gst_object_ref(sink));
    return bin;
}

QSize LayerRenderer::waitForSize(int ms, const std::function<bool()> &giveUp)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock lock(m_sizeLock);
    while (m_size.isEmpty() && std::chrono::steady_clock::now() < until) {
        // giveUp runs with m_sizeLock held, so it must not wait for anything that needs that lock,
        // such as the caps probe.
        if (giveUp && giveUp())
            break;
        // Waits in short slices so that giveUp is asked again even when no caps arrive. On timeout
        // the size returned is still empty.
        m_sizeKnown.wait_for(lock, std::chrono::milliseconds(20));
    }
    return m_size;
}

QSize LayerRenderer::negotiatedSize() const
{
    if (!m_sink)
        return {};
    GstPad *pad = gst_element_get_static_pad(m_sink, "sink");
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps) {
        // Not streaming yet: what the source would give.
        GstCaps *offered = gst_pad_peer_query_caps(pad, nullptr);
        // Empty or unrestricted caps cannot be fixated. Fixating consumes the offered reference,
        // so one reference at most is left to release below.
        if (offered && !gst_caps_is_empty(offered) && !gst_caps_is_any(offered))
            caps = gst_caps_fixate(offered);
        else if (offered)
            gst_caps_unref(offered);
    }
    gst_object_unref(pad);
    QSize size;
    if (caps) {
        int w = 0, h = 0;
        const GstStructure *s = gst_caps_get_structure(caps, 0);
        if (gst_structure_get_int(s, "width", &w) && gst_structure_get_int(s, "height", &h))
            size = QSize(w, h);
        gst_caps_unref(caps);
    }
    return size;
}

void LayerRenderer::installSlot(int width, int height, int32_t alpha, int32_t transparentColor)
{
    // Keeps render out until both pictures, the size and the key belong together.
    std::lock_guard render(m_renderLock);
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    picture.fill(0);
    // The second picture of the pair; render draws into it while the slot shows the other.
    m_back = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    std::lock_guard guard(m_compositor.frameLock());
    BitmapSlot &slot = m_compositor.bitmapSlot(m_slot);
    {
        std::lock_guard slotGuard(slot.lock);
        slot.picture = picture;
    }
    slot.Width = slot.DrawnWidth = width;
    slot.Height = slot.DrawnHeight = height;
    // Under the lock that the frame's build takes.
    m_compositor.takeReferenceInForce(slot);
    // Only the low eight bits count: 255 stays 255, but 256 becomes 0.
    slot.Alpha = uint8_t(alpha & 0xff);
    slot.TransparentColor = transparentColor;
    slot.scrollOutPosted = false;
    m_transparent = transparentColor;
    m_frontKey = slot.picture.cacheKey();
}

bool LayerRenderer::writesSlot() const
{
    if (m_detached.load())
        return false;
    std::lock_guard guard(m_compositor.frameLock());
    // A key of 0 means nothing was installed yet, and it would otherwise match an emptied slot,
    // whose null picture also has key 0.
    return m_frontKey != 0 && m_compositor.bitmapSlot(m_slot).picture.cacheKey() == m_frontKey;
}

void LayerRenderer::render(const uint8_t *pixels, int stride, int width, int height)
{
    std::lock_guard render(m_renderLock);
    // A frame of another size keeps the picture as it is.
    if (m_detached.load() || m_back.isNull() || width != m_back.width()
        || height != m_back.height())
        return;
    const int32_t transparent = m_transparent;
    // The key limits are read once per frame, so a change made while drawing applies from the next
    // one.
    const int32_t keyLow = m_compositor.bitmapSlot(m_slot).KeyLow.load();
    const int32_t keyHigh = m_compositor.bitmapSlot(m_slot).KeyHigh.load();
    // If someone still shares this picture from its time in the slot, Qt copies it here before the
    // write, so their image does not change.
    uint8_t *dst = m_back.bits();
    const int dstStride = int(m_back.bytesPerLine());
    // Blended straight into the picture; the key then works on it in place.
    if (m_deinterlace.load() != 0) {
        FrameRenderer::lineBlend(pixels, stride, dst, dstStride, width * 4, height);
        // Source and destination are now the same, which is why the copy below is skipped for
        // blended frames.
        pixels = dst;
        stride = dstStride;
    }
    // The order of the cases matters: -2 wins even when a key range is set, and a KeyLow of -1
    // means no range, which leaves the single colour key.
    if (transparent == -2) {
        // The frames' own alpha.
        if (pixels != dst)
            blend::copyRect(dst, dstStride, pixels, stride, width, height);
    } else if (keyLow != -1) {
        // One mask entry per pixel and one soft entry per column: a 720 by 576 frame needs 414720
        // and 720.
        m_mask.resize(size_t(width) * height);
        m_soft.resize(size_t(width));
        blend::rangeKeyFrame(pixels, stride, dst, dstStride, width, height, keyLow, keyHigh,
            m_mask.data(), m_soft.data());
    } else {
        for (int y = 0; y < height; ++y)
            blend::colourKeyRow(reinterpret_cast<uint32_t *>(dst + ptrdiff_t(y) * dstStride),
                reinterpret_cast<const uint32_t *>(pixels + ptrdiff_t(y) * stride), width,
                transparent);
    }
    // Taken only after the pixel work, so drawing a frame does not hold up the compositor's build.
    std::lock_guard guard(m_compositor.frameLock());
    BitmapSlot &slot = m_compositor.bitmapSlot(m_slot);
    if (slot.picture.cacheKey() != m_frontKey)
        return; // someone else's picture now
    {
        std::lock_guard slotGuard(slot.lock);
        // Exchanges the two images without copying pixels; the old front becomes the next back
        // picture.
        std::swap(slot.picture, m_back);
    }
    // The swap brought in a picture with another key; without noting it the next frame would be
    // turned away as someone else's.
    m_frontKey = slot.picture.cacheKey();
    ++m_frames;
}

} // namespace pexorin
