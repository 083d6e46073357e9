// Hot loops: explicit AVX2 where the CPU has it, compiler-vectorised code elsewhere.
#pragma GCC optimize("O3")

#include "player/blend.h"

#include "player/frame_memory.h"

// The vector helpers below are always inlined, so no vector ever crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace pexorin::blend {

namespace {

// Two channels at a time in one word: exact rounding of c * a / 255 for c, a in 0..255.
inline uint32_t scaleRB(uint32_t pixel, uint32_t a)
{
    uint32_t t = (pixel & 0x00ff00ffu) * a + 0x00800080u;
    return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

inline uint32_t scaleAG(uint32_t pixel, uint32_t a)
{
    uint32_t t = ((pixel >> 8) & 0x00ff00ffu) * a + 0x00800080u;
    return (t + ((t >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
}

// x * a / 255, rounded to nearest, for each of the four bytes of a pixel.
inline uint32_t scalePixel(uint32_t pixel, uint32_t a)
{
    return scaleRB(pixel, a) | scaleAG(pixel, a);
}

inline uint32_t over(uint32_t s, uint32_t d)
{
    const uint32_t ia = 255u - (s >> 24);
    return s + scaleRB(d, ia) + scaleAG(d, ia);
}

constexpr int kChunk = 8;

// The line blend reads each new row once, from memory; asking for it this many bytes ahead
// keeps the loads from waiting (the hardware's own prefetch falls behind on three rows).
constexpr int kBlendPrefetch = 1024;

// Eight pixels as bytes, and the same widened to 16 bits for the products (compiler vector
// types; split into narrower registers where the CPU has no 256-bit ones).
typedef uint8_t Bytes __attribute__((vector_size(32)));
typedef uint16_t Words __attribute__((vector_size(64)));

__attribute__((always_inline)) inline Bytes load(const uint32_t *p)
{
    Bytes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

__attribute__((always_inline)) inline void store(uint32_t *p, Bytes v)
{
    std::memcpy(p, &v, sizeof v);
}

// Each pixel's alpha in all four of its bytes.
__attribute__((always_inline)) inline Bytes alphas(Bytes v)
{
    const Bytes pick = { 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 19, 19, 19, 19, 23,
        23, 23, 23, 27, 27, 27, 27, 31, 31, 31, 31 };
    return __builtin_shuffle(v, pick);
}

// v * a / 255 per byte, rounded.
__attribute__((always_inline)) inline Bytes scaleBytes(Bytes v, Bytes a)
{
    Words t = __builtin_convertvector(v, Words) * __builtin_convertvector(a, Words) + 128;
    t = (t + (t >> 8)) >> 8;
    return __builtin_convertvector(t, Bytes);
}

__attribute__((always_inline)) inline Bytes overBytes(Bytes s, Bytes d)
{
    return s + scaleBytes(d, 255 - alphas(s));
}

// Alpha of all eight pixels 255 / all eight pixels zero. Plain loads from memory: a vector
// load spilled for the scalar test stalls on store forwarding.
inline bool opaqueChunk(const uint32_t *p)
{
    return ((p[0] & p[1] & p[2] & p[3] & p[4] & p[5] & p[6] & p[7]) >> 24) == 0xffu;
}

inline bool emptyChunk(const uint32_t *p)
{
    return (p[0] | p[1] | p[2] | p[3] | p[4] | p[5] | p[6] | p[7]) == 0;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Explicit AVX2 kernels: channels stay split in 16-bit lanes (blue/red and green/alpha words),
// so no unpacking, and x / 255 rounded is one multiply-high.
namespace avx2 {

#define KELVANE_AVX2 __attribute__((target("avx2"), always_inline)) inline

KELVANE_AVX2 __m256i loadu(const uint32_t *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

KELVANE_AVX2 void storeu(uint32_t *p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v);
}

// Each word w of the split channels times the word of a, / 255 rounded: t = w * a + 128,
// (t + (t >> 8)) >> 8 equals (t * 257) >> 16 for every 16-bit t.
KELVANE_AVX2 __m256i scaleWords(__m256i w, __m256i a)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(w, a), _mm256_set1_epi16(128));
    // The compiler would turn the multiply back into shifts and adds, which run slower here.
    __m256i k = _mm256_set1_epi16(257);
    __asm__("" : "+x"(k));
    return _mm256_mulhi_epu16(t, k);
}

KELVANE_AVX2 __m256i scale(__m256i v, __m256i a)
{
    const __m256i low = _mm256_set1_epi16(0x00ff);
    const __m256i rb = scaleWords(_mm256_and_si256(v, low), a);
    const __m256i ag = scaleWords(_mm256_srli_epi16(v, 8), a);
    return _mm256_or_si256(rb, _mm256_slli_epi16(ag, 8));
}

// Each pixel's alpha in both of its words.
KELVANE_AVX2 __m256i alphaWords(__m256i v)
{
    const __m256i pick = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15,
        -1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    return _mm256_shuffle_epi8(v, pick);
}

KELVANE_AVX2 __m256i over(__m256i s, __m256i d)
{
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), alphaWords(s));
    return _mm256_add_epi8(s, scale(d, ia));
}

KELVANE_AVX2 bool opaque(__m256i s)
{
    return _mm256_testc_si256(s, _mm256_set1_epi32(int(0xff000000u)));
}

KELVANE_AVX2 bool empty(__m256i s)
{
    return _mm256_testz_si256(s, s);
}

__attribute__((target("avx2"))) void overRow(uint32_t *dst, const uint32_t *src, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = loadu(src + i);
        if (opaque(s))
            storeu(dst + i, s);
        else if (!empty(s))
            storeu(dst + i, over(s, loadu(dst + i)));
    }
    for (; i < count; ++i)
        dst[i] = pexorin::blend::over(src[i], dst[i]);
}

__attribute__((target("avx2"))) void overRowOnto(
    uint32_t *dst, const uint32_t *under, const uint32_t *src, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = loadu(src + i);
        storeu(dst + i, opaque(s) ? s : over(s, loadu(under + i)));
    }
    for (; i < count; ++i)
        dst[i] = pexorin::blend::over(src[i], under[i]);
}

__attribute__((target("avx2"))) void overRowConstant(
    uint32_t *dst, const uint32_t *src, int count, uint32_t alpha)
{
    const __m256i a = _mm256_set1_epi16(int16_t(alpha));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = loadu(src + i);
        if (!empty(s))
            storeu(dst + i, over(scale(s, a), loadu(dst + i)));
    }
    for (; i < count; ++i) {
        dst[i] = pexorin::blend::over(scalePixel(src[i], alpha), dst[i]);
    }
}

// Streaming stores: the copied-out frame goes to another thread, not to this core's cache, and
// the stores skip reading the destination first. Opaque: each pixel made opaque on the way
// (whole pixels: dst 4-byte aligned, bytes a multiple of 4).
template <bool Opaque>
__attribute__((target("avx2"))) void streamRow(uint8_t *dst, const uint8_t *src, size_t bytes)
{
    const auto plain = [](uint8_t *to, const uint8_t *from, size_t n) {
        if constexpr (Opaque) {
            for (size_t k = 0; k < n; k += 4) {
                uint32_t p;
                std::memcpy(&p, from + k, 4);
                p |= 0xff000000u;
                std::memcpy(to + k, &p, 4);
            }
        } else {
            std::memcpy(to, from, n);
        }
    };
    const size_t head = (32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31;
    if (head >= bytes) {
        plain(dst, src, bytes);
        return;
    }
    plain(dst, src, head);
    const __m256i alpha = _mm256_set1_epi32(Opaque ? int(0xff000000u) : 0);
    size_t i = head;
    for (; i + 32 <= bytes; i += 32) {
        _mm256_stream_si256(reinterpret_cast<__m256i *>(dst + i),
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i)), alpha));
    }
    plain(dst + i, src + i, bytes - i);
}

