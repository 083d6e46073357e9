#include "player/blend.h"
#include "player/compositor.h"
#include "player/process_values.h"
#include "platform/handles.h"
#include "platform/text_picture.h"

#include <cstring>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

using pexorin::Compositor;
using pexorin::MainVideo;
using pexorin::SharedPicture;
namespace blend = pexorin::blend;

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

uint32_t px(const QImage &image, int x, int y)
{
    return reinterpret_cast<const uint32_t *>(image.constScanLine(y))[x];
}

QImage solid(int w, int h, uint32_t argb, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    image.fill(argb);
    return image;
}

// A picture whose every row is a different opaque colour, to see which row lands where.
QImage rowCoded(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = 0xff000000u | uint32_t(y + 1);
    }
    return image;
}

// An opaque picture whose every pixel differs from its neighbours.
QImage gradient()
{
    QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 90));
    return image;
}

struct Posted {
    int message;
    int64_t wParam;
    int64_t lParam;
    bool operator==(const Posted &) const = default;
};

class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto &pv = pexorin::processValues();
        pv.OutputFrameWidth = kW;
        pv.OutputFrameHeight = kH;
        pv.ScrollStepFactor = 1;
        for (auto &e : pv.ScrollEndPoint)
            e = 0;
        comp.setFrameSize(kW, kH);
        comp.setPostMessage([this](int m, int64_t w, int64_t l) { posted.push_back({m, w, l}); });
        Compositor::resetLiveWindowCounter();
    }
    void TearDown() override
    {
        auto &pv = pexorin::processValues();
        pv.OutputFrameWidth = 0;
        pv.OutputFrameHeight = 0;
        pv.ScrollStepFactor = 1;
        for (auto &e : pv.ScrollEndPoint)
            e = 0;
    }
    QImage frame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            comp.composeFrame(nullptr, 0, 0, 0, n++);
        return comp.lastFrame();
    }
    void handOver(const QImage &video, bool lineShift = false)
    {
        comp.handOverMainVideo(
            {video.constBits(), int(video.bytesPerLine()), video.width(), video.height(), lineShift});
    }
    void setBitmap(int index, const QImage &picture, int x, int y, int key = -1, int alpha = 255,
                   int sx = 0, int sy = 0)
    {
        comp.SetBitmapOverlay(index, picture, x, y, key, alpha, sx, sy);
    }

    Compositor comp;
    std::vector<Posted> posted;
    int64_t n = 0;
};

// The overlay members, on the same small frame.
class OverlayTest : public CompositorTest {};

} // namespace

TEST(BlendKernels, SourceOverAndConstantAlpha)
{
    struct Case {
        uint32_t src, dst, alpha, expected;
    };
    const Case cases[] = {
        {0xff102030, 0xffa0b0c0, 255, 0xff102030}, // opaque source replaces
        {0x00000000, 0xffa0b0c0, 255, 0xffa0b0c0}, // empty source keeps
        {0x80400000, 0xff0000ff, 255, 0xff40007f}, // half red over blue, premultiplied
        {0xffff0000, 0xff000000, 128, 0xff800000}, // constant half alpha
        {0xffff0000, 0x00000000, 128, 0x80800000},
        {0x80800000, 0xff000000, 128, 0xff400000}, // both alphas multiply
    };
    for (const Case &c : cases) {
        // Long rows go through the chunked paths as well as the tail.
        for (int count : {1, 40}) {
            std::vector<uint32_t> src(count, c.src), dst(count, c.dst);
            if (c.alpha == 255)
                blend::overRow(dst.data(), src.data(), count);
            else
                blend::overRowConstant(dst.data(), src.data(), count, c.alpha);
            for (uint32_t d : dst)
                EXPECT_EQ(d, c.expected) << std::hex << c.src << " over " << c.dst << " a "
                                         << std::dec << c.alpha << " n " << count;
        }
    }
}

TEST(BlendKernels, MixedChunkBlendsEveryPixel)
{
    std::vector<uint32_t> src(37, 0xff00ff00), dst(37, 0xff0000ff);
    src[3] = 0;          // one hole in an otherwise opaque chunk
    src[20] = 0x80000080; // one translucent pixel in the second chunk
    blend::overRow(dst.data(), src.data(), 37);
    EXPECT_EQ(dst[0], 0xff00ff00u);
    EXPECT_EQ(dst[3], 0xff0000ffu);
    EXPECT_EQ(dst[20], 0xff0000ffu);
    EXPECT_EQ(dst[36], 0xff00ff00u);
}

// Every source alpha and channel value against the plain formula, through the vector chunks
// (mixed with opaque and empty pixels so every branch is taken) and the scalar tail.
TEST(BlendKernels, VectorPathsMatchTheFormula)
{
    const auto scaled = [](uint32_t x, uint32_t a) { return (2 * x * a + 255) / 510; };
    const auto reference = [&](uint32_t s, uint32_t d) {
        const uint32_t ia = 255 - (s >> 24);
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= (((s >> shift) & 0xff) + scaled((d >> shift) & 0xff, ia)) << shift;
        return out;
    };
    const auto times = [&](uint32_t s, uint32_t a) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= scaled((s >> shift) & 0xff, a) << shift;
        return out;
    };
    std::vector<uint32_t> src, dst;
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t c = 0; c <= a; c += 3) {
            src.push_back(a << 24 | c << 16 | (c / 2) << 8 | (c / 3));
            dst.push_back(0xff000000u | ((c * 7 + a) & 0xff) << 16 | (255 - c) << 8 | a);
        }
    }
    for (size_t i = 0; i < 64; ++i) { // an opaque and an empty chunk among the mixed ones
        src[i * 37 % src.size()] = 0xff336699u;
        src[(i * 53 + 9) % src.size()] = 0;
    }
    const int count = int(src.size()); // not a multiple of the chunk: the tail runs too
    std::vector<uint32_t> over = dst, onto(dst.size()), constant = dst;
    blend::overRow(over.data(), src.data(), count);
    blend::overRowOnto(onto.data(), dst.data(), src.data(), count);
    blend::overRowConstant(constant.data(), src.data(), count, 77);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(over[i], reference(src[i], dst[i])) << std::hex << src[i] << " over " << dst[i];
        ASSERT_EQ(onto[i], reference(src[i], dst[i])) << std::hex << src[i] << " onto " << dst[i];
        ASSERT_EQ(constant[i], reference(times(src[i], 77), dst[i]))
            << std::hex << src[i] << " at 77 over " << dst[i];
    }
}

TEST(BlendOverlayPicture, KeyOwnAlphaAndOpaque)
{
    struct Case {
        const char *name;
        uint32_t pixel;
        QImage::Format format;
        int32_t key;
        uint32_t expected;
    };
    const Case cases[] = {
        {"key RGB(16,0,16) hits", 0xff100010, QImage::Format_ARGB32, 1048592, 0},
        {"key misses", 0xff100011, QImage::Format_ARGB32, 1048592, 0xff100011},
        {"key laid out RRGGBB", 0xff0000ff, QImage::Format_ARGB32, 0x000000ff, 0},
        {"no key ignores alpha", 0x10203040, QImage::Format_ARGB32, -1, 0xff203040},
        {"own alpha premultiplies", 0x80c80000, QImage::Format_ARGB32, -2, 0x80640000},
        {"own alpha zero", 0x00ffffff, QImage::Format_ARGB32, -2, 0},
        {"24-bit with -2 keys FFFFFE", 0xfffffffe, QImage::Format_RGB888, -2, 0},
        {"24-bit with -2 else opaque", 0xff102030, QImage::Format_RGB888, -2, 0xff102030},
    };
    // Small pictures, and one large enough to be made in frame memory.
    for (const QSize size : {QSize(3, 2), QSize(1024, 512)}) {
        for (const Case &c : cases) {
            const QImage source = solid(size.width(), size.height(), c.pixel,
                                        QImage::Format_ARGB32).convertToFormat(c.format);
            const QImage before = source.copy();
            const QImage out = blend::overlayPicture(source, c.key);
            ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied) << c.name;
            EXPECT_EQ(px(out, 0, 0), c.expected) << c.name << " " << size.width();
            EXPECT_EQ(px(out, size.width() - 1, size.height() - 1), c.expected) << c.name;
            EXPECT_EQ(source, before) << c.name << ": the caller's picture is left alone";
        }
    }
}

