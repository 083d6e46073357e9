/*
 * Moves decoded sound from a GStreamer appsink into the shared AudioRing. attach() sets the
 * accepted caps and registers the callbacks; each pulled sample then updates the input rate and
 * goes through render(), which brings 32 kHz input up to 48 kHz and pushes it with the current
 * volume. The ring is claimed once, on the first usable buffer, so later pushes are refused when
 * another renderer has claimed it since.
 */
#include "player/audio_renderer.h"

#include "player/audio_ring.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstring>

namespace pexorin {

namespace {

using RendererRef = std::shared_ptr<AudioRenderer>;

GstFlowReturn onSample(GstAppSink *sink, gpointer user)
{
    AudioRenderer &renderer = **static_cast<RendererRef *>(user);
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    if (GstCaps *caps = gst_sample_get_caps(sample)) {
        int rate = 0;
        // The rate is read before rendering, so a change between 48000 and 32000 applies to the
        // very buffer that brings it.
        if (gst_structure_get_int(gst_caps_get_structure(caps, 0), "rate", &rate))
            renderer.setSampleRate(rate);
    }
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // The size is capped while still a gsize, since a larger value could turn negative in the
        // cast to int.
        renderer.render(map.data, int(std::min<gsize>(map.size, G_MAXINT)));
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    // A dropped sample is no error.
    return GST_FLOW_OK;
}

void onEos(GstAppSink *, gpointer user)
{
    (*static_cast<RendererRef *>(user))->endOfStream();
}

void releaseRef(gpointer user)
{
    // Deletes the heap-held reference made in attach(); the renderer goes with it if no other
    // shared_ptr remains.
    delete static_cast<RendererRef *>(user);
}

} // namespace

const char *AudioRenderer::capsString()
{
    return "audio/x-raw,format=S16LE,layout=interleaved,channels=2,rate={48000,32000}";
}

// Has to match capsString(), or setSampleRate() would refuse a rate the sink had negotiated.
bool AudioRenderer::acceptsFormat(int sampleRate, int channels, int bitsPerSample)
{
    return bitsPerSample == 16 && channels == 2 && (sampleRate == 48000 || sampleRate == 32000);
}

AudioRenderer::AudioRenderer(std::shared_ptr<AudioRing> ring)
    : m_ring(std::move(ring))
{
}

AudioRenderer::~AudioRenderer() = default;

bool AudioRenderer::setSampleRate(int rate)
{
    if (!acceptsFormat(rate, 2, 16))
        return false;
    m_rate = rate;
    return true;
}

void AudioRenderer::onStartStreaming()
{
    if (m_ring)
        m_ring->clear();
}

void AudioRenderer::endOfStream()
{
    if (m_ring)
        m_ring->clear();
}

void AudioRenderer::render(const uint8_t *data, int bytes)
{
    if (!m_ring || !data || bytes <= 0)
        return;
    // Numbers from takeOver() start at 1, so -1 can only mean that the ring has not been claimed
    // yet.
    if (m_generation == -1)
        m_generation = m_ring->takeOver();

    // A trailing partial frame is left out: 4098 bytes give 1024 frames.
    int frames = bytes / AudioRing::BytesPerFrame;
    const int16_t *samples = nullptr;
    std::vector<int16_t> aligned;
    if (reinterpret_cast<uintptr_t>(data) % alignof(int16_t) == 0) {
        samples = reinterpret_cast<const int16_t *>(data);
    } else {
        aligned.resize(size_t(frames) * 2);
        std::memcpy(aligned.data(), data, size_t(frames) * AudioRing::BytesPerFrame);
        samples = aligned.data();
    }
    if (m_rate == 32000) {
        // Every other frame is repeated: L0 R0 L1 R1 becomes L0 R0 L0 R0 L1 R1.
        const int pairs = frames / 2;
        // Six values per pair of frames, two for a lone last one: 5 frames give 2 * 6 + 2 = 14
        // values, so 7 frames go out.
        m_upsampled.resize(size_t(pairs) * 6 + (frames % 2) * 2);
        int16_t *out = m_upsampled.data();
        for (int p = 0; p < pairs; ++p) {
            const int16_t *in = samples + p * 4;
            *out++ = in[0];
            *out++ = in[1];
            *out++ = in[0];
            *out++ = in[1];
            *out++ = in[2];
            *out++ = in[3];
        }
        if (frames % 2) {
            *out++ = samples[pairs * 4];
            *out++ = samples[pairs * 4 + 1];
        }
        samples = m_upsampled.data();
        frames = int(m_upsampled.size() / 2);
    }
    // A positive volume becomes 0, which push() handles as a plain copy.
    m_ring->push(samples, frames, m_generation, std::min(m_volume.load(), 0));
}

void AudioRenderer::attach(GstElement *appsink)
{
    if (!appsink || !GST_IS_APP_SINK(appsink))
        return;
    GstCaps *caps = gst_caps_from_string(capsString());
    gst_app_sink_set_caps(GST_APP_SINK(appsink), caps);
    gst_caps_unref(caps);
    // The sink holds the renderer until it lets go of its callbacks, so a late sample never
    // finds it gone.
    GstAppSinkCallbacks callbacks {};
    callbacks.new_sample = &onSample;
    callbacks.eos = &onEos;
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks,
        new RendererRef(shared_from_this()), &releaseRef);
}

} // namespace pexorin