// The line blend on 32 bytes at a time (see lineBlendRow); returns the bytes done. Opaque:
// each pixel's alpha made 255 in the same pass; Stream: streaming stores (out 32-byte aligned).
template <bool Opaque, bool Stream>
__attribute__((target("avx2"))) int lineBlendRow(
    const uint8_t *above, const uint8_t *row, const uint8_t *below, uint8_t *out, int bytes)
{
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i alpha = _mm256_set1_epi32(Opaque ? int(0xff000000u) : 0);
    int i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(above + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + i));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(below + i));
        _mm_prefetch(reinterpret_cast<const char *>(below + i + kBlendPrefetch), _MM_HINT_T0);
        const __m256i inner = _mm256_add_epi8(
            _mm256_sub_epi8(_mm256_avg_epu8(a, c), _mm256_and_si256(_mm256_or_si256(a, c), one)),
            _mm256_and_si256(_mm256_and_si256(a, b), one));
        const __m256i o = _mm256_or_si256(_mm256_sub_epi8(_mm256_avg_epu8(inner, b),
            _mm256_and_si256(_mm256_or_si256(inner, b), one)), alpha);
        if constexpr (Stream)
            _mm256_stream_si256(reinterpret_cast<__m256i *>(out + i), o);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), o);
    }
    return i;
}

