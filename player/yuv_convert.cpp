// Hot loop: explicit AVX2 where the CPU has it; the plain loop does the same arithmetic.
#pragma GCC optimize("O3")

#include "player/yuv_convert.h"

#include "player/blend.h"

#include <gst/video/video.h>

#pragma GCC diagnostic ignored "-Wpsabi"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace pexorin::yuv {

namespace {

// High half of a 16 x 16-bit signed product, as the vector instruction gives it.
inline int mulhi(int a, int b)
{
    // Rounds down, not towards zero, for negative products, as the vector code does; a plain
    // division would give other bytes.
    return (a * b) >> 16;
}

inline uint32_t clampByte(int x)
{
    // Takes sixteenths of a level: 8 is half a level, so the shift rounds to the nearest, and sums
    // beyond black or white are cut to 0 or 255.
    return uint32_t(std::clamp((x + 8) >> 4, 0, 255));
}

inline uint32_t pixel(int yTerm, int rTerm, int gTerm, int bTerm)
{
    // Alpha is the top byte, so in little-endian memory the bytes run B, G, R, A.
    return 0xff000000u | clampByte(yTerm + rTerm) << 16 | clampByte(yTerm - gTerm) << 8
        | clampByte(yTerm + bTerm);
}

// Converts pixels from `from` to the end of the row. The pointers are those of the whole row, not
// moved on by `from`, so it can finish what a vector loop began.
void rowPlain(const uint8_t *y, const uint8_t *u, const uint8_t *v, uint32_t *out, int from,
    int width, const Matrix &m)
{
    for (int x = from; x < width; ++x) {
        // Chroma is centred on 128 and scaled by 2^7; times a gain in 2^-13 and shifted down by
        // 16, that leaves sixteenths.
        const int cu = (u[x / 2] - 128) * 128;
        const int cv = (v[x / 2] - 128) * 128;
        // Luma reaches the same unit by 2^6 and a gain in 2^-14. Limited-range white: (235 - 16) *
        // 64 = 14016, times 19077, high half 4079, which clampByte() makes 255.
        const int yTerm = mulhi((y[x] - m.yOffset) * 64, m.yGain);
        out[x] = pixel(yTerm, mulhi(cv, m.rv), mulhi(cu, m.gu) + mulhi(cv, m.gv), mulhi(cu, m.bu));
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace avx2 {

// The helper needs the same target as row() to be inlined into it; the rest of the file stays
// runnable on CPUs without AVX2.
#define PEXORIN_AVX2 __attribute__((target("avx2"), always_inline)) inline

// Sixteen pixels: luma terms in y, chroma terms already one per pixel.
PEXORIN_AVX2 void store16(uint32_t *out, __m256i y, __m256i r, __m256i g, __m256i b)
{
    const __m256i round = _mm256_set1_epi16(8);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i max = _mm256_set1_epi16(255);
    auto finish = [&](__m256i t) {
        return _mm256_min_epi16(
            _mm256_max_epi16(_mm256_srai_epi16(_mm256_add_epi16(t, round), 4), zero), max);
    };
    // Wrapping 16-bit additions suffice: with gains below 2^15 each term lies within 8192 of zero,
    // so even green's three terms stay within 24576.
    const __m256i rr = finish(_mm256_add_epi16(y, r));
    const __m256i gg = finish(_mm256_sub_epi16(y, g));
    const __m256i bb = finish(_mm256_add_epi16(y, b));
    // Each 16-bit element gets blue low and green high, and in ra red low and alpha 255 high;
    // interleaving the two gives whole 32-bit pixels.
    const __m256i bg = _mm256_or_si256(bb, _mm256_slli_epi16(gg, 8));
    const __m256i ra = _mm256_or_si256(rr, _mm256_set1_epi16(int16_t(0xff00)));
    // Per 128-bit lane: lo holds pixels 0-3 (8-11), hi 4-7 (12-15).
    const __m256i lo = _mm256_unpacklo_epi16(bg, ra);
    const __m256i hi = _mm256_unpackhi_epi16(bg, ra);
    // The unpacking worked within each lane, so the low lanes of lo and hi are joined for pixels
    // 0-7, then the high lanes for 8-15.
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i *>(out + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
}

// Converts whole steps of 32 pixels and returns how many pixels are done, 0 for a narrower row.
// The caller does the rest, so nothing is read or written beyond the width. Call it only when
// kHasAvx2 is true.
__attribute__((target("avx2"))) int row(
    const uint8_t *y, const uint8_t *u, const uint8_t *v, uint32_t *out, int width, const Matrix &m)
{
    const __m256i c128 = _mm256_set1_epi16(128);
    const __m256i yOffset = _mm256_set1_epi16(m.yOffset);
    const __m256i yGain = _mm256_set1_epi16(m.yGain);
    const __m256i rv = _mm256_set1_epi16(m.rv);
    const __m256i gu = _mm256_set1_epi16(m.gu);
    const __m256i gv = _mm256_set1_epi16(m.gv);
    const __m256i bu = _mm256_set1_epi16(m.bu);
    auto load16 = [](const uint8_t *p) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    };
    auto lumaTerm = [&](const uint8_t *p) {
        return _mm256_mulhi_epi16(
            _mm256_slli_epi16(_mm256_sub_epi16(load16(p), yOffset), 6), yGain);
    };
    // Chroma terms for 16 samples, each doubled for the two pixels it serves: first the pixels
    // 0-15, then 16-31.
    auto doubled = [](__m256i t, __m256i &first, __m256i &second) {
        // Unpacking takes the low or high half of each lane, so the quarters are first put in the
        // order 0, 2, 1, 3. The low halves then hold samples 0-7 and the high ones 8-15.
        const __m256i q = _mm256_permute4x64_epi64(t, 0xd8);
        first = _mm256_unpacklo_epi16(q, q);
        second = _mm256_unpackhi_epi16(q, q);
    };
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i cu = _mm256_slli_epi16(_mm256_sub_epi16(load16(u + x / 2), c128), 7);
        const __m256i cv = _mm256_slli_epi16(_mm256_sub_epi16(load16(v + x / 2), c128), 7);
        __m256i r0, r1, g0, g1, b0, b1;
        doubled(_mm256_mulhi_epi16(cv, rv), r0, r1);
        // Each product is cut to its high half before the sum, as in rowPlain(); adding first
        // could change the last bit.
        doubled(_mm256_add_epi16(_mm256_mulhi_epi16(cu, gu), _mm256_mulhi_epi16(cv, gv)), g0, g1);
        doubled(_mm256_mulhi_epi16(cu, bu), b0, b1);
        store16(out + x, lumaTerm(y + x), r0, g0, b0);
        store16(out + x + 16, lumaTerm(y + x + 16), r1, g1, b1);
    }
    return x;
}

#undef PEXORIN_AVX2

} // namespace avx2

// The same arithmetic on 512-bit vectors, sixty-four pixels a step.
namespace avx512 {

#define PEXORIN_AVX512 __attribute__((target("avx512f,avx512bw"), always_inline)) inline

// Thirty-two pixels: luma terms in y, chroma terms already one per pixel.
PEXORIN_AVX512 void store32(uint32_t *out, __m512i y, __m512i r, __m512i g, __m512i b)
{
    const __m512i round = _mm512_set1_epi16(8);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i max = _mm512_set1_epi16(255);
    auto finish = [&](__m512i t) {
        return _mm512_min_epi16(
            _mm512_max_epi16(_mm512_srai_epi16(_mm512_add_epi16(t, round), 4), zero), max);
    };
    // The same range holds as in store16(), so these sums cannot wrap either.
    const __m512i rr = finish(_mm512_add_epi16(y, r));
    const __m512i gg = finish(_mm512_sub_epi16(y, g));
    const __m512i bb = finish(_mm512_add_epi16(y, b));
    const __m512i bg = _mm512_or_si512(bb, _mm512_slli_epi16(gg, 8));
    const __m512i ra = _mm512_or_si512(rr, _mm512_set1_epi16(int16_t(0xff00)));
    // Per 128-bit lane k: lo holds pixels 8k to 8k + 3, hi 8k + 4 to 8k + 7.
    const __m512i lo = _mm512_unpacklo_epi16(bg, ra);
    const __m512i hi = _mm512_unpackhi_epi16(bg, ra);
    // Indices 0-7 pick 64-bit pairs of pixels from lo, 8-15 from hi. This one gathers lanes 0 and
    // 1, pixels 0-15; the next one lanes 2 and 3, pixels 16-31.
    const __m512i first = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
    const __m512i second = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
    _mm512_storeu_si512(out, _mm512_permutex2var_epi64(lo, first, hi));
    _mm512_storeu_si512(out + 16, _mm512_permutex2var_epi64(lo, second, hi));
}

// Like the AVX2 row(), in steps of 64 pixels; call it only when kHasAvx512 is true.
__attribute__((target("avx512f,avx512bw"))) int row(
    const uint8_t *y, const uint8_t *u, const uint8_t *v, uint32_t *out, int width, const Matrix &m)
{
    const __m512i c128 = _mm512_set1_epi16(128);
    const __m512i yOffset = _mm512_set1_epi16(m.yOffset);
    const __m512i yGain = _mm512_set1_epi16(m.yGain);
    const __m512i rv = _mm512_set1_epi16(m.rv);
    const __m512i gu = _mm512_set1_epi16(m.gu);
    const __m512i gv = _mm512_set1_epi16(m.gv);
    const __m512i bu = _mm512_set1_epi16(m.bu);
    auto load32 = [](const uint8_t *p) {
        return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)));
    };
    auto lumaTerm = [&](const uint8_t *p) {
        return _mm512_mulhi_epi16(
            _mm512_slli_epi16(_mm512_sub_epi16(load32(p), yOffset), 6), yGain);
    };
    // Chroma terms for 32 samples, each doubled for the two pixels it serves: first the pixels
    // 0-31, then 32-63.
    alignas(64) static constexpr int16_t kFirst[32] = { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
        7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15 };
    alignas(64) static constexpr int16_t kSecond[32] = { 16, 16, 17, 17, 18, 18, 19, 19, 20, 20,
        21, 21, 22, 22, 23, 23, 24, 24, 25, 25, 26, 26, 27, 27, 28, 28, 29, 29, 30, 30, 31, 31 };
    const __m512i pickFirst = _mm512_load_si512(kFirst);
    const __m512i pickSecond = _mm512_load_si512(kSecond);
    // One permutation across the whole vector does the doubling, so no reordering of quarters is
    // needed first.
    auto doubled = [&](__m512i t, __m512i &first, __m512i &second) {
        first = _mm512_permutexvar_epi16(pickFirst, t);
        second = _mm512_permutexvar_epi16(pickSecond, t);
    };
    int x = 0;
    for (; x + 64 <= width; x += 64) {
        const __m512i cu = _mm512_slli_epi16(_mm512_sub_epi16(load32(u + x / 2), c128), 7);
        const __m512i cv = _mm512_slli_epi16(_mm512_sub_epi16(load32(v + x / 2), c128), 7);
        __m512i r0, r1, g0, g1, b0, b1;
        doubled(_mm512_mulhi_epi16(cv, rv), r0, r1);
        doubled(_mm512_add_epi16(_mm512_mulhi_epi16(cu, gu), _mm512_mulhi_epi16(cv, gv)), g0, g1);
        doubled(_mm512_mulhi_epi16(cu, bu), b0, b1);
        store32(out + x, lumaTerm(y + x), r0, g0, b0);
        store32(out + x + 32, lumaTerm(y + x + 32), r1, g1, b1);
    }
    return x;
}

