#include "player/blend.h"
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "player/compositor.h"
#include "player/event_pump.h"
#include "player/frame_renderer.h"
#include "player/graph.h"
#include "player/output_graph.h"
#include "player/playback_graph.h"
#include "player/process_values.h"
#include "player/tests/capture_fixture.h"
#include "player/tests/media_fixtures.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace pexorin;
using media_fixtures::Clip;
using media_fixtures::Media;

namespace {

// Every playback event with the serial it carries.
struct PlaybackLog {
    explicit PlaybackLog(Pexor &p)
    {
        QObject::connect(&p, &Pexor::OpenComplete, [this](int s) { add("OpenComplete", s); });
        QObject::connect(&p, &Pexor::Started, [this](int s) { add("Started", s); });
        QObject::connect(&p, &Pexor::Complete, [this](int s) { add("Complete", s); });
    }
    void add(const char *event, int serial)
    {
        entries << QStringLiteral("%1 %2").arg(event).arg(serial);
    }
    bool has(const QString &entry) const { return entries.contains(entry); }
    QStringList of(const char *event) const
    {
        return entries.filter(QRegularExpression(QStringLiteral("^%1 ").arg(event)));
    }
    QStringList entries;
};

QString ev(const char *event, int serial)
{
    return QStringLiteral("%1 %2").arg(event).arg(serial);
}

struct Rgb {
    int r, g, b;
};

Rgb pixelOf(const TapFrame &f, int x, int y)
{
    const uint8_t *px = f.bytes.data() + size_t(y) * f.stride + size_t(x) * 4;
    return { px[2], px[1], px[0] };
}

bool near(Rgb c, int r, int g, int b)
{
    return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40;
}

bool isRed(Rgb c)
{
    return near(c, 255, 0, 0);
}
bool isBlue(Rgb c)
{
    return near(c, 0, 0, 255);
}
bool isBlack(Rgb c)
{
    return near(c, 0, 0, 0);
}

// Output frames (centre pixel) until one satisfies want, letting the control's events run.
bool waitForFrame(Pexor &p, const std::function<bool(Rgb)> &want, int maxFrames = 200)
{
    for (int i = 0; i < maxFrames; ++i) {
        QCoreApplication::processEvents();
        std::optional<TapFrame> f = p.outputGraph()->pullTapFrame(200);
        if (f && want(pixelOf(*f, f->width / 2, f->height / 2))) {
            // What the renderer posted before this frame was composed.
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

using testing_support::flushPostedEvents;
using testing_support::waitFor;

constexpr int WaitMs = 15000;

class PlaybackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_clips = new std::map<QString, QString>;
        const struct {
            const char *name;
            Media kind;
            Clip clip;
        } made[] = {
            { "red.avi", Media::Avi, { 160, 120, 25, 6.0, true, 0xff0000 } },
            { "blue.mp4", Media::Mp4, { 160, 120, 25, 3.0, true, 0x0000ff } },
            { "short.mp4", Media::Mp4, { 160, 120, 25, 0.6, true, -1 } },
            { "tiny.avi", Media::Avi, { 160, 120, 25, 0.2, true, -1 } },
            { "bars.avi", Media::Avi, {} },
            { "bars.wmv", Media::Wmv, {} },
            { "bars.ts", Media::MpegTs, {} },
            { "bars.mpg", Media::MpegPs, {} },
            { "bars.mkv", Media::Mkv, {} },
            { "tone.wav", Media::Wav, {} },
            { "tone.mp3", Media::Mp3, {} },
            { "green.png", Media::Png, { 160, 120, 25, 1.0, false, 0x00ff00 } },
            { "green.jpg", Media::Jpeg, { 160, 120, 25, 1.0, false, 0x00ff00 } },
            { "dv.avi", Media::AviDv, { 720, 576, 25, 0.4, false, -1 } },
        };
        for (const auto &m : made) {
            const QString path = s_dir->filePath(m.name);
            QString error;
            if (media_fixtures::makeMedia(path, m.kind, m.clip, &error))
                (*s_clips)[m.name] = path;
            else
                ADD_FAILURE() << m.name << ": " << error.toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        delete s_clips;
        delete s_dir;
    }

    void SetUp() override
    {
        processValues().OutputFrameWidth = 0;
        processValues().OutputFrameHeight = 0;
        pexor.setFrameSize(360);
        pexor.setFramesPerSecond(25.0f);
    }
    void TearDown() override { PlaybackGraph::setComponentCheck({}); }

    static QString clip(const char *name)
    {
        auto it = s_clips->find(name);
        return it == s_clips->end() ? QString() : it->second;
    }

    // Opens, starts and waits until the clip's picture is on air.
    void playOnAir(const QString &file, const std::function<bool(Rgb)> &colour)
    {
        ASSERT_FALSE(file.isEmpty());
        pexor.OpenFile(file, 0, 0, 0);
        pexor.Start();
        ASSERT_TRUE(waitForFrame(pexor, colour));
    }

    testing_support::TestRoot root;
    Pexor pexor;

    static QTemporaryDir *s_dir;
    static std::map<QString, QString> *s_clips;
};

QTemporaryDir *PlaybackTest::s_dir = nullptr;
std::map<QString, QString> *PlaybackTest::s_clips = nullptr;

} // namespace

TEST(PlaybackPath, ChosenByTheNameInOrder)
{
    const struct {
        const char *name;
        PlaybackPath path;
    } cases[] = {
        { "D:\\Clips\\Movie.JPG", PlaybackPath::Still },
        { "logo.png", PlaybackPath::Still },
        { "poster.jpeg", PlaybackPath::Unlisted },
        { "jpg", PlaybackPath::Unlisted }, // shorter than the ending
        { "clip.wmv.avi", PlaybackPath::WindowsMedia },
        { "x.asf.mpg", PlaybackPath::WindowsMedia },
        { "song.WMA", PlaybackPath::WindowsMedia },
        { "mms://media.example/live", PlaybackPath::WindowsMedia },
        { "a.png.wmv", PlaybackPath::WindowsMedia },
        { "Film.AVI", PlaybackPath::Avi },
        { "A.TS", PlaybackPath::Listed },
        { "a.ts1", PlaybackPath::Unlisted },
        { "b.m2ts", PlaybackPath::Listed },
        { "c.mpeg", PlaybackPath::Listed },
        { "d.m3u8", PlaybackPath::Listed },
        { "e.mkv", PlaybackPath::Listed },
        { "tone.wav", PlaybackPath::Unlisted },
        { "", PlaybackPath::Unlisted },
    };
    for (const auto &c : cases)
        EXPECT_EQ(playbackPathFor(c.name), c.path) << c.name;
}

TEST_F(PlaybackTest, OpensEachKindWithItsLengthSizeAndReport)
{
    const struct {
        const char *clip;
        const char *source; // how the source appears in the report; nullptr: the file name
        int width, height;
        double duration; // about; 0 = none known, -1 = not checked
    } cases[] = {
        { "bars.avi", "AVI SOURCE", 160, 120, 1.0 },
        { "bars.wmv", "ASF Reader", 160, 120, 1.0 },
        { "bars.ts", nullptr, 160, 120, 1.0 },
        // The program-stream demuxer does not always know the length of so short a file.
        { "bars.mpg", nullptr, 160, 120, -1 },
        { "bars.mkv", nullptr, 160, 120, 1.0 },
        { "short.mp4", nullptr, 160, 120, 0.6 },
        { "tone.wav", nullptr, 0, 0, 1.0 },
        { "tone.mp3", nullptr, 0, 0, 1.0 },
        { "green.png", "Src", 160, 120, 0.0 },
        { "green.jpg", "Src", 160, 120, 0.0 },
    };
    PlaybackLog log(pexor);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip);
        const QString file = clip(c.clip);
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(pexor.OpenFile(file, 0, 0, 0), 0);
        // Readable at once, from the preroll.
        if (c.duration > 0) {
            EXPECT_GT(pexor.Duration(), c.duration / 3);
            EXPECT_LT(pexor.Duration(), c.duration * 1.3);
        } else if (c.duration == 0) {
            EXPECT_EQ(pexor.Duration(), 0.0);
        }
        EXPECT_EQ(pexor.VideoWidth(), c.width);
        EXPECT_EQ(pexor.VideoHeight(), c.height);

        const QString report = pexor.FilterString();
        EXPECT_TRUE(report.startsWith('%')) << report.toStdString();
        EXPECT_TRUE(report.endsWith('%')) << "no error text: " << report.toStdString();
        EXPECT_TRUE(
            report.contains(QStringLiteral("%") + (c.source ? QString(c.source) : file) + '%'))
            << report.toStdString();
        EXPECT_EQ(report.contains("%Video Renderer%"), true);
        const bool listedOrUnlisted = !c.source;
        EXPECT_EQ(report.contains("%ACM Wrapper%"), listedOrUnlisted) << report.toStdString();
    }
    QCoreApplication::sendPostedEvents();
    // Nothing was started: no picture went on air and no graph was dropped early.
    EXPECT_EQ(log.of("Started").size(), 0);
    EXPECT_EQ(log.of("OpenComplete").size(), 1) << "earlier graphs' events are late";
    EXPECT_NE(pexor.previousGraph(), nullptr);
}

