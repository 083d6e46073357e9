/*
 * Opens live devices from a table of fakes through OpenLive and checks what the control reports in
 * its strings and sizes, and what picture comes out of the output. The fixture puts the table in
 * place before a test opens anything. A test then opens a device, looks into the resulting
 * LiveGraph by element name, calls Start and polls until a pixel or a counter has the expected
 * value. Streaming runs on other threads, so these waits have a time limit.
 */
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/device_sources.h"
#include "player/frame_renderer.h"
#include "player/live_graph.h"
#include "player/output_graph.h"
#include "player/process_values.h"
#include "player/tests/media_fixtures.h"
#include "player/tests/output_tap.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QTemporaryDir>
#include <QTest>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace pexorin;
using namespace output_tap;

namespace {

using testing_support::waitFor;

constexpr int WaitMs = 15000;

// Null when no graph is open or the current one is of another type.
LiveGraph *live(Pexor &p)
{
    return dynamic_cast<LiveGraph *>(p.currentGraph());
}

// Bytes of each buffer leaving the named element.
struct BufferSizes {
    // The probe keeps a bare pointer to this object and is not taken off here, so the object must
    // stay at its address for as long as buffers can pass the pad.
    explicit BufferSizes(GstElement *e)
    {
        GstPad *pad = CDSGraph::nthOutputPin(e, 0);
        gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad *, GstPadProbeInfo *info, gpointer self) {
                static_cast<BufferSizes *>(self)->last = int(gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info)));
                return GST_PAD_PROBE_OK;
            },
            this, nullptr);
    }
    // Written on the streaming thread and read by the test, hence atomic; 0 means that no data has
    // passed yet.
    std::atomic<int> last{0};
};

class LiveInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device source and the process values outlive a single Pexor, so they are set afresh
        // for each test. With both sizes at 0 the frame size of 360 decides the output, seen below
        // as 360 x 288.
        setDeviceSource(FakeDeviceTable::builtIn());
        processValues().OutputFrameWidth = 0;
        processValues().OutputFrameHeight = 0;
        pexor.setFrameSize(360);
    }
    void TearDown() override { setDeviceSource(nullptr); }

    testing_support::TestRoot root;
    Pexor pexor;
};

// All three channels must be bright, so neither black nor a clip's blue, 0,0,255, can pass. At x 5
// the sample lies well inside the first of seven bars, each about 45 pixels wide in a picture of
// 320.
bool isSmpte(Rgb c)
{
    // The bars' first column, white.
    return c.r > 150 && c.g > 150 && c.b > 150;
}

} // namespace

TEST_F(LiveInputTest, CameraShowsWithItsSizeAndOnlyTheRendererAndDevice)
{
    EXPECT_EQ(pexor.OpenLive(0, -1, 0, 0, -1, 0), 0);
    ASSERT_TRUE(live(pexor));
    EXPECT_EQ(pexor.VideoWidth(), 320);
    EXPECT_EQ(pexor.VideoHeight(), 240);
    EXPECT_TRUE(pexor.FilterString().contains("%vr"));
    EXPECT_TRUE(pexor.FilterString().contains("%LiveVideo"));
    EXPECT_FALSE(pexor.FilterString().contains("%ar"));
    EXPECT_EQ(pexor.DeviceString(),
              "%VIDEO:%%AUDIO:%%Kelvane Test Microphone 1%Kelvane Test Microphone 2");
    EXPECT_TRUE(pexor.TVTString().isEmpty()) << "a webcam has no crossbar";
    pexor.Start();
    EXPECT_TRUE(waitForFrame(pexor, isSmpte, 5, 5));
    EXPECT_EQ(live(pexor)->renderer().videoWidth(), 320);
    EXPECT_FALSE(live(pexor)->renderer().lineShift());

    // A second open: the tables stay, the report grows.
    const QString first = pexor.FilterString();
    EXPECT_EQ(pexor.OpenLive(0, -1, 640, 480, -1, 0), 0);
    EXPECT_EQ(pexor.DeviceString(), "%VIDEO:%");
    EXPECT_TRUE(pexor.FilterString().startsWith(first));
    EXPECT_EQ(pexor.FilterString().count("%vr"), 2);
    EXPECT_EQ(pexor.VideoWidth(), 640);
    EXPECT_EQ(pexor.VideoHeight(), 480);

    // A size the camera does not offer leaves its own; the stream starts.
    EXPECT_EQ(pexor.OpenLive(0, -1, 500, 300, -1, 0), 0);
    // 320 and not 640: the size of the open before is not carried over.
    EXPECT_EQ(pexor.VideoWidth(), 320);
    pexor.Start();
    EXPECT_TRUE(waitFor([&] { return live(pexor)->renderer().framesRendered() > 2; }, WaitMs));
    EXPECT_EQ(live(pexor)->renderer().videoHeight(), 240);
}

