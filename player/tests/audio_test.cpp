#include "player/Pexor.h"
#include "player/audio_renderer.h"
#include "player/audio_ring.h"
#include "player/dispatch_table.h"
#include "player/graph.h"
#include "player/output_graph.h"
#include "player/process_values.h"
#include "player/tests/media_fixtures.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace pexorin;

namespace {

constexpr int PullTimeoutMs = 2000;
constexpr int FramesPerBlock = AudioRing::BlockBytes / AudioRing::BytesPerFrame; // 1920

// Stereo square wave, 100 Hz at 48 kHz: +amplitude for 240 frames, then -amplitude.
std::vector<int16_t> squareWave(int frames, int leftAmplitude, int rightAmplitude)
{
    std::vector<int16_t> samples;
    samples.reserve(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const bool high = (i / 240) % 2 == 0;
        samples.push_back(int16_t(high ? leftAmplitude : -leftAmplitude));
        samples.push_back(int16_t(high ? rightAmplitude : -rightAmplitude));
    }
    return samples;
}

// Frame i carries i in the left channel and -i in the right, so order shows through.
std::vector<int16_t> rampFrames(int frames, int first = 0)
{
    std::vector<int16_t> samples;
    for (int i = first; i < first + frames; ++i) {
        samples.push_back(int16_t(i));
        samples.push_back(int16_t(-i));
    }
    return samples;
}

// A ring as the running output holds it, with a writer that owns it.
struct RingFixture {
    std::shared_ptr<AudioRing> ring = std::make_shared<AudioRing>();
    int generation = 0;
    RingFixture()
    {
        ring->allocate();
        generation = ring->takeOver();
    }
    bool push(const std::vector<int16_t> &samples, int32_t volume = 0)
    {
        return ring->push(samples.data(), int(samples.size() / 2), generation, volume);
    }
};

std::vector<uint8_t> asBytes(const std::vector<int16_t> &samples)
{
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

std::vector<int16_t> queued(AudioRing &ring)
{
    std::vector<int16_t> all;
    while (ring.queuedBytes() > 0) {
        const AudioRing::Block b = ring.takeBlock();
        all.insert(all.end(), b.samples.begin(), b.samples.end());
    }
    return all;
}

// The output with a tiny picture; the sound goes to the audio tap only.
std::unique_ptr<OutputGraph> startOutput()
{
    auto out = std::make_unique<OutputGraph>();
    if (!out->build(32, 24, 25.0, 0, nullptr))
        return nullptr;
    return out;
}

bool isSilent(const TapAudioBlock &b)
{
    return std::all_of(b.samples.begin(), b.samples.end(), [](int16_t s) { return s == 0; });
}

} // namespace

TEST(AudioRing, BlocksTakeWhatIsQueuedThenSilenceWithContiguousTimes)
{
    const struct {
        int queuedFrames;
        std::vector<int> blockBytes; // blocks taken in turn; silence once the queue is empty
        std::vector<int64_t> ends;
    } cases[] = {
        { 0, { 7680, 7680, 7680 }, { 400000, 800000, 1200000 } },
        { 250, { 1000, 7680 }, { 52083, 452083 } },
        { FramesPerBlock, { 7680, 7680 }, { 400000, 800000 } },
        { 2500, { 7680, 2320, 7680 }, { 400000, 520833, 920833 } },
    };
    for (const auto &c : cases) {
        RingFixture f;
        if (c.queuedFrames) {
            ASSERT_TRUE(f.push(rampFrames(c.queuedFrames)));
        }
        int64_t start = 0;
        int frame = 0;
        for (size_t i = 0; i < c.blockBytes.size(); ++i) {
            const AudioRing::Block b = f.ring->takeBlock();
            EXPECT_EQ(b.bytes, c.blockBytes[i]) << c.queuedFrames << " block " << i;
            EXPECT_EQ(int(b.samples.size()) * 2, b.bytes);
            EXPECT_EQ(b.start, start);
            EXPECT_EQ(b.end, c.ends[i]) << c.queuedFrames << " block " << i;
            EXPECT_EQ(b.silent, frame == c.queuedFrames);
            // What remains moves up: the next block goes on where this one ended.
            if (!b.silent) {
                EXPECT_EQ(b.samples, rampFrames(b.bytes / 4, frame));
            }
            frame += b.silent ? 0 : b.bytes / 4;
            start = b.end;
        }
        EXPECT_EQ(f.ring->streamEndTime(), start);
    }
}

TEST(AudioRing, OverflowEmptiesBeforeTheAppendAndOwnershipGoesToTheNewestWriter)
{
    constexpr int RingFrames = AudioRing::Capacity / AudioRing::BytesPerFrame; // 240000
    const struct {
        std::vector<int> pushes; // frames
        int queuedFrames;
    } cases[] = {
        { { 120000, 120000 }, RingFrames }, // exactly full still fits
        { { 200000, 50000 }, 50000 },       // would overflow: only the new data stays
        { { 239999, 1, 1 }, 1 },
        { { RingFrames + 10 }, RingFrames }, // longer than the ring: its newest part
    };
    for (const auto &c : cases) {
        RingFixture f;
        for (int frames : c.pushes) {
            EXPECT_TRUE(f.push(rampFrames(frames)));
        }
        EXPECT_EQ(f.ring->queuedBytes(), c.queuedFrames * 4) << c.pushes.size();
    }
    {
        // The oversized push keeps its last frames, in order.
        RingFixture f;
        f.push(rampFrames(RingFrames + 10));
        EXPECT_EQ(f.ring->takeBlock().samples, rampFrames(FramesPerBlock, 10));
    }

    RingFixture f;
    const int older = f.generation;
    const int newer = f.ring->takeOver();
    EXPECT_FALSE(f.ring->push(rampFrames(10).data(), 10, older));
    EXPECT_TRUE(f.ring->push(rampFrames(10).data(), 10, newer));
    EXPECT_EQ(f.ring->queuedBytes(), 40);

    // Stop drops the queue into the running total; a stopped output takes nothing.
    f.ring->drop();
    EXPECT_EQ(f.ring->queuedBytes(), 0);
    EXPECT_EQ(f.ring->droppedBytes(), 40);
    f.ring->release();
    EXPECT_FALSE(f.ring->push(rampFrames(10).data(), 10, newer));
    EXPECT_FALSE(f.ring->isAllocated());
}

TEST(AudioRing, PeaksCountPositiveExcursionsOnly)
{
    const struct {
        std::vector<int16_t> frames; // interleaved L R
        int left, right; // levels 0..100, truncated
    } cases[] = {
        { squareWave(FramesPerBlock, 32767, 16384), 100, 50 },
        { { 32767, 0, 0, 0 }, 100, 0 },
        { { 16383, -32768, -1, -5 }, 49, 0 },
        { { -32768, -32768, -100, -100 }, 0, 0 },
        { { 3277, 32767 }, 10, 100 },
    };
    for (const auto &c : cases) {
        RingFixture f;
        f.push(c.frames);
        f.ring->takeBlock();
        EXPECT_EQ(int(f.ring->peakLeft() * 100.0f), c.left) << c.frames[0];
        EXPECT_EQ(int(f.ring->peakRight() * 100.0f), c.right) << c.frames[0];
        // The next block is silence, and so are its levels.
        f.ring->takeBlock();
        EXPECT_EQ(f.ring->peakLeft(), 0.0f);
        EXPECT_EQ(f.ring->peakRight(), 0.0f);
    }
}

TEST(AudioRenderer, VolumeUpsamplingAndFormats)
{
    const std::vector<int16_t> input { 32767, -32768, 1001, -1001, 3, -3, 0, 1 };
    const struct {
        int32_t volume;
        std::vector<int16_t> queued;
    } volumes[] = {
        { 0, input }, // bit-exact
        { -5000, { 16383, -16384, 500, -500, 1, -1, 0, 0 } },
        { -10000, { 0, 0, 0, 0, 0, 0, 0, 0 } },
        { -15000, { 0, 0, 0, 0, 0, 0, 0, 0 } }, // not turned over
        { 500, input }, // never amplified
    };
    for (const auto &c : volumes) {
        RingFixture f;
        auto r = std::make_shared<AudioRenderer>(f.ring);
        r->put_Volume(c.volume);
        EXPECT_EQ(r->get_Volume(), c.volume);
        const std::vector<uint8_t> bytes = asBytes(input);
        r->render(bytes.data(), int(bytes.size()));
        EXPECT_EQ(queued(*f.ring), c.queued) << c.volume;
    }

    {
        // 32 kHz: 1280 bytes (320 frames) become 1920 bytes (480 frames).
        RingFixture f;
        auto r = std::make_shared<AudioRenderer>(f.ring);
        ASSERT_TRUE(r->setSampleRate(32000));
        const std::vector<uint8_t> bytes = asBytes(rampFrames(320));
        r->render(bytes.data(), int(bytes.size()));
        const std::vector<int16_t> got = queued(*f.ring);
        ASSERT_EQ(got.size() * 2, 1920u);
        EXPECT_EQ(std::vector<int16_t>(got.begin(), got.begin() + 12),
            (std::vector<int16_t> { 0, 0, 0, 0, 1, -1, 2, -2, 2, -2, 3, -3 }));
        EXPECT_EQ(got[got.size() - 2], 319);
    }

    const struct {
        int rate, channels, bits;
        bool accepted;
    } formats[] = {
        { 48000, 2, 16, true },
        { 32000, 2, 16, true },
        { 44100, 2, 16, false },
        { 48000, 1, 16, false },
        { 48000, 2, 24, false },
    };
    for (const auto &c : formats)
        EXPECT_EQ(AudioRenderer::acceptsFormat(c.rate, c.channels, c.bits), c.accepted) << c.rate;
    AudioRenderer r(nullptr);
    EXPECT_FALSE(r.setSampleRate(44100));
    EXPECT_EQ(r.sampleRate(), 48000);
}

TEST(AudioRenderer, NewestRendererOwnsTheRingAndStreamEdgesEmptyIt)
{
    RingFixture f;
    auto first = std::make_shared<AudioRenderer>(f.ring);
    auto second = std::make_shared<AudioRenderer>(f.ring);
    const std::vector<uint8_t> a = asBytes(rampFrames(4, 100));
    const std::vector<uint8_t> b = asBytes(rampFrames(4, 200));
    first->render(a.data(), int(a.size()));
    second->render(b.data(), int(b.size()));
    first->render(a.data(), int(a.size())); // an old graph still running during a change
    EXPECT_EQ(queued(*f.ring), (std::vector<int16_t> { 100, -100, 101, -101, 102, -102, 103,
                                   -103, 200, -200, 201, -201, 202, -202, 203, -203 }));

    second->render(b.data(), int(b.size()));
    second->endOfStream();
    EXPECT_EQ(f.ring->queuedBytes(), 0);
    second->render(b.data(), int(b.size()));
    second->onStartStreaming();
    EXPECT_EQ(f.ring->queuedBytes(), 0);
}

TEST(AudioRenderer, AttachedSinkFeedsTheRingFromAGraph)
{
    ensureGStreamer();
    RingFixture f;
    auto renderer = std::make_shared<AudioRenderer>(f.ring);
    GstElement *pipeline = gst_parse_launch("audiotestsrc num-buffers=4 samplesperbuffer=320 "
                                            "! audio/x-raw,rate=32000,channels=2 ! audioconvert "
                                            "! appsink name=ar sync=false",
        nullptr);
    ASSERT_NE(pipeline, nullptr);
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "ar");
    renderer->attach(sink);
    gst_object_unref(sink);
    const std::weak_ptr<AudioRenderer> watch = renderer;
    renderer.reset(); // the sink keeps it