TEST_F(PlaybackTest, EventsComeOnceAndInOrderWithTheGraphSerial)
{
    PlaybackLog log(pexor);
    pexor.OpenFile(clip("short.mp4"), 0, 0, 0);
    const int serial = pexor.graphSerial();
    EXPECT_GT(serial, 0);
    EXPECT_TRUE(log.entries.isEmpty()) << "OpenComplete comes after OpenFile returned";
    // The host starts from its OpenComplete handler.
    QObject::connect(&pexor, &Pexor::OpenComplete, &pexor, [this] { pexor.Start(); });
    ASSERT_TRUE(waitFor([&] { return log.has(ev("Complete", serial)); }, WaitMs));
    ASSERT_TRUE(media_fixtures::waitUntilStreamEnded(pexor.currentGraph()->pipeline()));
    flushPostedEvents();
    EXPECT_EQ(log.entries,
        (QStringList {
            ev("OpenComplete", serial), ev("Started", serial), ev("Complete", serial) }));
    EXPECT_FALSE(pexor.currentGraph()->isRunning(1000));
    EXPECT_EQ(pexor.currentGraph()->serial, serial) << "an ended graph stays current";
}

// A station plays long lists of short clips: every end must arrive exactly once, and a played
// graph must leave nothing behind, whatever the streaming threads' timing.
TEST_F(PlaybackTest, ShortClipsBackToBackEachEndOnceAndLeaveNothingBehind)
{
    const QString file = clip("tiny.avi");
    ASSERT_FALSE(file.isEmpty());
    constexpr int Items = 40;
    media_fixtures::ObjectWatch pipelines;
    std::map<int, int> completes; // serial -> count
    int opened = 0;
    int descriptorsAfterWarmUp = 0;
    auto openNext = [&] {
        pexor.OpenFile(file, 0, 0, 0);
        pipelines.watch(pexor.currentGraph()->pipeline());
        pexor.Start();
        if (++opened == 5)
            descriptorsAfterWarmUp = media_fixtures::openDescriptors();
    };
    // The host opens the next item from its Complete handler, as the play loop does.
    QObject::connect(&pexor, &Pexor::Complete, &pexor, [&](int serial) {
        ++completes[serial];
        if (opened < Items)
            openNext();
    });
    openNext();
    ASSERT_TRUE(waitFor([&] { return int(completes.size()) == Items; }, 120000))
        << "stopped after " << completes.size() << " items";
    // A second notice would be posted by now.
    ASSERT_TRUE(media_fixtures::waitUntilStreamEnded(pexor.currentGraph()->pipeline()));
    if (pexor.previousGraph()) {
        ASSERT_TRUE(media_fixtures::waitUntilStreamEnded(pexor.previousGraph()->pipeline()));
    }
    flushPostedEvents();
    for (const auto &[serial, count] : completes)
        EXPECT_EQ(count, 1) << "serial " << serial;

    // Only the ended current graph and at most the one before it are alive.
    EXPECT_TRUE(pipelines.waitUntilAliveAtMost(2)) << pipelines.alive() << " pipelines alive";
    EXPECT_LE(media_fixtures::openDescriptors(), descriptorsAfterWarmUp + 2);
    pexor.Close();
    EXPECT_TRUE(pipelines.waitUntilAliveAtMost(0)) << pipelines.alive() << " pipelines alive";
}

