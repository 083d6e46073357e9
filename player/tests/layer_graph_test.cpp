/*
 * Drives the overlay layers of a Pexor object from end to end and checks what comes out: pixels
 * pulled from the output, the pictures held in bitmap slots, graph states, sound levels and Qt
 * signals. The fixture makes small clips in a temporary directory, and the tests put these, fake
 * capture devices, PNG sequences or a local HTTP stream into numbered layers. Frames arrive while
 * the test thread is running, so results are awaited with a time limit and slots are read under
 * the compositor's frame lock. Where a test must show that no further signal comes, it first lets
 * the source end or run on and then delivers the posted events.
 */
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/device_sources.h"
#include "player/image_sequence_source.h"
#include "player/layer_graph.h"
#include "player/layer_renderer.h"
#include "player/live_graph.h"
#include "player/output_graph.h"
#include "player/process_values.h"
#include "player/tests/media_fixtures.h"
#include "player/tests/output_tap.h"
#include "platform/handles.h"
#include "testing/http_file_server.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace pexorin;
using namespace output_tap;
using media_fixtures::Clip;
using media_fixtures::Media;

namespace {

using testing_support::flushPostedEvents;
using testing_support::waitFor;

// The limit in milliseconds given to the waits. It bounds a failing test and is not a delay that a
// passing one must sit through.
constexpr int WaitMs = 15000;

// Null in two cases: the layer has no graph, or its graph is of another kind, such as a live or
// sequence graph.
VideoLayerGraph *videoLayer(Pexor &p, int index)
{
    return dynamic_cast<VideoLayerGraph *>(p.layerGraph(index));
}

// The QImage is copied out while the frame lock is held, so the caller keeps its own image when
// the slot is given another. A null image means that the slot is empty.
QImage slotPicture(Pexor &p, int slot)
{
    std::lock_guard guard(p.compositor().frameLock());
    return p.compositor().bitmapSlot(slot).picture;
}

// The highest sample level (0 to 1) of the sound leaving an element, from the next buffers.
class PeakMeter {
public:
    // The element needs a static pad called "src". The pad comes with a reference of its own, held
    // until the destructor.
    explicit PeakMeter(GstElement *e) : m_pad(gst_element_get_static_pad(e, "src"))
    {
        // The probe owns its counters: a buffer in flight may outlive the meter.
        m_state = new State;
        // The last argument frees the State when the probe is let go, which is why the destructor
        // removes the probe but does not delete m_state.
        m_probe = gst_pad_add_probe(m_pad, GST_PAD_PROBE_TYPE_BUFFER, &PeakMeter::onBuffer, m_state,
                                    [](gpointer state) { delete static_cast<State *>(state); });
    }
    ~PeakMeter()
    {
        // The probe id has a meaning on this pad alone, so the probe goes before the reference to
        // the pad is given up.
        gst_pad_remove_probe(m_pad, m_probe);
        gst_object_unref(m_pad);
    }
    // The peak of a buffer that left after this call.
    double next()
    {
        // Two more buffers are needed, not one. With 7 counted, the eighth may already be half
        // measured at the time of the call; the ninth is surely measured after it, so the wait
        // ends at 9. On a timeout the last known peak is returned, 0.0 if there was none.
        const int seen = m_state->buffers.load();
        waitFor([&] { return m_state->buffers.load() > seen + 1; }, WaitMs);
        return m_state->peak.load();
    }

private:
    // Written in the streaming thread by onBuffer and read in the test thread by next(), hence the
    // atomics.
    struct State {
        std::atomic<double> peak{0.0};
        std::atomic<int> buffers{0};
    };

