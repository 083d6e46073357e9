// Plays a generated 1080p25 H.264 clip through the program's own playback path (the control with
// its playback graph, frame renderer and output graph, showing in an offscreen output window)
// for a fixed time, then decodes the same clip to BGRA in real time with a plain GStreamer
// pipeline, and compares the CPU time the process spent per second of each. Three cases: no
// layers, the on-air stack (ten graphic layers, four text layers, one of them scrolling), and the
// on-air graphics themselves: four info lines scrolling over their bars, a breaking-news picture
// sequence with its item and a caption, with the pictures they made per second printed. Run by
// hand; no sound device is opened.
//
//   playout_bench [--seconds N] [--rounds N] [--only ours|floor] [--case none|stack|lines]
//                 [--threads] [--clip PATH] [--display]
//
// --only runs one side and --case one case (for a profiler), --threads adds the CPU time of
// each thread, --clip keeps the clip at PATH (made there when missing). The last line is the
// no-layer case, medians over the rounds. --display shows the output window on an X server of the
// run's own (Xvfb) instead of offscreen, as a station shows it, and counts the server's CPU time
// as ours, since it draws the window.
#include "bench_arguments.h"
#include "ads/ad_file_record.h"
#include "ads/ad_group_record.h"
#include "core/store.h"
#include "core/weather_table.h"
#include "overlays/breaking_news.h"
#include "overlays/captions.h"
#include "overlays/info_lines.h"
#include "overlays/news_bars.h"
#include "overlays/overlay_graphics.h"
#include "overlays/poll_box.h"
#include "overlays/scroll_ads.h"
#include "overlays/time_box.h"
#include "overlays/weather_box.h"
#include "platform/flash_player.h"
#include "platform/swf_writer.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/frame_renderer.h"
#include "player/output_graph.h"
#include "player/playback_graph.h"
#include "playout/pexor_player.h"
#include "playout/playout.h"
#include "playout/tests/playout_fixture.h"

#include "bench_scroll_ad.h"
#include "cpu_measure.h"
#include "on_air_scene.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace bench;
using Clock = std::chrono::steady_clock;

// Played before the measured window: the graph prerolls, the caches and pools fill.
constexpr int kWarmupMs = 2000;

struct Result {
    double cpuPerSecond = 0;
    double framesPerSecond = 0; // frames that reached the end of the path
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
    bool lines = true;
    bool threads = false;
    bool display = false;
    QString clip;
    pid_t server = 0; // the X server of --display, whose CPU time counts as ours
};

// Measures the window after the warm-up; frames() counts frames delivered so far.
template <typename Frames, typename Decoded>
Result measure(const Options &options, Frames frames, Decoded decoded)
{
    runEventsFor(kWarmupMs);
    const ThreadTimes threadsBefore = options.threads ? threadTimes() : ThreadTimes();
    const double serverBefore = options.server ? processCpuSeconds(options.server) : 0;
    const double cpuBefore = processCpuSeconds();
    const int64_t framesBefore = frames();
    const int64_t decodedBefore = decoded();
    const auto start = Clock::now();
    runEventsFor(options.seconds * 1000);
    const double cpu = processCpuSeconds() - cpuBefore;
    const double server = options.server ? processCpuSeconds(options.server) - serverBefore : 0;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    Result r;
    r.cpuPerSecond = (cpu + server) / wall;
    r.framesPerSecond = double(frames() - framesBefore) / wall;
    r.decodedPerSecond = double(decoded() - decodedBefore) / wall;
    r.ok = true;
    if (options.threads)
        printThreadTimes(threadsBefore, threadTimes(), wall);
    if (options.server)
        std::printf("    X server %.3f CPU s/s\n", server / wall);
    return r;
}

enum class Scene { None, Stack, Lines };