// A graph played to its end and again after a seek back, as a looping layer is, tells each end
// once: the end told as the last picture goes on air stands for the stream's own, which comes
// a frame later.
TEST_F(PlaybackTest, EachReplayAfterASeekBackEndsOnce)
{
    Compositor compositor;
    RendererContext context(compositor);
    for (const char *name : {"short.mp4", "tiny.avi"}) {
        SCOPED_TRACE(name);
        const QString file = clip(name);
        ASSERT_FALSE(file.isEmpty());
        PlaybackGraph graph(context, 1, nullptr);
        ASSERT_GE(graph.build(file, file, 25), 0);
        graph.arm(false);
        auto playToEnd = [&] {
            EXPECT_GE(graph.run(), 0);
            ASSERT_TRUE(waitFor([&] { return graph.hasEvents(); }, WaitMs));
            EXPECT_EQ(graph.takeEvents(), std::vector<int> { graph_events::Complete });
            // The stream's own end has been met once its threads are idle.
            ASSERT_TRUE(media_fixtures::waitUntilStreamEnded(graph.pipeline()));
            EXPECT_FALSE(graph.hasEvents());
        };
        playToEnd();
        for (int round = 0; round < 3; ++round) {
            EXPECT_GE(graph.seek(0.0), 0);
            playToEnd();
        }
    }
}

TEST_F(PlaybackTest, NewFileTakesOverWithoutBlackAndOpenDoesNotDisturbThePlayingOne)
{
    PlaybackLog log(pexor);
    playOnAir(clip("red.avi"), isRed);
    const int first = pexor.graphSerial();
    CDSGraph *firstGraph = pexor.currentGraph();

    pexor.OpenFile(clip("blue.mp4"), 0, 0, 0);
    const int second = pexor.graphSerial();
    EXPECT_GT(pexor.Duration(), 2.5);
    // Opened, not started: the first item stays on air and answers Position.
    EXPECT_EQ(pexor.previousGraph(), firstGraph);
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        std::optional<TapFrame> f = pexor.outputGraph()->pullTapFrame(500);
        ASSERT_TRUE(f.has_value());
        EXPECT_TRUE(isRed(pixelOf(*f, 180, 144)));
    }
    EXPECT_EQ(pexor.previousGraph(), firstGraph);
    EXPECT_GT(pexor.Position(), 0.0) << "the first item's position";
    EXPECT_FALSE(log.has(ev("Started", second)));

    pexor.Start();
    bool blue = false;
    for (int i = 0; i < 200 && !blue; ++i) {
        QCoreApplication::processEvents();
        std::optional<TapFrame> f = pexor.outputGraph()->pullTapFrame(500);
        ASSERT_TRUE(f.has_value());
        const Rgb c = pixelOf(*f, 180, 144);
        EXPECT_FALSE(isBlack(c)) << "frame " << i;
        blue = isBlue(c);
    }
    EXPECT_TRUE(blue);
    ASSERT_TRUE(waitFor([&] { return pexor.previousGraph() == nullptr; }, WaitMs));
    ASSERT_TRUE(waitFor([&] { return log.has(ev("Started", second)); }, WaitMs));
    EXPECT_EQ(log.of("Started"), (QStringList { ev("Started", first), ev("Started", second) }));
    // The picture stays after the first graph's renderer is gone.
    EXPECT_TRUE(waitForFrame(pexor, isBlue, 3));
}

// The next item named ahead is built beside the one on air; its open takes it as it is, and
// behaves as any open: a new serial, the report, OpenComplete, Started on its first frame.
TEST_F(PlaybackTest, PreparedNextItemIsTakenByItsOpenAndAnyOtherOpenDropsIt)
{
    PlaybackLog log(pexor);
    playOnAir(clip("red.avi"), isRed);
    const int first = pexor.graphSerial();

    // Another name, or another start, drops the graph made ready.
    pexor.prepareNext(clip("bars.mkv"), 0);
    EXPECT_EQ(pexor.preparedName(), clip("bars.mkv"));
    pexor.prepareNext(clip("blue.mp4"), 1);
    pexor.prepareNext(clip("blue.mp4"), 1); // the same again keeps it
    EXPECT_EQ(pexor.preparedName(), clip("blue.mp4"));
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        std::optional<TapFrame> f = pexor.outputGraph()->pullTapFrame(500);
        ASSERT_TRUE(f.has_value());
        EXPECT_TRUE(isRed(pixelOf(*f, 180, 144))) << "prepared, not shown";
    }

    ASSERT_TRUE(waitFor([&] { return pexor.preparedGraph() != nullptr; }, WaitMs));
    const CDSGraph *prepared = pexor.preparedGraph();
    pexor.OpenFile(clip("blue.mp4"), 1, 0, 0);
    EXPECT_EQ(pexor.currentGraph(), prepared);
    const int second = pexor.graphSerial();
    EXPECT_GT(second, first);
    EXPECT_TRUE(pexor.preparedName().isEmpty());
    EXPECT_TRUE(pexor.FilterString().startsWith(QLatin1String("%")));
    EXPECT_TRUE(pexor.FilterString().endsWith(QLatin1String("%")));
    EXPECT_EQ(pexor.status(), 0);
    EXPECT_NEAR(pexor.Duration(), 3.0, 0.3);
    EXPECT_EQ(pexor.VideoWidth(), 160);
    ASSERT_TRUE(waitFor([&] { return log.has(ev("OpenComplete", second)); }, WaitMs));
    pexor.Start();
    // Its first picture, made ready with it, follows the red one with nothing between.
    bool blue = false;
    for (int i = 0; i < 50 && !blue; ++i) {
        QCoreApplication::processEvents();
        std::optional<TapFrame> f = pexor.outputGraph()->pullTapFrame(500);
        ASSERT_TRUE(f.has_value());
        const Rgb shown = pixelOf(*f, 180, 144);
        blue = isBlue(shown);
        ASSERT_TRUE(blue || isRed(shown)) << shown.r << "," << shown.g << "," << shown.b;
    }
    ASSERT_TRUE(blue);
    ASSERT_TRUE(waitFor([&] { return log.has(ev("Started", second)); }, WaitMs));
    EXPECT_NEAR(pexor.Position(), 1.0, 0.9) << "from the start it was prepared at";

    // An open of something else builds its own graph with a newer serial; Close drops too.
    pexor.prepareNext(clip("red.avi"), 0);
    ASSERT_TRUE(waitFor([&] { return pexor.preparedGraph() != nullptr; }, WaitMs));
    pexor.OpenFile(clip("bars.mkv"), 0, 0, 0);
    EXPECT_GT(pexor.graphSerial(), second + 1);
    EXPECT_TRUE(pexor.preparedName().isEmpty());
    pexor.prepareNext(clip("red.avi"), 0);
    pexor.Close();
    EXPECT_TRUE(pexor.preparedName().isEmpty());
}