    // Runs in the pipeline's streaming thread and lets the buffer pass unchanged. A buffer in
    // another sample format is not counted, so next() would then run into its time limit.
    static GstPadProbeReturn onBuffer(GstPad *pad, GstPadProbeInfo *info, gpointer data)
    {
        GstCaps *caps = gst_pad_get_current_caps(pad);
        const char *format =
            caps ? gst_structure_get_string(gst_caps_get_structure(caps, 0), "format") : nullptr;
        // The format string belongs to the caps, so it is compared before they are released.
        const bool f32 = format && QByteArray(format) == "F32LE";
        const bool s16 = format && QByteArray(format) == "S16LE";
        if (caps)
            gst_caps_unref(caps);
        GstMapInfo map;
        GstBuffer *b = GST_PAD_PROBE_INFO_BUFFER(info);
        if ((f32 || s16) && gst_buffer_map(b, &map, GST_MAP_READ)) {
            double peak = 0.0;
            // Steps through whole samples, all channels together. In a 10-byte buffer, float
            // samples are read at 0 and 4, and the loop stops at 8 because 8 + 4 is more than 10.
            for (size_t i = 0; i + (f32 ? 4 : 2) <= map.size; i += f32 ? 4 : 2) {
                // 16-bit samples are brought to the float scale: 16384 gives 0.5 and -32768 gives
                // 1.0. The absolute value is taken as an int, so -32768 does not overflow.
                const double v = f32 ? std::fabs(*reinterpret_cast<const float *>(map.data + i))
                                     : std::abs(*reinterpret_cast<const int16_t *>(map.data + i)) / 32768.0;
                peak = std::max(peak, v);
            }
            gst_buffer_unmap(b, &map);
            auto *state = static_cast<State *>(data);
            // The peak is stored before the count goes up, so a reader that sees the new count
            // finds the peak of that buffer or of a later one.
            state->peak = peak;
            ++state->buffers;
        }
        return GST_PAD_PROBE_OK;
    }

    GstPad *m_pad;
    State *m_state;
    gulong m_probe;
};

// Each test gets its own Pexor and its own directories. Members are destroyed in reverse order, so
// pexor goes first, while the files its layers may be playing still exist.
class LayerGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device source is set outside the Pexor object, so it is put in place for each test
        // and taken back in TearDown. The live layers find their devices in this table and need no
        // hardware.
        setDeviceSource(FakeDeviceTable::builtIn());
        // These values are not part of the fixture; they are cleared so that an output size left
        // by an earlier test does not carry over into this one.
        processValues().OutputFrameWidth = 0;
        processValues().OutputFrameHeight = 0;
        pexor.setFrameSize(360);
    }
    void TearDown() override { setDeviceSource(nullptr); }

    // Makes the file at its first use in a test and afterwards returns the same path. The name
    // alone decides: a second call with the same name but other settings gets the first file, so
    // each kind of clip needs its own name. If making it fails, the failure is recorded and the
    // path is still returned.
    QString clip(const QString &name, Media kind, const Clip &c)
    {
        const QString path = dir.filePath(name);
        QString error;
        if (!QFile::exists(path)) {
            EXPECT_TRUE(media_fixtures::makeMedia(path, kind, c, &error)) << error.toStdString();
        }
        return path;
    }
    QString green() { return clip("green.mp4", Media::Mp4, {64, 48, 25, 20.0, false, 0x00ff00}); }
    // 0.4 seconds at 25 frames a second make ten frames, the number that the end rules are counted
    // against.
    QString shortClip() { return clip("short.mp4", Media::Mp4, {32, 24, 25, 0.4, false, 0x00ff00}); }
    // A blue programme on the whole output frame (360 x 288).
    void playBlueProgramme()
    {
        pexor.OpenFile(clip("blue.mp4", Media::Mp4, {160, 120, 25, 30.0, false, 0x0000ff}), 0, 0, 0);
        pexor.Start();
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_TRUE(waitForFrame(pexor, [](Rgb c) { return near(c, 0, 0, 255); }));
    }

    testing_support::TestRoot root;
    QTemporaryDir dir;
    Pexor pexor;
};

} // namespace