    // Stop at the end of stream; the renderer's own end handling empties the ring then.
    GstBus *bus = gst_element_get_bus(pipeline);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstMessage *msg = gst_bus_timed_pop_filtered(
        bus, 5 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(GST_MESSAGE_TYPE(msg), GST_MESSAGE_EOS);
    gst_message_unref(msg);
    gst_object_unref(bus);

    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->sampleRate(), 32000);
    EXPECT_EQ(watch.lock()->generation(), f.ring->generation());
    EXPECT_NE(watch.lock()->generation(), f.generation);
    EXPECT_EQ(f.ring->queuedBytes(), 0);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    media_fixtures::ObjectWatch pipelines;
    pipelines.watch(pipeline);
    gst_object_unref(pipeline);
    // A state change may still hold the pipeline a moment from GStreamer's own thread; once the
    // pipeline is gone, nothing may keep the renderer.
    ASSERT_TRUE(pipelines.waitUntilAliveAtMost(0));
    EXPECT_TRUE(watch.expired());
}

TEST(AudioOutput, SilenceWhenNothingPlaysThenTheQueuedSound)
{
    std::unique_ptr<OutputGraph> out = startOutput();
    ASSERT_NE(out, nullptr);
    std::shared_ptr<AudioRing> ring = out->audioRing();
    ASSERT_TRUE(ring->isAllocated());
    EXPECT_FALSE(out->usesCardAudio());

    uint64_t pts = 0;
    for (int i = 0; i < 3; ++i) {
        std::optional<TapAudioBlock> b = out->pullTapAudio(PullTimeoutMs);
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(b->samples.size(), 3840u);
        EXPECT_TRUE(isSilent(*b));
        EXPECT_EQ(b->pts, pts) << i;
        EXPECT_EQ(b->duration, 40000000u);
        pts += b->duration;
    }

    // A short piece of sound leaves as a short block; the blocks stay contiguous.
    const int generation = ring->takeOver();
    const std::vector<int16_t> tone = squareWave(250, 32767, 16384);
    ASSERT_TRUE(ring->push(tone.data(), 250, generation));
    std::optional<TapAudioBlock> b;
    for (int i = 0; i < 50; ++i) {
        b = out->pullTapAudio(PullTimeoutMs);
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(b->pts, pts);
        pts += b->duration;
        if (!isSilent(*b))
            break;
    }
    EXPECT_EQ(b->samples, tone);
    EXPECT_EQ(b->duration, 5208300u);
    b = out->pullTapAudio(PullTimeoutMs);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->pts, pts);
    EXPECT_TRUE(isSilent(*b));

    // A stopped output frees the ring's memory and takes nothing.
    out->stop();
    EXPECT_FALSE(ring->isAllocated());
    EXPECT_FALSE(ring->push(tone.data(), 250, generation));
}