TEST_F(PlaybackTest, FailedOpenKeepsThePlayingItemOnAir)
{
    playOnAir(clip("red.avi"), isRed);
    CDSGraph *playing = pexor.currentGraph();
    const int serial = pexor.graphSerial();
    const QString bars = clip("bars.ts");

    const struct {
        const char *what;
        QString name;
        std::function<bool(PlaybackGraph::Component)> installed;
        QString reportEnd; // nullptr-like empty: the report must be empty
    } cases[] = {
        { "missing avi", root.native("D:\\Clips\\none.avi"), {}, "%" },
        { "missing still", root.native("D:\\Clips\\none.png"), {}, "%" },
        { "missing Windows Media", root.native("D:\\Clips\\none.wmv"), {}, "" },
        { "network Windows Media", "mms://media.example/live", {}, "" },
        { "not media", s_dir->filePath("notes.avi"), {}, "%" },
        { "no audio decoder", bars,
            [](PlaybackGraph::Component c) { return c == PlaybackGraph::Component::VideoDecoder; },
            "%Error FFD AUDIO Codecs Not Installed" },
        { "no decoders", bars, [](PlaybackGraph::Component) { return false; },
            "%Error FFD AUDIO Codecs Not Installed" },
    };
    QFile notes(s_dir->filePath("notes.avi"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a clip at all");
    notes.close();

    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PlaybackGraph::setComponentCheck(c.installed);
        try {
            pexor.OpenFile(c.name, 0, 0, 0);
            ADD_FAILURE() << "opened";
        } catch (const AutomationError &e) {
            EXPECT_EQ(e.code(), 0x800A0FA0u);
            EXPECT_EQ(e.text(), "Can't connect video...");
        }
        EXPECT_EQ(pexor.currentGraph(), playing);
        EXPECT_EQ(pexor.previousGraph(), nullptr);
        EXPECT_EQ(pexor.graphSerial(), serial);
        if (c.reportEnd.isEmpty())
            EXPECT_EQ(pexor.FilterString(), QString());
        else
            EXPECT_TRUE(pexor.FilterString().endsWith(c.reportEnd))
                << pexor.FilterString().toStdString();
    }
    EXPECT_TRUE(pexor.currentGraph()->isRunning(1000));
    // Frames still come from the playing item.
    const int64_t before = static_cast<PlaybackGraph *>(playing)->renderer().framesRendered();
    EXPECT_TRUE(waitForFrame(pexor, isRed));
    EXPECT_TRUE(waitFor(
        [&] {
            return static_cast<PlaybackGraph *>(playing)->renderer().framesRendered() > before + 5;
        },
        WaitMs));
}

TEST_F(PlaybackTest, LateEventsOfAClosedGraphNeverReachTheHost)
{
    PlaybackLog log(pexor);
    // OpenComplete is still queued when the graph goes.
    pexor.OpenFile(clip("short.mp4"), 0, 0, 0);
    pexor.Close();
    flushPostedEvents();
    EXPECT_TRUE(log.entries.isEmpty());

    // Two opens in a row: only the second one's OpenComplete arrives.
    pexor.OpenFile(clip("short.mp4"), 0, 0, 0);
    const int first = pexor.graphSerial();
    pexor.OpenFile(clip("bars.ts"), 0, 0, 0);
    const int second = pexor.graphSerial();
    flushPostedEvents();
    EXPECT_EQ(log.entries, QStringList { ev("OpenComplete", second) });

    // A message of the first graph after the second took over changes nothing.
    pexor.postMessage(messages::FirstFrame, 0, first);
    pexor.postMessage(messages::Started, 0, first);
    pexor.postMessage(messages::Complete, 0, first);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log.entries, QStringList { ev("OpenComplete", second) });
    EXPECT_NE(pexor.previousGraph(), nullptr);
}

TEST_F(PlaybackTest, SeekingEndTimeAndPause)
{
    PlaybackLog log(pexor);
    pexor.OpenFile(clip("blue.mp4"), 0, 0, 0);
    // Seeking a paused graph; Position follows it.
    pexor.setPosition(2.0);
    EXPECT_TRUE(waitFor([&] { return std::abs(pexor.Position() - 2.0) < 0.1; }, WaitMs));

    // A still never ends by itself: only the end-time check can stop it and raise Complete.
    pexor.OpenFile(clip("green.png"), 0.2, 0.6, 0);
    const int serial = pexor.graphSerial();
    EXPECT_EQ(pexor.currentGraph()->startTime, 0.2);
    EXPECT_EQ(pexor.currentGraph()->endTime, 0.6);
    EXPECT_TRUE(pexor.endTimeTimerActive());
    pexor.Start();
    ASSERT_TRUE(waitFor([&] { return log.has(ev("Complete", serial)); }, WaitMs));
    EXPECT_FALSE(pexor.currentGraph()->isRunning(1000));
    EXPECT_EQ(log.of("Complete").size(), 1);
    // The stopped graph still tells where it stopped.
    EXPECT_GT(pexor.Position(), 0.6);
    EXPECT_LT(pexor.Position(), 0.9);

    // Stop pauses and the paused graph shows its frame; Start goes on from there.
    pexor.OpenFile(clip("red.avi"), 1.0, 0, 0);
    const int third = pexor.graphSerial();
    EXPECT_GE(pexor.Stop(), 0);
    ASSERT_TRUE(waitForFrame(pexor, isRed));
    EXPECT_TRUE(waitFor([&] { return log.has(ev("Started", third)); }, WaitMs));
    EXPECT_FALSE(pexor.currentGraph()->isRunning(200));
    EXPECT_NEAR(pexor.Position(), 1.0, 0.1);
    EXPECT_EQ(pexor.Start(), pexor.currentGraph()->status());
    EXPECT_TRUE(waitFor([&] { return pexor.Position() > 1.3; }, WaitMs));
}

TEST_F(PlaybackTest, StillPictureStaysOnAir)
{
    PlaybackLog log(pexor);
    playOnAir(clip("green.png"), [](Rgb c) { return near(c, 0, 255, 0); });
    // Well past the picture's one frame, the still is still sending frames and told no end.
    auto *still = static_cast<PlaybackGraph *>(pexor.currentGraph());
    const int64_t shown = still->renderer().framesRendered();
    ASSERT_TRUE(waitFor([&] { return still->renderer().framesRendered() > shown + 12; }, WaitMs));
    flushPostedEvents();
    EXPECT_TRUE(pexor.currentGraph()->isRunning(1000));
    EXPECT_TRUE(log.of("Complete").isEmpty());
    EXPECT_TRUE(waitForFrame(pexor, [](Rgb c) { return near(c, 0, 255, 0); }));
    EXPECT_EQ(pexor.Duration(), 0.0);
}

