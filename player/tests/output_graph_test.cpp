/*
 * Runs outputs with small composer callbacks and reads the frames back from the tap, comparing
 * pixels, time stamps and durations with values worked out from the frame rate. Most composers
 * write the frame number into the pixels, so a frame's content and its time can be checked against
 * each other. The composer runs on a thread other than the test's, so whatever both touch is
 * atomic or held under a mutex. Where a test looks at the window, the event loop has to run on the
 * test's own thread before a frame shows there. The first three tests call the format functions
 * alone and start no output.
 */
#include "player/frame_display.h"
#include "player/output_format.h"
#include "player/output_graph.h"
#include "player/process_values.h"
#include "testing/sanitized.h"
#include "testing/wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

using namespace pexorin;

namespace {

// The longest wait for one frame, and also the deadline of the loops that wait for a window's
// first picture.
constexpr int PullTimeoutMs = 2000;

// Every pixel carries the frame number, so a frame read back names itself.
void writeFrameNumber(uint8_t *bgra, int stride, int width, int height, int64_t n,
    const uint8_t * = nullptr)
{
    // Only the low 32 bits of the number are kept. The unused last parameter gives the function
    // the shape build() takes, and its default lets the lambdas leave it out.
    const uint32_t value = uint32_t(n);
    for (int y = 0; y < height; ++y) {
        uint8_t *row = bgra + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x)
            std::memcpy(row + x * 4, &value, 4);
    }
}

// Reads a pixel back as the same 32-bit value writeFrameNumber stored. The coordinates are not
// checked, so they must lie inside the frame. Copying the bytes avoids any demand on their
// alignment.
uint32_t pixelAt(const TapFrame &frame, int x, int y)
{
    uint32_t value = 0;
    std::memcpy(&value, frame.bytes.data() + std::ptrdiff_t(y) * frame.stride + x * 4, 4);
    return value;
}

// The truncation to 100 ns happens before the change to nanoseconds: frame 1 at 24 fps starts at
// 416666 units, which gives 41666600 ns.
uint64_t frameStartNs(int64_t n, double rate)
{
    return uint64_t(frameTime100ns(n, rate)) * 100;
}

// The process's resident memory as Linux reports it, or -1 when the status file can't be opened or
// has no such line. From "VmRSS:  12345 kB" the label is cut off, the blanks are trimmed and the
// first word gives 12345.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Restores the process-wide scroll factor the output sets.
class OutputGraphTest : public ::testing::Test {
protected:
    void TearDown() override { processValues().ScrollStepFactor = 1; }
};

} // namespace