#undef PEXORIN_AVX512

} // namespace avx512

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
// Both features are needed: the 16-bit arithmetic on 512-bit vectors belongs to avx512bw.
const bool kHasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
constexpr bool kHasAvx2 = false;
constexpr bool kHasAvx512 = false;
#endif

// The scaled value must fit int16_t: below 2 for 14 fraction bits, below 4 for 13. Blue from Cb in
// limited-range BT.709 is about 2.112, which gives 17305 with 13 bits but would overflow with 14.
int16_t gain(double value, int fractionBits)
{
    return int16_t(std::lround(value * double(1 << fractionBits)));
}

} // namespace

Matrix matrixFor(double kr, double kb, bool fullRange)
{
    // Green's weight is what the other two leave. It divides below, so kr + kb must stay under 1.
    const double kg = 1.0 - kr - kb;
    // Limited range stretches 219 luma steps and 224 chroma steps to 255.
    const double yScale = fullRange ? 1.0 : 255.0 / 219.0;
    const double cScale = fullRange ? 1.0 : 255.0 / 224.0;
    Matrix m;
    m.yOffset = fullRange ? 0 : 16;
    m.yGain = gain(yScale, 14);
    m.rv = gain(2.0 * (1.0 - kr) * cScale, 13);
    m.gu = gain(2.0 * kb * (1.0 - kb) / kg * cScale, 13);
    m.gv = gain(2.0 * kr * (1.0 - kr) / kg * cScale, 13);
    m.bu = gain(2.0 * (1.0 - kb) * cScale, 13);
    return m;
}

