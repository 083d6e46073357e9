// Drives item changes through the play loop on the real output player and counts, from the
// output tap, the frames of each change that are not the clean cut from the old item's last
// picture to the new item's first: pictures held (the old item's last one repeated), black
// frames, and foreign frames (a picture of neither item, a frame of the new item other than its
// first, or the old item back after the new one began). Every frame of the generated clips
// carries its item and frame number as a row of black and white blocks. Run by hand:
//
//   item_change_bench [--changes N] [--seconds S] [--size 720|1920] [--dir PATH] [--verbose]
//                     [--timing]
//
// --size runs one picture size (both by default: 720 x 576 MPEG-4 in AVI, 1920 x 1080 H.264 in
// MP4, 25 frames/s, with sound); --dir keeps the clips there; --verbose prints what each output
// frame showed; --timing prints, per change, when the host heard the end, opened and started
// the next item, and when its first picture came out, after the old item's last one. Beside
// the two readings of resident memory it prints their mean and peak in between.
#include "bench_arguments.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "player/Pexor.h"
#include "player/output_graph.h"
#include "playout/pexor_player.h"
#include "playout/playout.h"

#include "playout/tests/playout_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kFps = 25;
constexpr int kBits = 16;   // blocks across the frame
constexpr int kSyncBit = 15; // always white
constexpr int kFrameBits = 8;

// What an output frame shows.
struct Code {
    enum Kind { Item, Black, Unknown } kind = Unknown;
    int item = -1;
    int frame = -1;
    uint64_t pts = 0;
    qint64 tappedUs = 0; // when the tap gave the frame
    bool operator==(const Code &o) const
    {
        return kind == o.kind && item == o.item && frame == o.frame;
    }
};

QRect blockRect(int bit, int w, int h)
{
    const int bw = w / kBits;
    return QRect(bit * bw + bw / 4, h * 3 / 8, bw / 2, h / 4);
}

QImage codedFrame(int w, int h, int item, int frame)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(qRgb(128, 128, 128));
    const uint32_t value = (1u << kSyncBit) | (uint32_t(item) << kFrameBits) | uint32_t(frame);
    for (int bit = 0; bit < kBits; ++bit) {
        const QRgb c = (value >> bit) & 1 ? qRgb(240, 240, 240) : qRgb(16, 16, 16);
        const QRect r = blockRect(bit, w, h).adjusted(-w / kBits / 4, -8, w / kBits / 4, 8);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(img.scanLine(y)) + r.left(), r.width(), c);
    }
    return img;
}

int luma(const uint8_t *bgra)
{
    return (bgra[0] * 29 + bgra[1] * 150 + bgra[2] * 77) >> 8;
}

Code readCode(const pexorin::TapFrame &f)
{
    Code code;
    code.pts = f.pts;
    auto at = [&](int x, int y) { return luma(f.bytes.data() + size_t(y) * f.stride + size_t(x) * 4); };
    // Black: every probe of a coarse grid dark.
    bool black = true;
    for (int gy = 1; gy < 8 && black; ++gy)
        for (int gx = 1; gx < 8 && black; ++gx)
            black = at(f.width * gx / 8, f.height * gy / 8) < 40;
    if (black) {
        code.kind = Code::Black;
        return code;
    }
    uint32_t value = 0;
    for (int bit = 0; bit < kBits; ++bit) {
        const QPoint c = blockRect(bit, f.width, f.height).center();
        const int y = at(c.x(), c.y());
        if (y > 180)
            value |= 1u << bit;
        else if (y > 70)
            return code; // neither black nor white: no code
    }
    if (!(value >> kSyncBit & 1))
        return code;
    code.kind = Code::Item;
    code.item = int(value >> kFrameBits & 0x7f);
    code.frame = int(value & ((1u << kFrameBits) - 1));
    return code;
}