TEST(OutputGraphFormat, FrameSizeTable)
{
    // A default QSize is invalid and stands for no size in force yet; the rows that have nothing
    // to keep then expect 720 x 576.
    const QSize none;
    const QSize hd(1280, 720);
    struct Case {
        int32_t frameSize;
        QSize inForce;
        QSize expected;
    } cases[] = {
        { 0, hd, { 720, 576 } },
        { 360, none, { 360, 288 } },
        { 720, hd, { 720, 576 } },
        { 1280, none, { 1280, 720 } },
        { 1920, hd, { 1920, 1080 } },
        // The enumeration's HHD and FHD, and other values, keep the size in force.
        { 1, hd, hd },
        { 2, { 360, 288 }, { 360, 288 } },
        { -720, hd, hd },
        { 1, none, { 720, 576 } },
        { 576, none, { 720, 576 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(outputFrameSizeFor(c.frameSize, c.inForce), c.expected) << c.frameSize;
}

TEST(OutputGraphFormat, FrameTimesAreTruncatedFromTheExactPeriod)
{
    // At 24 fps a period is 416666.67 units, so frame 2 starts at 833333, where doubling the
    // truncated period would give 833332. The last row is 1000 hours at 25 fps, a time far beyond
    // 32 bits.
    struct Case {
        double rate;
        int64_t n;
        int64_t expected;
    } cases[] = {
        { 25, 0, 0 },
        { 25, 3, 1200000 },
        { 50, 1, 200000 },
        { 30, 2, 666666 },
        // n * period truncated, not n times a truncated period.
        { 24, 1, 416666 },
        { 24, 2, 833333 },
        { double(29.97f), 1, 333667 },
        { double(29.97f), 3, 1001001 },
        { 25, 90000000, 36000000000000 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(frameTime100ns(c.n, c.rate), c.expected) << c.rate << " frame " << c.n;
}

TEST(OutputGraphFormat, CardIsFoundByTheFirstEightLetters)
{
    // Case is ignored, but the letters must stand at the very start and all eight must be there:
    // "Decklin" has only seven.
    struct Case {
        const char *name;
        bool card;
    } cases[] = {
        { "DeckLink Video Render 1", true },
        { "decklink mini monitor", true },
        { "DECKLINKX", true },
        { "Decklin", false },
        { "My DeckLink", false },
        { "", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(isDeckLinkDeviceName(QString::fromUtf8(c.name)), c.card) << c.name;
}

TEST_F(OutputGraphTest, FramesCarryContinuousTimeStampsAndTheirNumber)
{
    struct Case {
        double fps;
        int frames;
    } cases[] = { { 25, 50 }, { 50, 90 } };
    for (const Case &c : cases) {
        // Guards composer and wrongPrevious, which the composing thread writes while the output
        // runs. All three are declared before the output and so are destroyed after it.
        std::mutex lock;
        std::thread::id composer;
        // Each frame is handed the picture of the one before (none for the first).
        std::vector<int64_t> wrongPrevious;
        OutputGraph output;
        // Deeper than the number of frames read, because the loop below expects each number in
        // turn with none missing.
        output.setTapDepth(c.frames + 8);
        ASSERT_TRUE(output.build(64, 48, c.fps, 0,
            [&](uint8_t *bgra, int stride, int w, int h, int64_t n, const uint8_t *previous) {
                // Taken from the first pixel of the last row, so the picture handed over must be
                // filled down to its end.
                uint32_t before = 0;
                if (previous)
                    std::memcpy(&before, previous + std::ptrdiff_t(h - 1) * stride, 4);
                std::lock_guard<std::mutex> guard(lock);
                composer = std::this_thread::get_id();
                // The condition splits at the question mark: frame 0 must get no picture, and a
                // later one must get a picture carrying its own number less one, so frame 5 needs
                // one marked 4.
                if (n == 0 ? previous != nullptr : !previous || before != uint32_t(n - 1))
                    wrongPrevious.push_back(n);
                writeFrameNumber(bgra, stride, w, h, n);
            }));
        EXPECT_EQ(output.frameRate(), c.fps);

        uint64_t expectedPts = 0;
        for (int n = 0; n < c.frames; ++n) {
            const auto frame = output.pullTapFrame(PullTimeoutMs);
            ASSERT_TRUE(frame) << c.fps << " fps, frame " << n;
            // Rows come packed, 64 pixels of 4 bytes with no padding, which makes 12288 bytes.
            ASSERT_EQ(frame->bytes.size(), size_t(64 * 4 * 48));
            EXPECT_EQ(pixelAt(*frame, 0, 0), uint32_t(n)) << c.fps << " fps";
            EXPECT_EQ(pixelAt(*frame, 63, 47), uint32_t(n)) << c.fps << " fps";
            EXPECT_EQ(frame->pts, frameStartNs(n, c.fps)) << c.fps << " fps, frame " << n;
            // The start is checked twice, against the rate and against the end of the frame
            // before. At 25 fps frame 1 starts at 40000000 ns and lasts as long, so frame 2 must
            // start at 80000000.
            EXPECT_EQ(frame->pts, expectedPts) << "gap before frame " << n;
            // The duration is the distance between two truncated starts, not a rounded period, so
            // rounding leaves no gaps between frames.
            EXPECT_EQ(frame->duration, frameStartNs(n + 1, c.fps) - frameStartNs(n, c.fps));
            expectedPts = frame->pts + frame->duration;
        }
        EXPECT_GE(output.frameCounter(), c.frames);
        // The output is still running, so the composer may be writing these values at this moment.
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_NE(composer, std::this_thread::get_id()) << "frames composed on the caller's thread";
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(wrongPrevious.empty()) << "first frame with a wrong previous picture: "
                                           << wrongPrevious.front();
    }
}

TEST_F(OutputGraphTest, RateAndScrollFactorFollowTheOutputChosen)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double fps;
        int32_t videoOutput;
        double rate;
        int32_t scrollStepFactor;
    } cases[] = {
        { 25, 0, 25, 1 },
        { 50, 1, 50, 1 },
        // The card always runs at 25, and without a card the output still runs.
        { 50, DeckLinkVideoOutput, 25, 2 },
        { 30, DeckLinkVideoOutput, 25, 2 },
        // No frame period at all: the output runs at the usual rate.
        { 0, 0, 25, 1 },
        { -5, 1, 25, 1 },
        { nan, 0, 25, 1 },
    };
    for (const Case &c : cases) {
        // A value no row expects, so a build that left the factor alone would be noticed.
        processValues().ScrollStepFactor = 7;
        OutputGraph output;
        output.setTapDepth(4);
        ASSERT_TRUE(output.build(32, 16, c.fps, c.videoOutput, writeFrameNumber));
        EXPECT_EQ(output.frameRate(), c.rate) << c.fps << " / " << c.videoOutput;
        EXPECT_EQ(processValues().ScrollStepFactor.load(), c.scrollStepFactor);
        // Whether a card is present depends on the machine; the window is expected only when the
        // card output was asked for and none was found.
        if (c.videoOutput == DeckLinkVideoOutput && !output.usesCard()) {
            ASSERT_NE(output.display(), nullptr);
            EXPECT_TRUE(output.display()->isWindow()) << "no card: a window of its own";
            EXPECT_EQ(output.display()->size(), QSize(32, 16));
        } else if (c.videoOutput != DeckLinkVideoOutput) {
            EXPECT_EQ(output.display(), nullptr) << "no window asked for";
        }
        // This frame is thrown away so that the next one has a number of at least 1 and its time
        // stamp depends on the rate.
        output.pullTapFrame(PullTimeoutMs);
        const auto later = output.pullTapFrame(PullTimeoutMs);
        ASSERT_TRUE(later);
        // A loaded machine may drop frames before the tap: the frame's own number says which
        // one it is, and its time must follow the rate.
        const uint32_t n = pixelAt(*later, 0, 0);
        EXPECT_GE(n, 1u);
        EXPECT_EQ(later->pts, frameStartNs(n, c.rate)) << "frame " << n;
    }
}

TEST_F(OutputGraphTest, StopIsFinalAndARebuildStartsAfresh)
{
    OutputGraph output;
    output.setTapDepth(8);
    ASSERT_TRUE(output.build(720, 576, 25, 0, writeFrameNumber));
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(output.pullTapFrame(PullTimeoutMs));
    output.stop();
    // A second stop must be harmless.
    output.stop();
    EXPECT_FALSE(output.isRunning());
    // Nothing is expected here, so the wait is short.
    EXPECT_FALSE(output.pullTapFrame(10));

    ASSERT_TRUE(output.build(360, 288, 50, 0, writeFrameNumber));
    EXPECT_TRUE(output.isRunning());
    // The stopped output had numbered several frames and may have had more waiting. The first
    // frame now must be number 0 at time 0 in the new size, so nothing of the old run may reach
    // the tap.
    const auto first = output.pullTapFrame(PullTimeoutMs);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 360);
    EXPECT_EQ(first->bytes.size(), size_t(360 * 4 * 288));
    EXPECT_EQ(first->pts, 0u) << "numbering restarts with the output";
    EXPECT_EQ(pixelAt(*first, 0, 0), 0u);

    // Building over a running output replaces it.
    ASSERT_TRUE(output.build(64, 48, 25, 0, writeFrameNumber));
    const auto again = output.pullTapFrame(PullTimeoutMs);
    ASSERT_TRUE(again);
    // The width shows that the frame comes from the new output and not from the 360-wide one it
    // replaced.
    EXPECT_EQ(again->width, 64);
    EXPECT_EQ(again->pts, 0u);
}

TEST_F(OutputGraphTest, UnusableSizeBuildsNothing)
{
    // One side zero, the other side zero, and both negative; after a refused build the object must
    // still answer calls as a stopped output does.
    const QSize sizes[] = { { 0, 576 }, { 720, 0 }, { -1, -1 } };
    for (const QSize &size : sizes) {
        OutputGraph output;
        EXPECT_FALSE(output.build(size.width(), size.height(), 25, 0, writeFrameNumber))
            << size.width();
        EXPECT_FALSE(output.isRunning());
        EXPECT_FALSE(output.pullTapFrame(10));
    }
}

TEST_F(OutputGraphTest, MemoryStaysFlatWhileFramesFlow)
{
    OutputGraph output;
    output.setTapDepth(2);
    ASSERT_TRUE(output.build(720, 576, 50, 0, writeFrameNumber));
    // The first 25 frames let start-up allocations settle, so that they count in the starting
    // figure and not as growth.
    for (int n = 0; n < 25; ++n)
        ASSERT_TRUE(output.pullTapFrame(PullTimeoutMs));
    const long before = residentKiB();
    for (int n = 0; n < 100; ++n)
        ASSERT_TRUE(output.pullTapFrame(PullTimeoutMs));
    const long after = residentKiB();
    // A failed reading is -1, and two of them would give a difference of 0 that passes the limit
    // below.
    ASSERT_GT(before, 0);
    ASSERT_GT(after, 0);
    // One frame is 1620 KiB; a frame lost per frame would add some 160 MiB here.
    if (!testing_support::addressSanitized) {
        // The limit of 24576 KiB is about 15 frames' worth, well under what 100 lost frames would
        // take.
        EXPECT_LT(after - before, 24 * 1024) << before << " KiB -> " << after << " KiB";
    }
}

// A frame the source says is the one before goes out again with its own time stamp, showing
// the pixels of the frame before; the window gets no new picture for it, and the pool's
// buffers keep coming back (far more repeats than the pool holds).
TEST_F(OutputGraphTest, AFrameLikeTheOneBeforeGoesOutAgainWithoutBeingMade)
{
    QWidget control;
    control.resize(40, 30);
    control.show();
    OutputGraph output;
    output.setTapDepth(4);
    // Counted on the composing thread and read here, hence atomic.
    std::atomic<int> views { 0 };
    // Odd frames are the even frame before them.
    auto halves = [&views](uint8_t *bgra, int stride, int w, int h, int64_t n,
                      const uint8_t *previous, const FrameView *view, SharedPicture *) {
        // Returning false says that the frame equals the one before. Without a previous picture
        // there is nothing to repeat, so even an odd frame is made then.
        if (n % 2 == 1 && previous)
            return false;
        writeFrameNumber(bgra, stride, w, h, n, previous);
        if (view)
            ++views;
        return true;
    };
    ASSERT_TRUE(output.buildWithView(64, 48, 50, 0, halves, &control));
    for (int n = 0; n < 10; ++n)
        ASSERT_TRUE(output.pullTapFrame(PullTimeoutMs));
    const long before = residentKiB();
    const int viewsBefore = views.load();
    const int64_t deliveredBefore = output.frameCounter();
    std::vector<std::pair<int64_t, uint32_t>> seen;
    for (int k = 0; k < 120; ++k) {
        const auto frame = output.pullTapFrame(PullTimeoutMs);
        ASSERT_TRUE(frame) << k;
        // Content and time are only collected here and compared after the output has stopped.
        seen.push_back({ int64_t(frame->pts), pixelAt(*frame, 63, 47) });
    }
    const long after = residentKiB();
    const int64_t delivered = output.frameCounter() - deliveredBefore;
    const int viewsMade = views.load() - viewsBefore;
    output.stop();
    for (size_t k = 1; k < seen.size(); ++k) {
        EXPECT_GT(seen[k].first, seen[k - 1].first) << "each frame has its own time";
        // The number can't be read from the pixels, since a repeat shows its predecessor's, so it
        // comes from the time stamp: 60000000 ns at 50 fps is frame 3, whose pixels must say 2.
        const int64_t n = int64_t(std::llround(double(seen[k].first) / 1e9 * 50));
        EXPECT_EQ(seen[k].second, uint32_t(n - n % 2)) << "frame " << n;
    }
    // Only the frames made draw the window's picture.
    EXPECT_LE(viewsMade, delivered / 2 + 2);
    if (!testing_support::addressSanitized) {
        EXPECT_LT(after - before, 4 * 1024) << before << " KiB -> " << after << " KiB";
    }
}

TEST_F(OutputGraphTest, WindowOverTheControlShowsTheNewestFrame)
{
    QWidget control;
    control.resize(160, 120);
    control.show();
    OutputGraph output;
    // Opaque red in premultiplied BGRA.
    auto red = [](uint8_t *bgra, int stride, int w, int h, int64_t, const uint8_t *) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t *p = bgra + std::ptrdiff_t(y) * stride + x * 4;
                // The bytes lie in the order blue, green, red, alpha.
                p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
            }
        }
    };
    ASSERT_TRUE(output.build(64, 48, 25, 0, red, &control));
    FrameDisplay *display = output.display();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->parentWidget(), &control);
    // The window covers the whole control, although the frame is only 64 x 48.
    EXPECT_EQ(display->geometry(), QRect(0, 0, 160, 120));

    QElapsedTimer waited;
    waited.start();
    // The frame is handed over through this thread's event loop, so merely sleeping here would not
    // let it arrive.
    while (display->currentFrame().isNull() && waited.elapsed() < PullTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(display->currentFrame().isNull());
    EXPECT_EQ(display->currentFrame().size(), QSize(64, 48));
    // Grabbing makes the widget paint itself, so this checks what is drawn and not just the frame
    // it holds.
    const QImage shot = display->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(80, 60)), QColor(Qt::red));

    output.stop();
    EXPECT_EQ(output.display(), nullptr);
    // A hand-over still queued finds nothing to reach.
    QCoreApplication::processEvents();
}