TEST_F(LiveInputTest, AnIndexBeyondTheTableChangesOnlyTheDeviceString)
{
    pexor.OpenLive(0, -1, 0, 0, -1, 0);
    pexor.Start();
    CDSGraph *playing = pexor.currentGraph();
    const QString filters = pexor.FilterString();
    // A marker that the first round must see replaced; it proves that a refused open writes the
    // device string and does not merely leave it.
    pexor.setDeviceString("x");
    for (int index : {5, 100, -1}) {
        pexor.OpenLive(index, -1, 0, 0, -1, 0);
        EXPECT_EQ(pexor.currentGraph(), playing);
        EXPECT_EQ(pexor.FilterString(), filters);
        EXPECT_EQ(pexor.DeviceString(), "%VIDEO:%");
    }
    EXPECT_TRUE(waitForFrame(pexor, isSmpte, 5, 5));
}

TEST_F(LiveInputTest, VideoInputIndexSwitchesTheCardsRoute)
{
    const struct {
        int input;
        // Each input has a colour of its own, so the picture alone tells which route is connected:
        // 1 gives green, 2 blue and 0 red.
        Rgb colour;
    } routes[] = {{1, {0, 255, 0}}, {2, {0, 0, 255}}, {0, {255, 0, 0}}};
    for (const auto &r : routes) {
        pexor.OpenLive(1, r.input, 0, 0, -1, 0);
        EXPECT_EQ(pexor.TVTString(), "%Video Tuner%Video Composite%Video SVideo");
        pexor.Start();
        EXPECT_TRUE(waitForFrame(pexor, [&](Rgb c) { return near(c, r.colour.r, r.colour.g, r.colour.b); }))
            << "input " << r.input;
    }
}

TEST_F(LiveInputTest, AudioIndexRules)
{
    // -1: no output sound renderer, no sound at all.
    pexor.OpenLive(1, -1, 0, 0, -1, 0);
    EXPECT_FALSE(live(pexor)->element("ar"));
    EXPECT_FALSE(live(pexor)->element("LiveAudio"));

    // 100: the card's own sound feeds "ar".
    pexor.OpenLive(1, -1, 0, 0, 100, 0);
    GstElement *ar = live(pexor)->element("ar");
    ASSERT_TRUE(ar);
    // The element alone proves little, since the last loop finds "ar" without a microphone too;
    // the link shows that something feeds it. The pad lookup returns a new reference, which has to
    // be given back.
    GstPad *arSink = gst_element_get_static_pad(ar, "sink");
    EXPECT_TRUE(gst_pad_is_linked(arSink));
    gst_object_unref(arSink);
    EXPECT_FALSE(live(pexor)->element("LiveAudio"));

    // 1: the second microphone with 4096-byte periods.
    pexor.OpenLive(0, -1, 0, 0, 1, 0);
    GstElement *mic = live(pexor)->element("LiveAudio");
    ASSERT_TRUE(mic);
    BufferSizes sizes(mic);
    pexor.Start();
    EXPECT_TRUE(waitFor([&] { return sizes.last.load() != 0; }, WaitMs));
    EXPECT_EQ(sizes.last.load(), 4096);

    // A microphone the table does not have, and a value above 100: "ar" alone.
    for (int index : {7, 101}) {
        pexor.OpenLive(0, -1, 0, 0, index, 0);
        EXPECT_TRUE(live(pexor)->element("ar")) << index;
        EXPECT_FALSE(live(pexor)->element("LiveAudio")) << index;
    }
}

