// Composes an on-air picture (main video, background, ten bitmap layers, four scrolling text
// layers) with our compositor and with GStreamer's compositor element, and prints ms per frame.
#include "bench_arguments.h"
#include "player/Pexor.h"
#include "player/blend.h"
#include "player/compositor.h"
#include "player/frame_memory.h"
#include "player/frame_renderer.h"
#include "player/output_graph.h"
#include "player/playback_graph.h"
#include "player/process_values.h"

#include "on_air_scene.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QLinearGradient>
#include <QPainter>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, int frames)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

QImage videoPicture(int W, int H)
{
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, W, H);
    g.setColorAt(0, QColor(20, 60, 120));
    g.setColorAt(1, QColor(200, 120, 40));
    p.fillRect(image.rect(), g);
    return image;
}

struct Scene {
    int W, H;
    QImage video, background;
    std::vector<Layer> layers;
    std::vector<TextLayer> texts;
};

Scene sceneFor(int W, int H)
{
    Scene scene{W, H, videoPicture(W, H), QImage(), layersFor(W, H), textsFor(W, H)};
    // Video with its alpha bytes opaque, over a background that shows where it is keyed out.
    scene.background = videoPicture(W, H).mirrored(true, false);
    return scene;
}

// A copy in the memory frames and frame-sized layers live in.
QImage inFrameMemory(const QImage &picture)
{
    QImage copy = pexorin::framePicture(picture.width(), picture.height());
    std::memcpy(copy.bits(), picture.constBits(), size_t(copy.sizeInBytes()));
    return copy;
}

// deliver = false composes without copying the frame out (to see what the copy costs).
double benchOurs(const Scene &scene, int frames, QImage *sprites, bool deliver = true)
{
    auto &pv = pexorin::processValues();
    pv.OutputFrameWidth = scene.W;
    pv.OutputFrameHeight = scene.H;
    pv.ScrollStepFactor = 1;
    for (auto &e : pv.ScrollEndPoint)
        e = 0;

    pexorin::Compositor comp;
    comp.setFrameSize(scene.W, scene.H);
    // In the memory the frame renderer and the output graph use.
    const QImage video = inFrameMemory(scene.video);
    QImage out = pexorin::framePicture(scene.W, scene.H);
    comp.handOverMainVideo({video.constBits(), int(video.bytesPerLine()), scene.W, scene.H, false});
    comp.SetBitmapOverlay(49, scene.background, 0, 0, -1, 255, 0, 0);
    for (size_t i = 0; i < scene.layers.size(); ++i) {
        const Layer &l = scene.layers[i];
        comp.SetBitmapOverlay(int(i), l.picture, l.x, l.y, -2, 255, l.scrollX, 0);
    }
    for (size_t i = 0; i < scene.texts.size(); ++i) {
        const TextLayer &t = scene.texts[i];
        comp.SetTextOverlay(int(20 + i), kCaption, t.x, t.y, "Arial", t.size, 1, 0, 0xffffff, -1,
                            t.step, 0);
        if (sprites)
            sprites[i] = comp.textSlot(int(20 + i)).sprite;
    }
    for (int i = 0; i < 20; ++i)
        comp.composeFrame(out.bits(), scene.W * 4, scene.W, scene.H, i);
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i)
        comp.composeFrame(deliver ? out.bits() : nullptr, scene.W * 4, scene.W, scene.H, 20 + i);
    return msSince(start, frames);
}

