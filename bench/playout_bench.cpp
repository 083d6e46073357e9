// Plays a generated 1080p25 H.264 clip through the program's own playback path (the control with
// its playback graph, frame renderer and output graph, showing in an offscreen output window)
// for a fixed time, then decodes the same clip to BGRA in real time with a plain GStreamer
// pipeline, and compares the CPU time the process spent per second of each. Two cases: no layers,
// and the on-air stack (ten graphic layers, four text layers, one of them scrolling). Run by hand;
// no sound device is opened.
//
//   playout_bench [--seconds N] [--rounds N] [--only ours|floor] [--case none|stack]
//                 [--threads] [--clip PATH]
//
// --only runs one side and --case one case (for a profiler), --threads adds the CPU time of
// each thread, --clip keeps the clip at PATH (made there when missing). The last line is the
// no-layer case, medians over the rounds.
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/frame_renderer.h"
#include "player/output_graph.h"
#include "player/playback_graph.h"

#include "on_air_scene.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gst/gst.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Played before the measured window: the graph prerolls, the caches and pools fill.
constexpr int kWarmupMs = 2000;

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of each live thread, by thread id, with its name.
struct ThreadTimes {
    std::map<std::string, std::pair<std::string, double>> byId;
};

ThreadTimes threadTimes()
{
    ThreadTimes times;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const QStringList tasks
        = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &tid : tasks) {
        std::ifstream stat("/proc/self/task/" + tid.toStdString() + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        // After the name: state is field 3, utime field 14, stime field 15.
        std::vector<std::string> fields;
        size_t at = close + 2;
        while (at < line.size() && fields.size() < 13) {
            const size_t space = line.find(' ', at);
            fields.push_back(line.substr(at, space - at));
            at = space == std::string::npos ? line.size() : space + 1;
        }
        if (fields.size() < 13)
            continue;
        const double cpu = (std::stod(fields[11]) + std::stod(fields[12])) / tick;
        times.byId[tid.toStdString()] = {name, cpu};
    }
    return times;
}