bool waitForBus(GstElement *pipeline, int timeoutS)
{
    GstBus *bus = gst_element_get_bus(pipeline);
    GstMessage *m = gst_bus_timed_pop_filtered(bus, GstClockTime(timeoutS) * GST_SECOND,
        GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS;
    if (m)
        gst_message_unref(m);
    gst_object_unref(bus);
    return ok;
}

// One item's clip: the coded frames and a tone of the same length.
bool makeClip(const QString &path, int w, int h, int item, int frames)
{
    const bool sd = w <= 720;
    const QByteArray video = sd
        ? "avenc_mpeg4 bitrate=6000000 ! mpeg4videoparse ! avimux name=mux"
        : "x264enc speed-preset=ultrafast bitrate=8000 key-int-max=25 ! h264parse ! "
          "mp4mux name=mux";
    const QByteArray audio = sd ? "audioconvert ! audio/x-raw,format=S16LE ! mux."
                                : "audioconvert ! avenc_aac ! aacparse ! mux.";
    const QByteArray description = "appsrc name=src format=time caps=video/x-raw,format=BGRA,width="
        + QByteArray::number(w) + ",height=" + QByteArray::number(h)
        + ",framerate=25/1 ! videoconvert ! video/x-raw,format=I420 ! " + video
        + " ! filesink location=\"" + path.toUtf8() + "\" audiotestsrc num-buffers="
        + QByteArray::number(frames * 2) + " samplesperbuffer=960 ! "
          "audio/x-raw,rate=48000,channels=2 ! "
        + audio;
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &error);
    if (!pipeline) {
        std::printf("the clip pipeline does not build: %s\n", error ? error->message : "?");
        g_clear_error(&error);
        return false;
    }
    GstElement *src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    for (int i = 0; i < frames; ++i) {
        const QImage img = codedFrame(w, h, item, i);
        GstBuffer *buffer = gst_buffer_new_memdup(img.constBits(), size_t(img.sizeInBytes()));
        GST_BUFFER_PTS(buffer) = GstClockTime(i) * GST_SECOND / kFps;
        GST_BUFFER_DURATION(buffer) = GST_SECOND / kFps;
        gst_app_src_push_buffer(GST_APP_SRC(src), buffer);
    }
    gst_app_src_end_of_stream(GST_APP_SRC(src));
    const bool ok = waitForBus(pipeline, 120);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(src);
    gst_object_unref(pipeline);
    return ok;
}

struct Counts {
    int changes = 0, held = 0, black = 0, foreign = 0, lostTapFrames = 0;
    std::vector<int> heldPerChange;
    // Per change: when the old item's last picture and the new item's first came out of the tap.
    std::vector<qint64> lastShownUs, firstShownUs;
};

// The output player as the loop drives it, with the time of each open and start.
class TimedPlayer : public PexorPlayer {
public:
    TimedPlayer(Pexor &control, const QElapsedTimer &clock)
        : PexorPlayer(control)
        , m_clock(clock)
    {
    }
    void OpenFile(const QString &file, double start, double end, int unused) override
    {
        openBeganUs.push_back(m_clock.nsecsElapsed() / 1000);
        PexorPlayer::OpenFile(file, start, end, unused);
        openEndedUs.push_back(m_clock.nsecsElapsed() / 1000);
    }
    int Start() override
    {
        const int r = PexorPlayer::Start();
        startedUs.push_back(m_clock.nsecsElapsed() / 1000);
        return r;
    }
    std::vector<qint64> openBeganUs, openEndedUs, startedUs;

private:
    const QElapsedTimer &m_clock;
};

// Sorts the output frames into the changes between consecutive items.
Counts analyse(const std::vector<Code> &codes, int items, int framesPerItem, uint64_t period)
{
    Counts c;
    for (size_t i = 1; i < codes.size(); ++i) {
        if (codes[i].pts > codes[i - 1].pts + period + period / 2)
            c.lostTapFrames += int((codes[i].pts - codes[i - 1].pts) / period) - 1;
    }
    // From the first picture of item 0 on, nothing may be black or without a code.
    size_t begin = 0;
    while (begin < codes.size() && !(codes[begin].kind == Code::Item && codes[begin].item == 0))
        ++begin;
    for (int k = 0; k + 1 < items; ++k) {
        // The first frame of item k + 1 and the frames from item k's last picture to it.
        size_t first = begin;
        while (first < codes.size() && !(codes[first].kind == Code::Item && codes[first].item == k + 1))
            ++first;
        if (first >= codes.size())
            break;
        ++c.changes;
        size_t last = first;
        while (last > begin && !(codes[last - 1].kind == Code::Item && codes[last - 1].item == k))
            --last;
        int held = 0, black = 0, foreign = 0;
        if (last > begin) {
            // Repeats of the old item's final picture.
            for (size_t j = last - 1; j > begin && codes[j - 1] == codes[last - 1]; --j)
                ++held;
            if (codes[last - 1].frame != framesPerItem - 1)
                ++foreign; // the old item did not show its last frame
        }
        for (size_t j = last; j < first; ++j)
            codes[j].kind == Code::Black ? ++black : ++foreign;
        if (codes[first].frame != 0)
            ++foreign; // the new item did not start at its first frame
        for (size_t j = first; j < codes.size() && j < first + size_t(framesPerItem); ++j) {
            if (codes[j].kind != Code::Item || codes[j].item != k + 1) {
                if (codes[j].kind == Code::Item && codes[j].item == k + 2)
                    break;
                codes[j].kind == Code::Black ? ++black : ++foreign;
            }
        }
        c.held += held;
        c.black += black;
        c.foreign += foreign;
        c.heldPerChange.push_back(held);
        c.lastShownUs.push_back(last > begin ? codes[last - 1 - size_t(held)].tappedUs : 0);
        c.firstShownUs.push_back(codes[first].tappedUs);
        begin = first;
    }
    return c;
}