#undef KELVANE_AVX2

} // namespace avx2

// The same on 64 bytes at a time; ternary logic does each masked bit test in one step.
namespace avx512 {

template <bool Opaque, bool Stream>
__attribute__((target("avx512f,avx512bw"))) int lineBlendRow(
    const uint8_t *above, const uint8_t *row, const uint8_t *below, uint8_t *out, int bytes)
{
    const __m512i one = _mm512_set1_epi8(1);
    const __m512i alpha = _mm512_set1_epi32(Opaque ? int(0xff000000u) : 0);
    // Truth tables over (x, y, one): (x | y) & one, and x & y & one.
    constexpr int OrAndOne = 0xa8, AndAndOne = 0x80;
    int i = 0;
    for (; i + 64 <= bytes; i += 64) {
        const __m512i a = _mm512_loadu_si512(above + i);
        const __m512i b = _mm512_loadu_si512(row + i);
        const __m512i c = _mm512_loadu_si512(below + i);
        _mm_prefetch(reinterpret_cast<const char *>(below + i + kBlendPrefetch), _MM_HINT_T0);
        const __m512i inner = _mm512_add_epi8(
            _mm512_sub_epi8(_mm512_avg_epu8(a, c), _mm512_ternarylogic_epi32(a, c, one, OrAndOne)),
            _mm512_ternarylogic_epi32(a, b, one, AndAndOne));
        const __m512i o = _mm512_or_si512(_mm512_sub_epi8(_mm512_avg_epu8(inner, b),
            _mm512_ternarylogic_epi32(inner, b, one, OrAndOne)), alpha);
        if constexpr (Stream)
            _mm512_stream_si512(reinterpret_cast<__m512i *>(out + i), o);
        else
            _mm512_storeu_si512(out + i, o);
    }
    return i;
}

#define KELVANE_AVX512 __attribute__((target("avx512f,avx512bw"), always_inline)) inline

// As avx2's: the same words and the same rounding, so the same pixels, sixteen at a time.
KELVANE_AVX512 __m512i scaleWords(__m512i w, __m512i a)
{
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(w, a), _mm512_set1_epi16(128));
    __m512i k = _mm512_set1_epi16(257);
    __asm__("" : "+v"(k));
    return _mm512_mulhi_epu16(t, k);
}

KELVANE_AVX512 __m512i over(__m512i s, __m512i d)
{
    // Each pixel's alpha in both of its words.
    alignas(64) static constexpr int8_t kPick[64] = { 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1,
        15, -1, 15, -1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
        7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1,
        15, -1, 15, -1 };
    const __m512i pick = _mm512_load_si512(kPick);
    const __m512i ia = _mm512_sub_epi16(_mm512_set1_epi16(255), _mm512_shuffle_epi8(s, pick));
    const __m512i rb = scaleWords(_mm512_and_si512(d, _mm512_set1_epi16(0x00ff)), ia);
    const __m512i ag = scaleWords(_mm512_srli_epi16(d, 8), ia);
    return _mm512_add_epi8(s, _mm512_or_si512(rb, _mm512_slli_epi16(ag, 8)));
}