// The playout path's frame with no layers: the main video line-blended into the output, and
// the window's picture at its shown size. Each frame shows another of several decoded frames,
// so the video is read from memory, not from cache, as after a decoder.
void benchPlayoutFrame(int frames)
{
    constexpr int W = 1920, H = 1080;
    auto &pv = pexorin::processValues();
    pv.OutputFrameWidth = W;
    pv.OutputFrameHeight = H;
    std::vector<QImage> decoded;
    for (int i = 0; i < 8; ++i)
        decoded.push_back(inFrameMemory(videoPicture(W, H)));
    QImage out = pexorin::framePicture(W, H);
    QImage window(800, 600, QImage::Format_RGB32);
    const pexorin::FrameView view{window.bits(), int(window.bytesPerLine()), 800, 600};
    const struct {
        const char *what;
        bool lineBlend, deliver, view;
    } cases[] = {
        {"line-blended, delivered, with the window's picture", true, true, true},
        {"line-blended, delivered", true, true, false},
        {"line-blended only", true, false, false},
        {"copied, delivered", false, true, false},
        {"copied only", false, false, false},
    };
    for (const auto &c : cases) {
        pexorin::Compositor comp;
        comp.setFrameSize(W, H);
        auto run = [&](int n, int first) {
            for (int i = 0; i < n; ++i) {
                const QImage &v = decoded[size_t(i) % decoded.size()];
                pexorin::MainVideo video{v.constBits(), int(v.bytesPerLine()), W, H, false,
                                         c.lineBlend};
                comp.handOverMainVideo(video);
                comp.composeFrame(c.deliver ? out.bits() : nullptr, W * 4, W, H, first + i,
                                  nullptr, c.view ? &view : nullptr);
            }
        };
        run(16, 0);
        // The best of five runs: the machine's other work only ever adds.
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            const auto start = Clock::now();
            run(frames / 5, 16 + round * frames);
            best = std::min(best, msSince(start, frames / 5));
        }
        std::printf("1080p playout frame, no layers, %s: %.3f ms/frame\n", c.what, best);
    }
}

// Seconds of the program's on-air station at 1080p, as its output makes them: a 25 frames/s
// picture in two frames of a 50 frames/s output, each picture a writable one the frame may be
// sent on as, under four info lines scrolling over their translucent bars, the breaking-news
// picture and the time, weather and poll boxes. Prints ms per second of playout; the case to
// run under a profiler (callgrind's instruction counts are what compare builds).
void benchOnAirSeconds(int seconds)
{
    constexpr int W = 1920, H = 1080, stride = W * 4;
    auto &pv = pexorin::processValues();
    pv.OutputFrameWidth = W;
    pv.OutputFrameHeight = H;
    pv.ScrollStepFactor = 1;
    pexorin::Compositor comp;
    comp.setFrameSize(W, H);
    const int tops[] = { 700, 780, 860, 940 };
    for (int n = 0; n < 4; ++n) {
        QImage bar(W, 60, QImage::Format_RGB32);
        bar.fill(QColor(20 * (n + 1), 30, 120));
        comp.SetBitmapOverlay(15 + n, bar, 0, tops[n], -1, 220, 0, 0);
        QImage line(1800, 60, QImage::Format_ARGB32);
        line.fill(Qt::transparent);
        QPainter p(&line);
        QFont font("Arial");
        font.setPixelSize(40);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(line.rect(), Qt::AlignVCenter, "Line message: the council meets tonight");
        p.end();
        comp.SetBitmapOverlay(19 + n, line, W - 300 * n, tops[n], -2, 255, -4, 0);
    }
    QImage news(1200, 110, QImage::Format_RGB32);
    news.fill(QColor(190, 0, 0));
    comp.SetBitmapOverlay(27, news, 100, 560, -1, 255, 0, 0);
    comp.SetTextOverlay(28, "Storm warning for the coast", 140, 580, "Arial", 36, 0, 0, 0xffffff,
        -1, 0, 0);
    QImage clock(120, 50, QImage::Format_RGB32);
    clock.fill(QColor(200, 200, 0));
    comp.SetBitmapOverlay(37, clock, 1700, 60, -1, 255, 0, 0);
    QImage weather(200, 120, QImage::Format_RGB32);
    weather.fill(QColor(20, 90, 140));
    comp.SetBitmapOverlay(36, weather, 1700, 200, -1, 255, 0, 0);
    QImage poll(300, 90, QImage::Format_RGB32);
    poll.fill(QColor(200, 160, 0));
    comp.SetBitmapOverlay(0, poll, 60, 60, -1, 255, 0, 0);

    // Each picture's own pixels, and the converted picture the frame may be sent on as.
    std::vector<QImage> plain, blocks;
    for (int i = 0; i < 4; ++i) {
        plain.push_back(inFrameMemory(videoPicture(W, H).mirrored(i & 1, i & 2)));
        blocks.push_back(inFrameMemory(plain.back()));
    }
    std::vector<QImage> outs;
    for (int i = 0; i < 4; ++i)
        outs.push_back(pexorin::framePicture(W, H));
    const uint8_t *previous = nullptr;
    int64_t n = 0;
    const auto second = [&] {
        for (int picture = 0; picture < 25; ++picture) {
            const size_t k = size_t(n / 2) % plain.size();
            pexorin::blend::copyRect(blocks[k].bits(), stride, plain[k].constBits(), stride, W, H);
            pexorin::MainVideo video { blocks[k].constBits(), stride, W, H, false };
            video.keep = std::make_shared<int>(0);
            video.redraw = [&, k](uint8_t *bits, int toStride) {
                pexorin::blend::copyRect(bits, toStride, plain[k].constBits(), stride, W, H);
            };
            comp.handOverMainVideo(video);
            for (int frame = 0; frame < 2; ++frame) {
                QImage &out = outs[size_t(n) % outs.size()];
                pexorin::SharedPicture shared;
                if (comp.composeFrame(out.bits(), stride, W, H, n, previous, nullptr, &shared))
                    previous = shared.pixels ? shared.pixels : out.constBits();
                ++n;
            }
        }
    };
    second();
    // The best second: the machine's other work only ever adds.
    double best = 1e9;
    for (int i = 0; i < seconds; ++i) {
        const auto start = Clock::now();
        second();
        best = std::min(best, msSince(start, 1));
    }
    std::printf("1080p on-air station, 25 frames/s pictures on a 50 frames/s output: %.3f ms per "
                "second of playout (the pictures' own copies included), best of %d\n",
        best, seconds);
}

