/*
 * Exercises the Pexor control through its public members and checks what reaches saved settings,
 * message boxes, playback graphs, the output graph and the compositor. Each test builds its own
 * control, but processValues() is shared by the whole process and outlives them. Tests that depend
 * on the output frame size therefore write it before they use the control. Graphs are handed to
 * the control as unique_ptr and then looked at through the raw pointers it returns.
 */
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "player/compositor.h"
#include "player/graph.h"
#include "player/output_graph.h"
#include "player/process_values.h"
#include "platform/handles.h"
#include "testing/message_capture.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Pexor, CreatesAndShowsOverGStreamer)
{
    Pexor pexor;
    pexor.resize(160, 120);
    pexor.show();
    const QImage shot = pexor.grab().toImage();
    // Stops the test here on a failed grab, since a null image has no pixel to read below.
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(QColor(shot.pixel(80, 60)), QColor(Qt::black));
    EXPECT_TRUE(Pexor::mediaFrameworkVersion().startsWith("GStreamer 1."));
}

using namespace pexorin;

namespace {

// Field order matters: the tests and persisted() fill this by position, so moving a field without
// changing both would silently swap values of compatible types.
struct Persisted {
    bool DebugMode;
    int VideoOutput, DVMixer;
    float FramesPerSecond;
    int Volume, VolumeLayer, DeinterlaceInput;
    bool Interlace;
};

Persisted persisted(const Pexor &p)
{
    return {p.DebugMode(), p.VideoOutput(),      p.DVMixer(),          p.FramesPerSecond(),
            p.Volume(),    p.VolumeLayer(),      p.DeinterlaceInput(), p.Interlace()};
}

// Compares field by field so that a failure names the property, and with EXPECT so that one
// mismatch doesn't hide the others. Floats are compared exactly, so 29.97f has to survive the
// settings file unchanged.
void expectPersisted(const Pexor &p, const Persisted &want)
{
    const Persisted got = persisted(p);
    EXPECT_EQ(got.DebugMode, want.DebugMode);
    EXPECT_EQ(got.VideoOutput, want.VideoOutput);
    EXPECT_EQ(got.DVMixer, want.DVMixer);
    EXPECT_EQ(got.FramesPerSecond, want.FramesPerSecond);
    EXPECT_EQ(got.Volume, want.Volume);
    EXPECT_EQ(got.VolumeLayer, want.VolumeLayer);
    EXPECT_EQ(got.DeinterlaceInput, want.DeinterlaceInput);
    EXPECT_EQ(got.Interlace, want.Interlace);
}

} // namespace

TEST(Pexor, PersistedPropertiesRoundTripAndDefault)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("host.ini");
    {
        Pexor p;
        // Checked before the setters run, so the values set below differ from the defaults and
        // can't pass by accident after loading.
        expectPersisted(p, {false, 0, 0, 25.0f, 100, 100, 0, false});
        p.setDebugMode(true);
        p.setVideoOutput(2);
        p.setDVMixer(1);
        p.setFramesPerSecond(29.97f);
        p.setVolume(35);
        p.setVolumeLayer(-7);
        p.setDeinterlaceInput(1);
        p.setInterlace(true);
        p.setAudioOutput(1);
        p.setFrameSize(1280);
        // QSettings writes its pending keys when destroyed, so the end of this block puts them in
        // the file that the next block opens.
        QSettings s(file, QSettings::IniFormat);
        p.saveProperties(s, "Pexor1");
    }
    {
        Pexor p;
        QSettings s(file, QSettings::IniFormat);
        p.loadProperties(s, "Pexor1");
        expectPersisted(p, {true, 2, 1, 29.97f, 35, -7, 1, true});
        EXPECT_EQ(s.value("Pexor1/_Version").toInt(), 0x10000);
        // Neither is saved.
        EXPECT_EQ(p.AudioOutput(), 0);
        EXPECT_EQ(p.FrameSize(), 0);

        // Resetting gives every key its default; DebugMode has none and stays.
        p.resetProperties();
        expectPersisted(p, {true, 0, 0, 25.0f, 100, 100, 0, false});
    }
    {
        // A set without Volume loads it as 100; one without DebugMode leaves it false.
        QSettings s(file, QSettings::IniFormat);
        // The removals are seen at once by the load below, because it reads through the same
        // QSettings object.
        s.remove("Pexor1/Volume");
        s.remove("Pexor1/DebugMode");
        Pexor p;
        p.loadProperties(s, "Pexor1");
        EXPECT_EQ(p.Volume(), 100);
        EXPECT_FALSE(p.DebugMode());
        // A new control starts with 0, so 2 shows that the rest of the set was still loaded
        // despite the missing keys.
        EXPECT_EQ(p.VideoOutput(), 2);
    }
}