// Decoded planar pictures are converted by the renderer: each kind shows the colour GStreamer's
// own conversion of the same file gives, a JPEG's full range included.
TEST_F(PlaybackTest, ConvertedPicturesShowTheColoursOfTheDecodersOwnConversion)
{
    const int tint = 0xd02060;
    const struct {
        const char *name;
        Media kind;
        int width, height;
    } cases[] = {
        { "tint.mp4", Media::Mp4, 160, 120 },
        { "tint720.mp4", Media::Mp4, 1280, 720 },
        { "tint.mkv", Media::Mkv, 160, 120 },
        { "tint.ts", Media::MpegTs, 160, 120 },
        { "tint.avi", Media::Avi, 160, 120 },
        { "tint.jpg", Media::Jpeg, 160, 120 },
        { "tint.dv.avi", Media::AviDv, 720, 576 }, // interlaced
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = s_dir->filePath(c.name);
        QString error;
        ASSERT_TRUE(media_fixtures::makeMedia(
            path, c.kind, { c.width, c.height, 25, 1.0, false, tint }, &error))
            << error.toStdString();
        const Decoded reference = decodeMedia(path);
        ASSERT_FALSE(reference.firstFrame.isNull()) << reference.error.toStdString();
        const QRgb want = reference.firstFrame.pixel(c.width / 2, c.height / 2);
        // GStreamer's own conversion is itself up to 6 levels off the formula.
        const auto close = [want](Rgb got) {
            return std::abs(got.r - qRed(want)) <= 6 && std::abs(got.g - qGreen(want)) <= 6
                   && std::abs(got.b - qBlue(want)) <= 6;
        };
        pexor.OpenFile(path, 0, 0, 0);
        pexor.Start();
        Rgb last{};
        EXPECT_TRUE(waitForFrame(pexor, [&](Rgb got) {
            last = got;
            return close(got);
        })) << "shown " << last.r << "," << last.g << "," << last.b << " decoded "
            << qRed(want) << "," << qGreen(want) << "," << qBlue(want);
    }
}

TEST_F(PlaybackTest, DvSourceShiftsTheLinesAndOtherAviDoesNot)
{
    const QString dv = clip("dv.avi");
    ASSERT_FALSE(dv.isEmpty());
    pexor.OpenFile(dv, 0, 0, 0);
    auto *g = dynamic_cast<PlaybackGraph *>(pexor.currentGraph());
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->renderer().lineShift());
    EXPECT_EQ(pexor.VideoWidth(), 720);
    pexor.OpenFile(clip("bars.avi"), 0, 0, 0);
    EXPECT_FALSE(dynamic_cast<PlaybackGraph *>(pexor.currentGraph())->renderer().lineShift());
}

// ---- frame renderer on tiny pictures

namespace {

struct RendererBench {
    explicit RendererBench(int outW, int outH)
    {
        processValues().OutputFrameWidth = outW;
        processValues().OutputFrameHeight = outH;
        compositor.setFrameSize(outW, outH);
        context.post = [this](int m, int64_t, int64_t l) { posted.push_back({ m, int(l) }); };
    }
    QImage composed()
    {
        const QSize s = compositor.frameSize();
        QImage frame(s, QImage::Format_ARGB32_Premultiplied);
        compositor.composeFrame(frame.bits(), int(frame.bytesPerLine()), s.width(), s.height(), 0);
        return frame;
    }
    Compositor compositor;
    RendererContext context { compositor };
    std::vector<std::pair<int, int>> posted;
};

QImage picture(int w, int h, const std::function<QRgb(int, int)> &pixel)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, pixel(x, y));
    return img;
}

void render(FrameRenderer &r, const QImage &img)
{
    r.setFormat(img.width(), img.height(), r.fieldOrder(), 0);
    r.render(img.constBits(), int(img.bytesPerLine()), false);
}

} // namespace

TEST(FrameRenderer, LineBlendIsAVertical121Filter)
{
    // One byte per row is enough: the rule is per byte.
    const uint8_t src[4][4]
        = { { 10, 0, 255, 1 }, { 21, 0, 255, 3 }, { 30, 255, 0, 1 }, { 41, 255, 0, 3 } };
    uint8_t dst[4][4] = {};
    FrameRenderer::lineBlend(&src[0][0], 4, &dst[0][0], 4, 4, 4);
    auto rule
        = [](int a, int b, int c) { return (((a >> 1) + (c >> 1) + (a & b & 1)) >> 1) + (b >> 1); };
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(dst[0][x], src[0][x]);
        EXPECT_EQ(dst[3][x], src[3][x]);
        for (int y : { 1, 2 })
            EXPECT_EQ(dst[y][x], rule(src[y - 1][x], src[y][x], src[y + 1][x])) << y << x;
    }
    EXPECT_EQ(dst[1][0], 20); // (5 + 15 + 0) / 2 + 10
    EXPECT_EQ(dst[1][3], 1); // A 1, B 3, C 1: ((0 + 0 + 1) >> 1) + 1

    uint8_t two[2][2] = {};
    const uint8_t twoSrc[2][2] = { { 1, 2 }, { 3, 4 } };
    FrameRenderer::lineBlend(&twoSrc[0][0], 2, &two[0][0], 2, 2, 2);
    EXPECT_EQ(std::memcmp(two, twoSrc, 4), 0);
}

// Long rows go through the vector path: every pair of above and row bytes, below varied, and a
// tail that is no whole vector.
TEST(FrameRenderer, LineBlendLongRowsFollowTheRule)
{
    const int n = 65536 + 5;
    std::vector<uint8_t> src(size_t(3) * n), dst(src.size());
    for (int i = 0; i < n; ++i) {
        src[size_t(i)] = uint8_t(i);
        src[size_t(n + i)] = uint8_t(i >> 8);
        src[size_t(2 * n + i)] = uint8_t(i * 7 + 3);
    }
    FrameRenderer::lineBlend(src.data(), n, dst.data(), n, n, 3);
    for (int i = 0; i < n; ++i) {
        const int a = src[size_t(i)], b = src[size_t(n + i)], c = src[size_t(2 * n + i)];
        ASSERT_EQ(dst[size_t(n + i)], (((a >> 1) + (c >> 1) + (a & b & 1)) >> 1) + (b >> 1)) << i;
    }
}