// One appsrc per layer into the compositor element, frames pulled from an appsink.
double benchElement(const Scene &scene, const QImage *sprites, int frames, int threads)
{
    struct Source {
        GstElement *appsrc;
        GstPad *pad;
        QImage picture;
        int x, y, step;
    };
    GstElement *pipeline = gst_pipeline_new("bench");
    GstElement *mixer = gst_element_factory_make("compositor", "mix");
    GstElement *caps = gst_element_factory_make("capsfilter", nullptr);
    GstElement *sink = gst_element_factory_make("appsink", nullptr);
    if (!pipeline || !mixer || !caps || !sink)
        return -1;
    g_object_set(mixer, "background", 1 /* black */, "max-threads", guint(threads), nullptr);
    GstCaps *outCaps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRA",
                                           "width", G_TYPE_INT, scene.W, "height", G_TYPE_INT,
                                           scene.H, "framerate", GST_TYPE_FRACTION, 25, 1,
                                           nullptr);
    g_object_set(caps, "caps", outCaps, nullptr);
    gst_caps_unref(outCaps);
    g_object_set(sink, "sync", FALSE, "max-buffers", 2, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), mixer, caps, sink, nullptr);
    gst_element_link_many(mixer, caps, sink, nullptr);

    std::vector<Source> sources;
    sources.push_back({nullptr, nullptr, scene.background, 0, 0, 0});
    sources.push_back({nullptr, nullptr, scene.video, 0, 0, 0});
    for (const Layer &l : scene.layers)
        sources.push_back({nullptr, nullptr, l.picture, l.x, l.y, l.scrollX});
    for (size_t i = 0; i < scene.texts.size(); ++i)
        sources.push_back({nullptr, nullptr, sprites[i], scene.texts[i].x, scene.texts[i].y,
                           scene.texts[i].step});

    int z = 0;
    for (Source &s : sources) {
        s.appsrc = gst_element_factory_make("appsrc", nullptr);
        GstCaps *c = gst_caps_new_simple(
            "video/x-raw", "format", G_TYPE_STRING, "BGRA", "width", G_TYPE_INT,
            s.picture.width(), "height", G_TYPE_INT, s.picture.height(), "framerate",
            GST_TYPE_FRACTION, 25, 1, nullptr);
        g_object_set(s.appsrc, "caps", c, "format", GST_FORMAT_TIME, "max-bytes", guint64(0),
                     nullptr);
        gst_caps_unref(c);
        gst_bin_add(GST_BIN(pipeline), s.appsrc);
        GstPad *src = gst_element_get_static_pad(s.appsrc, "src");
        s.pad = gst_element_request_pad_simple(mixer, "sink_%u");
        gst_pad_link(src, s.pad);
        gst_object_unref(src);
        g_object_set(s.pad, "xpos", s.x, "ypos", s.y, "zorder", guint(z++), nullptr);
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);

    const GstClockTime period = GST_SECOND / 25;
    const auto push = [&](int n) {
        for (Source &s : sources) {
            if (s.step != 0)
                g_object_set(s.pad, "xpos", s.x + s.step * n, nullptr);
            // The same pixels every frame, wrapped without a copy.
            GstBuffer *b = gst_buffer_new_wrapped_full(
                GST_MEMORY_FLAG_READONLY, const_cast<uchar *>(s.picture.constBits()),
                s.picture.sizeInBytes(), 0, s.picture.sizeInBytes(), nullptr, nullptr);
            GST_BUFFER_PTS(b) = n * period;
            GST_BUFFER_DURATION(b) = period;
            gst_app_src_push_buffer(GST_APP_SRC(s.appsrc), b);
        }
        GstSample *sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
        if (sample)
            gst_sample_unref(sample);
        return sample != nullptr;
    };
    double result = -1;
    bool ok = true;
    for (int i = 0; i < 10 && ok; ++i)
        ok = push(i);
    if (ok) {
        const auto start = Clock::now();
        for (int i = 0; i < frames && ok; ++i)
            ok = push(10 + i);
        if (ok)
            result = msSince(start, frames);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    for (Source &s : sources)
        gst_object_unref(s.pad);
    gst_object_unref(pipeline);
    return result;
}