TEST(Pexor, FixedResultsOfMembersWithoutTheirGraphs)
{
    Pexor p;
    int left = 5, right = 6;
    // The calls run while this array is being initialised, from top to bottom on one control; the
    // loop afterwards only compares the stored results.
    const struct {
        const char *member;
        QVariant got, want;
    } cases[] = {
        {"RunEffect", p.RunEffect(3, 9, 9), 0},
        {"SetRTFOverlay", p.SetRTFOverlay(1, "{\\rtf1 x}", 0, 0, 10, 1, 1, 0, 1, 0, 255), 0},
        {"FsCommand", p.FsCommand(1, "play", ""), -1},
        {"Start", p.Start(), -1},
        {"Stop", p.Stop(), -1},
        {"Position", p.Position(), 0.0},
        {"Duration", p.Duration(), 0.0},
        {"StartCapture", p.StartCapture("c:\\clip.avi", "", ""), -1},
        {"StopCapture", p.StopCapture(), 0},
        {"StartBroadcast", p.StartBroadcast(8080, "profile.prx"), -1},
        {"StartBroadcastPush", p.StartBroadcastPush("http://x", "u", "p", "profile.prx"), -1},
        // No window to show the stub in.
        {"StartDelayTV", p.StartDelayTV("", "", "", 0), int(0x80004003)},
        {"StartVideoLayer", p.StartVideoLayer(20, 2), -1},
        {"GetAudioLevel", p.GetAudioLevel(left, right), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want) << c.member;
    // The starting values 5 and 6 must survive, which shows that GetAudioLevel leaves its output
    // arguments untouched here.
    EXPECT_EQ(left, 5);
    EXPECT_EQ(right, 6);

    p.ShowProperty("u", "n", "p", 0);
    p.setVolumeLayer(40);
    EXPECT_EQ(p.VolumeLayer(), 40);
    EXPECT_EQ(p.VideoWidth(), processValues().OutputFrameWidth.load());

    // Caught by hand instead of with EXPECT_THROW because the code and the text of the error are
    // checked too.
    try {
        p.OpenFile("D:\\Clips\\a.avi", 0, 0, 0);
        ADD_FAILURE() << "OpenFile did not raise";
    } catch (const AutomationError &e) {
        EXPECT_EQ(e.code(), 0x800A0FA0u);
        EXPECT_EQ(e.text(), "Can't connect video...");
    }
    EXPECT_THROW(p.setDuration(3.0), AutomationError);
    EXPECT_EQ(AutomationError::cantFindCodec("NoSuchCodec").text(),
              "Can't find codec 'NoSuchCodec'");
}

TEST(Pexor, AboutAndDebugBoxes)
{
    testing_support::MessageCapture capture;
    Pexor p;
    p.AboutBox();
    ASSERT_EQ(capture.all().size(), 1);
    EXPECT_TRUE(capture.all()[0].startsWith("About Pexor Control|Pexor, Version V18"));

    // Drops the About entry so that the checks below see only what debugBox adds.
    capture.clear();
    p.debugBox(status::ClassNotRegistered);
    EXPECT_TRUE(capture.all().isEmpty()) << "DebugMode off shows nothing";
    p.setDebugMode(true);
    p.debugBox(status::ClassNotRegistered);
    p.debugBox(status::Fail);
    EXPECT_EQ(capture.all(), (QStringList{"Debug message| 80040154", "Debug message| 80004005"}));
}

TEST(Pexor, VolumeAppliesToBothPlaybackGraphs)
{
    Pexor p;
    auto graphWithVolume = [] {
        auto g = std::make_unique<CDSGraph>();
        g->makeElement("audiotestsrc", "src");
        g->makeElement("volume", "vol");
        g->makeElement("fakesink", "sink");
        g->link({"src", "vol", "sink"});
        return g;
    };
    p.setCurrentGraph(graphWithVolume());
    p.setPreviousGraph(graphWithVolume());
    const struct {
        int volume;
        // Below 100 each step is one decibel: 50 gives 10^((50 - 100) / 20) = 0.0031623. Zero is
        // true silence, since the same formula would give 0.00001, outside the 1e-6 tolerance.
        // Values beyond 0 to 100 act like the nearest end.
        double linear; // of the graphs' volume control
    } cases[] = {{100, 1.0}, {50, 0.0031623}, {0, 0.0}, {-20, 0.0}, {150, 1.0}};
    for (const auto &c : cases) {
        // Cleared on each round so that isModified() can only reflect the setVolume call that
        // follows.
        p.setModified(false);
        p.setVolume(c.volume);
        EXPECT_TRUE(p.isModified());
        EXPECT_EQ(p.status(), status::Ok);
        for (CDSGraph *g : {p.currentGraph(), p.previousGraph()}) {
            // Starts outside the volume range, so a read that fails can't pass for the expected
            // 0.0.
            double v = -1;
            g_object_get(g->element("vol"), "volume", &v, nullptr);
            EXPECT_NEAR(v, c.linear, 1e-6) << c.volume;
        }
    }
    // A graph without a volume control leaves the status negative.
    p.setPreviousGraph(nullptr);
    p.setCurrentGraph(std::make_unique<CDSGraph>());
    p.setVolume(80);
    EXPECT_EQ(p.status(), status::NoInterface);
}

TEST(Pexor, OutputGraphCarriesTheComposedFrame)
{
    // Clears sizes left by earlier tests, so the 360 x 288 checked below must come from FrameSize.
    processValues().OutputFrameWidth = 0;
    processValues().OutputFrameHeight = 0;
    Pexor p;
    p.setFrameSize(360);
    p.setFramesPerSecond(25.0f);
    ASSERT_TRUE(p.ensureOutputGraph());
    EXPECT_EQ(processValues().OutputFrameWidth.load(), 360);
    EXPECT_EQ(processValues().OutputFrameHeight.load(), 288);
    ASSERT_NE(p.outputGraph(), nullptr);
    OutputGraph *out = p.outputGraph();

    // Hand a picture to layer 0 the way the host does, by bitmap handle.
    QImage picture(360, 288, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 40, 10));
    const uint32_t handle = platform::handles::addBitmap(picture);
    p.SetBitmapOverlay(50, int(handle), 0, 0, -1, 255, 0, 0);
    // Released before a frame is pulled, so the overlay has to keep showing without the caller's
    // handle.
    platform::handles::releaseBitmap(handle);

    std::optional<TapFrame> shown;
    // Frames composed before the overlay was set may arrive first, so up to 100 are tried until
    // the red byte at column 100, row 100 is 200.
    for (int i = 0; i < 100 && !shown; ++i) {
        std::optional<TapFrame> f = out->pullTapFrame(2000);
        ASSERT_TRUE(f.has_value());
        const uint8_t *px = f->bytes.data() + 100 * f->stride + 100 * 4;
        if (px[2] == 200)
            shown = std::move(f);
    }
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->width, 360);
    EXPECT_EQ(shown->height, 288);
    // The last pixel of the last row shows that the picture covers the whole frame. Bytes lie as
    // blue, green, red, alpha, so the colour (200, 40, 10) reads 10, 40, 200, 255.
    const uint8_t *px = shown->bytes.data() + 287 * shown->stride + 359 * 4;
    EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}), (std::array<int, 4>{10, 40, 200, 255}));

    // A later call keeps the output; an unlisted FrameSize keeps the size in force.
    p.setFrameSize(1);
    EXPECT_TRUE(p.ensureOutputGraph());
    EXPECT_EQ(p.outputGraph(), out);
    EXPECT_EQ(processValues().OutputFrameWidth.load(), 360);
}