// Four info lines of three messages each, 900 pixels long, moving 4 pixels a frame over 60-pixel
// bars: the output window's own graphics on a station of their own.
class InfoLineScene {
public:
    explicit InfoLineScene(Pexor &pexor)
        : m_music(m_calls, QStringLiteral("PexorMP3"))
        , m_neighbours(m_calls)
        , m_player(pexor)
    {
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = QStringLiteral("C:\\Data");
        s.FrameWidth = 1920;
        s.FrameHeight = 1080;
        s.ScaleX = 2.4;
        s.ScaleY = 1.8;
        const int16_t tops[] = { 700, 780, 860, 940 };
        int16_t *show[]
            = { &s.InfoLine1show, &s.InfoLine2show, &s.InfoLine3show, &s.InfoLine4show };
        int16_t *top[] = { &s.InfoLine1Top, &s.InfoLine2Top, &s.InfoLine3Top, &s.InfoLine4Top };
        int16_t *height[]
            = { &s.InfoLine1Height, &s.InfoLine2Height, &s.InfoLine3Height, &s.InfoLine4Height };
        int16_t *speed[]
            = { &s.InfoLine1Speed, &s.InfoLine2Speed, &s.InfoLine3Speed, &s.InfoLine4Speed };
        uint8_t *trans[]
            = { &s.InfoLine1Trans, &s.InfoLine2Trans, &s.InfoLine3Trans, &s.InfoLine4Trans };
        int16_t *style[] = { &s.ShowNewsbar1, &s.ShowNewsbar2, &s.ShowNewsbar3, &s.ShowNewsbar4 };
        QString *colour[]
            = { &s.RTFNEWSCOLOR1, &s.RTFNEWSCOLOR2, &s.RTFNEWSCOLOR3, &s.RTFNEWSCOLOR4 };
        for (int n = 1; n <= 4; ++n) {
            *show[n - 1] = 1;
            *top[n - 1] = tops[n - 1];
            *height[n - 1] = 60;
            *speed[n - 1] = 4;
            *trans[n - 1] = 220;
            *style[n - 1] = 1;
            *colour[n - 1] = QStringLiteral("0");
            for (int m = 1; m <= 3; ++m) {
                const QString name = QStringLiteral("C:\\Data\\Info%1\\m%2").arg(n).arg(m);
                m_root.writeFile(name + ".rtf",
                    "{\\rtf1{\\colortbl;\\red255\\green255\\blue255;}\\cf1\\b\\fs60 "
                    "Line "
                        + QByteArray::number(n) + " message " + QByteArray::number(m)
                        + ": the council meets tonight}");
                m_root.writeFile(name + ".txt", "-900\r\n");
            }
            QImage bar(1920, 60, QImage::Format_RGB32);
            bar.fill(QColor(20 * n, 30, 120));
            const QString skin
                = m_root.native(QStringLiteral("C:\\Data\\skins\\newsbar%1.bmp").arg(n));
            QDir().mkpath(QFileInfo(skin).path());
            bar.save(skin, "BMP");
        }
        // Breaking news: a one-second sequence with its item over it, three items in turn.
        s.BnewsSWF = QStringLiteral("C:\\Data\\skins\\bn\\bn001.png");
        s.BNEWSLEFT = 100;
        s.BNEWSTOP = 560;
        s.BNTextMarginLeft = 40;
        s.BNTextMarginTop = 20;
        s.BNFont = QStringLiteral("Arial");
        s.BNSize = 36;
        QImage sequence(1200, 110, QImage::Format_ARGB32);
        for (int frame = 1; frame <= 25; ++frame) {
            sequence.fill(QColor(150 + 4 * frame, 0, 0));
            const QString picture = m_root.native(
                QStringLiteral("C:\\Data\\skins\\bn\\bn%1.png").arg(frame, 3, 10, QChar(u'0')));
            QDir().mkpath(QFileInfo(picture).path());
            sequence.save(picture, "PNG");
        }
        m_root.writeFile("C:\\Data\\breakingnews.txt",
            "Storm warning for the coast\r\nSchools closed tomorrow\r\nRoads reopen at noon\r\n");
        // The caption: its movie runs five seconds, then it fades.
        s.capFont = QStringLiteral("Arial");
        s.capfontSize = 20;
        s.CAPTIONLEFT = 100;
        s.CAPTIONTOP = 100;
        m_ports.Pexor1 = &m_player;
        m_ports.PexorMP3 = &m_music;
        m_neighbours.plugInto(m_ports);
        m_playout = std::make_unique<Playout>(m_ports);
        m_graphics = std::make_unique<OverlayGraphics>(*m_playout, m_window);
        QObject::connect(
            &pexor, &Pexor::ScrollOver, m_graphics.get(), [g = m_graphics.get()](int index) {
                g->layerEvent(OnAirGraphic::LayerEvent::ScrollOver, index);
            });
        QObject::connect(
            &pexor, &Pexor::LayerComplete, m_graphics.get(), [g = m_graphics.get()](int index) {
                g->layerEvent(OnAirGraphic::LayerEvent::LayerComplete, index);
            });
        m_graphics->get<InfoLines>().RefreshInfoLines();
        for (int index = 0; index < 4; ++index)
            m_graphics->get<NewsBars>().tmrFlashNews_START(index);
        m_graphics->get<BreakingNews>().ShowBreakingNews(1);
        m_graphics->get<Captions>().ShowCaption(
            QStringLiteral("Asha Rao"), QStringLiteral("Reporter"));
        // The time box, the weather box and the poll box: each copied once a change, never a
        // frame.
        s.ShowTimeBox = 1;
        s.CLOCKLEFT = 1700;
        s.CLOCKTOP = 60;
        s.WEATHERLEFT = 1700;
        s.WEATHERTOP = 200;
        s.WeatherAlpha = 255;
        platform::SwfWriter clock(QSize(120, 50), 25);
        clock.setBackground(QColor(200, 200, 0));
        clock.showFrame();
        m_root.writeFile("C:\\Data\\skins\\timebox\\timebox.swf", clock.bytes());
        WeatherRows cities;
        cities[0].City = QStringLiteral("PUNE");
        cities[1].City = QStringLiteral("GOA");
        writeWeatherRows(cities);
        m_graphics->get<TimeBox>().Form_Load();
        m_graphics->get<TimeBox>().ShowTimeBoxNow();
        m_graphics->get<WeatherBox>().ShowWeatherData();
        m_graphics->get<PollBox>().shockPoll->Play();
        m_graphics->get<PollBox>().tmrPollswf->start();
        // A running scroll ad: a still graphic for a second, then its text strip moving across.
        startScrollAd();
    }
    void startScrollAd()
    {
        SettingsStore &s = store();
        s.ShowCrawlers = 1;
        s.ScrollFileForSession = QStringLiteral("Bench.SC");
        s.SWFBANNERWIDTH = 720;
        s.SWFBANNEHEIGHT = 100;
        for (const char *folder : { "C:\\Data\\ads", "C:\\Data\\scripts" })
            QDir().mkpath(m_root.native(QLatin1String(folder)));
        QImage still(300, 90, QImage::Format_RGB32);
        still.fill(QColor(200, 160, 0));
        const QString picture = m_root.native(QStringLiteral("C:\\Data\\images\\still.bmp"));
        QDir().mkpath(QFileInfo(picture).path());
        still.save(picture, "BMP");
        writeBenchScrollAd(QStringLiteral("C:\\Data"));
        m_root.writeFile("C:\\Data\\ads\\Bench.mt", kBenchScrollAdText);
        m_graphics->get<ScrollAds>().SetUpScrollArea();
        m_graphics->get<ScrollAds>().TmrWaitAminute->stop();
        m_graphics->get<ScrollAds>().OpenScriptFile();
    }
    // Scroll-ad strips rendered: one per ad started.
    int scrollStrips() const { return m_graphics->get<ScrollAds>().stripRenders; }