TEST(FrameRenderer, KeyCutsOutWithASoftEdge)
{
    // Pure green square (2..7) on grey, tolerance 0.
    const QImage img = picture(10, 10, [](int x, int y) {
        return x >= 2 && x <= 7 && y >= 2 && y <= 7 ? qRgb(0, 255, 0) : qRgb(90, 90, 90);
    });
    RendererBench bench(10, 10);
    bench.compositor.SetChromaKey(-1, 0x0000FF00, 0);
    FrameRenderer r(bench.context, 1);
    render(r, img);
    const QImage out = r.outputPicture();
    EXPECT_EQ(qAlpha(out.pixel(5, 5)), 0);
    EXPECT_EQ(out.pixel(5, 5), 0u) << "inside: all four bytes 0";
    EXPECT_EQ(out.pixel(0, 5), qRgba(90, 90, 90, 255)) << "away from the key";
    // At the border: 3 of 9 neighbours keyed, alpha 6 * 255 / 9 and premultiplied colour.
    const QRgb edge = out.pixel(1, 5);
    EXPECT_EQ(qAlpha(edge), 170);
    EXPECT_EQ(qRed(edge), 90 * 170 / 255);
    // Without a key the alpha is left as delivered.
    RendererBench plain(10, 10);
    FrameRenderer unkeyed(plain.context, 1);
    const QImage half = picture(10, 10, [](int, int) { return qRgba(0, 100, 0, 100); });
    render(unkeyed, half);
    EXPECT_EQ(unkeyed.outputPicture().pixel(5, 5), qRgba(0, 100, 0, 100));
}

