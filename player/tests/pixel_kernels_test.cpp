// The vector kernels against the plain rules they stand for.
#include "player/blend.h"
#include "player/frame_renderer.h"

#include <gtest/gtest.h>

#include <QSize>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace pexorin;

namespace {

int lineBlendRule(int a, int b, int c)
{
    return (((a >> 1) + (c >> 1) + (a & b & 1)) >> 1) + (b >> 1);
}

// A premultiplied pixel over another: each byte is the source's plus the destination's scaled
// by what the source's alpha leaves, rounded to nearest.
uint32_t overRule(uint32_t s, uint32_t d)
{
    const uint32_t left = 255 - (s >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t scaled = (((d >> shift) & 0xff) * left + 127) / 255;
        out |= (((s >> shift) & 0xff) + scaled) << shift;
    }
    return out;
}

} // namespace

// Every alpha with channels up to it over every destination byte; then rows of runs of opaque,
// clear and mixed pixels of every length around the vectors' widths, at every start within a
// vector, so each chunk is taken whole, skipped or blended, and the tails are blended alone.
TEST(PixelKernels, OverRowPutsEachPixelOverTheOneBelow)
{
    std::vector<uint32_t> src, dst;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c <= a; ++c)
            for (uint32_t d = 0; d < 256; ++d) {
                src.push_back(a << 24 | c << 16 | (a - c) << 8 | (a + c) / 2);
                dst.push_back(d << 24 | (255 - d) << 16 | d << 8 | ((d * 7) & 0xff));
            }
    std::vector<uint32_t> out = dst;
    blend::overRow(out.data(), src.data(), int(src.size()));
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_EQ(out[i], overRule(src[i], dst[i])) << std::hex << src[i] << " over " << dst[i];

    std::vector<uint32_t> runs;
    for (const int length : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 49})
        for (const uint32_t kind : {0xff102030u, 0u, 0x80402010u}) {
            for (int k = 0; k < length; ++k)
                // A mixed run has opaque and clear pixels among the translucent ones.
                runs.push_back(kind == 0x80402010u && k % 5 == 1 ? 0xff000000u | uint32_t(k)
                               : kind == 0x80402010u && k % 5 == 3 ? 0u
                                                                    : kind);
            // One pixel unlike the run, so the next run starts anywhere within a vector.
            runs.push_back(0x40201008u);
        }
    for (int start = 0; start < 16; ++start) {
        std::vector<uint32_t> below(runs.size() + 16);
        for (size_t i = 0; i < below.size(); ++i)
            below[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
        std::vector<uint32_t> made = below;
        blend::overRow(made.data() + start, runs.data(), int(runs.size()));
        for (size_t i = 0; i < made.size(); ++i) {
            const bool drawn = i >= size_t(start) && i < size_t(start) + runs.size();
            ASSERT_EQ(made[i], drawn ? overRule(runs[i - size_t(start)], below[i]) : below[i])
                << "start " << start << ", pixel " << i;
        }
    }
}