Matrix matrixFor(const GstVideoInfo &info)
{
    gdouble kr = 0, kb = 0;
    // The fallback goes by height alone: 576 lines get BT.601, 720 get BT.709.
    if (!gst_video_color_matrix_get_Kr_Kb(info.colorimetry.matrix, &kr, &kb))
        gst_video_color_matrix_get_Kr_Kb(GST_VIDEO_INFO_HEIGHT(&info) > 576
                ? GST_VIDEO_COLOR_MATRIX_BT709
                : GST_VIDEO_COLOR_MATRIX_BT601,
            &kr, &kb);
    // A range that is not stated as 0-255, an unknown one included, is taken as limited.
    return matrixFor(kr, kb, info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255);
}

// Runs the widest loop first and hands the remainder down. With AVX-512, 1000 pixels split into
// 960, then 32 by AVX2, then 8 by the plain loop.
void i420RowToBgra(
    const uint8_t *y, const uint8_t *u, const uint8_t *v, uint32_t *out, int width, const Matrix &m)
{
    int x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (kHasAvx512)
        x = avx512::row(y, u, v, out, width, m);
    // x is 0 or a multiple of 64 here, so x / 2 is exact and the chroma stays in step with the
    // luma.
    if (kHasAvx2)
        x += avx2::row(y + x, u + x / 2, v + x / 2, out + x, width - x, m);
#endif
    rowPlain(y, u, v, out, x, width, m);
}