// A source that draws the window's picture: the window gets it at its own size, and none
// while it is hidden.
TEST_F(OutputGraphTest, WindowGetsItsPictureAtTheSizeItIsShownAndNoneWhileHidden)
{
    // Differs from the 64 x 48 frame on purpose of the check below, which tells the two sizes
    // apart.
    QWidget control;
    control.resize(40, 30);
    control.show();
    OutputGraph output;
    std::atomic<int> views { 0 };
    auto green = [&views](uint8_t *bgra, int stride, int w, int h, int64_t n,
                     const uint8_t *previous, const FrameView *view, SharedPicture *) {
        writeFrameNumber(bgra, stride, w, h, n, previous);
        // A null view means no window picture is wanted, but the output's own frame must be
        // complete by then.
        if (!view)
            return true;
        ++views;
        for (int y = 0; y < view->height; ++y)
            std::fill_n(reinterpret_cast<uint32_t *>(view->bits + std::ptrdiff_t(y) * view->stride),
                view->width, 0xff00ff00u);
        return true;
    };
    ASSERT_TRUE(output.buildWithView(64, 48, 50, 0, green, &control));
    FrameDisplay *display = output.display();
    ASSERT_NE(display, nullptr);

    QElapsedTimer waited;
    waited.start();
    while (display->currentFrame().isNull() && waited.elapsed() < PullTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(display->currentFrame().isNull());
    // The size of the control, so the window holds the picture drawn for it and not the frame
    // scaled down.
    EXPECT_EQ(display->currentFrame().size(), QSize(40, 30));
    EXPECT_EQ(QColor(display->grab().toImage().pixel(20, 15)), QColor(Qt::green));
    ASSERT_TRUE(output.pullTapFrame(PullTimeoutMs)) << "the tap still gets whole frames";

    control.hide();
    QCoreApplication::processEvents();
    // Frames keep flowing to the tap; the source is asked for no picture of the window.
    ASSERT_TRUE(output.pullTapFrame(PullTimeoutMs));
    // Read after a frame has been pulled since the hiding, so that earlier pictures are already
    // counted.
    const int hidden = views.load();
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(output.pullTapFrame(PullTimeoutMs));
    // One more is allowed for a frame that was being composed when the window was hidden.
    EXPECT_LE(views.load(), hidden + 1);
    output.stop();
}

// A window shown at the frame's own size shows the output's frame itself: the source is
// asked for no picture of the window, the window holds frames of the pool while the output
// goes on, and what it shows is the frame as composed.
TEST_F(OutputGraphTest, AWindowAtTheFramesSizeShowsTheFrameItself)
{
    // Exactly the frame's size, the condition under which no separate window picture is asked for.
    QWidget control;
    control.resize(64, 48);
    control.show();
    OutputGraph output;
    std::atomic<int> views { 0 };
    std::atomic<int64_t> lastMade { -1 };
    // The low 16 bits of the number fill blue and green under a full alpha: frame 258 becomes
    // 0xff000102, with blue 2 and green 1.
    auto numbered = [&](uint8_t *bgra, int stride, int w, int h, int64_t n, const uint8_t *,
                        const FrameView *view, SharedPicture *) {
        // Opaque, the frame number in blue and green.
        writeFrameNumber(bgra, stride, w, h, (n & 0xffff) | 0xff000000);
        if (view)
            ++views;
        lastMade = n;
        return true;
    };
    ASSERT_TRUE(output.buildWithView(64, 48, 50, 0, numbered, &control));
    FrameDisplay *display = output.display();
    ASSERT_NE(display, nullptr);
    // Empties the tap without waiting until the output's counter reaches the given number, with a
    // limit of 20 seconds. The counter decides, so frames missing from the tap do not matter.
    const auto runTo = [&](int64_t frames) {
        return testing_support::waitFor(
            [&] {
                output.pullTapFrame(0);
                return output.frameCounter() >= frames;
            },
            10 * PullTimeoutMs);
    };
    ASSERT_TRUE(runTo(30));
    const long before = residentKiB();
    // Far more frames than the pool holds, the window taking each.
    ASSERT_TRUE(runTo(180));
    const long after = residentKiB();
    const QImage shown = display->currentFrame();
    ASSERT_EQ(shown.size(), QSize(64, 48));
    const uint32_t value = shown.pixel(10, 10);
    EXPECT_EQ(value >> 24, 0xffu);
    // The composer goes on running, so the shown frame may be older than the last one made but not
    // newer.
    EXPECT_LE(int64_t(value & 0xffff), lastMade.load() & 0xffff);
    // With at least 180 frames out, a number of 100 or less would mean that the window had stopped
    // following.
    EXPECT_GT(int64_t(value & 0xffff), 100);
    // The painted pixel must equal the composed one exactly, which leaves no room for scaling or
    // blending.
    EXPECT_EQ(QColor(display->grab().toImage().pixel(10, 10)).rgb(), value);
    EXPECT_EQ(views.load(), 0);
    output.stop();
    if (!testing_support::addressSanitized) {
        EXPECT_LT(after - before, 4 * 1024) << before << " KiB -> " << after << " KiB";
    }
}

TEST_F(OutputGraphTest, ControlGoingFirstTakesTheWindowAlong)
{
    // Declared outside the block, so the control and its child window are destroyed while the
    // output is still running.
    OutputGraph output;
    {
        QWidget control;
        control.resize(80, 60);
        ASSERT_TRUE(output.build(32, 16, 50, 1, writeFrameNumber, &control));
        ASSERT_NE(output.display(), nullptr);
        ASSERT_TRUE(output.pullTapFrame(PullTimeoutMs));
    }
    // Frames keep flowing after the window went with its control.
    EXPECT_EQ(output.display(), nullptr);
    for (int n = 0; n < 5; ++n) {
        ASSERT_TRUE(output.pullTapFrame(PullTimeoutMs));
        // Runs whatever hand-overs are still queued, now that the window they were meant for is
        // gone.
        QCoreApplication::processEvents();
    }
    output.stop();
}