// Every byte triple, at offsets that leave a tail after the last whole vector.
TEST(PixelKernels, LineBlendRowFollowsTheRuleForEveryByteTriple)
{
    const int n = 65536 + 13;
    std::vector<uint8_t> above(n), row(n), below(n), out(n);
    for (int i = 0; i < n; ++i) {
        above[size_t(i)] = uint8_t(i);
        row[size_t(i)] = uint8_t(i >> 8);
    }
    for (int c = 0; c < 256; ++c) {
        std::fill(below.begin(), below.end(), uint8_t(c));
        blend::lineBlendRow(above.data(), row.data(), below.data(), out.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(out[size_t(i)], lineBlendRule(above[size_t(i)], row[size_t(i)], c))
                << "above " << int(above[size_t(i)]) << " row " << int(row[size_t(i)])
                << " below " << c << " at " << i;
    }
}

// The opaque form is the blend with alpha 255, and the streamed plain form the blend itself, at
// every alignment of the destination, with tails; neither writes past the row.
TEST(PixelKernels, LineBlendOpaqueRowIsTheBlendMadeOpaque)
{
    const int pixels = 1920 + 7;
    std::vector<uint8_t> above(pixels * 4), row(pixels * 4), below(pixels * 4);
    for (size_t i = 0; i < above.size(); ++i) {
        above[i] = uint8_t(i * 2654435761u >> 13);
        row[i] = uint8_t(i * 40503u >> 5);
        below[i] = uint8_t(i * 69069u >> 7);
    }
    std::vector<uint8_t> plain(above.size());
    blend::lineBlendRow(above.data(), row.data(), below.data(), plain.data(), int(plain.size()));
    std::vector<uint8_t> want = plain;
    for (size_t i = 3; i < want.size(); i += 4)
        want[i] = 0xff;
    std::vector<uint8_t> buffer(want.size() + 256, 0x5a);
    for (const bool stream : {false, true}) {
        for (size_t offset = 0; offset < 64; offset += 4) {
            for (const int count : {pixels, pixels - 7, 3, 0}) {
                std::fill(buffer.begin(), buffer.end(), uint8_t(0x5a));
                uint8_t *out = buffer.data() + 64 + offset;
                blend::lineBlendOpaqueRow(above.data(), row.data(), below.data(), out, count,
                                          stream);
                ASSERT_TRUE(std::equal(out, out + count * 4, want.begin()))
                    << stream << " " << offset << " " << count;
                ASSERT_EQ(out[count * 4], 0x5a) << "nothing past the row";
                ASSERT_EQ(out[-1], 0x5a) << "nothing before it";
                if (!stream)
                    continue;
                std::fill(buffer.begin(), buffer.end(), uint8_t(0x5a));
                blend::lineBlendRow(above.data(), row.data(), below.data(), out, count * 4, true);
                ASSERT_TRUE(std::equal(out, out + count * 4, plain.begin()))
                    << "plain, streamed " << offset << " " << count;
                ASSERT_EQ(out[count * 4], 0x5a) << "nothing past the row";
                ASSERT_EQ(out[-1], 0x5a) << "nothing before it";
            }
        }
    }
}

TEST(PixelKernels, PickRowTakesTheNamedColumnsOpaque)
{
    const std::vector<uint32_t> from = {0x00000001u, 0x80102030u, 0xff405060u, 0x7f000000u,
                                        0x00abcdefu};
    for (const std::vector<int> &columns :
         {std::vector<int>{}, {2}, {0, 1, 2}, {4, 3, 2, 1, 0}, {0, 0, 1, 1, 2, 2, 3, 3, 4}}) {
        std::vector<uint32_t> to(columns.size() + 1, 0x12345678u);
        blend::pickRow(to.data(), from.data(), columns.data(), int(columns.size()));
        for (size_t x = 0; x < columns.size(); ++x)
            EXPECT_EQ(to[x], from[size_t(columns[x])] | 0xff000000u) << x;
        EXPECT_EQ(to.back(), 0x12345678u) << "nothing past the row";
    }
    // Long rows at every alignment of the destination, with tails.
    std::vector<uint32_t> wide(1920);
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = uint32_t(i * 2654435761u) & 0x7fffffffu;
    std::vector<int> columns(803);
    for (size_t v = 0; v < columns.size(); ++v)
        columns[v] = int((2 * v + 1) * 1920 / (2 * columns.size()));
    for (int offset = 0; offset < 8; ++offset) {
        for (const int count : {803, 800, 17}) {
            std::vector<uint32_t> to(size_t(offset + count + 1), 0x12345678u);
            blend::pickRow(to.data() + offset, wide.data(), columns.data(), count);
            for (int x = 0; x < count; ++x)
                ASSERT_EQ(to[size_t(offset + x)], wide[size_t(columns[size_t(x)])] | 0xff000000u)
                    << "offset " << offset << " count " << count << " at " << x;
            if (offset > 0) {
                EXPECT_EQ(to[size_t(offset - 1)], 0x12345678u) << "nothing before the row";
            }
            EXPECT_EQ(to.back(), 0x12345678u) << "nothing past the row";
        }
    }
}

namespace {

// The key as the rule states it, one step at a time: mask, 3 x 3 soft mask on the linear index
// for rows 1 to h - 3 (not the first pixel of row 1), then apply.
std::vector<uint32_t> keyByTheRule(
    const std::vector<uint32_t> &frame, int w, int h, int32_t low, int32_t high)
{
    const size_t n = size_t(w) * h;
    std::vector<int> mask(n), soft(n);
    for (size_t i = 0; i < n; ++i) {
        bool inside = true;
        for (int shift = 0; shift < 24; shift += 8) {
            const int c = int(frame[i] >> shift) & 0xff;
            inside = inside && c >= ((low >> shift) & 0xff) && c <= ((high >> shift) & 0xff);
        }
        mask[i] = inside ? 0 : 255;
    }
    soft = mask;
    for (size_t i = size_t(w) + 1; h >= 3 && i < size_t(w) * size_t(h - 2); ++i) {
        int sum = 0;
        for (int dy : {-w, 0, w})
            for (int dx : {-1, 0, 1})
                sum += mask[size_t(ptrdiff_t(i) + dy + dx)];
        soft[i] = sum / 9;
    }
    std::vector<uint32_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = uint32_t(soft[i]);
        if (v == 0) {
            out[i] = 0;
        } else if (v == 255) {
            out[i] = frame[i] | 0xff000000u;
        } else {
            uint32_t o = v << 24;
            for (int shift = 0; shift < 24; shift += 8)
                o |= (((frame[i] >> shift) & 0xff) * v / 255) << shift;
            out[i] = o;
        }
    }
    return out;
}

} // namespace

