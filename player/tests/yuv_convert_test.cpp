// The planar-picture converter against the standard Y'CbCr to R'G'B' formula.
#include "player/yuv_convert.h"

#include "player/frame_renderer.h"

#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace pexorin;

namespace {

struct Standard {
    const char *name;
    double kr, kb;
    bool fullRange;
};

const Standard kStandards[] = {
    { "BT.601", 0.299, 0.114, false },
    { "BT.709", 0.2126, 0.0722, false },
    { "BT.2020", 0.2627, 0.0593, false },
    { "BT.601 full range", 0.299, 0.114, true },
};

// B, G, R as the formula gives them, rounded and clamped.
std::array<int, 3> expected(const Standard &s, int y, int u, int v)
{
    const double kg = 1.0 - s.kr - s.kb;
    const double luma = s.fullRange ? y : (y - 16) * 255.0 / 219.0;
    const double cScale = s.fullRange ? 1.0 : 255.0 / 224.0;
    const double cb = (u - 128) * cScale, cr = (v - 128) * cScale;
    const double r = luma + 2 * (1 - s.kr) * cr;
    const double g = luma - 2 * s.kb * (1 - s.kb) / kg * cb - 2 * s.kr * (1 - s.kr) / kg * cr;
    const double b = luma + 2 * (1 - s.kb) * cb;
    auto level = [](double x) { return int(std::lround(std::clamp(x, 0.0, 255.0))); };
    return { level(b), level(g), level(r) };
}

struct Planes {
    std::vector<uint8_t> y, u, v;
};

// Random luma rows of yStride bytes and chroma rows of cStride bytes for a picture of h rows.
Planes randomPlanes(std::mt19937 &random, int yStride, int cStride, int h)
{
    const int ch = (h + 1) / 2;
    Planes p { std::vector<uint8_t>(size_t(yStride) * h), std::vector<uint8_t>(size_t(cStride) * ch),
        std::vector<uint8_t>(size_t(cStride) * ch) };
    for (auto *plane : { &p.y, &p.u, &p.v })
        for (uint8_t &b : *plane)
            b = uint8_t(random());
    return p;
}

} // namespace

// Random pictures whose widths end inside and outside a whole vector, in padded rows, whole and
// interlaced: every pixel within one level of the formula with the chroma sample that serves
// it, opaque, and the row padding left alone.
TEST(YuvConvert, PicturesFollowTheFormulaWithinOneLevel)
{
    std::mt19937 random(7);
    const struct {
        int width, height;
    } sizes[] = { { 1, 1 }, { 2, 3 }, { 33, 6 }, { 95, 5 }, { 1920, 8 } };
    for (const Standard &s : kStandards) {
        const yuv::Matrix m = yuv::matrixFor(s.kr, s.kb, s.fullRange);
        for (const auto &size : sizes) {
            for (const bool interlaced : { false, true }) {
                SCOPED_TRACE(testing::Message() << s.name << " " << size.width << "x" << size.height
                                                << (interlaced ? " interlaced" : ""));
                const int w = size.width, h = size.height;
                const int cw = (w + 1) / 2, ch = (h + 1) / 2;
                const int yStride = w + 17, cStride = cw + 9, outStride = w * 4 + 12;
                const auto [y, u, v] = randomPlanes(random, yStride, cStride, h);
                std::vector<uint8_t> out(size_t(outStride) * h, 0xab);
                yuv::i420ToBgra(y.data(), yStride, u.data(), cStride, v.data(), cStride, out.data(),
                    outStride, w, h, interlaced, m);
                for (int r = 0; r < h; ++r) {
                    // Each field's rows take the chroma rows of that field.
                    const int c = interlaced ? std::min(ch - 1, r / 4 * 2 + r % 2) : r / 2;
                    const uint8_t *row = out.data() + size_t(r) * outStride;
                    for (int x = 0; x < w; ++x) {
                        const auto want = expected(s, y[size_t(r) * yStride + x],
                            u[size_t(c) * cStride + x / 2], v[size_t(c) * cStride + x / 2]);
                        for (int k = 0; k < 3; ++k)
                            ASSERT_LE(std::abs(row[x * 4 + k] - want[size_t(k)]), 1)
                                << "row " << r << " pixel " << x << " channel " << k;
                        ASSERT_EQ(row[x * 4 + 3], 255);
                    }
                    for (int b = w * 4; b < outStride; ++b)
                        ASSERT_EQ(row[b], 0xab) << "row " << r << " byte " << b;
                }
            }
        }
    }
}