TEST_F(LiveInputTest, DvCameraIsDecodedAtItsSizeWithShiftedLines)
{
    // A width of 352 asks for half the camera's 720 x 576: the output frame's 360 x 288.
    pexor.OpenLive(2, 0, 352, 0, 0, 0);
    ASSERT_TRUE(live(pexor));
    EXPECT_TRUE(live(pexor)->element("DVSplitter"));
    EXPECT_TRUE(live(pexor)->element("DVCodec"));
    // Sound index 0 was asked for, so the missing element is due to the DV path and not to a -1.
    EXPECT_FALSE(live(pexor)->element("LiveAudio")) << "no sound device on the DV path";
    EXPECT_TRUE(pexor.TVTString().isEmpty());
    pexor.Start();
    ASSERT_TRUE(waitFor([&] { return live(pexor)->renderer().framesRendered() > 2; }, WaitMs));
    EXPECT_EQ(live(pexor)->renderer().videoWidth(), 360);
    EXPECT_EQ(live(pexor)->renderer().videoHeight(), 288);
    // The camera's blue fills the frame but its bottom line: its lines move one up, so the
    // bottom line keeps what it held, black.
    const auto blue = [](Rgb c) { return near(c, 0x20, 0x50, 0xc0); };
    ASSERT_TRUE(waitForFrame(pexor, blue, 2, 286));
    std::optional<TapFrame> f = pexor.outputGraph()->pullTapFrame(1000);
    ASSERT_TRUE(f);
    EXPECT_EQ(QSize(f->width, f->height), QSize(360, 288));
    EXPECT_TRUE(blue(pixelOf(*f, 2, 0)));
    EXPECT_TRUE(blue(pixelOf(*f, 357, 286)));
    EXPECT_TRUE(near(pixelOf(*f, 2, 287), 0, 0, 0));
    EXPECT_TRUE(near(pixelOf(*f, 357, 287), 0, 0, 0));

    pexor.OpenLive(0, -1, 0, 0, -1, 0);
    EXPECT_FALSE(live(pexor)->renderer().lineShift());
}