TEST(Pexor, OverlayMembersReachTheCompositor)
{
    processValues().OutputFrameWidth = 720;
    processValues().OutputFrameHeight = 576;
    Pexor p;
    p.SetDestRect(-10, -10, 5000, 5000);
    EXPECT_EQ(p.compositor().destRect(), QRect(0, 0, 720, 576));
    EXPECT_EQ(p.SetChromaKey(-1, 0x0000FF00, 40), 0);
    // The tolerance widens each channel both ways within 0 to 255: green 255 - 40 = 215 (D7) and
    // 255 + 40 stays FF, while red and blue run from 0 to 40 (28).
    EXPECT_EQ(p.compositor().mainKeyLow(), 0x0000D700);
    EXPECT_EQ(p.compositor().mainKeyHigh(), 0x0028FF28);
    EXPECT_EQ(p.SetEndPoint(53, "", 120, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    // Number 53 lands in slot 3, and preview number 12 below in slot 2.
    EXPECT_EQ(processValues().ScrollEndPoint[3].load(), 120);
    QWidget window;
    EXPECT_GE(p.SetPreviewWindow(12, int(platform::handles::windowHandle(&window))), 0);
    EXPECT_EQ(p.compositor().previewWindow(2), platform::handles::windowHandle(&window));
    // Puts the process-wide value back for later tests; the EXPECT checks above don't leave the
    // function, so this runs even when one fails.
    processValues().ScrollEndPoint[3] = 0;
}