    // Pictures made so far: info-line pairs, bar pictures, window copies.
    int pairs() const { return m_graphics->get<InfoLines>().pairsDrawn; }
    int bars() const { return m_graphics->get<NewsBars>().barsLoaded; }
    int breakingNewsTexts() const { return m_graphics->get<BreakingNews>().textsPut; }
    int captionCopies() const { return m_graphics->get<Captions>().tmrCaptionswf->copies(); }
    int copies() const
    {
        int n = 0;
        for (const auto &copy : m_graphics->refreshTimers())
            n += copy->copies();
        return n;
    }

private:
    testing_support::TestRoot m_root;
    QStringList m_calls;
    playout_testing::FakePlayer m_music;
    playout_testing::RecordingNeighbours m_neighbours;
    PexorPlayer m_player;
    PlayoutPorts m_ports;
    QWidget m_window;
    std::unique_ptr<Playout> m_playout;
    std::unique_ptr<OverlayGraphics> m_graphics;
};

// The program's playback path, set up as the output window sets up its player: the control
// sized as the window's item positions size it for a 1920 output (1920 x 1080), showing the
// output, deinterlacing the decoded frames, 1080p output at 25 frames/s.
Result runOurs(const QString &clip, Scene scene, const Options &options)
{
    QWidget host;
    host.resize(1920, 1080);
    auto *pexor = new Pexor(&host);
    pexor->resize(1920, 1080);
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
    std::unique_ptr<InfoLineScene> lines;
    if (scene == Scene::Lines)
        lines = std::make_unique<InfoLineScene>(*pexor);
    if (scene == Scene::Stack) {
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
            c.SetTextOverlay(int(20 + i), kCaption, i == 0 ? t.x : t.x / 2, t.y, "Arial", t.size, 1,
                0, 0xffffff, i == 0 ? -1 : 0x202020, i == 0 ? t.step : 0, 0);
        }
    }
    auto *graph = dynamic_cast<pexorin::PlaybackGraph *>(pexor->currentGraph());
    pexor->Start();
    const pexorin::OutputGraph *output = pexor->outputGraph();
    const auto started = Clock::now();
    Result r = measure(
        options, [output] { return output->frameCounter(); },
        [graph] { return graph->renderer().framesRendered(); });
    if (lines) {
        // Every picture is made when it changes; none belongs to a frame.
        const double wall = std::chrono::duration<double>(Clock::now() - started).count();
        std::printf("renders per second: info-line pairs %.2f, news bars %.2f, window copies "
                    "%.2f (caption %.2f), breaking-news texts %.2f\n",
            lines->pairs() / wall, lines->bars() / wall, lines->copies() / wall,
            lines->captionCopies() / wall, lines->breakingNewsTexts() / wall);
        std::printf("scroll ad: %d strips rendered\n", lines->scrollStrips());
    }
    lines.reset();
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

