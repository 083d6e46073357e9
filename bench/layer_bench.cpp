// Run by hand: the cost of a 1080p layer renderer per frame (copy, plain colour key, colour-range
// key), and the output's compose time per frame with two running 1080p video layers.
#include "bench_arguments.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/layer_graph.h"
#include "player/layer_renderer.h"
#include "player/output_graph.h"
#include "player/playback_graph.h"
#include "player/process_values.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int W = 1920;
constexpr int H = 1080;

// Median ms of runs of frames calls of render.
double medianMs(pexorin::LayerRenderer &renderer, const std::vector<uint8_t> &pixels, int frames)
{
    // Five runs are timed, each giving its own mean per frame, so one run disturbed by other work
    // cannot pull the result. With 40 frames a run that is 200 renders for each kind.
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < frames; ++i)
            renderer.render(pixels.data(), W * 4, W, H);
        runs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count()
                       / frames);
    }
    std::sort(runs.begin(), runs.end());
    // Five sorted values make this index 2, the middle one.
    return runs[runs.size() / 2];
}

void benchRenderer()
{
    // These values are process-wide and outlast this function; benchTwoVideoLayers resets the
    // width before it builds its control.
    auto &pv = pexorin::processValues();
    pv.OutputFrameWidth = W;
    pv.OutputFrameHeight = H;
    // Green with a bar of blue: the keys have something to cut and something to keep.
    std::vector<uint8_t> pixels(size_t(W) * H * 4);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            uint8_t *p = &pixels[(size_t(y) * W + x) * 4];
            // Integer division gives 360 and 720, and both comparisons are strict, so the bar
            // covers rows 361 to 719.
            const bool bar = y > H / 3 && y < 2 * H / 3;
            p[0] = bar ? 200 : 10;
            p[1] = bar ? 40 : 230;
            p[2] = 20;
            p[3] = 255;
        }
    }
    std::atomic<int> deinterlace{0};
    double ms[4] = {};
    const char *names[4] = {"copy", "plain key", "range key", "copy with line-blend deinterlace"};
    for (int kind = 0; kind < 4; ++kind) {
        // A new compositor and renderer for each kind keep the key set for one case out of the
        // next.
        pexorin::Compositor compositor;
        compositor.setFrameSize(W, H);
        pexorin::LayerRenderer renderer(compositor, 20, deinterlace);
        // 0x14e60a is 20, 230, 10: the background's p[2], p[1] and p[0]. Only kind 1 passes it
        // here; kind 2 passes -1 and sets the same colour through SetChromaKey.
        renderer.installSlot(W, H, 255, kind == 1 ? 0x14e60a : -1);
        if (kind == 2)
            compositor.SetChromaKey(20, 0x14e60a, 40);
        deinterlace = kind == 3 ? 1 : 0;
        ms[kind] = medianMs(renderer, pixels, 40);
    }
    for (int kind = 0; kind < 4; ++kind)
        std::printf("1080p layer renderer, %s: %.3f ms/frame\n", names[kind], ms[kind]);
}

bool makeClip(const QString &path)
{
    // 250 frames at 25 per second make a ten-second clip, enough for the nine seconds that
    // benchTwoVideoLayers plays.
    const QByteArray make = "videotestsrc num-buffers=250 pattern=ball ! "
                            "video/x-raw,width=1920,height=1080,framerate=25/1 ! videoconvert ! "
                            "x264enc speed-preset=ultrafast ! mp4mux ! filesink location=\""
                            + path.toUtf8() + "\"";
    GstElement *maker = gst_parse_launch(make.constData(), nullptr);
    if (!maker)
        return false;
    gst_element_set_state(maker, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(maker);
    bool ok = false;
    // Blocks for at most 120 seconds. A timeout yields null and leaves ok false, as an error does.
    // Only end of stream counts as success, because mp4mux completes the file's index at that
    // point.
    if (GstMessage *m = gst_bus_timed_pop_filtered(
            bus, 120 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
        ok = GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS;
        gst_message_unref(m);
    }
    gst_object_unref(bus);
    // GStreamer requires an element to be in the NULL state before its last reference is dropped.
    gst_element_set_state(maker, GST_STATE_NULL);
    gst_object_unref(maker);
    return ok;
}

// Compose ms per output frame over seconds while the control plays.
double composeMs(Pexor &pexor, int seconds, int64_t *frames)
{
    const pexorin::OutputGraph *output = pexor.outputGraph();
    const int64_t before = output->frameCounter();
    const double msBefore = output->composeMs();
    const auto start = Clock::now();
    // No event loop is running here, so Qt events are handled by hand, for up to 10 ms a turn.
    while (Clock::now() - start < std::chrono::seconds(seconds))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    *frames = output->frameCounter() - before;
    // The difference of two running totals, so earlier frames do not count: 150 ms more over 75
    // frames gives 2 ms. The lower bound of 1 avoids dividing by zero when no frame came.
    return (output->composeMs() - msBefore) / double(std::max<int64_t>(1, *frames));
}

void benchTwoVideoLayers()
{
    // Declared before the control, so the folder and its clip are removed only after the control
    // is destroyed.
    QTemporaryDir dir;
    const QString clip = dir.filePath("layer1080.mp4");
    if (!makeClip(clip)) {
        std::printf("two 1080p video layers: the clip cannot be made\n");
        return;
    }
    pexorin::processValues().OutputFrameWidth = 0;
    Pexor pexor;
    pexor.setFrameSize(1920);
    try {
        pexor.OpenFile(clip, 0, 0, 0);
    } catch (...) {
        std::printf("two 1080p video layers: the clip does not open\n");
        return;
    }
    pexor.Start();
    int64_t frames = 0;
    // The result is dropped: this second lets playback settle, and the next call overwrites
    // frames. The same is done once the layers are added.
    composeMs(pexor, 1, &frames);
    const double alone = composeMs(pexor, 3, &frames);
    pexor.SetVideoOverlay(20, clip, 0, 0, -1, 255, 0);
    pexor.SetVideoOverlay(21, clip, 0, 0, -1, 128, 0);
    composeMs(pexor, 1, &frames);
    const double layered = composeMs(pexor, 4, &frames);
    // The cast gives null when there is no such layer or it is not a video layer; the report then
    // shows 0 frames.
    auto *l20 = dynamic_cast<pexorin::VideoLayerGraph *>(pexor.layerGraph(20));
    auto *l21 = dynamic_cast<pexorin::VideoLayerGraph *>(pexor.layerGraph(21));
    std::printf("1080p output over a decoding 1080p main video: %.3f ms/frame composed alone, "
                "%.3f ms/frame with two running 1080p video layers (opaque and half alpha; "
                "%lld frames; the layers rendered %lld and %lld frames)\n",
                alone, layered, static_cast<long long>(frames),
                static_cast<long long>(l20 ? l20->renderer().framesRendered() : 0),
                static_cast<long long>(l21 ? l21->renderer().framesRendered() : 0));
    pexor.Close();
}

} // namespace

constexpr char kUsage[]
    = "usage: layer_bench\n"
      "The cost of a 1080p layer renderer per frame (copy, colour key, colour-range key) and\n"
      "the output's compose time per frame with two running 1080p video layers.\n";

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KELVANE_NO_SOUND", "1");
    QApplication app(argc, argv);
    gst_init(&argc, &argv);
    // QApplication and gst_init have already taken out the options they recognise, so only what is
    // left counts as an argument.
    if (argc > 1)
        bench::endOnArgument(argv[1], kUsage);
    benchRenderer();
    benchTwoVideoLayers();
    return 0;
}