TEST(BlendFieldShift, OddOutputLinesMoveOneStep)
{
    // Drawn at y 100, rows 1, 3, 5... land on odd output lines and move 2 pixels left.
    QImage picture(8, 51, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 51; ++y)
        for (int x = 0; x < 8; ++x)
            reinterpret_cast<uint32_t *>(picture.scanLine(y))[x] = uint32_t(x);
    QImage shifted = picture.copy();
    blend::fieldShift(shifted, 100, -2);
    EXPECT_EQ(px(shifted, 0, 0), 0u);
    EXPECT_EQ(px(shifted, 0, 1), 2u);
    EXPECT_EQ(px(shifted, 5, 49), 7u);
    EXPECT_EQ(px(shifted, 7, 49), 7u); // left behind keeps its value
    EXPECT_EQ(px(shifted, 3, 50), 3u);

    QImage right = picture.copy();
    blend::fieldShift(right, -3, 1); // y + row odd for even rows
    EXPECT_EQ(px(right, 1, 0), 0u);
    EXPECT_EQ(px(right, 1, 1), 1u);

    QImage still = picture.copy();
    blend::fieldShift(still, 100, 0);
    EXPECT_EQ(still, picture);
}

TEST_F(CompositorTest, BasePictureFromVideoBackgroundOrPreviousContent)
{
    EXPECT_EQ(px(frame(), 5, 5), 0u); // cleared at creation

    const QImage video = solid(kW, kH, 0xff0000ff, QImage::Format_ARGB32_Premultiplied);
    handOver(video);
    EXPECT_EQ(px(frame(), 10, 10), 0xff0000ffu);

    // Background under a video with a transparent hole.
    QImage holed = video.copy();
    reinterpret_cast<uint32_t *>(holed.scanLine(20))[30] = 0;
    reinterpret_cast<uint32_t *>(holed.scanLine(21))[30] = 0x80800000;
    handOver(holed);
    setBitmap(49, solid(kW, kH, 0xff00ff00), 500, 500, -1, 0); // its place and alpha don't matter
    const QImage f = frame();
    EXPECT_EQ(px(f, 10, 10), 0xff0000ffu);
    EXPECT_EQ(px(f, 30, 20), 0xff00ff00u);
    EXPECT_EQ(px(f, 30, 21), 0xff807f00u);

    // A smaller background is stretched over the whole frame.
    setBitmap(49, solid(4, 4, 0xffffff00), 0, 0);
    comp.withdrawMainVideo(holed.constBits());
    const QImage stretched = frame();
    EXPECT_EQ(px(stretched, 0, 0), 0xffffff00u);
    EXPECT_EQ(px(stretched, kW - 1, kH - 1), 0xffffff00u);

    // Nothing at all: the frame keeps what it held, layers included.
    setBitmap(49, QImage(), 0, 0);
    setBitmap(0, solid(2, 2, 0xff123456), 1, 1);
    EXPECT_EQ(px(frame(), 60, 40), 0xffffff00u);
    EXPECT_EQ(px(frame(), 1, 1), 0xff123456u);
}

TEST_F(CompositorTest, LineShiftDownOverBackgroundUpWithout)
{
    const QImage video = rowCoded(kW, kH);
    // Without background the DV picture moves one line up; the bottom line keeps its content.
    comp.SetBitmapOverlay(49, solid(kW, kH, 0xffabcdef), 0, 0, -1, 255, 0, 0);
    frame();
    comp.SetBitmapOverlay(49, 0, 0, 0, 0, 0, 0, 0);
    handOver(video, true);
    QImage f = frame();
    EXPECT_EQ(px(f, 3, 0), 0xff000002u);
    EXPECT_EQ(px(f, 3, kH - 2), 0xff000000u | kH);
    EXPECT_EQ(px(f, 3, kH - 1), 0xffabcdefu);

    // Over a background it moves one line down; the top line shows the background.
    setBitmap(49, solid(kW, kH, 0xff00ff00), 0, 0);
    f = frame();
    EXPECT_EQ(px(f, 3, 0), 0xff00ff00u);
    EXPECT_EQ(px(f, 3, 1), 0xff000001u);
    EXPECT_EQ(px(f, 3, kH - 1), 0xff000000u | (kH - 1));

    // No line shift: rows where they are.
    handOver(video, false);
    f = frame();
    EXPECT_EQ(px(f, 3, 0), 0xff000001u);
    EXPECT_EQ(px(f, 3, kH - 1), 0xff000000u | kH);
}

// A main video the renderer left to be line-blended is drawn exactly as the blended picture
// would be: with and without a background, with and without the DV line shift.
TEST_F(CompositorTest, LineBlendedMainVideoMatchesTheBlendedPicture)
{
    QImage video(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kH; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(video.scanLine(y));
        for (int x = 0; x < kW; ++x)
            row[x] = (y % 3 == 0 ? 0xff000000u : 0x80000000u) | uint32_t((y * 37 + x * 11) % 128);
    }
    QImage blended(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kH; ++y) {
        if (y == 0 || y == kH - 1) {
            std::memcpy(blended.scanLine(y), video.constScanLine(y), size_t(kW) * 4);
            continue;
        }
        blend::lineBlendRow(video.constScanLine(y - 1), video.constScanLine(y),
                            video.constScanLine(y + 1), blended.scanLine(y), kW * 4);
    }
    for (const bool background : {false, true}) {
        for (const bool lineShift : {false, true}) {
            SCOPED_TRACE(testing::Message() << "background " << background << ", line shift "
                                            << lineShift);
            if (background)
                setBitmap(49, solid(kW, kH, 0xff30c050), 0, 0);
            else
                comp.SetBitmapOverlay(49, 0, 0, 0, 0, 0, 0, 0);
            handOver(blended, lineShift);
            const QImage want = frame();
            MainVideo held{video.constBits(), int(video.bytesPerLine()), kW, kH, lineShift};
            held.lineBlend = true;
            comp.handOverMainVideo(held);
            EXPECT_EQ(frame(), want);
            // Where the base covers the frame it is also made band by band into the delivery.
            if (background || !lineShift) {
                QImage out(kW, kH, QImage::Format_ARGB32_Premultiplied);
                comp.composeFrame(out.bits(), int(out.bytesPerLine()), kW, kH, n++);
                EXPECT_EQ(out, want);
            }
        }
    }
}

TEST_F(CompositorTest, MainVideoOfAnotherSizeCopiesTheCommonPart)
{
    const QImage small = solid(20, 10, 0xff0000ff, QImage::Format_ARGB32_Premultiplied);
    const QImage big = solid(200, 100, 0xffff0000, QImage::Format_ARGB32_Premultiplied);
    handOver(small);
    QImage f = frame();
    EXPECT_EQ(px(f, 19, 9), 0xff0000ffu);
    EXPECT_EQ(px(f, 20, 9), 0u);
    EXPECT_EQ(px(f, 19, 10), 0u);
    EXPECT_TRUE(comp.handOverMainVideo({big.constBits(), int(big.bytesPerLine()), 200, 100, true}));
    f = frame();
    EXPECT_EQ(px(f, kW - 1, kH - 2), 0xffff0000u);

    // Delivered into a picture of another size: the common part.
    std::vector<uint32_t> out(100 * 10, 0x11111111u);
    comp.composeFrame(reinterpret_cast<uint8_t *>(out.data()), 400, 100, 10, n++);
    EXPECT_EQ(out[63], 0xffff0000u);
    EXPECT_EQ(out[64], 0x11111111u);
}

// The frame is made in bands of rows: layers that cross band edges, and delivery into a
// picture at an odd address and stride, give the same picture as a frame kept whole.
TEST_F(CompositorTest, DeliveredFrameMatchesTheComposedFrameAcrossBands)
{
    const QImage video = gradient();
    handOver(video);
    setBitmap(1, solid(30, 21, 0x80ffffff), 5, 13, -2);  // crosses the first band edge
    setBitmap(2, solid(70, 5, 0xff00ff00), -3, 30);      // wider than the frame, clipped
    setBitmap(3, solid(10, 40, 0xff0000ff), 50, 20, -1, 128);
    const int stride = kW * 4 + 12;
    std::vector<uint8_t> banded(size_t(stride) * kH + 8, 0xee);
    std::vector<uint8_t> whole = banded;
    comp.composeFrame(banded.data() + 4, stride, kW, kH, n++);
    EXPECT_TRUE(comp.lastFrame().isNull()) << "a frame made in bands is not kept";
    comp.keepFrames(true);
    comp.composeFrame(whole.data() + 4, stride, kW, kH, n++);
    const QImage f = comp.lastFrame();
    for (int y = 0; y < kH; ++y) {
        ASSERT_EQ(std::memcmp(banded.data() + 4 + ptrdiff_t(y) * stride, f.constScanLine(y),
                              kW * 4), 0) << "row " << y;
    }
    EXPECT_EQ(banded, whole);
    EXPECT_EQ(banded[3], 0xee);
    EXPECT_EQ(px(f, 6, 14), 0xff8ca3adu); // half white over (24, 70, 90)
}

