#pragma once

#include <cstdint>
#include <vector>

typedef struct _GstVideoInfo GstVideoInfo;

// Decoded 4:2:0 pictures to BGRA. The decoder's planar pictures are turned into the renderer's
// pixels in one pass over them, faster than the general converter, which dominates a played
// frame's cost after decoding.
namespace pexorin::yuv {

// Integer form of a Y'CbCr to R'G'B' matrix. Luma gain in units of 2^-14, chroma gains in units
// of 2^-13; each gain stays below 2^15, so a term fits 16 bits with four fraction bits.
struct Matrix {
    int16_t yOffset = 16;
    int16_t yGain = 0;
    int16_t rv = 0; // red from Cr
    int16_t gu = 0; // green from Cb (subtracted)
    int16_t gv = 0; // green from Cr (subtracted)
    int16_t bu = 0; // blue from Cb
    bool operator==(const Matrix &) const = default;
};

// kr, kb: the luma weights of red and blue (0.2126, 0.0722 for BT.709); fullRange: Y and C use
// 0-255 rather than 16-235 and 16-240.
Matrix matrixFor(double kr, double kb, bool fullRange);
// The matrix and range a stream's caps state; without a stated matrix, BT.601 for standard
// definition and BT.709 above it.
Matrix matrixFor(const GstVideoInfo &info);

// One picture, alpha 255. Chroma sample (x, y) serves pixels 2x, 2x + 1 of rows 2y, 2y + 1;
// in an interlaced picture each field has its own chroma rows, so chroma row y serves rows
// 2(y & ~1) + (y & 1) and the row two below it. Every CPU gives the same bytes.
void i420ToBgra(const uint8_t *y, int yStride, const uint8_t *u, int uStride, const uint8_t *v,
    int vStride, uint8_t *out, int outStride, int width, int height, bool interlaced,
    const Matrix &m);

// The same picture deinterlaced by the line blend as the compositor draws it (the first and the
// last row as they are, opaque: each blended pixel made opaque), written once: the rows are
// converted into ring, three rows kept in the cache.
void i420ToBgraLineBlended(const uint8_t *y, int yStride, const uint8_t *u, int uStride,
    const uint8_t *v, int vStride, uint8_t *out, int outStride, int width, int height,
    bool interlaced, const Matrix &m, bool opaque, std::vector<uint32_t> &ring);

// One row of it: width pixels from a luma row and the chroma rows that serve it.
void i420RowToBgra(const uint8_t *y, const uint8_t *u, const uint8_t *v, uint32_t *out, int width,
    const Matrix &m);

} // namespace pexorin::yuv