// Resident memory of the process in KB.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A /proc file reports no size: read to its end.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).simplified().split(' ').value(0).toLong();
    }
    return 0;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

struct Options {
    int changes = 20;
    double seconds = 2.0;
    int size = 0;
    QString dir;
    bool verbose = false;
    bool timing = false;
};

bool runSize(const Options &o, int w, int h)
{
    const int items = o.changes + 1;
    const int framesPerItem = std::max(2, int(o.seconds * kFps));
    testing_support::TestRoot root;
    QTemporaryDir clips;
    const QString folder = o.dir.isEmpty() ? clips.path() : o.dir;
    const QString category = root.native(QStringLiteral("C:\\Cat1"));
    QDir().mkpath(folder);
    QDir().mkpath(category);
    const char *ext = w <= 720 ? ".avi" : ".mp4";
    QList<PlaylistRecord> rows;
    for (int i = 0; i < items; ++i) {
        const QString name = QStringLiteral("item%1_%2s_%3%4")
                                 .arg(i, 2, 10, QLatin1Char('0'))
                                 .arg(o.seconds)
                                 .arg(w)
                                 .arg(ext);
        const QString path = folder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path) && !makeClip(path, w, h, i, framesPerItem)) {
            std::printf("clip %s cannot be made\n", qPrintable(name));
            return false;
        }
        QFile::copy(path, category + QLatin1Char('/') + name);
        PlaylistRecord r;
        r.File = name;
        r.CAT = 1;
        r.Duration = int16_t(o.seconds);
        rows << r;
    }

    // What the clips' encoder freed stays in this process's heap; given back, the memory read
    // below is the player's own, as when the clips were made before.
    malloc_trim(0);

    resetStore();
    SettingsStore &s = store();
    s.DataFolder = QStringLiteral("C:\\Data");
    s.FrameWidth = w;
    s.FrameHeight = h;
    s.VideoPath[1] = QStringLiteral("C:\\Cat1");
    QDir().mkpath(root.native(QStringLiteral("C:\\Data\\PlayLogs")));
    if (!writePlaylistFile(runningPlaylistPath(), rows)) {
        std::printf("PlayList.Ref cannot be written\n");
        return false;
    }

    QWidget host;
    host.resize(800, 600);
    auto *pexor = new Pexor(&host);
    pexor->resize(800, 600);
    pexor->setDeinterlaceInput(1);
    pexor->setFramesPerSecond(kFps);
    pexor->setFrameSize(w);
    host.show();
    QElapsedTimer clock;
    clock.start();
    TimedPlayer player(*pexor, clock);
    std::vector<qint64> endHeardUs;
    QObject::connect(pexor, &Pexor::Complete, pexor,
        [&endHeardUs, &clock](int) { endHeardUs.push_back(clock.nsecsElapsed() / 1000); });
    QStringList calls;
    playout_testing::FakePlayer music(calls, QStringLiteral("PexorMP3"));
    playout_testing::RecordingNeighbours neighbours(calls);
    PlayoutPorts ports;
    ports.Pexor1 = &player;
    ports.PexorMP3 = &music;
    neighbours.plugInto(ports);
    Playout playout(ports);
    QObject::connect(pexor, &Pexor::Complete, pexor,
        [&playout](int serial) { playout.loop.Pexor1_Complete(serial); });

    // The first open builds the output; the tap is read from then on, on a thread of its own.
    std::vector<Code> codes;
    std::mutex codesLock;
    std::atomic<bool> reading { true };
    std::thread reader;
    playout.loop.PlayTopVideo();
    if (pexor->outputGraph()) {
        pexorin::OutputGraph *output = pexor->outputGraph();
        reader = std::thread([&, output] {
            while (reading.load()) {
                if (std::optional<pexorin::TapFrame> f = output->pullTapFrame(100)) {
                    Code code = readCode(*f);
                    code.tappedUs = clock.nsecsElapsed() / 1000;
                    std::lock_guard guard(codesLock);
                    codes.push_back(code);
                }
            }
        });
    }
    // Memory and descriptors from the first item on air to the list's end; between the two
    // readings, resident memory every 100 ms, since it swings within an item.
    const long residentAtStart = residentKb();
    const int descriptorsAtStart = openDescriptors();
    std::atomic<bool> sampling { true };
    double residentSum = 0;
    long residentPeak = 0;
    int residentSamples = 0;
    std::thread sampler([&] {
        while (sampling.load()) {
            const long kb = residentKb();
            residentSum += double(kb);
            residentPeak = std::max(residentPeak, kb);
            ++residentSamples;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const qint64 started = clock.elapsed();
    const qint64 limit = qint64(items * o.seconds * 1000 * 3 + 20000);
    while (playout.state.onAir != OnAirKind::ListEnded && clock.elapsed() - started < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer tail;
    tail.start();
    while (tail.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const long residentAtEnd = residentKb();
    const int descriptorsAtEnd = openDescriptors();
    sampling = false;
    sampler.join();
    reading = false;
    if (reader.joinable())
        reader.join();
    pexor->Close();
    delete pexor;

    std::lock_guard guard(codesLock);
    if (o.verbose) {
        // Item.frame of each output frame, B black, ? no code.
        QStringList shown;
        for (const Code &code : codes)
            shown << (code.kind == Code::Item ? QStringLiteral("%1.%2").arg(code.item).arg(code.frame)
                        : code.kind == Code::Black ? QStringLiteral("B") : QStringLiteral("?"));
        std::printf("%s\n", qPrintable(shown.join(' ')));
    }
    const Counts c = analyse(codes, items, framesPerItem, GST_SECOND / kFps);
    if (o.timing) {
        // Milliseconds after the old item's last picture came out; the first item's open is
        // not a change.
        for (size_t k = 0; k < c.heldPerChange.size(); ++k) {
            const qint64 base = c.lastShownUs[k];
            auto after = [base](const std::vector<qint64> &times, size_t i) {
                return i < times.size() ? QString::number(double(times[i] - base) / 1000, 'f', 1)
                                        : QStringLiteral("-");
            };
            std::printf("change %2zu: held %d; end heard %s, open %s to %s, started %s, first "
                        "picture out %s ms\n",
                k + 1, c.heldPerChange[k], qPrintable(after(endHeardUs, k)),
                qPrintable(after(player.openBeganUs, k + 1)),
                qPrintable(after(player.openEndedUs, k + 1)),
                qPrintable(after(player.startedUs, k + 1)),
                qPrintable(after(c.firstShownUs, k)));
        }
    }
    QStringList perChange;
    for (int held : c.heldPerChange)
        perChange << QString::number(held);
    std::printf("%dx%d: %d changes, held %d, black %d, foreign %d (held per change: %s; %d tap "
                "frames lost)\n",
        w, h, c.changes, c.held, c.black, c.foreign, qPrintable(perChange.join(' ')),
        c.lostTapFrames);
    std::printf("%dx%d: resident %.1f MB after the first item, %.1f MB at the list's end; "
                "descriptors %d, then %d\n",
        w, h, residentAtStart / 1024.0, residentAtEnd / 1024.0, descriptorsAtStart,
        descriptorsAtEnd);
    std::printf("%dx%d: resident in between, one reading every 100 ms: mean %.1f MB, peak %.1f "
                "MB\n",
        w, h, residentSamples ? residentSum / residentSamples / 1024.0 : 0.0,
        residentPeak / 1024.0);
    std::fflush(stdout);
    resetStore();
    return c.changes == o.changes;
}

} // namespace

constexpr char kUsage[]
    = "usage: item_change_bench [--changes N] [--seconds S] [--size 720|1920] [--dir PATH]\n"
      "                         [--verbose] [--timing]\n"
      "Item changes through the play loop on the real output player: frames held, black and\n"
      "foreign at each change, and resident memory.\n";

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KELVANE_NO_SOUND", "1");
    QApplication app(argc, argv);
    gst_init(&argc, &argv);
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--changes" && more)
            o.changes = std::clamp(std::atoi(argv[++i]), 1, 100);
        else if (a == "--seconds" && more)
            o.seconds = std::max(0.2, std::atof(argv[++i]));
        else if (a == "--size" && more)
            o.size = std::atoi(argv[++i]);
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--timing")
            o.timing = true;
        else if (a == "--dir" && more)
            o.dir = QString::fromLocal8Bit(argv[++i]);
        else
            bench::endOnArgument(a, kUsage);
    }
    bool ok = true;
    if (o.size == 0 || o.size == 720)
        ok = runSize(o, 720, 576) && ok;
    if (o.size == 0 || o.size == 1920)
        ok = runSize(o, 1920, 1080) && ok;
    return ok ? 0 : 1;
}