TEST_F(LiveInputTest, DvMixerPutsTheCameraIntoSlot3OverThePlayingClip)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("blue.mp4");
    ASSERT_TRUE(media_fixtures::makeMedia(clip, media_fixtures::Media::Mp4,
                                          {160, 120, 25, 6.0, false, 0x0000ff}));
    pexor.OpenFile(clip, 0, 0, 0);
    pexor.Start();
    ASSERT_TRUE(waitForFrame(pexor, [](Rgb c) { return near(c, 0, 0, 255); }));
    pexor.setDVMixer(1);
    EXPECT_EQ(pexor.OpenLive(0, -1, 0, 0, -1, 0), 0);
    EXPECT_TRUE(pexor.FilterString().contains("%Render"));
    EXPECT_EQ(pexor.VideoWidth(), 0);
    pexor.Start();
    // The camera at 0,0 in its own size (320 x 240 of 360 x 288), the clip beside and under it.
    EXPECT_TRUE(waitForFrame(pexor, isSmpte, 5, 5));
    std::optional<TapFrame> f = pexor.outputGraph()->pullTapFrame(1000);
    ASSERT_TRUE(f);
    // The camera covers x 0 to 319 and y 0 to 239, so 340,270 and 5,260 lie outside it and show
    // the clip. The white bar fills the upper two thirds of the test picture, down to row 159, so
    // 5,150 is still white.
    EXPECT_TRUE(near(pixelOf(*f, 340, 270), 0, 0, 255));
    EXPECT_TRUE(isSmpte(pixelOf(*f, 5, 150)));
    EXPECT_TRUE(near(pixelOf(*f, 5, 260), 0, 0, 255));
    {
        // The slot is a reference into the compositor, so the lock must be held for as long as it
        // is read.
        std::lock_guard guard(pexor.compositor().frameLock());
        const BitmapSlot &slot = pexor.compositor().bitmapSlot(3);
        EXPECT_EQ(slot.picture.size(), QSize(320, 240));
        EXPECT_EQ(slot.Alpha, 255);
        EXPECT_EQ(slot.TransparentColor, -1);
    }
    // A picture put into the slot by the host stays: the camera stops writing there.
    QImage red(16, 16, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    pexor.compositor().SetBitmapOverlay(3, red, 0, 0, -1, 255, 0, 0);
    qint64 key = 0;
    {
        std::lock_guard guard(pexor.compositor().frameLock());
        // Qt gives an image a new key when it is replaced or its pixels change, so an equal key
        // later proves that the camera wrote nothing here in between.
        key = pexor.compositor().bitmapSlot(3).picture.cacheKey();
    }
    EXPECT_TRUE(waitForFrame(pexor, [](Rgb c) { return near(c, 255, 0, 0); }, 5, 5));
    for (int i = 0; i < 5; ++i)
        pexor.outputGraph()->pullTapFrame(200);
    {
        std::lock_guard guard(pexor.compositor().frameLock());
        EXPECT_EQ(pexor.compositor().bitmapSlot(3).picture.cacheKey(), key);
    }
    pexor.setDVMixer(0);
}

TEST_F(LiveInputTest, ADeviceBlockingPastTheWaitIsDiscarded)
{
    auto table = std::make_shared<FakeDeviceTable>();
    // Captured by value as a shared pointer, because the worker may still be inside bind after
    // OpenLive has returned.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto slow = std::make_shared<Device>();
    slow->name = "Slow";
    // The device the late worker made: gone again once the worker has given up its graph.
    auto made = std::make_shared<std::atomic<bool>>(false);
    auto lateDevice = std::make_shared<media_fixtures::ObjectWatch>();
    slow->bind = [release, made, lateDevice] {
        while (!release->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        GstElement *device = gst_element_factory_make("videotestsrc", nullptr);
        // Counted before made is set: once the test sees made, the object has been counted, and
        // waiting for 0 cannot succeed too early.
        lateDevice->watch(device);
        made->store(true);
        return device;
    };
    table->videoCapture = {FakeDeviceTable::builtIn()->videoCapture[0], slow};
    setDeviceSource(table);

    pexor.OpenLive(0, -1, 0, 0, -1, 0);
    CDSGraph *before = pexor.currentGraph();
    const QString filters = pexor.FilterString();
    const int32_t status = pexor.status();
    pexor.setLiveWait(100);
    pexor.setTVTString("kept");
    // Has to come back with bind still blocked, since release is set only after it; the wait of
    // 100 is what ends it.
    pexor.OpenLive(1, 0, 0, 0, -1, 0);
    release->store(true);
    // The late worker ends (the next open joins it) and has changed nothing.
    ASSERT_TRUE(waitFor([&] { return made->load(); }, WaitMs));
    ASSERT_TRUE(lateDevice->waitUntilAliveAtMost(0));
    // Delivers what the worker may have posted, so that a late change would show in the checks
    // below.
    testing_support::flushPostedEvents();
    EXPECT_EQ(pexor.currentGraph(), before);
    EXPECT_EQ(pexor.FilterString(), filters);
    EXPECT_EQ(pexor.TVTString(), "kept");
    EXPECT_EQ(pexor.status(), status);
    pexor.setLiveWait(10000);
    pexor.Start();
    EXPECT_TRUE(waitForFrame(pexor, isSmpte, 5, 5));
}