// Medians of single runs of each kind, taken in turn: a slow spell of a shared machine falls on
// all kinds alike, and the few runs another process lands in do not move a median.
std::vector<double> medianRuns(const std::vector<std::function<void()>> &kinds, int frames)
{
    std::vector<std::vector<double>> runs(kinds.size());
    for (int i = 0; i < frames; ++i) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            const auto start = Clock::now();
            kinds[k]();
            runs[k].push_back(msSince(start, 1));
        }
    }
    std::vector<double> medians;
    for (auto &r : runs) {
        std::nth_element(r.begin(), r.begin() + frames / 2, r.end());
        medians.push_back(r[frames / 2]);
    }
    return medians;
}

// One full-frame layer against a plain copy of the frame: the blend kernels on whole frames in
// memory, and what the layer adds to a composed frame, where it is drawn onto rows in cache.
void benchFullFrameLayer(int W, int H)
{
    const QImage opaque = inFrameMemory(videoPicture(W, H));
    QImage translucent(W, H, QImage::Format_ARGB32_Premultiplied);
    translucent.fill(QColor(40, 80, 160, 128));
    translucent = inFrameMemory(translucent);
    QImage frame = inFrameMemory(videoPicture(W, H).mirrored());
    uint8_t *to = frame.bits();
    const int stride = int(frame.bytesPerLine());
    const auto copyFrame = [&] {
        std::memcpy(to, opaque.constBits(), size_t(opaque.sizeInBytes()));
    };
    const std::vector<double> kernel = medianRuns(
        {copyFrame,
         [&] { pexorin::blend::blendRect(to, stride, opaque.constBits(), stride, W, H, 255); },
         [&] {
             pexorin::blend::blendRect(to, stride, translucent.constBits(), stride, W, H, 255);
         },
         [&] { pexorin::blend::blendRect(to, stride, opaque.constBits(), stride, W, H, 128); }},
        200);
    std::printf("%dx%d full-frame layer, kernels on whole frames: copy %.3f ms, opaque %.3f ms "
                "(%.2fx), per-pixel alpha %.3f ms (%.2fx), constant alpha %.3f ms (%.2fx)\n",
                W, H, kernel[0], kernel[1], kernel[1] / kernel[0], kernel[2],
                kernel[2] / kernel[0], kernel[3], kernel[3] / kernel[0]);

    auto &pv = pexorin::processValues();
    pv.OutputFrameWidth = W;
    pv.OutputFrameHeight = H;
    // The main video alone, then with one full-frame layer of each kind over it.
    pexorin::Compositor comps[4];
    const QImage translucentColours = translucent.convertToFormat(QImage::Format_ARGB32);
    for (int k = 0; k < 4; ++k) {
        comps[k].setFrameSize(W, H);
        comps[k].handOverMainVideo({frame.constBits(), stride, W, H, false});
    }
    comps[1].SetBitmapOverlay(0, opaque, 0, 0, -1, 255, 0, 0);
    comps[2].SetBitmapOverlay(0, translucentColours, 0, 0, -2, 255, 0, 0);
    comps[3].SetBitmapOverlay(0, opaque, 0, 0, -1, 128, 0, 0);
    QImage out = pexorin::framePicture(W, H);
    std::vector<std::function<void()>> kinds{copyFrame};
    for (auto &c : comps)
        kinds.push_back([&c, &out, W, H] { c.composeFrame(out.bits(), W * 4, W, H, 0); });
    const std::vector<double> m = medianRuns(kinds, 200);
    const double copy = m[0];
    const double opaqueLayer = m[2] - m[1], blended = m[3] - m[1], constant = m[4] - m[1];
    std::printf("%dx%d full-frame layer in a composed frame (%.3f ms without it): copy %.3f ms, "
                "opaque layer %.3f ms (%.2fx), per-pixel alpha layer %.3f ms (%.2fx), constant "
                "alpha layer %.3f ms (%.2fx)\n",
                W, H, m[1], copy, opaqueLayer, opaqueLayer / copy, blended, blended / copy,
                constant, constant / copy);
}