// Checks the layer's place by pixels on both sides of its edges, then sets the same layer again
// with each kind of transparency over the blue programme.
TEST_F(LayerGraphTest, AVideoLayerShowsAtItsPlaceWithEachKeyKind)
{
    playBlueProgramme();
    const QString black = clip("black.mp4", Media::Mp4, {64, 48, 25, 20.0, false, 0x000000});
    // The 64 x 48 layer at (40, 30): its centre is (72, 54).
    pexor.SetVideoOverlay(20, green(), 40, 30, -1, 255, 0);
    EXPECT_EQ(slotPicture(pexor, 20).size(), QSize(64, 48));
    EXPECT_TRUE(waitForFrame(pexor, [](Rgb c) { return near(c, 0, 255, 0); }, 72, 54));
    // The layer covers x from 40 to 103 and y from 30 to 77. The first point lies just inside its
    // corner; the others lie left of it, right of it and below it, where the programme must show.
    std::optional<TapFrame> f = pexor.outputGraph()->pullTapFrame(1000);
    ASSERT_TRUE(f);
    EXPECT_TRUE(near(pixelOf(*f, 41, 31), 0, 255, 0));
    EXPECT_TRUE(near(pixelOf(*f, 38, 54), 0, 0, 255));
    EXPECT_TRUE(near(pixelOf(*f, 106, 54), 0, 0, 255));
    EXPECT_TRUE(near(pixelOf(*f, 72, 80), 0, 0, 255));

    // The plain key is the black the decoder gives, exactly.
    pexor.SetVideoOverlay(20, black, 40, 30, -1, 255, 0);
    // The key colour is read from the slot next, so the black clip must have rendered its own
    // frames by then.
    ASSERT_TRUE(
        waitFor([&] { return videoLayer(pexor, 20)->renderer().framesRendered() > 1; }, WaitMs));
    // The mask drops the alpha byte and leaves 0xRRGGBB. The point is the middle of the 64 x 48
    // picture.
    const int32_t decodedBlack = int32_t(slotPicture(pexor, 20).pixel(32, 24) & 0xffffff);
    // For half alpha, black at 128 of 255 leaves 127 of the blue's 255, next to the 128 expected.
    // For both keys the layer vanishes and the full blue shows.
    const struct {
        const char *name;
        QString file;
        int32_t transparent;
        int32_t chromaColour; // -1: no range key (a range key stays once set)
        Rgb centre;
    } cases[] = {
        {"copy", black, -1, -1, {0, 0, 0}},
        {"plain key", black, decodedBlack, -1, {0, 0, 255}},
        {"half alpha", black, -1, -1, {0, 0, 128}},
        {"range key", green(), -1, 0x00ff00, {0, 0, 255}},
    };
    // The order matters: the range key stays on the layer, so its case has to be the last.
    for (const auto &c : cases) {
        pexor.SetVideoOverlay(20, c.file, 40, 30, c.transparent,
                              QByteArray(c.name) == "half alpha" ? 128 : 255, 0);
        if (c.chromaColour != -1)
            pexor.SetChromaKey(20, c.chromaColour, 30);
        EXPECT_TRUE(waitForFrame(pexor, [&](Rgb p) { return near(p, c.centre.r, c.centre.g, c.centre.b); },
                                 72, 54))
            << c.name;
    }
}