// Frames made in bands are not kept: a later frame whose base leaves pixels undrawn starts
// from the picture the frame before was delivered into.
TEST_F(CompositorTest, UndrawnPixelsKeepTheFrameDeliveredBefore)
{
    const int stride = kW * 4;
    using Picture = std::vector<uint8_t>;
    auto at = [](const Picture &p, int x, int y) {
        uint32_t v;
        std::memcpy(&v, p.data() + ptrdiff_t(y) * kW * 4 + x * 4, 4);
        return v;
    };
    const QImage red = solid(kW, kH, 0xffff0000, QImage::Format_ARGB32_Premultiplied);
    handOver(red);
    setBitmap(0, solid(2, 2, 0xff123456), 1, 1);
    Picture a(size_t(stride) * kH), b = a, c = a;
    comp.composeFrame(a.data(), stride, kW, kH, n++);

    // DV without a background: one line up, the bottom line as delivered before.
    const QImage coded = rowCoded(kW, kH);
    handOver(coded, true);
    setBitmap(0, QImage(), 0, 0);
    comp.composeFrame(b.data(), stride, kW, kH, n++, a.data());
    EXPECT_EQ(at(b, 3, 0), 0xff000002u);
    EXPECT_EQ(at(b, 3, kH - 1), 0xffff0000u);

    // No base at all: the whole frame as delivered before, the new layer over it.
    comp.withdrawMainVideo(coded.constBits());
    setBitmap(0, solid(2, 2, 0xff00ff00), 10, 10);
    comp.composeFrame(c.data(), stride, kW, kH, n++, b.data());
    EXPECT_EQ(at(c, 3, 0), 0xff000002u);
    EXPECT_EQ(at(c, 3, kH - 1), 0xffff0000u);
    EXPECT_EQ(at(c, 10, 10), 0xff00ff00u);
}

TEST_F(CompositorTest, HandOverReportsANewRendererAndWithdrawKeepsOthers)
{
    const QImage a = solid(kW, kH, 0xff0000ff, QImage::Format_ARGB32_Premultiplied);
    const QImage b = solid(kW, kH, 0xff00ff00, QImage::Format_ARGB32_Premultiplied);
    MainVideo va{a.constBits(), int(a.bytesPerLine()), kW, kH, false};
    MainVideo vb{b.constBits(), int(b.bytesPerLine()), kW, kH, false};
    EXPECT_TRUE(comp.handOverMainVideo(va));
    EXPECT_FALSE(comp.handOverMainVideo(va));
    EXPECT_TRUE(comp.handOverMainVideo(vb));
    comp.withdrawMainVideo(a.constBits()); // an old renderer going away leaves the new picture
    EXPECT_EQ(px(frame(), 0, 0), 0xff00ff00u);
}

TEST_F(CompositorTest, LayersCropScaleAndAlpha)
{
    QImage columns(kW, 4, QImage::Format_ARGB32);
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < 4; ++y)
            columns.setPixel(x, y, 0xff000000u | uint32_t(x));

    struct Case {
        const char *name;
        int refW, drawnW;
        int probeX;
        uint32_t expected;
    };
    const Case cases[] = {
        {"reference = output draws all", kW, -1, 0, 0xff000000},
        {"reference - 10 crops 5 each side", kW - 10, kW - 10, 0, 0xff000005},
        {"cropped width is 54", kW - 10, kW - 10, 54, 0xff000000},
        {"right edge of the crop", kW - 10, kW - 10, 53, 0xff00003a},
        {"reference larger draws nothing", kW + 2, -1, 3, 0xff000000},
        {"drawn width doubles", kW, 2 * kW, 0, 0xff000000},
    };
    for (const Case &c : cases) {
        setBitmap(49, solid(kW, kH, 0xff000000), 0, 0);
        setBitmap(0, columns, 0, 10);
        comp.MoveOverlay(0, 0, 10, c.drawnW, -1, c.refW, kH);
        EXPECT_EQ(px(frame(), c.probeX, 11), c.expected) << c.name;
    }
    // Stretched to twice the width: column 40 of the frame shows picture column 20.
    EXPECT_NEAR(int(px(comp.lastFrame(), 40, 11) & 0xff), 20, 1);

    // Constant alpha over black, then hidden, then shown again.
    setBitmap(3, solid(4, 4, 0xffff0000), 0, 0, -1, 128);
    EXPECT_EQ(px(frame(), 1, 1), 0xff800000u);
    comp.SetOverlayAlpha(3, 256);
    EXPECT_EQ(px(frame(), 1, 1), 0xff000000u);
    comp.SetOverlayAlpha(53, 255);
    EXPECT_EQ(px(frame(), 1, 1), 0xffff0000u);

    // Per-pixel alpha and colour key.
    setBitmap(4, solid(4, 4, 0x80c80000), 10, 0, -2);
    QImage keyed = solid(4, 4, 0xff00ff00);
    keyed.setPixel(0, 0, 0xff100010);
    setBitmap(5, keyed, 20, 0, 1048592);
    const QImage f = frame();
    EXPECT_EQ(px(f, 11, 1), 0xff640000u);
    EXPECT_EQ(px(f, 20, 0), 0xff000000u);
    EXPECT_EQ(px(f, 21, 0), 0xff00ff00u);
}

// A layer at a constant alpha looks the same whether it stays, is cropped, scrolls partly off
// the frame or fades: each frame against the rule for that place and alpha.
TEST_F(CompositorTest, AConstantAlphaLayerIsTheSameInEveryFrameItStaysScrollsOrFades)
{
    const QImage under = gradient();
    setBitmap(49, under, 0, 0);
    QImage picture(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgba(x * 6, y * 12, 200, (x * y * 7 + 30) % 256));
    const QImage layer = blend::overlayPicture(picture, -2);
    // Cropped by two columns each side: picture columns 2..37 at x0, rows at y 9.
    const auto expected = [&](int x0, uint32_t alpha) {
        QImage f = under.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int r = 0; r < 20; ++r) {
            for (int c = 0; c < 36; ++c) {
                const int x = x0 + c;
                if (x < 0 || x >= kW)
                    continue;
                auto *d = reinterpret_cast<uint32_t *>(f.scanLine(9 + r)) + x;
                blend::overRowConstant(
                    d, reinterpret_cast<const uint32_t *>(layer.constScanLine(r)) + 2 + c, 1, alpha);
            }
        }
        return f;
    };
    const auto set = [&](int x, int step, int alpha) {
        setBitmap(3, picture, x, 9, -2, alpha, step, 0);
        comp.MoveOverlay(3, x, 9, 36, 20, kW - 4, kH);
    };

    set(10, 0, 150);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(frame(), expected(10, 150)) << "steady, frame " << i;
    set(-6, 2, 150);
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(frame(), expected(-6 + 2 * i, 150)) << "scrolling, frame " << i;
    set(10, 0, 150);
    for (int alpha : {140, 90, 90, 90, 200, 20}) {
        comp.SetOverlayAlpha(3, alpha);
        ASSERT_EQ(frame(), expected(10, uint32_t(alpha))) << "alpha " << alpha;
    }

    // Drawn at another size: the frames that follow the first look like it.
    comp.MoveOverlay(3, 4, 9, 72, 30, kW - 4, kH);
    const QImage first = frame();
    EXPECT_NE(first, expected(10, 20));
    EXPECT_EQ(frame(), first);
    EXPECT_EQ(frame(), first);
}

