#pragma once

#include <QImage>

#include <cstdint>

// Pixel kernels of the compositor. Pixels are 32-bit words 0xAARRGGBB (bytes B, G, R, A in
// memory), premultiplied wherever they are blended.
namespace pexorin::blend {

// Premultiplied source-over: dst = src + dst * (255 - src alpha) / 255.
void overRow(uint32_t *dst, const uint32_t *src, int count);
// The same with the source first scaled by a constant alpha (1..254).
void overRowConstant(uint32_t *dst, const uint32_t *src, int count, uint32_t alpha);
// One row of the line-blend deinterlace: ((above >> 1) + (below >> 1) + (above & row & 1)) >> 1,
// plus row >> 1, for each byte. Streamed, out bypasses the cache: for rows another thread reads
// next.
void lineBlendRow(const uint8_t *above, const uint8_t *row, const uint8_t *below, uint8_t *out,
    int bytes, bool stream = false);
// The same over count pixels, each made opaque (alpha 255) in the same pass.
void lineBlendOpaqueRow(const uint8_t *above, const uint8_t *row, const uint8_t *below,
    uint8_t *out, int count, bool stream);
// to[x] = from[columns[x]], made opaque: a row of a picture shown at another width.
void pickRow(uint32_t *to, const uint32_t *from, const int *columns, int count);
// Colour-range key, one row at a time, over whole pixels.
// mask[x] = 0 where blue, green and red of pixels[x] all lie within the bytes of low and high
// (bits 0-7 blue, 8-15 green, 16-23 red), else 255.
void keyMaskRow(const uint32_t *pixels, uint8_t *mask, int count, int32_t low, int32_t high);
// True when a channel's high lies below its low: the range keys no pixel.
bool rangeKeysNothing(int32_t low, int32_t high);
// soft[x] = the sum of the 3 x 3 neighbourhood of mask[x] on the linear index / 9, where rows
// are width apart; reads mask[-width - 1] to mask[count + width].
void softMaskRow(const uint8_t *mask, int width, uint8_t *soft, int count);
// dst[x] = src[x] with each colour byte c made c * v / 255 and alpha v, v = soft[x]; so 0
// clears the pixel and 255 makes it opaque as it is.
void applyMaskRow(uint32_t *dst, const uint32_t *src, const uint8_t *soft, int count);
// dst = src with alpha 255.
void opaqueRow(uint32_t *dst, const uint32_t *src, int count);
// dst[x] = src[x] made opaque, or 0 where its colour is key (0x00RRGGBB; -1 keys nothing).
void colourKeyRow(uint32_t *dst, const uint32_t *src, int count, int32_t key);
// The whole key of a w x h frame: the mask of every pixel, its 3 x 3 box average on the linear
// index for rows 1 to h - 3 (the first pixel of row 1 and the other rows keep the raw mask),
// applied from src into dst (which may be src). mask holds w x h bytes, softRow w.
void rangeKeyFrame(const uint8_t *src, int srcStride, uint8_t *dst, int dstStride, int w, int h,
    int32_t low, int32_t high, uint8_t *mask, uint8_t *softRow);
// dst = src over under, in one pass (the main video over the background).
void overRowOnto(uint32_t *dst, const uint32_t *under, const uint32_t *src, int count);

// Blends a source rectangle of w x h pixels onto the destination with a constant alpha; alpha
// 255 uses the per-pixel kernel, 0 draws nothing.
void blendRect(
    uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h, uint32_t alpha);
void overRectOnto(uint8_t *dst, int dstStride, const uint8_t *under, int underStride,
    const uint8_t *src, int srcStride, int w, int h);
// dst = src with every byte scaled by alpha (0..255), as overRowConstant scales its source.
void scaleRect(uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h,
    uint32_t alpha);
void copyRect(uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h);
// The same for a picture another thread reads next: bypasses this core's cache where it can.
void streamRect(uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h);
// streamRect with every pixel made opaque.
void streamOpaqueRect(uint8_t *dst, int dstStride, const uint8_t *src, int srcStride, int w, int h);

// Turns a picture handed to a bitmap layer into the layer's premultiplied picture: colour key
// 0x00RRGGBB (its pixels become 0), -1 all opaque, -2 the picture's own alpha when it has 32 bits.
QImage overlayPicture(const QImage &bitmap, int32_t transparentColor);

// Interlaced output of a scrolling layer: the rows that fall on odd output lines when drawn at
// top y move |step| pixels in the direction of step, so one field runs a step ahead.
void fieldShift(QImage &picture, int32_t y, int32_t step);

} // namespace pexorin::blend