namespace {

// The chroma row serving luma row r.
int chromaRow(int r, int height, bool interlaced)
{
    // A field's last row in a height not a multiple of four has no chroma row of its own.
    const int lastChroma = (height + 1) / 2 - 1;
    // Interlaced rows 4 to 7 take chroma rows 2, 3, 2, 3. At height 6 there are chroma rows 0 to
    // 2, so row 5, which would take 3, gets 2.
    return interlaced ? std::min(lastChroma, (r >> 2 << 1) + (r & 1)) : r / 2;
}

} // namespace

void i420ToBgra(const uint8_t *y, int yStride, const uint8_t *u, int uStride, const uint8_t *v,
    int vStride, uint8_t *out, int outStride, int width, int height, bool interlaced,
    const Matrix &m)
{
    for (int r = 0; r < height; ++r) {
        const int c = chromaRow(r, height, interlaced);
        i420RowToBgra(y + ptrdiff_t(r) * yStride, u + ptrdiff_t(c) * uStride,
            v + ptrdiff_t(c) * vStride,
            reinterpret_cast<uint32_t *>(out + ptrdiff_t(r) * outStride), width, m);
    }
}

namespace {

// Measured: a 1080-line picture is converted faster streamed, a 576-line one slower.
constexpr size_t kStreamedPictureBytes = size_t(4) << 20;

} // namespace

// Each output row is blended from the converted row and its two neighbours. These come from ring
// and not from out, where the row above is already blended. A ring kept by the caller between
// pictures of one width need not be allocated again.
void i420ToBgraLineBlended(const uint8_t *y, int yStride, const uint8_t *u, int uStride,
    const uint8_t *v, int vStride, uint8_t *out, int outStride, int width, int height,
    bool interlaced, const Matrix &m, bool opaque, std::vector<uint32_t> &ring)
{
    if (width <= 0 || height <= 0)
        return;
    const size_t w = size_t(width);
    ring.resize(3 * w);
    // Row r + 1 takes the place of row r - 2, which is no longer needed, so the three rows of a
    // blend are there together.
    const auto converted = [&](int r) { return ring.data() + size_t(r % 3) * w; };
    const auto convert = [&](int r) {
        const int c = chromaRow(r, height, interlaced);
        i420RowToBgra(y + ptrdiff_t(r) * yStride, u + ptrdiff_t(c) * uStride,
            v + ptrdiff_t(c) * vStride, converted(r), width, m);
    };
    const auto outRow = [&](int r) { return out + ptrdiff_t(r) * outStride; };
    const auto copied = [&](int r) { std::memcpy(outRow(r), converted(r), w * 4); };
    // The picture is read next on the composing thread. A large one would find little of itself
    // left in the cache there, so its rows go past it; a small one is read from the cache.
    const bool stream = w * 4 * size_t(height) > kStreamedPictureBytes;
    // The first row has no row above it and is copied as converted; a picture of one row ends
    // here.
    convert(0);
    copied(0);
    if (height == 1)
        return;
    convert(1);
    for (int r = 1; r < height - 1; ++r) {
        convert(r + 1);
        const auto *above = reinterpret_cast<const uint8_t *>(converted(r - 1));
        const auto *row = reinterpret_cast<const uint8_t *>(converted(r));
        const auto *below = reinterpret_cast<const uint8_t *>(converted(r + 1));
        // The opaque blend is given the width in pixels, the other one in bytes.
        if (opaque)
            blend::lineBlendOpaqueRow(above, row, below, outRow(r), width, stream);
        else
            blend::lineBlendRow(above, row, below, outRow(r), width * 4, stream);
    }
    // Still in the ring: the last conversion was of this row, in the loop or, at height 2, just
    // before it.
    copied(height - 1);
}

} // namespace pexorin::yuv