TEST_F(CompositorTest, LayersDrawInIndexOrderAndNeverSlot49)
{
    setBitmap(49, solid(kW, kH, 0xff000000), 0, 0);
    setBitmap(7, solid(4, 4, 0xff0000ff), 0, 0);
    setBitmap(2, solid(4, 4, 0xffff0000), 0, 0);
    EXPECT_EQ(px(frame(), 0, 0), 0xff0000ffu);
}

TEST_F(CompositorTest, HorizontalScrollUsesStepFactorAndEndPoint)
{
    pexorin::processValues().ScrollStepFactor = 2;
    setBitmap(1, solid(100, 4, 0xffffffff), 0, 0, -1, 255, -1, 0);
    std::vector<int> xs;
    for (int i = 0; i < 20; ++i) {
        frame();
        xs.push_back(comp.bitmapSlot(1).X);
    }
    EXPECT_EQ(xs[0], -2);
    EXPECT_EQ(xs[19], -40);
    // The end point became the frame width on the first step; 100 - 38 < 64 from frame 19 on.
    EXPECT_EQ(pexorin::processValues().ScrollEndPoint[1].load(), kW);
    EXPECT_EQ(posted, (std::vector<Posted>{{1027, 1, 1}}));

    // A set end point stops it earlier; a layer that starts right of 0 reports at once.
    posted.clear();
    comp.SetEndPoint(52, "", 90, 0, 0, 0, 0, 0, 0, 0, 0);
    setBitmap(2, solid(100, 4, 0xffffffff), 0, 10, -1, 255, -1, 0);
    setBitmap(3, solid(10, 4, 0xffffffff), 10, 20, -1, 255, 3, 0);
    frame(8);
    EXPECT_EQ(posted, (std::vector<Posted>{{1027, 3, 3}, {1027, 2, 2}}));

    // The control stops the layer; a second report would find no step.
    EXPECT_TRUE(comp.endBitmapScroll(2));
    EXPECT_FALSE(comp.endBitmapScroll(2));
    const int x = comp.bitmapSlot(2).X;
    frame(2);
    EXPECT_EQ(comp.bitmapSlot(2).X, x);
}

TEST_F(CompositorTest, VerticalScrollAndHiddenLayerStillReports)
{
    setBitmap(6, solid(10, 10, 0xffffffff), 0, 30, -1, 0, 0, 5);
    frame(3);
    EXPECT_EQ(comp.bitmapSlot(6).Y, 45);
    EXPECT_TRUE(posted.empty());
    frame(3);
    EXPECT_EQ(posted, (std::vector<Posted>{{1027, 6, 6}}));
    EXPECT_EQ(px(comp.lastFrame(), 1, 47), 0u); // alpha 0: never visible
}

TEST_F(CompositorTest, TextSlotDrawnScrolledAndReportedOnce)
{
    setBitmap(49, solid(kW, kH, 0xff000000), 0, 0);
    comp.SetTextOverlay(53, "WW", 2, 2, "Arial", 18, 1, 0, 0x0000ff, -1, 0, 0);
    const pexorin::TextSlot &slot = comp.textSlot(3);
    EXPECT_EQ(slot.TextHeight > 20 && slot.TextHeight < 32, true) << slot.TextHeight;
    EXPECT_GT(slot.TextWidth, 20);
    const QImage f = frame();
    int red = 0, other = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t p = px(f, x, y);
            red += p == 0xffff0000u;
            other += p != 0xff000000u && (p & 0x0000ffffu) != 0;
        }
    EXPECT_GT(red, 20); // text colour 0x00BBGGRR 0x0000ff is red
    EXPECT_EQ(other, 0);

    // An opaque background box fills the text cell.
    comp.SetTextOverlay(3, "i", 0, 0, "Arial", 18, 0, 0, 0x0000ff, 0xff0000, 0, 0);
    EXPECT_EQ(px(frame(), comp.textSlot(3).TextWidth - 1, 1), 0xff0000ffu);

    // Both steps: only horizontal moves, and one report.
    comp.SetTextOverlay(3, "scroll", 60, 0, "Arial", 10, 0, 0, 0xffffff, -1, 1, 1);
    frame(10);
    EXPECT_EQ(comp.textSlot(3).Y, 0);
    EXPECT_EQ(comp.textSlot(3).X, 70);
    EXPECT_EQ(posted, (std::vector<Posted>{{1029, 3, 3}}));
    EXPECT_TRUE(comp.endTextScroll(3));

    // Vertical only, leaving upwards.
    posted.clear();
    comp.SetTextOverlay(4, "up", 0, 0, "Arial", 10, 0, 0, 0xffffff, -1, 0, -4);
    frame(10);
    EXPECT_EQ(posted, (std::vector<Posted>{{1029, 4, 4}}));

    // An empty caption removes the layer.
    comp.SetTextOverlay(3, "", 0, 0, "Arial", 10, 0, 0, 0xffffff, -1, 0, 0);
    comp.SetTextOverlay(4, "", 0, 0, "Arial", 10, 0, 0, 0xffffff, -1, 0, 0);
    const QImage cleared = frame();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(px(cleared, x, y), 0xff000000u) << x << "," << y;
}

TEST_F(CompositorTest, ALongCaptionIsDrawnFromItsStartWithinTheTextPictureBound)
{
    const struct {
        const char *what;
        qsizetype length;
        int points;
        int scrollX;
    } cases[] = {
        { "a 1 MB line", qsizetype(1) << 20, 18, 0 },
        { "a 10 MB line, scrolling", qsizetype(10) << 20, 18, -4 },
        { "a line in a large font, drawn in pieces", 4096, 150, 0 },
    };
    setBitmap(49, solid(kW, kH, 0xff000000), 0, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString caption = QStringLiteral("WWWWWWWW");
        while (caption.size() < c.length)
            caption += QStringLiteral(" Breaking news from the council");
        caption.truncate(c.length);
        comp.SetTextOverlay(3, caption.left(8), 2, 2, "Arial", c.points, 1, 1, 0xffffff, -1, 0, 0);
        const QImage start = frame();
        comp.SetTextOverlay(3, caption, 2, 2, "Arial", c.points, 1, 1, 0xffffff, -1, c.scrollX, 0);
        const pexorin::TextSlot &slot = comp.textSlot(3);
        ASSERT_FALSE(slot.sprite.isNull());
        EXPECT_LE(slot.sprite.sizeInBytes(), platform::text_picture::kMaxBytes);
        EXPECT_LT(slot.Caption.size(), caption.size());
        EXPECT_TRUE(caption.startsWith(slot.Caption));
        EXPECT_LE(slot.TextWidth, slot.spriteOrigin.x() + slot.sprite.width());
        if (c.scrollX == 0) {
            EXPECT_EQ(frame(), start);
        }
    }
}

TEST_F(OverlayTest, AnotherControlsOpenAtAnotherSizeLeavesThisOutputsLayersAlone)
{
    // A preview control of the same process opening at the default size rewrites the process's
    // output size; this output's layers still crop, place and scroll against its own frame.
    auto &pv = pexorin::processValues();
    pv.OutputFrameWidth = 720;
    pv.OutputFrameHeight = 576;
    setBitmap(0, solid(16, 12, 0xffff00ff), 0, 0);
    comp.MoveOverlay(0, 0, 0, kW, kH, kW, kH);
    const QImage f = frame();
    EXPECT_EQ(px(f, 0, 0), 0xffff00ffu);
    EXPECT_EQ(px(f, kW - 1, kH - 1), 0xffff00ffu);
    comp.SetDestRect(0, 0, 5000, 5000);
    EXPECT_EQ(comp.destRect(), QRect(0, 0, kW, kH));
}