TEST_F(LayerGraphTest, RemovalRebuildIndexesAndStartVideoLayer)
{
    pexor.SetVideoOverlay(12, green(), 0, 0, -1, 255, 0);
    ASSERT_TRUE(videoLayer(pexor, 12));
    EXPECT_TRUE(
        waitFor([&] { return videoLayer(pexor, 12)->renderer().framesRendered() > 0; }, WaitMs));
    // An empty name removes the layer, graph and picture together.
    pexor.SetVideoOverlay(12, "", 0, 0, -1, 255, 0);
    EXPECT_FALSE(pexor.layerGraph(12));
    EXPECT_TRUE(slotPicture(pexor, 12).isNull());
    pexor.SetVideoOverlay(12, green(), 5, 6, -1, 255, 0);
    ASSERT_TRUE(videoLayer(pexor, 12));
    EXPECT_EQ(slotPicture(pexor, 12).size(), QSize(64, 48));

    // Outside 0 to 49 nothing happens.
    for (int index : {50, -1, 62}) {
        pexor.SetVideoOverlay(index, green(), 0, 0, -1, 255, 0);
        EXPECT_EQ(pexor.StartVideoLayer(index, 2), -1) << index;
    }
    // An index that was refused must not have ended up in slot 0 either.
    EXPECT_FALSE(pexor.layerGraph(0));
    EXPECT_TRUE(slotPicture(pexor, 0).isNull());
    // A valid index without a graph gives the same -1 as an index out of range.
    EXPECT_EQ(pexor.StartVideoLayer(20, 2), -1);

    // Pause, rewind without a change of state, run.
    VideoLayerGraph *g = videoLayer(pexor, 12);
    // The clip has to be past 0.5 seconds first; otherwise the position below 0.2 checked later
    // would not prove a rewind.
    EXPECT_TRUE(waitFor(
        [&] {
            double at = 0;
            g->position(&at);
            return at > 0.5;
        },
        WaitMs));
    // Mode 1 pauses, 0 rewinds and 2 runs. For pause and run, any result that is not negative is
    // accepted, and the state is then read from the graph.
    EXPECT_GE(pexor.StartVideoLayer(12, 1), 0);
    CDSGraph::State state;
    g->state(2000, &state);
    EXPECT_EQ(state, CDSGraph::State::Paused);
    EXPECT_EQ(pexor.StartVideoLayer(12, 0), 0);
    // Starts at 9 so that a call that leaves the value unwritten fails the check below.
    double at = 9;
    g->position(&at);
    EXPECT_LT(at, 0.2);
    g->state(2000, &state);
    EXPECT_EQ(state, CDSGraph::State::Paused);
    EXPECT_GE(pexor.StartVideoLayer(12, 2), 0);
    g->state(2000, &state);
    EXPECT_EQ(state, CDSGraph::State::Running);

    // Placeholder addresses and missing files open nothing: an empty graph, the slot keeps its
    // picture.
    const QImage before = slotPicture(pexor, 12);
    for (const QString &name : {QString("mms://127.0.0.1/live"), QString("192.168.1.10"),
                                QString("a://x"), dir.filePath("missing.mp4")}) {
        pexor.SetVideoOverlay(12, name, 0, 0, -1, 255, 0);
        // Unlike the empty name, a name that cannot be opened leaves a graph object behind, with
        // no elements in it.
        ASSERT_TRUE(pexor.layerGraph(12)) << name.toStdString();
        EXPECT_EQ(pexor.layerGraph(12)->elementCount(), 0);
        EXPECT_EQ(pexor.status(), layer_status::FileNotFound);
        EXPECT_EQ(slotPicture(pexor, 12).size(), before.size());
    }
}

TEST_F(LayerGraphTest, Layer10IsSilentAndLayerVolumeScalesTheSound)
{
    const QString tone = clip("tone.mp4", Media::Mp4, {64, 48, 25, 20.0, true, 0x00ff00});
    pexor.SetVideoOverlay(10, tone, 0, 0, -1, 255, 0);
    ASSERT_TRUE(videoLayer(pexor, 10));
    EXPECT_TRUE(
        waitFor([&] { return videoLayer(pexor, 10)->renderer().framesRendered() > 0; }, WaitMs));
    // The clip has a tone, yet layer 10 gets no audio renderer, so setting its volume finds
    // nothing to act on.
    EXPECT_FALSE(pexor.layerGraph(10)->element("Default Audio Renderer"));
    pexor.SetLayerVolume(10, 50);
    EXPECT_EQ(pexor.status(), status::NoInterface);

    pexor.setModified(false);
    pexor.SetVideoOverlay(11, tone, 0, 0, -1, 255, 0);
    ASSERT_TRUE(
        waitFor([&] { return pexor.layerGraph(11)->element("Default Audio Renderer"); }, WaitMs));
    // This returns a new reference, given back at the end of the test. The meter listens at the
    // element's output, where the gain has already been applied.
    GstElement *volume = gst_bin_get_by_name(GST_BIN(pexor.layerGraph(11)->pipeline()), "Volume");
    ASSERT_TRUE(volume);
    PeakMeter meter(volume);
    EXPECT_GT(meter.next(), 0.3);
    pexor.SetLayerVolume(11, 50); // -50 dB
    EXPECT_EQ(pexor.status(), 0);
    EXPECT_TRUE(pexor.isModified());
    // Asked again and again, since buffers scaled with the old volume may still be measured just
    // after the change.
    EXPECT_TRUE(waitFor([&] { return meter.next() < 0.01; }, WaitMs));
    double linear = 0;
    g_object_get(volume, "volume", &linear, nullptr);
    // -50 dB as a factor is 10 to the power -50/20, which is 0.00316.
    EXPECT_NEAR(linear, 0.00316, 0.0001);
    // Outside -10000 to 0 hundredths of a decibel: refused, nothing changes.
    for (int x : {101, -1}) {
        // The values fit (x - 100) * 100 hundredths of a decibel: 50 gives -5000, while 101 gives
        // 100 and -1 gives -10100, both out of range.
        pexor.SetLayerVolume(11, x);
        EXPECT_EQ(pexor.status(), layer_status::InvalidArgument) << x;
        double kept = 0;
        g_object_get(volume, "volume", &kept, nullptr);
        EXPECT_EQ(kept, linear) << x;
    }
    pexor.SetLayerVolume(11, 0);
    g_object_get(volume, "volume", &linear, nullptr);
    // The lowest setting is full silence, exactly 0, and not the 0.00001 that -100 dB would give.
    EXPECT_EQ(linear, 0.0);
    // The meter holds its own reference to the pad, so this one can go first.
    gst_object_unref(volume);
    pexor.SetLayerVolume(33, 50); // no graph: nothing
}