void printThreadTimes(const ThreadTimes &before, const ThreadTimes &after, double seconds)
{
    std::map<std::string, std::pair<double, int>> byName;
    for (const auto &[tid, entry] : after.byId) {
        const auto old = before.byId.find(tid);
        const double spent = entry.second - (old == before.byId.end() ? 0.0 : old->second.second);
        auto &sum = byName[entry.first];
        sum.first += spent;
        ++sum.second;
    }
    std::vector<std::pair<double, std::string>> rows;
    for (const auto &[name, sum] : byName) {
        if (sum.first > 0)
            rows.push_back({sum.first, name + " (" + std::to_string(sum.second) + ")"});
    }
    std::sort(rows.rbegin(), rows.rend());
    for (const auto &[spent, name] : rows)
        std::printf("    %-28s %.3f CPU s/s\n", name.c_str(), spent / seconds);
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool runPipeline(const QByteArray &description, int timeoutS)
{
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &error);
    if (!pipeline) {
        std::printf("pipeline does not build: %s\n", error ? error->message : "?");
        g_clear_error(&error);
        return false;
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *m = gst_bus_timed_pop_filtered(bus, GstClockTime(timeoutS) * GST_SECOND,
        GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS;
    if (m)
        gst_message_unref(m);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

// A 1080p25 H.264 clip with AAC sound: moving colour bars at a broadcast bit rate, 8-bit 4:2:0
// as broadcast clips are (the encoder would otherwise keep the source's 4:4:4).
bool makeClip(const QString &path, int seconds)
{
    const int frames = seconds * 25;
    const int blocks = seconds * 48000 / 1024;
    const QByteArray description = "videotestsrc num-buffers=" + QByteArray::number(frames)
        + " pattern=smpte horizontal-speed=4 ! "
          "video/x-raw,width=1920,height=1080,framerate=25/1 ! videoconvert ! "
          "video/x-raw,format=I420 ! x264enc speed-preset=veryfast bitrate=8000 key-int-max=50 ! h264parse ! "
          "mp4mux name=mux ! filesink location=\""
        + path.toUtf8() + "\" audiotestsrc num-buffers=" + QByteArray::number(blocks)
        + " samplesperbuffer=1024 ! audio/x-raw,rate=48000,channels=2 ! audioconvert ! "
          "avenc_aac ! aacparse ! mux.";
    return runPipeline(description, 300);
}

struct Result {
    double cpuPerSecond = 0;
    double framesPerSecond = 0;  // frames that reached the end of the path
    double decodedPerSecond = 0; // decoded frames handed to our renderer
    bool ok = false;
};

struct Options {
    int seconds = 20;
    int rounds = 1;
    bool ours = true;
    bool floor = true;
    bool none = true;
    bool stack = true;
    bool threads = false;
    QString clip;
};

// Measures the window after the warm-up; frames() counts frames delivered so far.
template <typename Frames, typename Decoded>
Result measure(const Options &options, Frames frames, Decoded decoded)
{
    runEventsFor(kWarmupMs);
    const ThreadTimes threadsBefore = options.threads ? threadTimes() : ThreadTimes();
    const double cpuBefore = processCpuSeconds();
    const int64_t framesBefore = frames();
    const int64_t decodedBefore = decoded();
    const auto start = Clock::now();
    runEventsFor(options.seconds * 1000);
    const double cpu = processCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    Result r;
    r.cpuPerSecond = cpu / wall;
    r.framesPerSecond = double(frames() - framesBefore) / wall;
    r.decodedPerSecond = double(decoded() - decodedBefore) / wall;
    r.ok = true;
    if (options.threads)
        printThreadTimes(threadsBefore, threadTimes(), wall);
    return r;
}

// The program's playback path, set up as the output window sets up its player: an 800 x 600
// control showing the output, deinterlacing the decoded frames, 1080p output at 25 frames/s.
Result runOurs(const QString &clip, bool stack, const Options &options)
{
    QWidget host;
    host.resize(800, 600);
    auto *pexor = new Pexor(&host);
    pexor->resize(800, 600);
    pexor->setDeinterlaceInput(1);
    pexor->setVideoOutput(0);
    pexor->setAudioOutput(0);
    pexor->setInterlace(false);
    pexor->setFramesPerSecond(25);
    pexor->setFrameSize(1920);
    host.show();
    try {
        pexor->OpenFile(clip, 0, 0, 0);
    } catch (...) {
        std::printf("the clip does not open on the control\n");
        return {};
    }
    if (stack) {
        using namespace bench;
        pexorin::Compositor &c = pexor->compositor();
        const std::vector<Layer> layers = layersFor(1920, 1080);
        for (size_t i = 0; i < layers.size(); ++i) {
            const Layer &l = layers[i];
            c.SetBitmapOverlay(int(i), l.picture, l.x, l.y, -2, 255, l.scrollX, 0);
        }
        const std::vector<TextLayer> texts = textsFor(1920, 1080);
        for (size_t i = 0; i < texts.size(); ++i) {
            const TextLayer &t = texts[i];
            // The first caption scrolls; the others stand.
            c.SetTextOverlay(int(20 + i), kCaption, i == 0 ? t.x : t.x / 2, t.y, "Arial",
                t.size, 1, 0, 0xffffff, i == 0 ? -1 : 0x202020, i == 0 ? t.step : 0, 0);
        }
    }
    auto *graph = dynamic_cast<pexorin::PlaybackGraph *>(pexor->currentGraph());
    pexor->Start();
    const pexorin::OutputGraph *output = pexor->outputGraph();
    Result r = measure(
        options, [output] { return output->frameCounter(); },
        [graph] { return graph->renderer().framesRendered(); });
    pexor->Close();
    delete pexor;
    return r;
}

GstPadProbeReturn countBuffer(GstPad *, GstPadProbeInfo *, gpointer counter)
{
    g_atomic_int_inc(static_cast<gint *>(counter));
    return GST_PAD_PROBE_OK;
}

// GStreamer alone decoding the clip to BGRA in real time, the sound to a fake sink.
Result runFloor(const QString &clip, const Options &options)
{
    const QByteArray description = "filesrc location=\"" + clip.toUtf8()
        + "\" ! decodebin name=d d. ! video/x-raw ! videoconvert ! video/x-raw,format=BGRA ! "
          "fakesink name=video sync=true d. ! audio/x-raw ! fakesink sync=true";
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &error);
    if (!pipeline) {
        std::printf("the decoding pipeline does not build: %s\n", error ? error->message : "?");
        g_clear_error(&error);
        return {};
    }
    gint frames = 0;
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "video");
    GstPad *pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &countBuffer, &frames, nullptr);
    gst_object_unref(pad);
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    Result r = measure(
        options, [&frames] { return int64_t(g_atomic_int_get(&frames)); },
        [&frames] { return int64_t(g_atomic_int_get(&frames)); });
    GstBus *bus = gst_element_get_bus(pipeline);
    if (GstMessage *m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
        std::printf("the decoding pipeline failed\n");
        gst_message_unref(m);
        r.ok = false;
    }
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return r;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Case {
    const char *name;
    bool stack;
    std::vector<double> ours, floor, ratio;
};

Options parse(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--seconds" && more)
            o.seconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--rounds" && more)
            o.rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && more) {
            const std::string side = argv[++i];
            o.ours = side == "ours";
            o.floor = side == "floor";
        } else if (a == "--case" && more) {
            const std::string which = argv[++i];
            o.none = which == "none";
            o.stack = which == "stack";
        } else if (a == "--clip" && more)
            o.clip = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--threads")
            o.threads = true;
        else
            std::printf("unknown argument %s\n", a.c_str());
    }
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The output sound goes to its tap only.
    qputenv("KELVANE_NO_SOUND", "1");
    QApplication app(argc, argv);
    gst_init(&argc, &argv);
    const Options options = parse(argc, argv);

    QTemporaryDir dir;
    const QString clip = options.clip.isEmpty()
        ? dir.filePath(QStringLiteral("playout1080p25.mp4"))
        : options.clip;
    // Long enough for the warm-up and the measured window.
    const int clipSeconds = options.seconds + kWarmupMs / 1000 + 4;
    if (!QFileInfo::exists(clip) && !makeClip(clip, clipSeconds)) {
        std::printf("the 1080p25 clip cannot be made (x264enc, avenc_aac, mp4mux)\n");
        return 1;
    }

    std::vector<Case> cases;
    if (options.none)
        cases.push_back({"no layers", false, {}, {}, {}});
    if (options.stack)
        cases.push_back({"ten graphic and four text layers", true, {}, {}, {}});
    for (int round = 0; round < options.rounds; ++round) {
        for (Case &c : cases) {
            Result ours, floor;
            if (options.ours)
                ours = runOurs(clip, c.stack, options);
            if (options.floor)
                floor = runFloor(clip, options);
            std::printf("1080p25 playout, %s: ours %.3f CPU s/s (%.1f output frames/s, %.1f "
                        "decoded), decode floor %.3f CPU s/s (%.1f frames/s)",
                c.name, ours.cpuPerSecond, ours.framesPerSecond, ours.decodedPerSecond,
                floor.cpuPerSecond, floor.framesPerSecond);
            if (ours.ok && floor.ok) {
                std::printf(", ratio %.3f", ours.cpuPerSecond / floor.cpuPerSecond);
                c.ratio.push_back(ours.cpuPerSecond / floor.cpuPerSecond);
            }
            std::printf("\n");
            std::fflush(stdout);
            c.ours.push_back(ours.cpuPerSecond);
            c.floor.push_back(floor.cpuPerSecond);
        }
    }
    // The summary of the first case stays the last line, for whoever reads it by machine.
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
        std::printf("1080p25 playout%s%s: ours %.3f CPU s/s, decode floor %.3f CPU s/s, ratio %.3f\n",
            it->stack ? ", " : "", it->stack ? it->name : "", median(it->ours),
            median(it->floor), median(it->ratio));
    }
    return 0;
}
