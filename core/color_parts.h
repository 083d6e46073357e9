#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

// Red, green and blue of a colour value R + 256 G + 65536 B.
struct RGBParts {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    bool operator==(const RGBParts &) const = default;
};

// Splits a colour value; for 0 to 16777215 the parts are the value's three bytes.
RGBParts ColorToRGB(double colour);

// The colours of a gradient's lines 0 to extent inclusive: one step of (to - from) / extent per
// line, added to running doubles, each part rounded half to even. The last line is `to` and lies
// one past the drawing area; extent 0 gives the one line `from`.
std::vector<QRgb> GradientLines(const RGBParts &from, const RGBParts &to, int extent);

// Paints a gradient over the whole image: rows top to bottom, or columns left to right.
enum class GradientDirection { TopToBottom, LeftToRight };
void PaintGradient(
    QImage &image, const RGBParts &from, const RGBParts &to, GradientDirection direction);