__attribute__((target("avx512f,avx512bw"))) int overRow(uint32_t *dst, const uint32_t *src,
                                                        int count)
{
    const __m512i alpha = _mm512_set1_epi32(int(0xff000000u));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m512i s = _mm512_loadu_si512(src + i);
        // Opaque pixels are the words from 0xff000000 up.
        if (_mm512_cmplt_epu32_mask(s, alpha) == 0)
            _mm512_storeu_si512(dst + i, s);
        else if (_mm512_test_epi32_mask(s, s) != 0)
            _mm512_storeu_si512(dst + i, over(s, _mm512_loadu_si512(dst + i)));
    }
    return i;
}

} // namespace avx512

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
const bool kHasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
constexpr bool kHasAvx2 = false;
constexpr bool kHasAvx512 = false;
#endif

} // namespace

// Runs of opaque or empty pixels are common (logos, boxes, video): whole chunks take the copy or
// the skip; mixed chunks blend.
void overRow(uint32_t *dst, const uint32_t *src, int count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (kHasAvx512) {
        const int done = avx512::overRow(dst, src, count);
        return avx2::overRow(dst + done, src + done, count - done);
    }
    if (kHasAvx2)
        return avx2::overRow(dst, src, count);
#endif
    int i = 0;
    for (; i + kChunk <= count; i += kChunk) {
        if (opaqueChunk(src + i))
            std::memcpy(dst + i, src + i, kChunk * 4);
        else if (!emptyChunk(src + i))
            store(dst + i, overBytes(load(src + i), load(dst + i)));
    }
    for (; i < count; ++i)
        dst[i] = over(src[i], dst[i]);
}

void overRowOnto(uint32_t *dst, const uint32_t *under, const uint32_t *src, int count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (kHasAvx2)
        return avx2::overRowOnto(dst, under, src, count);
#endif
    int i = 0;
    for (; i + kChunk <= count; i += kChunk) {
        if (opaqueChunk(src + i))
            std::memcpy(dst + i, src + i, kChunk * 4);
        else
            store(dst + i, overBytes(load(src + i), load(under + i)));
    }
    for (; i < count; ++i)
        dst[i] = over(src[i], under[i]);
}

void overRowConstant(uint32_t *dst, const uint32_t *src, int count, uint32_t alpha)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (kHasAvx2)
        return avx2::overRowConstant(dst, src, count, alpha);
#endif
    const Bytes a = Bytes {} + uint8_t(alpha);
    int i = 0;
    for (; i + kChunk <= count; i += kChunk) {
        if (!emptyChunk(src + i))
            store(dst + i, overBytes(scaleBytes(load(src + i), a), load(dst + i)));
    }
    for (; i < count; ++i) {
        dst[i] = over(scalePixel(src[i], alpha), dst[i]);
    }
}

// The line blend as byte averages: with P = avg(a, c) rounded up, P - ((a | c) & 1) is
// (a >> 1) + (c >> 1), so s = P - ((a | c) & 1) + (a & b & 1) is the inner sum, and
// (s >> 1) + (b >> 1) is avg(s, b) - ((s | b) & 1). No step leaves 8 bits.
namespace {

inline uint8_t lineBlendByte(uint8_t a, uint8_t b, uint8_t c)
{
    return uint8_t((((a >> 1) + (c >> 1) + (a & b & 1)) >> 1) + (b >> 1));
}

// Bytes [from, bytes) of the row by the vector kernel the CPU has, the tail by the rule. Opaque
// sets every fourth byte (alpha) to 255.
template <bool Opaque, bool Stream>
void lineBlendFrom(const uint8_t *above, const uint8_t *row, const uint8_t *below, uint8_t *out,
    int from, int bytes)
{
    int i = from;
#if defined(__x86_64__) && defined(__GNUC__)
    const auto rest = [&](auto kernel) {
        return i + kernel(above + i, row + i, below + i, out + i, bytes - i);
    };
    if (kHasAvx512)
        i = rest(avx512::lineBlendRow<Opaque, Stream>);
    else if (kHasAvx2)
        i = rest(avx2::lineBlendRow<Opaque, Stream>);
#endif
    for (; i < bytes; ++i)
        out[i] = Opaque && (i & 3) == 3 ? 0xff : lineBlendByte(above[i], row[i], below[i]);
}

// Streamed: the rule up to the first vector boundary of out, then streaming stores.
template <bool Opaque>
void lineBlendSpan(const uint8_t *above, const uint8_t *row, const uint8_t *below, uint8_t *out,
    int bytes, bool stream)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (stream && kHasAvx2 && (reinterpret_cast<uintptr_t>(out) & 3) == 0) {
        const uintptr_t lane = kHasAvx512 ? 64 : 32;
        const int head = std::min(
            bytes, int((lane - (reinterpret_cast<uintptr_t>(out) & (lane - 1))) & (lane - 1)));
        lineBlendFrom<Opaque, false>(above, row, below, out, 0, head);
        lineBlendFrom<Opaque, true>(above, row, below, out, head, bytes);
        _mm_sfence();
        return;
    }
#else
    (void)stream;
#endif
    lineBlendFrom<Opaque, false>(above, row, below, out, 0, bytes);
}

} // namespace