// The key the play loop resets between items (-1, -1, -1) is an empty range. The frame on air
// is what the line blend and the three key passes make of it, pixel for pixel: decoded frames
// converted from YUV (opaque) are then handed over as decoded, others made opaque in one pass.
TEST(FrameRenderer, AnEmptyKeyGivesWhatItsPassesGive)
{
    const int w = 37, h = 9;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    const struct {
        const char *what;
        bool opaque;
        bool deinterlace;
    } cases[] = {
        {"opaque, line-blended", true, true},
        {"opaque", true, false},
        {"with alpha, line-blended", false, true},
        {"with alpha", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QImage frame(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<uint32_t *>(frame.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const uint32_t a = c.opaque ? 255 : next() % 256, v = next();
                auto part = [&](int shift) { return ((v >> shift) & 0xff) * a / 255; };
                row[x] = a << 24 | part(16) << 16 | part(8) << 8 | part(0);
            }
        }
        // The passes as written out: blend, mask, soft mask, apply.
        std::vector<uint8_t> blended(size_t(w) * 4 * h), mask(size_t(w) * h), soft(mask.size());
        if (c.deinterlace)
            FrameRenderer::lineBlend(frame.constBits(), int(frame.bytesPerLine()), blended.data(),
                                     w * 4, w * 4, h);
        else
            blend::copyRect(blended.data(), w * 4, frame.constBits(), int(frame.bytesPerLine()),
                            w, h);
        RendererBench bench(w, h);
        bench.compositor.SetChromaKey(-1, -1, -1);
        FrameRenderer::keyMask(blended.data(), w * 4, w, h, bench.compositor.mainKeyLow(),
                               bench.compositor.mainKeyHigh(), mask.data());
        FrameRenderer::softMask(mask.data(), w, h, soft.data());
        QImage expected(w, h, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < h; ++y)
            blend::applyMaskRow(reinterpret_cast<uint32_t *>(expected.scanLine(y)),
                                reinterpret_cast<const uint32_t *>(blended.data() + y * w * 4),
                                soft.data() + y * w, w);

        bench.context.deinterlaceInput = c.deinterlace ? 1 : 0;
        FrameRenderer r(bench.context, 1);
        r.setFormat(w, h, 0, 0, c.opaque);
        auto keep = std::make_shared<int>(0);
        std::weak_ptr<const void> held = keep;
        r.render(frame.constBits(), int(frame.bytesPerLine()), false, std::move(keep));
        EXPECT_EQ(!held.expired(), c.opaque) << "handed over as decoded";
        const QImage composed = bench.composed();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(composed.pixel(x, y), expected.pixel(x, y)) << x << "," << y;

        // A converted frame is blended as it is made when it goes on air as it is: the same
        // frame, handed over without another blend.
        bool opaque = false;
        FrameRenderer converting(bench.context, 2);
        converting.setFormat(w, h, 0, 0, c.opaque);
        ASSERT_EQ(converting.blendsWhileConverting(opaque), c.opaque && c.deinterlace);
        if (!c.opaque || !c.deinterlace)
            continue;
        EXPECT_TRUE(opaque) << "the empty key makes the blend opaque";
        QImage made(w, h, QImage::Format_ARGB32_Premultiplied);
        FrameRenderer::lineBlend(frame.constBits(), int(frame.bytesPerLine()), made.bits(),
                                 int(made.bytesPerLine()), w * 4, h);
        for (int y = 1; y < h - 1; ++y)
            blend::opaqueRow(reinterpret_cast<uint32_t *>(made.scanLine(y)),
                             reinterpret_cast<const uint32_t *>(made.constScanLine(y)), w);
        converting.render(made.constBits(), int(made.bytesPerLine()), false,
                          std::make_shared<int>(0), true, true);
        EXPECT_EQ(bench.composed(), expected);
    }
}

TEST(FrameRenderer, BringsTheFrameToTheOutputSize)
{
    const QImage quad = picture(4, 4, [](int x, int y) {
        return x < 2 ? (y < 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                     : (y < 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
    });
    const struct {
        const char *what;
        QRect dest;
        QPoint probe;
        QRgb want;
    } cases[] = {
        { "scaled up to the whole frame", {}, { 1, 1 }, qRgb(255, 0, 0) },
        { "scaled up, far corner", {}, { 7, 7 }, qRgb(255, 255, 255) },
        { "into the rectangle", { 0, 0, 4, 4 }, { 3, 3 }, qRgb(255, 255, 255) },
        { "outside it transparent black", { 0, 0, 4, 4 }, { 6, 6 }, qRgba(0, 0, 0, 0) },
        { "into a moved rectangle", { 4, 4, 4, 4 }, { 4, 4 }, qRgb(255, 0, 0) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RendererBench bench(8, 8);
        if (!c.dest.isNull())
            bench.compositor.SetDestRect(c.dest.x(), c.dest.y(), c.dest.width(), c.dest.height());
        FrameRenderer r(bench.context, 1);
        render(r, quad);
        EXPECT_EQ(r.outputPicture().pixel(c.probe), c.want);
    }
    // The same size is copied byte for byte.
    RendererBench same(4, 4);
    FrameRenderer r(same.context, 1);
    render(r, quad);
    EXPECT_EQ(r.outputPicture(), quad);
    EXPECT_EQ(same.composed(), quad);
}

TEST(FrameRenderer, DeinterlaceFieldWeaveAndLineShift)
{
    const QImage rows = picture(2, 4, [](int, int y) { return qRgb(y * 60, y * 60, y * 60); });
    {
        RendererBench bench(2, 4);
        bench.context.deinterlaceInput = 1;
        FrameRenderer r(bench.context, 1);
        render(r, rows);
        const QImage out = r.outputPicture();
        EXPECT_EQ(qRed(out.pixel(0, 0)), 0);
        EXPECT_EQ(qRed(out.pixel(0, 1)), 60); // (0 + 120) / 4 + 60 / 2
        EXPECT_EQ(qRed(out.pixel(0, 3)), 180);
    }
    {
        // One field per sample: the named parity first, then the other.
        RendererBench bench(2, 4);
        FrameRenderer r(bench.context, 1);
        r.setFormat(2, 4, 1, 0);
        const QImage white = picture(2, 4, [](int, int) { return qRgb(255, 255, 255); });
        r.render(white.constBits(), int(white.bytesPerLine()), false);
        EXPECT_EQ(r.fieldOrder(), 2);
        QImage out = r.outputPicture();
        EXPECT_EQ(out.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(out.pixel(0, 1), qRgba(0, 0, 0, 0));
        r.render(rows.constBits(), int(rows.bytesPerLine()), false);
        out = r.outputPicture();
        EXPECT_EQ(out.pixel(0, 1), rows.pixel(0, 1));
        EXPECT_EQ(out.pixel(0, 2), qRgb(255, 255, 255));
        EXPECT_EQ(r.fieldOrder(), 1);
    }
    {
        // A DV source: the compositor draws it one line higher without a background.
        RendererBench bench(2, 4);
        FrameRenderer r(bench.context, 1);
        r.setLineShift(true);
        render(r, rows);
        const QImage frame = bench.composed();
        EXPECT_EQ(frame.pixel(0, 0), rows.pixel(0, 1));
        EXPECT_EQ(frame.pixel(0, 2), rows.pixel(0, 3));
    }
}

// A frame that needs nothing but the line blend goes on air as it is, held until the next one
// replaces it or the renderer goes; anything else is still made in a picture of the renderer's.
TEST(FrameRenderer, HeldFrameShownWithoutACopy)
{
    const QImage rows = picture(2, 4, [](int, int y) { return qRgb(y * 60, y * 60, y * 60); });
    RendererBench bench(2, 4);
    bench.context.deinterlaceInput = 1;
    auto r = std::make_unique<FrameRenderer>(bench.context, 1);
    r->setFormat(2, 4, 0, 0);
    QImage first = rows.copy();
    std::weak_ptr<const void> firstHeld;
    {
        auto keep = std::make_shared<int>(0);
        firstHeld = keep;
        r->render(first.constBits(), int(first.bytesPerLine()), false, keep);
    }
    EXPECT_FALSE(firstHeld.expired()) << "held while on air";
    // Blended as drawn, the same as the renderer's own line blend.
    QImage frame = bench.composed();
    EXPECT_EQ(qRed(frame.pixel(0, 1)), 60);
    EXPECT_EQ(qRed(frame.pixel(0, 3)), 180);
    EXPECT_EQ(r->outputPicture(), frame);
    // The pixels are read where they lie: a change shows in the next frame.
    first.setPixel(1, 0, qRgb(7, 7, 7));
    EXPECT_EQ(bench.composed().pixel(1, 0), qRgb(7, 7, 7));

    // The next frame takes its place and the first is let go; the renderer's end withdraws
    // the one on air before letting it go.
    auto keep = std::make_shared<int>(0);
    std::weak_ptr<const void> secondHeld = keep;
    r->render(rows.constBits(), int(rows.bytesPerLine()), false, std::move(keep));
    EXPECT_TRUE(firstHeld.expired());
    EXPECT_FALSE(secondHeld.expired());
    r.reset();
    EXPECT_TRUE(secondHeld.expired());

    // A keyed frame is made in a picture of the renderer's: not held.
    bench.compositor.SetChromaKey(-1, 0x00FFFFFF, 0);
    FrameRenderer keyed(bench.context, 2);
    keyed.setFormat(2, 4, 0, 0);
    keep = std::make_shared<int>(0);
    secondHeld = keep;
    keyed.render(first.constBits(), int(first.bytesPerLine()), false, std::move(keep));
    EXPECT_TRUE(secondHeld.expired());
    EXPECT_EQ(bench.composed().pixel(1, 0), qRgb(7, 7, 7));
    first.setPixel(1, 0, qRgb(9, 9, 9));
    EXPECT_EQ(bench.composed().pixel(1, 0), qRgb(7, 7, 7)) << "the copy, not the caller's pixels";
}

// A destination rectangle that covers the whole frame changes nothing: the frame is still
// handed over as decoded; a smaller one makes a picture of the renderer's.
TEST(FrameRenderer, AWholeFrameDestinationIsHeldLikeNone)
{
    const QImage rows = picture(2, 4, [](int, int y) { return qRgb(y * 60, y * 60, y * 60); });
    const struct {
        const char *what;
        QRect dest;
        bool held;
    } cases[] = {
        { "no destination", {}, true },
        { "the whole frame", { 0, 0, 2, 4 }, true },
        { "part of the frame", { 0, 0, 2, 2 }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RendererBench bench(2, 4);
        bench.context.deinterlaceInput = 1;
        if (!c.dest.isNull())
            bench.compositor.SetDestRect(c.dest.x(), c.dest.y(), c.dest.width(), c.dest.height());
        FrameRenderer r(bench.context, 1);
        r.setFormat(2, 4, 0, 0);
        auto keep = std::make_shared<int>(0);
        std::weak_ptr<const void> held = keep;
        r.render(rows.constBits(), int(rows.bytesPerLine()), false, std::move(keep));
        EXPECT_EQ(!held.expired(), c.held);
        const QImage frame = bench.composed();
        if (c.held) {
            EXPECT_EQ(qRed(frame.pixel(0, 1)), 60) << "line-blended";
        }
        EXPECT_EQ(r.outputPicture().pixel(0, 1), frame.pixel(0, 1));
    }
}

// Pictures made before the first frame (while a prepared graph waits) give the same frames as
// pictures made by the first frame.
TEST(FrameRenderer, PreparedPicturesGiveTheSameFrames)
{
    const QImage quad = picture(4, 4, [](int x, int y) {
        return x < 2 ? (y < 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                     : (y < 2 ? qRgb(0, 0, 255) : qRgb(0, 255, 0));
    });
    const struct {
        const char *what;
        int outW, outH;
        QRect dest;
        bool key, deinterlace;
        int fieldOrder;
    } cases[] = {
        { "scaled", 8, 8, {}, false, false, 0 },
        { "into a rectangle, deinterlaced", 8, 8, { 4, 0, 4, 4 }, false, true, 0 },
        { "keyed", 4, 4, {}, true, false, 0 },
        { "one field per sample", 4, 4, {}, false, false, 2 },
        { "handed over as decoded", 4, 4, {}, false, true, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QImage frames[2][2];
        for (bool prepared : { false, true }) {
            RendererBench bench(c.outW, c.outH);
            bench.context.deinterlaceInput = c.deinterlace ? 1 : 0;
            if (!c.dest.isNull())
                bench.compositor.SetDestRect(c.dest.x(), c.dest.y(), c.dest.width(), c.dest.height());
            if (c.key)
                bench.compositor.SetChromaKey(-1, 0x0000FF00, 0);
            FrameRenderer r(bench.context, 1);
            r.setFormat(4, 4, c.fieldOrder, 0);
            if (prepared)
                r.preparePictures();
            for (int i = 0; i < 2; ++i) {
                r.render(quad.constBits(), int(quad.bytesPerLine()), false,
                    std::make_shared<int>(0));
                frames[prepared][i] = bench.composed();
            }
        }
        EXPECT_EQ(frames[1][0], frames[0][0]);
        EXPECT_EQ(frames[1][1], frames[0][1]);
    }
}

TEST(FrameRenderer, HandOverMessagesPacingAndWithdrawal)
{
    RendererBench bench(4, 4);
    const QImage red = picture(4, 4, [](int, int) { return qRgb(255, 0, 0); });
    const QImage blue = picture(4, 4, [](int, int) { return qRgb(0, 0, 255); });
    auto older = std::make_unique<FrameRenderer>(bench.context, 3);
    render(*older, red);
    render(*older, red);
    EXPECT_EQ(bench.posted, (std::vector<std::pair<int, int>> { { 1026, 3 }, { 1034, 3 } }));

    bench.posted.clear();
    FrameRenderer newer(bench.context, 4);
    render(newer, blue);
    EXPECT_EQ(bench.posted, (std::vector<std::pair<int, int>> { { 1026, 4 }, { 1034, 4 } }));
    // The older graph's late frames never take the picture back, and its end leaves it.
    bench.posted.clear();
    render(*older, red);
    older.reset();
    EXPECT_TRUE(bench.posted.empty());
    EXPECT_EQ(bench.composed().pixel(1, 1), qRgb(0, 0, 255));

    // Rate match: the whole-number frame rate equals the compositor's.
    const struct {
        double compositorRate;
        int64_t avgTimePerFrame;
        bool match;
    } rates[] = { { 25.0, 400000, true }, { 29.97, 333667, false }, { 25.0, 0, false },
        { 0.0, 400000, false }, { 50.0, 400000, false } };
    for (const auto &c : rates) {
        bench.context.compositorRate = c.compositorRate;
        newer.setFormat(4, 4, 0, c.avgTimePerFrame);
        EXPECT_EQ(newer.rateMatch(), c.match) << c.compositorRate << " " << c.avgTimePerFrame;
    }
}

// The programme's end stops its graph at once, where it ended, and the host can open the
// next item meanwhile; the pipeline is taken down behind it.
TEST_F(PlaybackTest, AnEndedProgrammeIsStoppedAtOnceAndTakenDownBehindTheHost)
{
    std::optional<CDSGraph::State> stateAtEnd;
    double positionAtEnd = -1;
    QObject::connect(&pexor, &Pexor::Complete, &pexor, [&](int) {
        CDSGraph::State s = CDSGraph::State::Running;
        pexor.currentGraph()->state(0, &s);
        stateAtEnd = s;
        positionAtEnd = pexor.Position();
    });
    pexor.OpenFile(clip("short.mp4"), 0, 0, 0);
    CDSGraph *ended = pexor.currentGraph();
    pexor.Start();
    ASSERT_TRUE(waitFor([&] { return stateAtEnd.has_value(); }, WaitMs));
    EXPECT_EQ(*stateAtEnd, CDSGraph::State::Stopped);
    EXPECT_NEAR(positionAtEnd, 0.6, 0.1);
    ASSERT_TRUE(waitFor(
        [&] {
            GstState now = GST_STATE_VOID_PENDING;
            gst_element_get_state(ended->pipeline(), &now, nullptr, 0);
            return now == GST_STATE_READY;
        },
        WaitMs));
    EXPECT_DOUBLE_EQ(pexor.Position(), positionAtEnd);

    // Taken over by the next item, then closed while that one's end is being stopped.
    stateAtEnd.reset();
    playOnAir(clip("short.mp4"), [](Rgb) { return true; });
    ASSERT_TRUE(waitFor([&] { return stateAtEnd.has_value(); }, WaitMs));
    pexor.Close();
    EXPECT_EQ(pexor.currentGraph(), nullptr);
}

// Sound that outlasts the picture by more than a frame is heard to its end before the end is
// told.
TEST_F(PlaybackTest, LongerSoundIsPlayedToItsEnd)
{
    const QString file = s_dir->filePath(QStringLiteral("long_sound.avi"));
    const QString description
        = "videotestsrc num-buffers=10 ! video/x-raw,width=160,height=120,framerate=25/1 ! "
          "videoconvert ! avenc_mpeg4 ! mpeg4videoparse ! avimux name=m ! filesink location=\""
        + file
        + "\" audiotestsrc num-buffers=50 samplesperbuffer=960 ! "
          "audio/x-raw,format=S16LE,rate=48000,channels=2 ! m.";
    QString error;
    ASSERT_TRUE(media_fixtures::runToEnd(description, &error)) << error.toStdString();

    double positionAtEnd = -1;
    QObject::connect(
        &pexor, &Pexor::Complete, &pexor, [&](int) { positionAtEnd = pexor.Position(); });
    pexor.OpenFile(file, 0, 0, 0);
    pexor.Start();
    ASSERT_TRUE(waitFor([&] { return positionAtEnd >= 0; }, WaitMs));
    EXPECT_GT(positionAtEnd, 0.8) << "the picture ends at 0.4 s, the sound at 1.0 s";
}

TEST_F(PlaybackTest, TheLengthStaysKnownWhileStoppedAndAfterTheEnd)
{
    int completes = 0;
    QObject::connect(&pexor, &Pexor::Complete, [&](int) { ++completes; });
    pexor.OpenFile(clip("short.mp4"), 0, 0, 0);
    const double length = pexor.Duration();
    EXPECT_GT(length, 0.0);
    pexor.Start();
    pexor.Stop();
    EXPECT_DOUBLE_EQ(pexor.Duration(), length);
    pexor.Start();
    ASSERT_TRUE(waitFor([&] { return completes > 0; }, WaitMs));
    EXPECT_DOUBLE_EQ(pexor.Duration(), length);
}