// The layer number decides what happens when a clip ends. The two spies collect over the whole
// test, so the later steps also check that earlier counts have not moved.
TEST_F(LayerGraphTest, EachGroupOfEndRules)
{
    playBlueProgramme();
    QSignalSpy complete(&pexor, &Pexor::Complete);
    QSignalSpy layerDone(&pexor, &Pexor::LayerVideoComplete);
    // Counts the reports that carry the given layer number as their first argument.
    auto layerDoneCount = [&](int index) {
        int n = 0;
        for (const QList<QVariant> &args : layerDone)
            n += args.at(0).toInt() == index;
        return n;
    };
    CDSGraph::State state;

    // 11 stops and the programme is told complete.
    pexor.SetVideoOverlay(11, shortClip(), 0, 0, -1, 255, 0);
    EXPECT_TRUE(waitFor([&] { return complete.count() == 1; }, WaitMs));
    EXPECT_EQ(complete.at(0).at(0).toInt(), 0);
    pexor.layerGraph(11)->state(1000, &state);
    EXPECT_EQ(state, CDSGraph::State::Stopped);

    // 13 is rewound, reported and runs again.
    pexor.SetVideoOverlay(13, shortClip(), 0, 0, -1, 255, 0);
    // The second report proves that the layer really ran again after its first rewind.
    EXPECT_TRUE(waitFor([&] { return layerDoneCount(13) >= 2; }, WaitMs));
    pexor.SetVideoOverlay(13, "", 0, 0, -1, 255, 0);

    // 4 is rewound without a report: its frames go on past the clip's ten.
    pexor.SetVideoOverlay(4, shortClip(), 0, 0, -1, 255, 0);
    // More than 25 frames from a clip of ten need a third pass: 10 + 10 + 6.
    EXPECT_TRUE(
        waitFor([&] { return videoLayer(pexor, 4)->renderer().framesRendered() > 25; }, WaitMs));
    EXPECT_EQ(layerDoneCount(4), 0);

    // 18 stops and reports layer 0, once.
    pexor.SetVideoOverlay(18, shortClip(), 0, 0, -1, 255, 0);
    EXPECT_TRUE(waitFor([&] { return layerDoneCount(0) == 1; }, WaitMs));
    // The count is taken again after the stream has ended and the posted events are delivered, so
    // that a second report still in the queue would be seen.
    ASSERT_TRUE(media_fixtures::waitUntilStreamEnded(pexor.layerGraph(18)->pipeline()));
    flushPostedEvents();
    EXPECT_EQ(layerDoneCount(0), 1);
    EXPECT_EQ(layerDoneCount(18), 0);
    pexor.layerGraph(18)->state(1000, &state);
    EXPECT_EQ(state, CDSGraph::State::Stopped);

    // Any other layer stays at its end, its events untaken.
    pexor.SetVideoOverlay(20, shortClip(), 0, 0, -1, 255, 0);
    EXPECT_TRUE(waitFor([&] { return pexor.layerGraph(20)->hasEvents(); }, WaitMs));
    ASSERT_TRUE(media_fixtures::waitUntilStreamEnded(pexor.layerGraph(20)->pipeline()));
    flushPostedEvents();
    EXPECT_EQ(layerDoneCount(20), 0);
    EXPECT_EQ(complete.count(), 1);
    // Exactly ten: the whole clip was shown, and no rewind added a frame.
    EXPECT_EQ(videoLayer(pexor, 20)->renderer().framesRendered(), 10);
}