TEST_F(OverlayTest, LayersLaidBeforeTheOutputIsBuiltTakeItsOwnSize)
{
    // A new output lays a layer at its load, before its first open builds its frame, while the
    // process's size is the one a preview control opened at last.
    auto &pv = pexorin::processValues();
    pv.OutputFrameWidth = 720;
    pv.OutputFrameHeight = 576;
    Compositor fresh;
    fresh.SetBitmapOverlay(0, solid(20, 8, 0xffff00ff), 30, 30, -1, 255, 0, 0);
    // Placed by the layout with its own reference, which the build keeps.
    fresh.SetBitmapOverlay(1, solid(6, 6, 0xff00ff00), 4, 4, -1, 255, 0, 0);
    fresh.MoveOverlay(1, 4, 4, -1, -1, kW - 10, kH - 10);
    fresh.setFrameSize(kW, kH);
    EXPECT_EQ(fresh.bitmapSlot(0).ReferenceWidth, kW);
    EXPECT_EQ(fresh.bitmapSlot(0).ReferenceHeight, kH);
    EXPECT_EQ(fresh.bitmapSlot(1).ReferenceWidth, kW - 10);
    fresh.keepFrames(true);
    fresh.composeFrame(nullptr, 0, 0, 0, 0);
    const QImage f = fresh.lastFrame();
    EXPECT_EQ(px(f, 30, 30), 0xffff00ffu);
    EXPECT_EQ(px(f, 49, 37), 0xffff00ffu);
    // Laid after the build, a layer takes the frame's size at once.
    fresh.SetBitmapOverlay(2, solid(4, 4, 0xff0000ff), 0, 40, -1, 255, 0, 0);
    EXPECT_EQ(fresh.bitmapSlot(2).ReferenceWidth, kW);
}

TEST_F(OverlayTest, SetDestRectClampsToTheOutput)
{
    comp.setFrameSize(720, 576);
    struct Case {
        int x, y, w, h;
        QRect expected;
    };
    const Case cases[] = {
        {-10, -10, 5000, 5000, QRect(0, 0, 720, 576)},
        {719, 0, 0, 0, QRect(719, 0, 1, 1)},
        {800, 600, 10, 10, QRect(719, 575, 1, 1)},
        {100, 50, 360, 288, QRect(100, 50, 360, 288)},
    };
    for (const Case &c : cases) {
        comp.SetDestRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(comp.destRect(), c.expected) << c.x << "," << c.y << "," << c.w << "," << c.h;
    }
}

TEST_F(OverlayTest, SetChromaKeyRanges)
{
    EXPECT_EQ(comp.SetChromaKey(-1, 0x0000ff00, 40), 0);
    EXPECT_EQ(comp.mainKeyLow(), 0x0000d700);
    EXPECT_EQ(comp.mainKeyHigh(), 0x0028ff28);
    // 0x00BBGGRR in, 0x00RRGGBB out; -1 is white, not "no key".
    comp.SetChromaKey(52, 0x00102030, 0);
    EXPECT_EQ(comp.bitmapSlot(2).KeyLow.load(), 0x00302010);
    EXPECT_EQ(comp.bitmapSlot(2).KeyHigh.load(), 0x00302010);
    comp.SetChromaKey(7, -1, 5);
    EXPECT_EQ(comp.bitmapSlot(7).KeyLow.load(), 0x00fafafa);
    EXPECT_EQ(comp.bitmapSlot(7).KeyHigh.load(), 0x00ffffff);
    comp.SetChromaKey(-5, 0, 0);
    EXPECT_EQ(comp.mainKeyLow(), 0x0000d700);
}

TEST_F(OverlayTest, IndexesModuloAndNegativesDoNothing)
{
    setBitmap(50, solid(2, 2, 0xffff0000), 0, 0);
    EXPECT_FALSE(comp.bitmapSlot(0).picture.isNull());
    setBitmap(5, solid(2, 2, 0xffff0000), 0, 0);
    comp.SetBitmapOverlay(5, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(comp.bitmapSlot(5).picture.isNull());
    comp.SetImgSeqOverlay(50, "x", 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(comp.bitmapSlot(0).picture.isNull());

    setBitmap(1, solid(2, 2, 0xffff0000), 3, 4);
    comp.SetTextOverlay(2, "t", 0, 0, "Arial", 10, 0, 0, 0, -1, 0, 0);
    comp.SetEndPoint(3, "", 77, 0, 0, 0, 0, 0, 0, 0, 0);
    const int negative[] = {-1, -49, -50, -51};
    for (int i : negative) {
        setBitmap(i, solid(2, 2, 0xff00ff00), 9, 9);
        comp.SetBitmapOverlay(i, 0, 0, 0, 0, 0, 0, 0);
        comp.MoveOverlay(i, 20, 20, 5, 5, 1, 1);
        comp.SetOverlayAlpha(i, 0);
        comp.SetImgSeqOverlay(i, "", 0, 0, 0, 0, 0, 0);
        comp.SetTextOverlay(i, "", 0, 0, "", 0, 0, 0, 0, 0, 0, 0);
        comp.SetEndPoint(i, "", 1, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(comp.UpdateBitmapOverlayFromWindow(i, 0), -1);
        comp.SetPreviewWindow(i, 5);
        comp.SetPreviewWindowLIVE(i, 5);
        comp.SetCloneWindow(i, 5);
        comp.SetZorder(i, 1);
    }
    EXPECT_EQ(comp.bitmapSlot(1).Alpha, 255);
    EXPECT_EQ(comp.textSlot(2).Caption, "t");
    // Nor did a negative index land in any other slot.
    for (int k = 0; k < Compositor::kSlots; ++k) {
        SCOPED_TRACE(k);
        const auto &other = comp.bitmapSlot(k);
        EXPECT_EQ(other.picture.isNull(), k != 1);
        EXPECT_EQ(QPoint(other.X, other.Y), k == 1 ? QPoint(3, 4) : QPoint(0, 0));
        EXPECT_EQ(comp.textSlot(k).Caption.isEmpty(), k != 2);
        EXPECT_EQ(pexorin::processValues().ScrollEndPoint[k].load(), k == 3 ? 77 : 0);
    }
    for (int k = 0; k < Compositor::kWindows; ++k)
        EXPECT_EQ(comp.previewWindow(k) + comp.liveWindow(k) + comp.cloneWindow(k), 0u);

    comp.SetPreviewWindow(13, 7);
    comp.SetPreviewWindowLIVE(22, 8);
    comp.SetCloneWindow(30, 9);
    EXPECT_EQ(comp.previewWindow(3), 7u);
    EXPECT_EQ(comp.liveWindow(2), 8u);
    EXPECT_EQ(comp.cloneWindow(0), 9u);
    EXPECT_EQ(comp.FsCommand(1, "a", "b"), -1);
    EXPECT_EQ(comp.SetRTFOverlay(1, "", 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
}

TEST_F(OverlayTest, SlotPicturesAreCopies)
{
    {
        QImage mine = solid(4, 4, 0xff00ff00);
        setBitmap(0, mine, 0, 0);
        mine.fill(0xffff0000u);
    }
    const uint32_t handle = platform::handles::addBitmap(solid(4, 4, 0xff0000ff));
    comp.SetBitmapOverlay(1, int32_t(handle), 8, 0, -1, 255, 0, 0);
    platform::handles::releaseBitmap(handle);
    const QImage f = frame();
    EXPECT_EQ(px(f, 1, 1), 0xff00ff00u);
    EXPECT_EQ(px(f, 9, 1), 0xff0000ffu);

    // A handle naming no picture empties the slot.
    comp.SetBitmapOverlay(1, int32_t(handle), 8, 0, -1, 255, 0, 0);
    EXPECT_TRUE(comp.bitmapSlot(1).picture.isNull());
}

TEST_F(OverlayTest, SetZorderCopiesPlacementNotAlpha)
{
    setBitmap(10, solid(4, 4, 0xffff0000), 30, 30, -1, 255, 0, 0);
    comp.MoveOverlay(10, 30, 30, 8, 8, kW, kH);
    setBitmap(11, solid(2, 2, 0xff00ff00), 0, 0, -1, 100);
    EXPECT_EQ(comp.SetZorder(11, 10), 0);
    const auto &to = comp.bitmapSlot(11);
    EXPECT_EQ(QRect(to.X, to.Y, to.DrawnWidth, to.DrawnHeight), QRect(30, 30, 8, 8));
    EXPECT_EQ(to.Alpha, 100);
    comp.SetBitmapOverlay(10, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(comp.bitmapSlot(11).picture.isNull());
    EXPECT_EQ(comp.SetZorder(60, 11), 0); // not reduced: names no slot
}

TEST_F(OverlayTest, FieldShiftOnlyForInterlacedOutput)
{
    QImage ramp(8, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 2; ++y)
            ramp.setPixel(x, y, 0xff000000u | uint32_t(x));
    setBitmap(0, ramp, 0, 0, -1, 255, -2, 0);
    EXPECT_EQ(px(comp.bitmapSlot(0).picture, 0, 1), 0xff000000u);
    comp.setInterlace(true);
    setBitmap(0, ramp, 0, 0, -1, 255, -2, 0);
    EXPECT_EQ(px(comp.bitmapSlot(0).picture, 0, 1), 0xff000000u); // no output graph yet
    comp.setOutputGraphExists(true);
    setBitmap(0, ramp, 0, 0, -1, 255, -2, 0);
    EXPECT_EQ(px(comp.bitmapSlot(0).picture, 0, 1), 0xff000002u);
    EXPECT_EQ(px(comp.bitmapSlot(0).picture, 0, 0), 0xff000000u);
}

namespace {

class RedWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, 2, 2), QColor(255, 0, 0));
    }
};

} // namespace

TEST_F(OverlayTest, UpdateBitmapOverlayFromWindowRepaintsTheSlot)
{
    EXPECT_EQ(comp.UpdateBitmapOverlayFromWindow(8, 0), -1);
    setBitmap(8, solid(4, 4, 0xff00ff00), 0, 0, 0x00ff0000);
    RedWindow window;
    window.resize(4, 4);
    EXPECT_EQ(comp.UpdateBitmapOverlayFromWindow(58, int32_t(platform::handles::windowHandle(&window))),
              0);
    const QImage &picture = comp.bitmapSlot(8).picture;
    EXPECT_EQ(px(picture, 0, 0), 0u); // red is the layer's key colour
    EXPECT_EQ(px(picture, 3, 3), 0xff00ff00u);
    // A dead handle leaves the picture and rebuilds its alpha.
    EXPECT_EQ(comp.UpdateBitmapOverlayFromWindow(8, 123456), 0);
    EXPECT_EQ(px(comp.bitmapSlot(8).picture, 3, 3), 0xff00ff00u);
}

TEST_F(CompositorTest, MirrorWindowsPaintTheLastFrames)
{
    QWidget preview, clone, live;
    for (QWidget *w : {&preview, &clone, &live})
        w->resize(kW / 2, kH / 2);
    comp.SetPreviewWindow(0, int32_t(platform::handles::windowHandle(&preview)));
    comp.SetCloneWindow(10, int32_t(platform::handles::windowHandle(&clone)));
    comp.SetPreviewWindowLIVE(2, int32_t(platform::handles::windowHandle(&live)));
    int ready = 0;
    comp.setMirrorFrameReady([&] { ++ready; });

    const QImage video = solid(kW, kH, 0xff0000ff, QImage::Format_ARGB32_Premultiplied);
    handOver(video);
    setBitmap(0, solid(kW, kH, 0xffff0000), 0, 0);
    setBitmap(2, solid(kW, kH, 0xff00ff00), 0, 0, -1, 0);
    const auto colour = [](QWidget &w) { return QColor(w.grab().toImage().pixel(5, 5)); };
    const QColor untouched = colour(live);

    for (int i = 1; i <= 5; ++i) {
        frame();
        comp.paintMirrorWindows();
        // Live window 2 mirrors slot 2 on the 4th frame only.
        if (i == 3) {
            EXPECT_EQ(colour(live), untouched);
        }
        if (i == 4) {
            EXPECT_EQ(colour(live), QColor(0, 255, 0));
            setBitmap(2, solid(kW, kH, 0xff00ffff), 0, 0, -1, 0);
        }
    }
    EXPECT_EQ(colour(live), QColor(0, 255, 0));
    EXPECT_EQ(colour(preview), QColor(255, 0, 0));
    EXPECT_EQ(colour(clone), QColor(0, 0, 255)); // without the layers
    EXPECT_GE(ready, 5);
}

// The window's picture made beside the frame: every view pixel is the frame pixel under its
// centre, opaque, at a smaller size, a larger one, and in a frame kept whole.
TEST_F(CompositorTest, ViewShowsTheFramePixelUnderEachViewPixel)
{
    const QImage video = gradient();
    handOver(video);
    setBitmap(1, solid(30, 21, 0x80ffffff), 5, 13, -2);
    for (const bool kept : {false, true}) {
        comp.keepFrames(kept);
        for (const QSize size : {QSize(25, 19), QSize(kW, kH), QSize(100, 70)}) {
            std::vector<uint8_t> out(size_t(kW) * 4 * kH);
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(0);
            const pexorin::FrameView view{picture.bits(), int(picture.bytesPerLine()),
                                          size.width(), size.height()};
            comp.composeFrame(out.data(), kW * 4, kW, kH, n++, nullptr, &view);
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const int fx = (2 * x + 1) * kW / (2 * size.width());
                    const int fy = (2 * y + 1) * kH / (2 * size.height());
                    uint32_t want;
                    std::memcpy(&want, out.data() + (fy * kW + fx) * 4, 4);
                    ASSERT_EQ(px(picture, x, y), want | 0xff000000u)
                        << x << "," << y << " of " << size.width() << "x" << size.height();
                }
            }
        }
    }
}