TEST(PixelKernels, ApplyMaskRowScalesEveryByteByEveryAlpha)
{
    std::vector<uint32_t> src(65536), dst(65536);
    std::vector<uint8_t> soft(65536);
    for (int i = 0; i < 65536; ++i) {
        const uint32_t c = uint32_t(i & 0xff);
        src[size_t(i)] = 0x5a000000u | c << 16 | (255 - c) << 8 | c;
        soft[size_t(i)] = uint8_t(i >> 8);
    }
    blend::applyMaskRow(dst.data(), src.data(), soft.data(), 65536);
    for (int i = 0; i < 65536; ++i) {
        const uint32_t c = uint32_t(i & 0xff), v = uint32_t(i >> 8);
        const uint32_t want = v << 24 | (c * v / 255) << 16 | ((255 - c) * v / 255) << 8 | c * v / 255;
        ASSERT_EQ(dst[size_t(i)], want) << "colour " << c << " alpha " << v;
    }
}

// Frames of several shapes (one row, two, three, odd widths, one column), colours around the key
// bounds, keys with a channel whose high lies below its low; keyed apart and in place.
TEST(PixelKernels, RangeKeyFrameMatchesTheRule)
{
    const struct {
        int32_t low, high;
    } keys[] = {{0x00305010, 0x0050a040}, {0x00000000, 0x00ffffff}, {0x00101010, 0x00101010},
                {0x00400000, 0x00200000}, {0x00000080, 0x000000ff}};
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (const QSize size : {QSize(1, 1), QSize(5, 1), QSize(3, 2), QSize(4, 3), QSize(1, 9),
                             QSize(37, 5), QSize(130, 17)}) {
        const int w = size.width(), h = size.height();
        const size_t n = size_t(w) * h;
        for (const auto &key : keys) {
            std::vector<uint32_t> frame(n);
            for (uint32_t &p : frame) {
                // Mostly bytes near the bounds, so both sides of each bound occur.
                uint32_t pixel = next() & 0xff000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int bound = ((next() & 1 ? key.low : key.high) >> shift) & 0xff;
                    const int c = std::clamp(bound + int(next() % 5) - 2, 0, 255);
                    pixel |= uint32_t(next() % 8 == 0 ? next() & 0xff : uint32_t(c)) << shift;
                }
                p = pixel;
            }
            const std::vector<uint32_t> want = keyByTheRule(frame, w, h, key.low, key.high);
            std::vector<uint8_t> mask(n);
            std::vector<uint8_t> softRow(static_cast<size_t>(w));
            std::vector<uint32_t> out(n, 0x77777777u);
            blend::rangeKeyFrame(reinterpret_cast<const uint8_t *>(frame.data()), w * 4,
                reinterpret_cast<uint8_t *>(out.data()), w * 4, w, h, key.low, key.high,
                mask.data(), softRow.data());
            EXPECT_EQ(out, want) << w << "x" << h << " key " << std::hex << key.low;
            blend::rangeKeyFrame(reinterpret_cast<const uint8_t *>(frame.data()), w * 4,
                reinterpret_cast<uint8_t *>(frame.data()), w * 4, w, h, key.low, key.high,
                mask.data(), softRow.data());
            EXPECT_EQ(frame, want) << "in place, " << w << "x" << h;
        }
    }
}

TEST(PixelKernels, SoftMaskAveragesAnyMaskValues)
{
    // Not only 0 and 255: every sum up to 9 x 255 divides exactly.
    const int w = 7, h = 6;
    std::vector<uint8_t> mask(size_t(w) * h), soft(mask.size());
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = uint8_t(i % 3 == 0 ? 255 : i * 37);
    FrameRenderer::softMask(mask.data(), w, h, soft.data());
    for (int i = 0; i < w * h; ++i) {
        int want = mask[size_t(i)];
        if (i > w && i < w * (h - 2)) {
            int sum = 0;
            for (int d : {-w - 1, -w, -w + 1, -1, 0, 1, w - 1, w, w + 1})
                sum += mask[size_t(i + d)];
            want = sum / 9;
        }
        EXPECT_EQ(soft[size_t(i)], want) << i;
    }
}

TEST(PixelKernels, ColourKeyRowClearsOnlyTheKeyColour)
{
    const std::vector<uint32_t> src = {0x00123456u, 0x80123456u, 0xff123457u, 0x00000000u,
                                       0x11ffffffu};
    std::vector<uint32_t> dst(src.size());
    blend::colourKeyRow(dst.data(), src.data(), int(src.size()), 0x123456);
    EXPECT_EQ(dst, (std::vector<uint32_t>{0, 0, 0xff123457u, 0xff000000u, 0xffffffffu}));
    blend::colourKeyRow(dst.data(), src.data(), int(src.size()), -1);
    EXPECT_EQ(dst, (std::vector<uint32_t>{0xff123456u, 0xff123456u, 0xff123457u, 0xff000000u,
                                          0xffffffffu}));
}