TEST_F(LayerGraphTest, LiveLayersAddedRemovedPictureOnlyAndBeyondTheTable)
{
    // The webcam at 640 x 480, picture only, at (10, 20).
    pexor.SetLiveOverlay(5, 0, -1, 640, 480, 10, 20, -1, 255, 0, 0, -5, 0);
    auto *g = dynamic_cast<LiveGraph *>(pexor.layerGraph(5));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->element("LiveVideo"));
    EXPECT_FALSE(g->element("LiveAudio"));
    EXPECT_FALSE(g->element("Default Audio Renderer"));
    EXPECT_EQ(slotPicture(pexor, 5).size(), QSize(640, 480));
    EXPECT_TRUE(waitFor([&] { return g->overlay->framesRendered() > 2; }, WaitMs));
    {
        // The block releases the frame lock before the next layer is set up.
        std::lock_guard guard(pexor.compositor().frameLock());
        EXPECT_EQ(pexor.compositor().bitmapSlot(5).X, 10);
        EXPECT_EQ(pexor.compositor().bitmapSlot(5).Y, 20);
    }

    // The card's composite input (green) with the first microphone.
    pexor.SetLiveOverlay(6, 1, 1, 0, 0, 0, 0, -1, 255, 0, 0, 0, 0);
    auto *card = dynamic_cast<LiveGraph *>(pexor.layerGraph(6));
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->element("LiveAudio"));
    EXPECT_TRUE(card->element("Default Audio Renderer"));
    // A width and height of 0 leave the size to the device, here 320 x 240.
    EXPECT_EQ(slotPicture(pexor, 6).size(), QSize(320, 240));
    EXPECT_TRUE(waitFor(
        [&] {
            // One copy serves all the checks, so they look at the same frame. The point is the
            // middle of the picture.
            const QImage p = slotPicture(pexor, 6);
            return card->overlay->framesRendered() > 0 && !p.isNull()
                && qGreen(p.pixel(160, 120)) > 200 && qRed(p.pixel(160, 120)) < 60;
        },
        WaitMs));

    // The DV camera, split and decoded at its own 720 x 576.
    pexor.SetLiveOverlay(8, 2, 0, 0, 0, 0, 0, -1, 255, 0, 0, -5, 0);
    auto *dv = dynamic_cast<LiveGraph *>(pexor.layerGraph(8));
    ASSERT_TRUE(dv);
    EXPECT_TRUE(dv->element("DVCodec"));
    EXPECT_EQ(slotPicture(pexor, 8).size(), QSize(720, 576));
    EXPECT_TRUE(waitFor([&] { return dv->overlay->framesRendered() > 2; }, WaitMs));

    // Device -1 removes the layer, as an empty name does for a video layer.
    pexor.SetLiveOverlay(5, -1, 0, 0, 0, 0, 0, -1, 255, 0, 0, -5, 0);
    EXPECT_FALSE(pexor.layerGraph(5));
    EXPECT_TRUE(slotPicture(pexor, 5).isNull());
    // A device number beyond the table leaves neither a graph nor a picture.
    pexor.SetLiveOverlay(7, 40, 0, 0, 0, 0, 0, -1, 255, 0, 0, -5, 0);
    EXPECT_FALSE(pexor.layerGraph(7));
    EXPECT_TRUE(slotPicture(pexor, 7).isNull());
}

