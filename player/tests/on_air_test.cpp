#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/output_graph.h"
#include "player/process_values.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <list>

using namespace pexorin;

// The whole road of a frame: layers set on the control, composed on the output's own thread,
// read back from the output pipeline's tap.
namespace {

constexpr int kW = 360;
constexpr int kH = 288;

QImage solid(int w, int h, uint32_t argb)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(argb);
    return image;
}

uint32_t px(const TapFrame &f, int x, int y)
{
    return reinterpret_cast<const uint32_t *>(f.bytes.data() + y * f.stride)[x];
}

class OnAir : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &pv = processValues();
        pv.OutputFrameWidth = 0;
        pv.OutputFrameHeight = 0;
        for (auto &e : pv.ScrollEndPoint)
            e = 0;
        pexor = std::make_unique<Pexor>();
        pexor->setFrameSize(360);
        pexor->setFramesPerSecond(50.0f);
        ASSERT_TRUE(pexor->ensureOutputGraph());
        ASSERT_EQ(processValues().OutputFrameWidth.load(), kW);
    }
    void TearDown() override
    {
        pexor.reset();
        videos.clear();
        for (auto &e : processValues().ScrollEndPoint)
            e = 0;
    }
    // The first tap frame for which the check holds; the output runs on, so a rule that takes
    // effect between two frames shows up within a few.
    std::optional<TapFrame> waitFor(const std::function<bool(const TapFrame &)> &check)
    {
        for (int i = 0; i < 150; ++i) {
            QCoreApplication::processEvents();
            std::optional<TapFrame> f = pexor->outputGraph()->pullTapFrame(2000);
            if (!f)
                return std::nullopt;
            if (check(*f))
                return f;
        }
        return std::nullopt;
    }
    // The compositor reads the renderer's own picture, so the test keeps each one alive.
    void handOver(const QImage &video, bool lineShift)
    {
        videos.push_back(video);
        const QImage &kept = videos.back();
        pexor->compositor().handOverMainVideo(
            {kept.constBits(), int(kept.bytesPerLine()), kept.width(), kept.height(), lineShift});
    }

    std::list<QImage> videos;
    std::unique_ptr<Pexor> pexor;
};

} // namespace

TEST_F(OnAir, TapFramesFollowTheLayerRules)
{
    // Main video whose every row has its own colour, to see where rows land.
    QImage video(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kH; ++y)
        std::fill_n(reinterpret_cast<uint32_t *>(video.scanLine(y)), kW, 0xff000000u | uint32_t(y + 1));

    // Base picture: the main video as it is.
    handOver(video, false);
    auto f = waitFor([](const TapFrame &t) { return px(t, 5, 0) == 0xff000001u; });
    ASSERT_TRUE(f);
    EXPECT_EQ(px(*f, 5, kH - 1), 0xff000000u | kH);

    // Over a background a shifted picture moves one line down; the top line is the background.
    pexor->compositor().SetBitmapOverlay(49, solid(kW, kH, 0xff00ff00), 0, 0, -1, 255, 0, 0);
    handOver(video, true);
    f = waitFor([](const TapFrame &t) { return px(t, 5, 0) == 0xff00ff00u; });
    ASSERT_TRUE(f);
    EXPECT_EQ(px(*f, 5, 1), 0xff000001u);

    // Without a background it moves one line up.
    pexor->compositor().SetBitmapOverlay(49, QImage(), 0, 0, 0, 0, 0, 0);
    f = waitFor([](const TapFrame &t) { return px(t, 5, 0) == 0xff000002u; });
    ASSERT_TRUE(f);

    // Layers: constant alpha, per-pixel alpha, colour key, and a crop by the reference size.
    handOver(solid(kW, kH, 0xff000000), false);
    pexor->compositor().SetBitmapOverlay(3, solid(8, 8, 0xffff0000), 10, 10, -1, 128, 0, 0);
    pexor->compositor().SetBitmapOverlay(4, solid(8, 8, 0x80c80000), 30, 10, -2, 255, 0, 0);
    QImage keyed = solid(8, 8, 0xff00ff00);
    keyed.setPixel(0, 0, 0xff100010);
    pexor->compositor().SetBitmapOverlay(5, keyed, 50, 10, 0x100010, 255, 0, 0);
    QImage columns(kW, 4, QImage::Format_ARGB32);
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < 4; ++y)
            columns.setPixel(x, y, 0xff000000u | uint32_t(x % 256));
    pexor->compositor().SetBitmapOverlay(6, columns, 0, 100, -1, 255, 0, 0);
    pexor->MoveOverlay(6, 0, 100, kW - 20, -1, kW - 20, kH);

    f = waitFor([](const TapFrame &t) { return px(t, 11, 11) == 0xff800000u; });
    ASSERT_TRUE(f);
    const struct {
        const char *rule;
        int x, y;
        uint32_t expected;
    } cases[] = {
        {"constant alpha 128 over black", 12, 12, 0xff800000u},
        {"per-pixel alpha of a premultiplied-by-load picture", 31, 11, 0xff640000u},
        {"key colour is transparent", 50, 10, 0xff000000u},
        {"other colours of a keyed layer show", 51, 10, 0xff00ff00u},
        {"reference 20 narrower crops 10 at the left", 0, 101, 0xff00000au},
        {"crop keeps its width", kW - 20, 101, 0xff000000u},
    };
    for (const auto &c : cases)
        EXPECT_EQ(px(*f, c.x, c.y), c.expected) << c.rule;
}

TEST_F(OnAir, AScrollOutRaisesScrollOverOnce)
{
    QSignalSpy spy(pexor.get(), &Pexor::ScrollOver);
    handOver(solid(kW, kH, 0xff000000), false);
    // A bar moving left 8 pixels a frame leaves after (400 - 360) / 8 frames.
    pexor->compositor().SetBitmapOverlay(7, solid(400, 4, 0xffffffff), 0, 200, -1, 255, -8, 0);
    auto f = waitFor([](const TapFrame &t) { return px(t, 0, 200) == 0xffffffffu; });
    ASSERT_TRUE(f);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() > 0; }, 5000));
    // Frames go on; the layer stopped and no second report comes.
    for (int i = 0; i < 20; ++i)
        waitFor([](const TapFrame &) { return true; });
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 7);

    // Text layers report as their slot + 100.
    pexor->SetTextOverlay(2, "Breaking", 0, 250, "Arial", 12, 1, 0, 0x00FFFFFF, -1, -40, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() > 1; }, 5000));
    for (int i = 0; i < 20; ++i)
        waitFor([](const TapFrame &) { return true; });
    QCoreApplication::processEvents();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 102);
}
