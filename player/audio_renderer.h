#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

typedef struct _GstElement GstElement;

namespace pexorin {

class AudioRing;

// A graph's audio renderer: takes the graph's decoded sound (16-bit stereo PCM at 48 or
// 32 kHz), applies the playback volume and appends it to the output's AudioRing. The first
// sample makes it the ring's owner; an older renderer still running is then dropped.
//
// The playback graph's use: make one with std::make_shared and the output's ring
// (OutputGraph::audioRing()), call attach() on its appsink (caps and callbacks are set there;
// the sink keeps its clock sync so the file plays at its own pace), store it in the graph
// (CDSGraph::audioRenderer) so Volume reaches it, and call onStartStreaming() when the graph
// starts playing. Stop and seeking drop the queued sound with AudioRing::drop().
class AudioRenderer : public std::enable_shared_from_this<AudioRenderer> {
public:
    // The caps the renderer takes.
    static const char *capsString();
    static bool acceptsFormat(int sampleRate, int channels, int bitsPerSample);

    explicit AudioRenderer(std::shared_ptr<AudioRing> ring);
    ~AudioRenderer();
    AudioRenderer(const AudioRenderer &) = delete;
    AudioRenderer &operator=(const AudioRenderer &) = delete;

    // Input rate, 48000 or 32000; false (rate unchanged) for any other.
    bool setSampleRate(int rate);
    int sampleRate() const { return m_rate; }

    // Hundredths of a decibel: 0 full, -10000 silence, linear between; held to that range.
    void put_Volume(int32_t volume) { m_volume = volume; }
    int32_t get_Volume() const { return m_volume.load(); }

    void onStartStreaming();
    void endOfStream();
    // One buffer of interleaved samples, bytes long, at the input rate.
    void render(const uint8_t *data, int bytes);
    int generation() const { return m_generation; }

    // Wires an appsink: caps, and its samples and end of stream into this renderer, which the
    // sink then keeps alive. The renderer must be owned by a shared_ptr.
    void attach(GstElement *appsink);

private:
    std::shared_ptr<AudioRing> m_ring;
    int m_rate = 48000;
    std::atomic<int32_t> m_volume { 0 };
    int m_generation = -1;
    std::vector<int16_t> m_upsampled;
};

} // namespace pexorin