TEST(AudioOutput, VolumeReachesTheGraphsAudioRenderers)
{
    Pexor p;
    auto ring = std::make_shared<AudioRing>();
    auto graphWithRenderer = [&ring] {
        auto g = std::make_unique<CDSGraph>();
        g->audioRenderer = std::make_shared<AudioRenderer>(ring);
        return g;
    };
    p.setCurrentGraph(graphWithRenderer());
    p.setPreviousGraph(graphWithRenderer());
    const struct {
        int volume;
        int32_t hundredthsOfDb;
    } cases[] = { { 100, 0 }, { 50, -5000 }, { 0, -10000 }, { 150, 5000 } };
    for (const auto &c : cases) {
        p.setVolume(c.volume);
        EXPECT_EQ(p.status(), status::Ok);
        for (CDSGraph *g : { p.currentGraph(), p.previousGraph() })
            EXPECT_EQ(g->audioRenderer->get_Volume(), c.hundredthsOfDb) << c.volume;
    }
}

TEST(AudioOutput, GetAudioLevelReportsTheOutputPeaks)
{
    processValues().OutputFrameWidth = 0;
    processValues().OutputFrameHeight = 0;
    Pexor p;
    p.setFrameSize(360);
    ASSERT_TRUE(p.ensureOutputGraph());
    OutputGraph *out = p.outputGraph();
    std::shared_ptr<AudioRing> ring = out->audioRing();

    // Four seconds of tone, so the levels hold while they are read.
    const int generation = ring->takeOver();
    const std::vector<int16_t> tone = squareWave(4 * AudioRing::SampleRate, 32767, 16384);
    ASSERT_TRUE(ring->push(tone.data(), int(tone.size() / 2), generation));
    bool heard = false;
    for (int i = 0; i < 50 && !heard; ++i) {
        std::optional<TapAudioBlock> b = out->pullTapAudio(PullTimeoutMs);
        ASSERT_TRUE(b.has_value());
        heard = !isSilent(*b);
    }
    ASSERT_TRUE(heard);
    int left = -1, right = -1;
    EXPECT_EQ(p.GetAudioLevel(left, right), 0);
    EXPECT_EQ(left, 100);
    EXPECT_EQ(right, 50);
    const dispatch::Result r = dispatch::invoke(p, 47, { 7, 7 });
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    EXPECT_EQ(r.arguments, (QVariantList { 100, 50 }));

    // Stop drops the queued sound: silence follows, with zero levels.
    ring->drop();
    for (int i = 0; i < 200 && heard; ++i) {
        std::optional<TapAudioBlock> b = out->pullTapAudio(PullTimeoutMs);
        ASSERT_TRUE(b.has_value());
        heard = !isSilent(*b);
    }
    ASSERT_FALSE(heard);
    left = right = -1;
    p.GetAudioLevel(left, right);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
}