// Every luma level with every chroma pair: a whole row through the vector paths gives the bytes
// that pairs of pixels through the plain path give; the second width leaves rows of each
// narrower path after the widest.
TEST(YuvConvert, TheVectorRowGivesThePlainRowsBytes)
{
    for (const int w : { 512, 550 }) {
        const size_t n = size_t(w);
        std::vector<uint8_t> y(n), u(n / 2), v(n / 2);
        std::vector<uint32_t> whole(n), pairs(n);
        for (int i = 0; i < w; ++i)
            y[size_t(i)] = uint8_t(i * 3 + i / 256);
        for (const Standard &s : kStandards) {
            const yuv::Matrix m = yuv::matrixFor(s.kr, s.kb, s.fullRange);
            for (int cv = 0; cv < 256; ++cv) {
                for (int i = 0; i < w / 2; ++i) {
                    u[size_t(i)] = uint8_t(i);
                    v[size_t(i)] = uint8_t(cv);
                }
                yuv::i420RowToBgra(y.data(), u.data(), v.data(), whole.data(), w, m);
                for (int x = 0; x < w; x += 2)
                    yuv::i420RowToBgra(
                        y.data() + x, u.data() + x / 2, v.data() + x / 2, pairs.data() + x, 2, m);
                ASSERT_EQ(whole, pairs) << s.name << " Cr " << cv << " width " << w;
            }
        }
    }
}

TEST(YuvConvert, TheStreamsCapsChooseMatrixAndRange)
{
    const struct {
        const char *colorimetry; // nullptr: none stated
        int height;
        double kr, kb;
        bool fullRange;
    } cases[] = {
        { "bt709", 480, 0.2126, 0.0722, false },
        { "bt601", 1080, 0.299, 0.114, false },
        { "1:4:0:0", 120, 0.299, 0.114, true }, // a JPEG's
        { "bt2020", 2160, 0.2627, 0.0593, false },
        { nullptr, 576, 0.299, 0.114, false },
        { nullptr, 720, 0.2126, 0.0722, false },
    };
    for (const auto &c : cases) {
        GstVideoInfo info;
        gst_video_info_set_format(&info, GST_VIDEO_FORMAT_I420, 16, c.height);
        if (c.colorimetry)
            ASSERT_TRUE(gst_video_colorimetry_from_string(&info.colorimetry, c.colorimetry));
        else
            info.colorimetry.matrix = GST_VIDEO_COLOR_MATRIX_UNKNOWN;
        EXPECT_EQ(yuv::matrixFor(info), yuv::matrixFor(c.kr, c.kb, c.fullRange))
            << (c.colorimetry ? c.colorimetry : "none") << " " << c.height;
    }
}

// Blended as converted: the same bytes as the picture converted, then line-blended as the
// compositor draws it (made opaque when asked), for heights with no inner row, one, and many,
// whole and interlaced, padded rows left alone.
TEST(YuvConvert, TheLineBlendedConversionIsTheConversionThenTheBlend)
{
    std::mt19937 random(11);
    const yuv::Matrix m = yuv::matrixFor(0.2126, 0.0722, false);
    const struct {
        int width, height;
    } sizes[] = { { 1, 1 }, { 7, 2 }, { 33, 3 }, { 95, 9 }, { 1920, 6 } };
    std::vector<uint32_t> ring;
    for (const auto &size : sizes) {
        for (const bool interlaced : { false, true }) {
            for (const bool opaque : { false, true }) {
                SCOPED_TRACE(testing::Message() << size.width << "x" << size.height
                                                << (interlaced ? " interlaced" : "")
                                                << (opaque ? " opaque" : ""));
                const int w = size.width, h = size.height;
                const int cw = (w + 1) / 2;
                const int outStride = w * 4 + 8;
                const auto [y, u, v] = randomPlanes(random, w, cw, h);
                std::vector<uint8_t> converted(size_t(outStride) * h, 0xab);
                yuv::i420ToBgra(y.data(), w, u.data(), cw, v.data(), cw, converted.data(),
                    outStride, w, h, interlaced, m);
                std::vector<uint8_t> want(size_t(outStride) * h, 0xab);
                FrameRenderer::lineBlend(
                    converted.data(), outStride, want.data(), outStride, w * 4, h);
                for (int r = 1; opaque && r < h - 1; ++r)
                    for (int x = 0; x < w; ++x)
                        want[size_t(r) * outStride + size_t(x) * 4 + 3] = 255;
                std::vector<uint8_t> got(size_t(outStride) * h, 0xab);
                yuv::i420ToBgraLineBlended(y.data(), w, u.data(), cw, v.data(), cw, got.data(),
                    outStride, w, h, interlaced, m, opaque, ring);
                ASSERT_EQ(got, want);
            }
        }
    }
}