// A frame made of what the frame before was made of is that frame again: nothing is written
// and the output sends the frame before once more. Whatever changes what goes into the frame
// has it made.
TEST_F(CompositorTest, AFrameMadeOfTheSameAsTheOneBeforeIsNotMadeAgain)
{
    const QImage video = gradient();
    const QImage logo = solid(10, 8, 0x80ffffff, QImage::Format_ARGB32_Premultiplied);
    QImage shown(20, 15, QImage::Format_RGB32);
    const pexorin::FrameView view{shown.bits(), int(shown.bytesPerLine()), 20, 15};
    using Picture = std::vector<uint8_t>;
    const int stride = kW * 4;
    Picture other(size_t(stride) * kH);
    const struct {
        const char *what;
        std::function<void()> change;
        bool viewed;
        bool elsewhere; // previous is not the picture the last frame was written to
        bool made;
    } cases[] = {
        {"nothing", [] {}, false, false, false},
        {"the same pixels handed over anew", [&] { handOver(video); }, false, false, true},
        {"the layer moved", [&] { comp.MoveOverlay(1, 6, 13, 10, 8, kW, kH); }, false, false,
         true},
        {"the layer's alpha", [&] { comp.SetOverlayAlpha(1, 100); }, false, false, true},
        {"a picture with the same pixels", [&] { setBitmap(1, logo.copy(), 5, 13, -2); }, false,
         false, true},
        {"a caption",
         [&] { comp.SetTextOverlay(2, "On", 1, 1, "Arial", 10, 1, 0, 0xffffff, -1, 0, 0); },
         false, false, true},
        {"the video withdrawn", [&] { comp.withdrawMainVideo(video.constBits()); }, false, false,
         true},
        {"the window's picture wanted", [] {}, true, false, true},
        {"the frame before delivered elsewhere", [] {}, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        comp.SetTextOverlay(2, QString(), 0, 0, "Arial", 10, 0, 0, 0, -1, 0, 0);
        handOver(video);
        setBitmap(1, logo, 5, 13, -2);
        Picture first(size_t(stride) * kH);
        ASSERT_TRUE(comp.composeFrame(first.data(), stride, kW, kH, n++));
        c.change();
        Picture next(first.size(), 0xab);
        const bool made = comp.composeFrame(next.data(), stride, kW, kH, n++,
                                            c.elsewhere ? other.data() : first.data(),
                                            c.viewed ? &view : nullptr);
        EXPECT_EQ(made, c.made);
        if (!made) {
            EXPECT_EQ(next, Picture(first.size(), 0xab)) << "nothing written";
        } else {
            EXPECT_NE(next, Picture(first.size(), 0xab));
        }
    }
    // A layer that scrolls changes every frame.
    setBitmap(3, logo, 0, 0, -2, 255, 1);
    Picture a(size_t(stride) * kH), b = a, c = a;
    comp.composeFrame(a.data(), stride, kW, kH, n++);
    EXPECT_TRUE(comp.composeFrame(b.data(), stride, kW, kH, n++, a.data()));
    EXPECT_TRUE(comp.composeFrame(c.data(), stride, kW, kH, n++, b.data()));
}

// The main video with nothing over it, at the frame's size and shareable, is the frame itself:
// its pixels go out, held, and nothing is written. Anything that changes the frame, or a kept
// frame, a view or a picture not to be passed on, has the frame made.
TEST_F(CompositorTest, AFrameThatIsTheMainVideoIsSentAsThatPicture)
{
    const QImage video = gradient();
    const QImage logo = solid(10, 8, 0x80ffffff, QImage::Format_ARGB32_Premultiplied);
    QImage shown(20, 15, QImage::Format_RGB32);
    const pexorin::FrameView view{shown.bits(), int(shown.bytesPerLine()), 20, 15};
    const QImage small = video.copy(0, 0, kW / 2, kH);
    const int stride = kW * 4;
    using Picture = std::vector<uint8_t>;
    const struct {
        const char *what;
        std::function<void(MainVideo &)> change;
        bool viewed;
        bool shared;
    } cases[] = {
        {"nothing over it", [](MainVideo &) {}, false, true},
        {"a layer over it", [&](MainVideo &) { setBitmap(1, logo, 5, 13, -2); }, false, false},
        {"a background under it",
         [&](MainVideo &) { setBitmap(49, solid(kW, kH, 0xff30c050), 0, 0); }, false, false},
        {"its lines to blend", [](MainVideo &v) { v.lineBlend = true; }, false, false},
        {"a DV source", [](MainVideo &v) { v.lineShift = true; }, false, false},
        {"not to be passed on", [](MainVideo &v) { v.keep = nullptr; }, false, false},
        {"another size",
         [&](MainVideo &v) {
             v.pixels = small.constBits();
             v.width = small.width();
             v.stride = int(small.bytesPerLine());
         },
         false, false},
        {"frames kept", [&](MainVideo &) { comp.keepFrames(true); }, false, false},
        {"the window's picture wanted", [](MainVideo &) {}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        comp.SetBitmapOverlay(1, 0, 0, 0, 0, 0, 0, 0);
        comp.SetBitmapOverlay(49, 0, 0, 0, 0, 0, 0, 0);
        comp.keepFrames(false);
        auto keep = std::make_shared<int>(0);
        MainVideo held{video.constBits(), int(video.bytesPerLine()), kW, kH, false};
        held.keep = keep;
        c.change(held);
        comp.handOverMainVideo(held);
        Picture out(size_t(stride) * kH, 0xab);
        SharedPicture shared;
        ASSERT_TRUE(comp.composeFrame(out.data(), stride, kW, kH, n++, nullptr,
                                      c.viewed ? &view : nullptr, &shared));
        if (c.shared) {
            EXPECT_EQ(shared.pixels, video.constBits());
            EXPECT_EQ(shared.keep.get(), keep.get()) << "held while sent";
            EXPECT_EQ(out, Picture(out.size(), 0xab)) << "nothing written";
            // The same again is the frame before, where the picture sent holds it.
            SharedPicture again;
            EXPECT_FALSE(comp.composeFrame(out.data(), stride, kW, kH, n++, shared.pixels,
                                           nullptr, &again));
            EXPECT_EQ(again.pixels, nullptr);
        } else {
            EXPECT_EQ(shared.pixels, nullptr);
            EXPECT_NE(out, Picture(out.size(), 0xab)) << "made";
        }
        comp.withdrawMainVideo(held.pixels);
    }
}

// A picture of the main video that may be written gets the graphics blended on it and goes out
// as the frame, the output's buffer unwritten. The same hand-over composed again once that
// picture went out (the layer moved, gone) is drawn from the picture made anew, never from the
// one carrying the graphics: every frame is the one made from the plain picture.
TEST_F(CompositorTest, GraphicsAreBlendedOnAWritablePictureOfTheMainVideo)
{
    const QImage plain = gradient();
    const QImage logo = solid(10, 8, 0x80ffffff, QImage::Format_ARGB32_Premultiplied);
    const int stride = kW * 4;
    using Picture = std::vector<uint8_t>;
    // What a frame shows, made from the plain picture the usual way.
    const auto expected = [&](bool withLogo, int x) {
        Compositor reference;
        reference.setFrameSize(kW, kH);
        reference.handOverMainVideo(
            {plain.constBits(), int(plain.bytesPerLine()), kW, kH, false});
        if (withLogo)
            reference.SetBitmapOverlay(1, logo, x, 13, -2, 255, 0, 0);
        Picture out(size_t(stride) * kH);
        reference.composeFrame(out.data(), stride, kW, kH, 0);
        return out;
    };
    QImage block = plain.copy();
    int redraws = 0;
    MainVideo video{block.constBits(), int(block.bytesPerLine()), kW, kH, false};
    video.keep = std::make_shared<int>(0);
    video.redraw = [&](uint8_t *bits, int toStride) {
        ++redraws;
        blend::copyRect(bits, toStride, plain.constBits(), int(plain.bytesPerLine()), kW, kH);
    };
    comp.handOverMainVideo(video);
    setBitmap(1, logo, 5, 13, -2);

    Picture out(size_t(stride) * kH, 0xab);
    SharedPicture shared;
    ASSERT_TRUE(comp.composeFrame(out.data(), stride, kW, kH, n++, nullptr, nullptr, &shared));
    ASSERT_EQ(shared.pixels, block.constBits());
    EXPECT_EQ(out, Picture(out.size(), 0xab)) << "nothing written";
    const Picture first = expected(true, 5);
    EXPECT_EQ(Picture(block.constBits(), block.constBits() + first.size()), first);

    const struct {
        const char *what;
        std::function<void()> change;
        Picture frame;
    } cases[] = {
        {"the layer moved", [&] { setBitmap(1, logo, 20, 13, -2); }, expected(true, 20)},
        {"the layer gone", [&] { comp.SetBitmapOverlay(1, 0, 0, 0, 0, 0, 0, 0); },
         expected(false, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        SharedPicture again;
        Picture next(size_t(stride) * kH, 0xab);
        ASSERT_TRUE(comp.composeFrame(next.data(), stride, kW, kH, n++, shared.pixels, nullptr,
                                      &again));
        EXPECT_EQ(again.pixels, nullptr) << "the picture sent is not written again";
        EXPECT_EQ(next, c.frame);
    }
    EXPECT_EQ(Picture(block.constBits(), block.constBits() + first.size()), first)
        << "the picture sent keeps its frame";
    EXPECT_EQ(redraws, 2);
    comp.withdrawMainVideo(video.pixels);
}

// Each frame made tells where it can differ from the frame made before it: outside that, every
// pixel is the one before. A layer that scrolls or changes is told where it was and where it
// is; a new picture of the main video, anywhere.
TEST_F(CompositorTest, EachFrameTellsWhereItDiffersFromTheFrameBefore)
{
    const QImage video = gradient();
    const QImage other = rowCoded(kW, kH);
    const QImage logo = solid(10, 8, 0x80ffffff, QImage::Format_ARGB32_Premultiplied);
    const QImage bar = solid(kW, 6, 0xc0203040, QImage::Format_ARGB32_Premultiplied);
    const int stride = kW * 4;
    using Picture = std::vector<uint8_t>;
    handOver(video);
    setBitmap(1, bar, 0, 30, -2, 200);
    setBitmap(2, logo, 50, 2, -2);
    Picture before(size_t(stride) * kH);
    SharedPicture first;
    ASSERT_TRUE(comp.composeFrame(before.data(), stride, kW, kH, n++, nullptr, nullptr, &first));
    const struct {
        const char *what;
        std::function<void()> change;
        bool anywhere;
    } cases[] = {
        {"a text starts scrolling over the bar",
         [&] { comp.SetTextOverlay(3, "News", 20, 29, "Arial", 10, 1, 0, 0xffffff, -1, -3, 0); },
         false},
        {"the text scrolls on", [] {}, false},
        {"the logo moves", [&] { comp.MoveOverlay(2, 40, 10, 10, 8, kW, kH); }, false},
        {"the bar goes", [&] { setBitmap(1, QImage(), 0, 0); }, false},
        {"a new picture of the main video", [&] { handOver(other); }, true},
        {"the same picture handed over anew", [&] { handOver(other); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Picture next(before.size(), 0xab);
        SharedPicture shared;
        ASSERT_TRUE(comp.composeFrame(next.data(), stride, kW, kH, n++, before.data(), nullptr,
                                      &shared));
        const QRegion told = shared.changed;
        EXPECT_EQ(told.isEmpty(), c.anywhere);
        int area = 0;
        for (const QRect &r : told)
            area += r.width() * r.height();
        EXPECT_LT(area, kW * kH) << "a part told as the whole frame";
        int differing = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const size_t at = size_t(y) * stride + size_t(x) * 4;
                const bool same = std::memcmp(&before[at], &next[at], 4) == 0;
                differing += same ? 0 : 1;
                if (!told.isEmpty() && !told.contains(QPoint(x, y))) {
                    ASSERT_TRUE(same) << "changed outside what was told at " << x << "," << y;
                }
            }
        }
        if (!c.anywhere) {
            EXPECT_GT(differing, 0);
        }
        before = next;
    }
}

// A line of text in a taller picture: its rows of all-zero pixels draw nothing, and every other
// pixel (one of colour without alpha too) is put over the video by the rule, at full and at a
// constant alpha, where the line scrolls over a repeated picture and where it is cut by the
// frame's edges; a picture all clear leaves the video as it is.
TEST_F(CompositorTest, ALineInATallerPictureIsPutOverTheVideoByTheRule)
{
    const auto scaled = [](uint32_t x, uint32_t a) { return (2 * x * a + 255) / 510; };
    const auto times = [&](uint32_t p, uint32_t a) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= scaled((p >> shift) & 0xff, a) << shift;
        return out;
    };
    const auto over = [&](uint32_t s, uint32_t d) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= ((((s >> shift) & 0xff) + scaled((d >> shift) & 0xff, 255 - (s >> 24))) & 0xff)
                << shift;
        return out;
    };
    QImage line(40, 12, QImage::Format_ARGB32_Premultiplied);
    line.fill(0);
    for (int y = 3; y < 8; ++y)
        for (int x = 0; x < line.width(); ++x)
            line.setPixel(x, y, x % 4 == 0 ? 0xffffffffu : x % 4 == 1 ? 0x80402010u : 0u);
    line.setPixel(7, 2, 0x00000003u); // colour without alpha, alone in its row: not clear
    line.setPixel(39, 8, 0x40404040u); // one pixel below the rest
    QImage clear(30, 6, QImage::Format_ARGB32_Premultiplied);
    clear.fill(0);
    const QImage video = gradient();
    const int stride = kW * 4;
    const struct {
        int alpha, y;
    } cases[] = { { 255, 20 }, { 150, 20 }, { 255, -5 }, { 200, kH - 6 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " at " << c.y);
        handOver(video);
        setBitmap(3, line, 10, c.y, -2, c.alpha);
        setBitmap(4, clear, 0, 0, -2);
        {
            // As a sequence puts its pictures: the pixels as they are.
            std::lock_guard guard(comp.frameLock());
            comp.bitmapSlot(3).picture = line;
        }
        std::vector<uint8_t> previous;
        for (int x = 10; x > -20; x -= 7) {
            comp.MoveOverlay(3, x, c.y, -1, -1, kW, kH);
            std::vector<uint8_t> out(size_t(stride) * kH, 0xab);
            if (!comp.composeFrame(out.data(), stride, kW, kH, n++,
                    previous.empty() ? nullptr : previous.data()))
                out = previous;
            QImage want = video.copy();
            for (int ly = 0; ly < line.height(); ++ly)
                for (int lx = 0; lx < line.width(); ++lx) {
                    const int fx = x + lx, fy = c.y + ly;
                    if (fx < 0 || fx >= kW || fy < 0 || fy >= kH)
                        continue;
                    const uint32_t p = px(line, lx, ly);
                    const uint32_t s = c.alpha == 255 ? p : times(p, uint32_t(c.alpha));
                    want.setPixel(fx, fy, over(s, px(want, fx, fy)));
                }
            for (int y = 0; y < kH; ++y)
                ASSERT_EQ(std::memcmp(out.data() + size_t(y) * stride, want.constScanLine(y),
                              size_t(stride)),
                    0) << "x " << x << ", row " << y;
            previous = out;
        }
    }
}

// A picture shown in two frames (a 25 frames/s clip on a 50 frames/s output) with a line moving
// over a translucent bar: each frame is the one a compositor makes of the same layers afresh,
// also when a layer under the line changes, comes or goes between the picture's two frames.
TEST_F(CompositorTest, ARepeatedPictureWithALineMovingOverStillLayersIsTheFrameMadeAfresh)
{
    const QImage bar = solid(kW, 12, 0xff203080, QImage::Format_ARGB32_Premultiplied);
    const QImage logo = solid(12, 6, 0x80408020, QImage::Format_ARGB32_Premultiplied);
    QImage line(24, 6, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < line.height(); ++y)
        for (int x = 0; x < line.width(); ++x)
            line.setPixel(x, y, (x + y) % 3 ? 0xffffffffu : 0u);
    const int stride = kW * 4;
    using Picture = std::vector<uint8_t>;
    struct Scene {
        int barAlpha = 220;
        bool logoUnder = false; // a layer under the line in its rows
        int lineX = 40;
    };
    const auto expected = [&](const QImage &video, const Scene &s) {
        Compositor reference;
        reference.setFrameSize(kW, kH);
        reference.handOverMainVideo({video.constBits(), int(video.bytesPerLine()), kW, kH, false});
        reference.SetBitmapOverlay(2, bar, 0, 20, -2, s.barAlpha, 0, 0);
        if (s.logoUnder)
            reference.SetBitmapOverlay(1, logo, 30, 22, -2, 255, 0, 0);
        reference.SetBitmapOverlay(4, line, s.lineX, 23, -2, 255, 0, 0);
        reference.SetBitmapOverlay(5, logo, 4, 2, -2, 255, 0, 0);
        Picture out(size_t(stride) * kH);
        reference.composeFrame(out.data(), stride, kW, kH, 0);
        return out;
    };
    // Only what changed is laid again, as the graphics do.
    Scene laid;
    laid.barAlpha = -1;
    const auto lay = [&](const Scene &s) {
        if (laid.barAlpha == -1) {
            setBitmap(2, bar, 0, 20, -2, s.barAlpha);
            setBitmap(4, line, s.lineX, 23, -2);
            setBitmap(5, logo, 4, 2, -2);
        }
        if (s.barAlpha != laid.barAlpha)
            comp.SetOverlayAlpha(2, s.barAlpha);
        if (s.logoUnder != laid.logoUnder)
            setBitmap(1, s.logoUnder ? logo : QImage(), 30, 22, -2);
        comp.MoveOverlay(4, s.lineX, 23, -1, -1, kW, kH);
        laid = s;
    };

    // Each picture is a writable one the output sends on, as the playback's converted frames.
    std::vector<QImage> plain, blocks;
    for (int k = 0; k < 6; ++k) {
        QImage picture = gradient();
        picture.setPixel(k, k, qRgb(255, 255, 255));
        plain.push_back(picture);
        blocks.push_back(picture.copy());
    }
    std::vector<Picture> outs;
    outs.reserve(32);
    const uint8_t *previous = nullptr;
    const auto show = [&](int k) {
        MainVideo video{blocks[size_t(k)].constBits(), stride, kW, kH, false};
        video.keep = std::make_shared<int>(k);
        video.redraw = [&, k](uint8_t *bits, int toStride) {
            blend::copyRect(bits, toStride, plain[size_t(k)].constBits(), stride, kW, kH);
        };
        comp.handOverMainVideo(video);
    };
    const auto compose = [&]() {
        outs.emplace_back(size_t(stride) * kH, 0xab);
        SharedPicture shared;
        if (!comp.composeFrame(outs.back().data(), stride, kW, kH, n++, previous, nullptr,
                &shared))
            return Picture(previous, previous + outs.back().size());
        previous = shared.pixels ? shared.pixels : outs.back().data();
        return Picture(previous, previous + outs.back().size());
    };

    Scene s;
    lay(s);
    show(0);
    compose();
    s.lineX -= 3;
    lay(s);
    compose();
    const struct {
        const char *what;
        std::function<void(Scene &)> between; // after the picture's first frame
    } cases[] = {
        {"the line moves on", [](Scene &) {}},
        {"the bar's alpha changes", [](Scene &scene) { scene.barAlpha = 150; }},
        {"a layer comes under the line", [](Scene &scene) { scene.logoUnder = true; }},
        {"the layer under the line goes", [](Scene &scene) { scene.logoUnder = false; }},
        {"the line stands", [](Scene &scene) { scene.lineX += 3; }},
    };
    int k = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        show(k);
        for (int second = 0; second < 2; ++second) {
            s.lineX -= 3;
            if (second)
                c.between(s);
            lay(s);
            EXPECT_EQ(compose(), expected(plain[size_t(k)], s)) << "frame " << second + 1;
        }
        ++k;
    }
}