TEST_F(LayerGraphTest, SequencePlayedOnceReportsEachFrameAndItsEndLoopedNothing)
{
    for (int i = 1; i <= 4; ++i) {
        QImage frame(8, 6, QImage::Format_ARGB32);
        frame.fill(qRgba(0, 0, 255 - i, 128));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        frame.save(&buffer, "PNG");
        // The number is padded to three digits, a001.png to a004.png, and the pattern a*.png picks
        // up all four.
        root.writeFile(QString("C:\\Seq\\a%1.png").arg(i, 3, 10, QChar('0')), png);
    }
    QSignalSpy frames(&pexor, &Pexor::FrameComplete);
    QSignalSpy ends(&pexor, &Pexor::LayerComplete);
    pexor.SetImageSequenceOverlay(30, "C:\\Seq\\a*.png", 3, 4, 0x123456, 200, 0);
    EXPECT_TRUE(waitFor([&] { return ends.count() == 1; }, WaitMs));
    // An ended sequence delivers and reports nothing more.
    auto *once = dynamic_cast<SequenceLayerGraph *>(pexor.layerGraph(30));
    ASSERT_TRUE(once);
    // The report of the end may come before the source has reached its ended state. Waiting for
    // that state and then delivering posted events shows that no further report follows.
    ASSERT_TRUE(waitFor(
        [&] { return once->source().state() == ImageSequenceSource::State::Ended; }, WaitMs));
    flushPostedEvents();
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(ends.at(0).at(0).toInt(), 30);
    ASSERT_EQ(frames.count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frames.at(i).at(0).toInt(), 30);
        // Frames are reported with numbers from 1, not from 0.
        EXPECT_EQ(frames.at(i).at(1).toInt(), i + 1);
    }
    {
        std::lock_guard guard(pexor.compositor().frameLock());
        const BitmapSlot &slot = pexor.compositor().bitmapSlot(30);
        // The colour 0x123456 given in the call is not kept; the slot holds -2 instead.
        EXPECT_EQ(slot.TransparentColor, -2);
        EXPECT_EQ(slot.Alpha, 200);
        EXPECT_EQ(slot.X, 3);
        EXPECT_EQ(slot.Y, 4);
        EXPECT_EQ(slot.picture.size(), QSize(8, 6));
    }
    // A sequence cannot be rewound this way. The signed result is cast so that the code is
    // compared as an unsigned value.
    EXPECT_EQ(uint32_t(pexor.StartVideoLayer(30, 0)), ImageSequenceSource::kNotImpl);

    frames.clear();
    ends.clear();
    pexor.SetImageSequenceOverlay(31, "C:\\Seq\\a*.png", 0, 0, 0, 255, 1);
    auto *g = dynamic_cast<SequenceLayerGraph *>(pexor.layerGraph(31));
    ASSERT_TRUE(g);
    // Ten frames from a sequence of four mean that two passes are complete, 4 + 4 + 2, so an end
    // would have been reported by now if looping did so.
    EXPECT_TRUE(waitFor([&] { return g->source().delivered() > 9; }, WaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(frames.count(), 0);
    EXPECT_EQ(ends.count(), 0);
    pexor.SetImageSequenceOverlay(31, "", 0, 0, 0, 255, 1);
    EXPECT_FALSE(pexor.layerGraph(31));
    EXPECT_TRUE(slotPicture(pexor, 31).isNull());
}

// The breaking news sets its sequence again at the end of each pass: the pass plays again with
// the same reports and pictures; its end is reported also when nothing receives the frames'
// reports.
TEST_F(LayerGraphTest, ASequenceSetAgainAtItsEndPlaysThePassAgain)
{
    // The middle colour is half transparent, so the comparison also covers the conversion to
    // premultiplied alpha.
    const QRgb colours[] = { qRgba(0, 0, 200, 255), qRgba(0, 200, 0, 128), qRgba(200, 0, 0, 255) };
    for (int i = 0; i < 3; ++i) {
        QImage frame(8, 6, QImage::Format_ARGB32);
        frame.fill(colours[i]);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        frame.save(&buffer, "PNG");
        root.writeFile(QString("C:\\Pass\\p%1.png").arg(i + 1), png);
    }
    QSignalSpy ends(&pexor, &Pexor::LayerComplete);
    // Plays the sequence once on layer 32 and returns each reported number with the picture in the
    // slot at that moment. Unwatched, nothing is connected and the list stays empty.
    const auto pass = [&](bool watched) {
        std::vector<std::pair<int, QImage>> frames;
        QMetaObject::Connection watch;
        if (watched)
            watch = QObject::connect(&pexor, &Pexor::FrameComplete, [&](int, int n) {
                frames.emplace_back(n, slotPicture(pexor, 32));
            });
        // The spy keeps counting over all passes, so the end of this pass is one more than the
        // count before it.
        const int before = int(ends.count());
        // A slow rate, so that each report is seen before the next frame.
        pexor.setFramesPerSecond(5.0f);
        pexor.SetImageSequenceOverlay(32, "C:\\Pass\\p*.png", 0, 0, -1, 255, 0);
        EXPECT_TRUE(waitFor([&] { return ends.count() == before + 1; }, WaitMs));
        // The handler writes into the local list, so it must be disconnected before the function
        // returns.
        QObject::disconnect(watch);
        return frames;
    };
    const auto first = pass(true);
    const auto again = pass(true);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(again.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i].first, int(i) + 1);
        EXPECT_EQ(again[i].first, int(i) + 1);
        QImage want(8, 6, QImage::Format_ARGB32);
        want.fill(colours[i]);
        // Slot pictures are premultiplied: green 200 at alpha 128 is stored as about 100, so the
        // wanted picture is converted before it is compared.
        EXPECT_EQ(first[i].second, want.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << i;
        EXPECT_EQ(again[i].second, first[i].second) << i;
    }
    EXPECT_TRUE(pass(false).empty());
    flushPostedEvents();
    // Three passes give three ends, the unwatched one included.
    EXPECT_EQ(ends.count(), 3);
}