void lineBlendRow(const uint8_t *above, const uint8_t *row, const uint8_t *below, uint8_t *out,
    int bytes, bool stream)
{
    lineBlendSpan<false>(above, row, below, out, bytes, stream);
}

void lineBlendOpaqueRow(const uint8_t *above, const uint8_t *row, const uint8_t *below,
    uint8_t *out, int count, bool stream)
{
    lineBlendSpan<true>(above, row, below, out, count * 4, stream);
}

void pickRow(uint32_t *to, const uint32_t *from, const int *columns, int count)
{
    // Four independent loads at a time; the pointers never overlap.
    uint32_t *__restrict out = to;
    const uint32_t *__restrict in = from;
    const int *__restrict at = columns;
    constexpr uint32_t opaque = 0xff000000u;
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const uint32_t p0 = in[at[x]], p1 = in[at[x + 1]], p2 = in[at[x + 2]], p3 = in[at[x + 3]];
        out[x] = p0 | opaque;
        out[x + 1] = p1 | opaque;
        out[x + 2] = p2 | opaque;
        out[x + 3] = p3 | opaque;
    }
    for (; x < count; ++x)
        out[x] = in[at[x]] | opaque;
}

// The key kernels are plain loops on whole pixels in 16-bit and 32-bit lanes, which the
// compiler turns into vector code for each instruction set.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void keyMaskRow(
    const uint32_t *pixels, uint8_t *mask, int count, int32_t low, int32_t high)
{
    // A channel is inside when (c - low) mod 256 <= high - low; a channel whose high lies below
    // its low keys nothing.
    uint32_t lows = 0, spans = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int l = (low >> shift) & 0xff, h = (high >> shift) & 0xff;
        if (h < l) {
            std::memset(mask, 255, size_t(std::max(count, 0)));
            return;
        }
        lows |= uint32_t(l) << shift;
        spans |= uint32_t(h - l) << shift;
    }
    const uint32_t lb = lows & 0xff, lg = (lows >> 8) & 0xff, lr = lows >> 16;
    const uint32_t sb = spans & 0xff, sg = (spans >> 8) & 0xff, sr = spans >> 16;
    for (int x = 0; x < count; ++x) {
        const uint32_t p = pixels[x];
        const bool inside = ((p - lb) & 0xff) <= sb && (((p >> 8) - lg) & 0xff) <= sg
                            && (((p >> 16) - lr) & 0xff) <= sr;
        mask[x] = inside ? 0 : 255;
    }
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void softMaskRow(
    const uint8_t *mask, int width, uint8_t *soft, int count)
{
    const uint8_t *up = mask - width, *down = mask + width;
    for (int x = 0; x < count; ++x) {
        const uint32_t sum = uint32_t(up[x - 1]) + up[x] + up[x + 1] + mask[x - 1] + mask[x]
                             + mask[x + 1] + down[x - 1] + down[x] + down[x + 1];
        // sum / 9, exact for every sum up to 9 x 255.
        soft[x] = uint8_t((sum * 7282u) >> 16);
    }
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void applyMaskRow(
    uint32_t *dst, const uint32_t *src, const uint8_t *soft, int count)
{
    for (int x = 0; x < count; ++x) {
        const uint32_t p = src[x], v = soft[x];
        // c * v / 255 rounded down, exact for every c and v: (t + 1 + (t >> 8)) >> 8.
        const uint32_t b = (p & 0xff) * v, g = ((p >> 8) & 0xff) * v, r = ((p >> 16) & 0xff) * v;
        dst[x] = ((b + 1 + (b >> 8)) >> 8) | (((g + 1 + (g >> 8)) >> 8) << 8)
                 | (((r + 1 + (r >> 8)) >> 8) << 16) | (v << 24);
    }
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void opaqueRow(
    uint32_t *dst, const uint32_t *src, int count)
{
    for (int x = 0; x < count; ++x)
        dst[x] = src[x] | 0xff000000u;
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void colourKeyRow(
    uint32_t *dst, const uint32_t *src, int count, int32_t key)
{
    // No colour has bit 24 set, so -1 never matches.
    const uint32_t match = key == -1 ? 0x01000000u : uint32_t(key) & 0x00ffffffu;
    for (int x = 0; x < count; ++x) {
        const uint32_t rgb = src[x] & 0x00ffffffu;
        dst[x] = rgb == match ? 0u : (rgb | 0xff000000u);
    }
}

bool rangeKeysNothing(int32_t low, int32_t high)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (((high >> shift) & 0xff) < ((low >> shift) & 0xff))
            return true;
    }
    return false;
}

void rangeKeyFrame(const uint8_t *src, int srcStride, uint8_t *dst, int dstStride, int w, int h,
    int32_t low, int32_t high, uint8_t *mask, uint8_t *softRow)
{
    if (w <= 0 || h <= 0)
        return;
    if (rangeKeysNothing(low, high)) {
        // Every mask value is 255, so the key leaves the colours and makes alpha 255.
        for (int y = 0; y < h; ++y)
            opaqueRow(reinterpret_cast<uint32_t *>(dst + ptrdiff_t(y) * dstStride),
                reinterpret_cast<const uint32_t *>(src + ptrdiff_t(y) * srcStride), w);
        return;
    }
    for (int y = 0; y < h; ++y)
        keyMaskRow(reinterpret_cast<const uint32_t *>(src + ptrdiff_t(y) * srcStride),
            mask + ptrdiff_t(y) * w, w, low, high);
    // Row by row, so each row is keyed while its source is read once more and nothing else
    // of frame size is written.
    for (int y = 0; y < h; ++y) {
        const uint8_t *m = mask + ptrdiff_t(y) * w;
        const uint8_t *v = m;
        if (y >= 1 && y <= h - 3) {
            // The first pixel of row 1 would read before the mask.
            const int first = y == 1 ? 1 : 0;
            if (first)
                softRow[0] = m[0];
            softMaskRow(m + first, w, softRow + first, w - first);
            v = softRow;
        }
        applyMaskRow(reinterpret_cast<uint32_t *>(dst + ptrdiff_t(y) * dstStride),
            reinterpret_cast<const uint32_t *>(src + ptrdiff_t(y) * srcStride), v, w);
    }
}

void blendRect(
    uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h, uint32_t alpha)
{
    if (w <= 0 || h <= 0 || alpha == 0)
        return;
    for (int y = 0; y < h; ++y) {
        auto *d = reinterpret_cast<uint32_t *>(dst + ptrdiff_t(y) * dstStride);
        auto *s = reinterpret_cast<const uint32_t *>(src + ptrdiff_t(y) * srcStride);
        if (alpha >= 255)
            overRow(d, s, w);
        else
            overRowConstant(d, s, w, alpha);
    }
}

void overRectOnto(uint8_t *dst, int dstStride, const uint8_t *under, int underStride,
    const uint8_t *src, int srcStride, int w, int h)
{
    for (int y = 0; y < h; ++y) {
        overRowOnto(reinterpret_cast<uint32_t *>(dst + ptrdiff_t(y) * dstStride),
            reinterpret_cast<const uint32_t *>(under + ptrdiff_t(y) * underStride),
            reinterpret_cast<const uint32_t *>(src + ptrdiff_t(y) * srcStride), w);
    }
}

void scaleRect(uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h,
    uint32_t alpha)
{
    for (int y = 0; y < h; ++y) {
        auto *d = reinterpret_cast<uint32_t *>(dst + ptrdiff_t(y) * dstStride);
        auto *s = reinterpret_cast<const uint32_t *>(src + ptrdiff_t(y) * srcStride);
        for (int x = 0; x < w; ++x)
            d[x] = scalePixel(s[x], alpha);
    }
}

void copyRect(uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    if (dstStride == srcStride && dstStride == w * 4) {
        std::memcpy(dst, src, size_t(dstStride) * size_t(h));
        return;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + ptrdiff_t(y) * dstStride, src + ptrdiff_t(y) * srcStride, size_t(w) * 4);
}

namespace {

// Rows copied with streaming stores (Opaque: made opaque), where the CPU and, made opaque, the
// pixels' alignment allow; false when they were not copied.
template <bool Opaque>
bool streamRows(uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (!kHasAvx2 || (Opaque && ((reinterpret_cast<uintptr_t>(dst) | uintptr_t(dstStride)) & 3)))
        return false;
    for (int y = 0; y < h; ++y)
        avx2::streamRow<Opaque>(
            dst + ptrdiff_t(y) * dstStride, src + ptrdiff_t(y) * srcStride, size_t(w) * 4);
    _mm_sfence();
    return true;
#else
    (void)dst, (void)dstStride, (void)src, (void)srcStride, (void)w, (void)h;
    return false;
#endif
}

} // namespace

void streamRect(uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h)
{
    if (w <= 0 || h <= 0 || streamRows<false>(dst, dstStride, src, srcStride, w, h))
        return;
    copyRect(dst, dstStride, src, srcStride, w, h);
}

void streamOpaqueRect(uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h)
{
    if (w <= 0 || h <= 0 || streamRows<true>(dst, dstStride, src, srcStride, w, h))
        return;
    for (int y = 0; y < h; ++y)
        opaqueRow(reinterpret_cast<uint32_t *>(dst + ptrdiff_t(y) * dstStride),
            reinterpret_cast<const uint32_t *>(src + ptrdiff_t(y) * srcStride), w);
}

QImage overlayPicture(const QImage &bitmap, int32_t transparentColor)
{
    if (bitmap.isNull())
        return {};
    const bool ownAlpha = transparentColor == -2 && bitmap.depth() == 32;
    // Colours as the caller sees them (not premultiplied), so the key and the own-alpha rule read
    // the picture's real values.
    QImage in = bitmap.convertToFormat(QImage::Format_ARGB32);
    if (in.isNull())
        return {};
    // Pictures as large as a frame live in frame memory, like the frames they are drawn on.
    QImage out;
    if (size_t(in.sizeInBytes()) >= kHugePageBytes)
        out = framePicture(in.width(), in.height());
    const QImage *source = &in;
    if (out.isNull()) {
        out = std::move(in); // converted in place
        source = &out;
    }
    const uint32_t key = uint32_t(transparentColor) & 0x00ffffffu;
    for (int y = 0; y < out.height(); ++y) {
        const auto *from = reinterpret_cast<const uint32_t *>(source->constScanLine(y));
        auto *row = reinterpret_cast<uint32_t *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const uint32_t p = from[x];
            if (ownAlpha) {
                const uint32_t a = p >> 24;
                const uint32_t b = (p & 0xffu) * a / 255u;
                const uint32_t g = ((p >> 8) & 0xffu) * a / 255u;
                const uint32_t r = ((p >> 16) & 0xffu) * a / 255u;
                row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            } else if (transparentColor == -1) {
                row[x] = p | 0xff000000u;
            } else if ((p & 0x00ffffffu) == key) {
                row[x] = 0;
            } else {
                row[x] = p | 0xff000000u;
            }
        }
    }
    // Now read as what it is: premultiplied.
    out.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return out;
}

void fieldShift(QImage &picture, int32_t y, int32_t step)
{
    if (step == 0 || picture.isNull())
        return;
    const int w = picture.width();
    const int n = step < 0 ? -step : step;
    if (n >= w)
        return;
    // Rows t with y + t odd; the & keeps negative positions right.
    for (int t = (y + 1) & 1; t < picture.height(); t += 2) {
        auto *row = reinterpret_cast<uint32_t *>(picture.scanLine(t));
        if (step > 0)
            std::memmove(row + n, row, size_t(w - n) * 4);
        else
            std::memmove(row, row + n, size_t(w - n) * 4);
    }
}

} // namespace pexorin::blend
