// The colour-range key of SetChromaKey on picture layers set by the overlay members.
#include "player/compositor.h"
#include "player/process_values.h"
#include "platform/handles.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using pexorin::Compositor;

namespace {

constexpr int kW = 64;
constexpr int kH = 48;
constexpr int kLayer = 34;
constexpr int32_t kRed = 0x000000ff; // 0x00BBGGRR
constexpr uint32_t kGreen = 0xff00ff00u;
constexpr uint32_t kBlue = 0xff0000ffu;
const QRect kMiddle(16, 12, 32, 24);

uint32_t px(const QImage &image, int x, int y)
{
    return reinterpret_cast<const uint32_t *>(image.constScanLine(y))[x];
}

// Blue with a pure red middle and a black corner.
QImage banner()
{
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter painter(&image);
    painter.fillRect(kMiddle, QColor(255, 0, 0));
    painter.fillRect(QRect(0, 0, 4, 4), Qt::black);
    return image;
}

class OverlayKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &pv = pexorin::processValues();
        pv.OutputFrameWidth = kW;
        pv.OutputFrameHeight = kH;
        comp.setFrameSize(kW, kH);
        video.fill(kGreen);
        comp.handOverMainVideo(
            {video.constBits(), int(video.bytesPerLine()), video.width(), video.height(), false});
    }
    void TearDown() override
    {
        comp.withdrawMainVideo(video.constBits());
        pexorin::processValues().OutputFrameWidth = 0;
        pexorin::processValues().OutputFrameHeight = 0;
    }
    QImage frame()
    {
        comp.composeFrame(nullptr, 0, 0, 0, n++);
        return comp.lastFrame();
    }
    const QImage &picture() { return comp.bitmapSlot(kLayer).picture; }

    Compositor comp;
    QImage video{kW, kH, QImage::Format_ARGB32_Premultiplied};
    int64_t n = 0;
};

} // namespace

TEST_F(OverlayKeyTest, RangeKeyShowsTheVideoThroughAPictureLayer)
{
    // Key colour black, as the squeeze's banner is set.
    comp.SetBitmapOverlay(kLayer, banner(), 0, 0, 0, 255, 0, 0);
    EXPECT_EQ(px(frame(), 32, 24), 0xffff0000u);

    comp.SetChromaKey(kLayer, kRed, 1);
    const QImage keyed = frame();
    EXPECT_EQ(px(keyed, 32, 24), kGreen) << "the middle is keyed out";
    EXPECT_EQ(px(keyed, 2, 2), kGreen) << "the colour key still holds";
    EXPECT_EQ(px(keyed, 60, 40), kBlue);
    // The soft edge: three of nine neighbours keyed leave 170 of the blue.
    EXPECT_EQ(px(picture(), 15, 24), 0xaa0000aau);
    EXPECT_EQ(px(picture(), 32, 24), 0u);
    EXPECT_EQ(px(picture(), 2, 2), 0u);

    // Keyed once per picture change, not per frame.
    const qint64 made = picture().cacheKey();
    frame();
    EXPECT_EQ(picture().cacheKey(), made);

    // A fade step sets the same pixels: the keyed picture is kept. Other pixels are keyed as
    // they are set.
    comp.SetBitmapOverlay(kLayer, banner(), 0, 0, 0, 128, 0, 0);
    EXPECT_EQ(picture().cacheKey(), made);
    QImage moved = banner();
    moved.fill(QColor(255, 0, 0));
    QPainter(&moved).fillRect(QRect(0, 0, kW, 8), QColor(0, 0, 255));
    comp.SetBitmapOverlay(kLayer, moved, 0, 0, 0, 128, 0, 0);
    EXPECT_EQ(px(picture(), 32, 2), kBlue);
    EXPECT_EQ(px(picture(), 32, 24), 0u);
    comp.SetBitmapOverlay(kLayer, banner(), 0, 0, 0, 128, 0, 0);
    EXPECT_EQ(px(picture(), 32, 24), 0u);
    // An empty range shows the red again.
    comp.SetChromaKey(kLayer, -1, -1);
    EXPECT_EQ(px(picture(), 32, 24), 0xffff0000u);
    EXPECT_EQ(px(picture(), 2, 2), 0u);
}

TEST_F(OverlayKeyTest, KeySetBeforeThePictureAndWindowRefreshesKeepIt)
{
    comp.SetChromaKey(kLayer + 50, kRed, 1);
    // No colour key: the picture is opaque but for the range.
    comp.SetBitmapOverlay(kLayer, banner(), 0, 0, -1, 255, 0, 0);
    EXPECT_EQ(px(picture(), 32, 24), 0u);
    EXPECT_EQ(px(picture(), 2, 2), 0xff000000u);

    // A window that paints nothing: the picture is rebuilt from the one before its key, so the
    // keyed middle does not turn opaque black.
    EXPECT_EQ(comp.UpdateBitmapOverlayFromWindow(kLayer, 123456), 0);
    EXPECT_EQ(px(frame(), 32, 24), kGreen);
    EXPECT_EQ(px(picture(), 60, 40), kBlue);

    // A window that paints red over the corner: keyed as well.
    class Painter : public QWidget {
    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter(this).fillRect(QRect(0, 0, 8, 8), QColor(255, 0, 0));
        }
    } window;
    window.resize(kW, kH);
    EXPECT_EQ(comp.UpdateBitmapOverlayFromWindow(
                  kLayer, int32_t(platform::handles::windowHandle(&window))),
              0);
    EXPECT_EQ(px(picture(), 3, 3), 0u);
    EXPECT_EQ(px(picture(), 32, 24), 0u);
    EXPECT_EQ(px(frame(), 60, 40), kBlue);
}

TEST_F(OverlayKeyTest, APictureWrittenByALayerRendererIsLeftToIt)
{
    comp.SetBitmapOverlay(kLayer, banner(), 0, 0, -1, 255, 0, 0);
    QImage frameOfLayer = banner().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        std::lock_guard guard(comp.frameLock());
        comp.bitmapSlot(kLayer).picture = frameOfLayer;
    }
    comp.SetChromaKey(kLayer, kRed, 1);
    EXPECT_EQ(picture().cacheKey(), frameOfLayer.cacheKey());
    // Emptied, the slot keeps no picture behind.
    comp.SetBitmapOverlay(kLayer, QImage(), 0, 0, -1, 255, 0, 0);
    EXPECT_TRUE(comp.bitmapSlot(kLayer).unkeyed.isNull());
}