// Run by hand under AddressSanitizer as well: no renderer may write a picture it gave up.
TEST_F(LayerGraphTest, RunningLayersPicturesReplacedWhileFramesArrive)
{
    playBlueProgramme();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const uint32_t handle = platform::handles::addBitmap(red);
    // The exchange is repeated so that it meets the renderers at different moments.
    for (int round = 0; round < 6; ++round) {
        pexor.SetVideoOverlay(20, green(), 0, 0, -1, 255, 0);
        pexor.SetVideoOverlay(21, green(), 100, 0, -1, 255, 0);
        pexor.SetLiveOverlay(22, 0, -1, 0, 0, 0, 100, -1, 255, 0, 0, -5, 0);
        // All three layers must be delivering frames before their pictures are replaced; otherwise
        // the exchange would not meet a running renderer.
        ASSERT_TRUE(waitFor(
            [&] {
                auto *live = dynamic_cast<LiveGraph *>(pexor.layerGraph(22));
                return videoLayer(pexor, 20)->renderer().framesRendered() > 0
                    && videoLayer(pexor, 21)->renderer().framesRendered() > 0 && live
                    && live->overlay->framesRendered() > 0;
            },
            WaitMs));
        // Each way of putting another picture into a running layer's slot ends its graph.
        pexor.SetBitmapOverlay(20, int(handle), 0, 0, -1, 255, 0, 0);
        EXPECT_FALSE(pexor.layerGraph(20));
        pexor.SetZorder(21, 20);
        EXPECT_FALSE(pexor.layerGraph(21));
        pexor.SetImgSeqOverlay(22, "", 0, 0, 0, 0, -1, 255);
        EXPECT_FALSE(pexor.layerGraph(22));
        // Pulling frames keeps the output composing after the exchange, while a late write from an
        // ended graph could still show.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(pexor.outputGraph()->pullTapFrame(1000));
        EXPECT_EQ(slotPicture(pexor, 20).size(), QSize(16, 16));
        // After SetZorder, slot 21 holds a picture of the bitmap's size in place of its 64 x 48
        // video, and slot 20 still has its own.
        EXPECT_EQ(slotPicture(pexor, 21).size(), QSize(16, 16));
    }
    EXPECT_TRUE(waitForFrame(pexor, [](Rgb c) { return near(c, 255, 0, 0); }, 8, 8));
    // Released last, since every round puts the bitmap into slot 20 again by this handle.
    platform::handles::releaseBitmap(handle);
}

TEST_F(LayerGraphTest, AStreamServedLocallyPlaysOnAVideoLayer)
{
    playBlueProgramme();
    const QString file = clip("green.ts", Media::MpegTs, {64, 48, 25, 20.0, false, 0x00ff00});
    testing_support::HttpFileServer server(file);
    ASSERT_TRUE(server.listening());
    pexor.SetVideoOverlay(20, server.url("green.ts"), 40, 30, -1, 255, 0);
    // Checked without a wait: the file has been requested by the time the call returns, and the
    // slot already has the clip's size.
    EXPECT_GT(server.requests(), 0);
    EXPECT_EQ(slotPicture(pexor, 20).size(), QSize(64, 48));
    EXPECT_TRUE(waitForFrame(pexor, [](Rgb c) { return near(c, 0, 255, 0); }, 72, 54));
}