// The same layers over a 1080p clip that the control decodes while composing: compose time per
// frame with the frame renderer handing over each decoded picture, and the decoded frame rate.
void benchDecodingMainVideo(int frames)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("main1080.mp4");
    const QByteArray make = "videotestsrc num-buffers=250 pattern=ball ! "
                            "video/x-raw,width=1920,height=1080,framerate=25/1 ! videoconvert ! "
                            "x264enc speed-preset=ultrafast ! mp4mux ! filesink location=\""
                            + clip.toUtf8() + "\"";
    GstElement *maker = gst_parse_launch(make.constData(), nullptr);
    if (!maker)
        return;
    gst_element_set_state(maker, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(maker);
    if (GstMessage *m = gst_bus_timed_pop_filtered(
            bus, 120 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
        gst_message_unref(m);
    gst_object_unref(bus);
    gst_element_set_state(maker, GST_STATE_NULL);
    gst_object_unref(maker);

    pexorin::processValues().OutputFrameWidth = 0;
    Pexor pexor;
    pexor.setFrameSize(1920);
    try {
        pexor.OpenFile(clip, 0, 0, 0);
    } catch (...) {
        std::printf("1080p decoding main video: the clip does not open\n");
        return;
    }
    const Scene scene = sceneFor(1920, 1080);
    for (size_t i = 0; i < scene.layers.size(); ++i) {
        const Layer &l = scene.layers[i];
        pexor.compositor().SetBitmapOverlay(int(i), l.picture, l.x, l.y, -2, 255, l.scrollX, 0);
    }
    auto *graph = dynamic_cast<pexorin::PlaybackGraph *>(pexor.currentGraph());
    pexor.Start();
    while (graph->renderer().framesRendered() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // The control's own output graph composes each frame as it goes out, at 25 a second.
    const pexorin::OutputGraph *output = pexor.outputGraph();
    const int64_t decodedBefore = graph->renderer().framesRendered();
    const int64_t framesBefore = output->frameCounter();
    const double msBefore = output->composeMs();
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(40 * frames))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int64_t composed = output->frameCounter() - framesBefore;
    const double ms = (output->composeMs() - msBefore) / double(std::max<int64_t>(1, composed));
    const double seconds = msSince(start, 1) / 1000.0;
    const double decodedFps = double(graph->renderer().framesRendered() - decodedBefore) / seconds;
    std::printf("1080p with a decoding 1080p main video and ten layers: %.3f ms/frame composed "
                "by the output graph (%lld frames), %.1f decoded frames/s handed over "
                "(clip at 25)\n",
                ms, static_cast<long long>(composed), decodedFps);
    pexor.Close();
}

} // namespace

constexpr char kUsage[]
    = "usage: compositor_bench [decoding|playout|onair]\n"
      "Composes an on-air picture with our compositor and with GStreamer's compositor element\n"
      "and prints ms per frame; \"decoding\", \"playout\" or \"onair\" (the on-air station's\n"
      "seconds of playout) runs that case alone.\n";

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The figures are about pictures; no sound device is opened.
    qputenv("KELVANE_NO_SOUND", "1");
    QApplication app(argc, argv);
    gst_init(&argc, &argv);

    if (argc > 2 || (argc == 2 && std::strcmp(argv[1], "decoding") != 0
                        && std::strcmp(argv[1], "playout") != 0
                        && std::strcmp(argv[1], "onair") != 0))
        bench::endOnArgument(argv[argc - 1], kUsage);
    // "onair" runs the on-air station's seconds alone.
    if (argc > 1 && std::strcmp(argv[1], "onair") == 0) {
        benchOnAirSeconds(10);
        return 0;
    }
    // "decoding" runs the decoding case alone (for profiling it).
    if (argc > 1 && std::strcmp(argv[1], "decoding") == 0) {
        benchDecodingMainVideo(200);
        return 0;
    }
    // "playout" runs the playout frame alone.
    if (argc > 1 && std::strcmp(argv[1], "playout") == 0) {
        benchPlayoutFrame(300);
        return 0;
    }
    const int frames = 300;
    benchFullFrameLayer(1920, 1080);
    benchPlayoutFrame(300);

    double ours1080 = 0, element1080 = 0;
    for (const QSize size : {QSize(720, 576), QSize(1920, 1080)}) {
        const Scene scene = sceneFor(size.width(), size.height());
        QImage sprites[4];
        const double ours = benchOurs(scene, frames, sprites);
        const double composeOnly = benchOurs(scene, frames, nullptr, false);
        const double element = benchElement(scene, sprites, frames, 1);
        const double elementAuto = benchElement(scene, sprites, frames / 3, 0);
        std::printf("%dx%d: ours %.3f ms/frame (%.3f without copying the frame out), compositor "
                    "element %.3f ms/frame on one thread (%.3f ms/frame with its own threads), "
                    "ratio %.1f\n",
                    size.width(), size.height(), ours, composeOnly, element, elementAuto,
                    element / ours);
        if (size.width() == 1920) {
            ours1080 = ours;
            element1080 = element;
        }
    }
    benchDecodingMainVideo(200); // 8 s of the 10 s clip
    benchOnAirSeconds(4);
    // The summary stays the last line, for whoever reads the figures by machine.
    std::printf("1080p: ours %.3f ms/frame, compositor element %.3f ms/frame, ratio %.1f\n",
                ours1080, element1080, element1080 / ours1080);
    return 0;
}