struct Case {
    const char *name;
    Scene scene;
    std::vector<double> ours, floor, ratio;
};

constexpr char kUsage[]
    = "usage: playout_bench [--seconds N] [--rounds N] [--only ours|floor]\n"
      "                     [--case none|stack|lines] [--threads] [--clip PATH] [--display]\n"
      "A 1080p25 clip through the program's own playback path against GStreamer decoding it\n"
      "alone: CPU s/s of each and their ratio, medians at the end.\n";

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
            o.lines = which == "lines";
        } else if (a == "--clip" && more)
            o.clip = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--threads")
            o.threads = true;
        else if (a == "--display")
            o.display = true;
        else
            endOnArgument(a, kUsage);
    }
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    Options options = parse(argc, argv);
    QProcess server;
    if (options.display) {
        const QString display = startDisplay(server, 1);
        if (display.isEmpty()) {
            std::printf("Xvfb does not start\n");
            return 1;
        }
        options.server = pid_t(server.processId());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display.toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The output sound goes to its tap only.
    qputenv("KELVANE_NO_SOUND", "1");
    // Qt would read --display as the X display to open.
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--display") != 0)
            argv[kept++] = argv[i];
    }
    argc = kept;
    QApplication app(argc, argv);
    gst_init(&argc, &argv);

    QTemporaryDir dir;
    const QString clip = options.clip.isEmpty() ? dir.filePath(QStringLiteral("playout1080p25.mp4"))
                                                : options.clip;
    // Long enough for the warm-up and the measured window.
    const int clipSeconds = options.seconds + kWarmupMs / 1000 + 4;
    if (!QFileInfo::exists(clip) && !makeClip(clip, clipSeconds)) {
        std::printf("the 1080p25 clip cannot be made (x264enc, avenc_aac, mp4mux)\n");
        return 1;
    }

    std::vector<Case> cases;
    if (options.none)
        cases.push_back({ "no layers", Scene::None, {}, {}, {} });
    if (options.stack)
        cases.push_back({ "ten graphic and four text layers", Scene::Stack, {}, {}, {} });
    if (options.lines)
        cases.push_back({ "four info lines over their bars, breaking news and a caption",
            Scene::Lines, {}, {}, {} });
    for (int round = 0; round < options.rounds; ++round) {
        for (Case &c : cases) {
            Result ours, floor;
            if (options.ours)
                ours = runOurs(clip, c.scene, options);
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
        std::printf(
            "1080p25 playout%s%s: ours %.3f CPU s/s, decode floor %.3f CPU s/s, ratio %.3f\n",
            it->scene != Scene::None ? ", " : "", it->scene != Scene::None ? it->name : "",
            median(it->ours), median(it->floor), median(it->ratio));
    }
    stopProcess(server);
    return 0;
}
