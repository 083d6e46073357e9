/*
 * Splits a colour number into its parts and paints linear gradients between two such colours.
 * PaintGradient() takes the image's height or width as the extent, gets the line colours from
 * GradientLines() and fills one row or column with each, leaving the extra last colour unused.
 */
#include "core/color_parts.h"

#include "platform/value_rules.h"

#include <QPainter>

#include <cmath>

// Works from the highest part down: 33023 gives blue 0, green 128 and red 255. Flooring pushes a
// value outside the 24-bit range into blue, so -1 gives red 255, green 255, blue -1.
RGBParts ColorToRGB(double colour)
{
    const double blue = std::floor(colour / 65536.0);
    const double green = std::floor((colour - blue * 65536.0) / 256.0);
    const double red = colour - (green * 256.0 + blue * 65536.0);
    return { static_cast<int32_t>(std::floor(red)), static_cast<int32_t>(green),
        static_cast<int32_t>(blue) };
}

namespace {
// Parts outside 0 to 255 are held at the ends, since qRgb() would keep just their low byte.
int channel(double running)
{
    return std::clamp(static_cast<int>(platform::roundHalfEven(running)), 0, 255);
}
} // namespace

std::vector<QRgb> GradientLines(const RGBParts &from, const RGBParts &to, int extent)
{
    // A negative extent counts as 0. From 0 to 255 over extent 2 a part runs 0, 127.5, 255 and is
    // rounded to 0, 128, 255.
    const int count = std::max(extent, 0) + 1;
    // A zero extent has no step: the one line keeps the first colour.
    double stepR = 0, stepG = 0, stepB = 0;
    if (extent > 0) {
        stepR = double(to.red - from.red) / extent;
        stepG = double(to.green - from.green) / extent;
        stepB = double(to.blue - from.blue) / extent;
    }
    double r = from.red, g = from.green, b = from.blue;
    std::vector<QRgb> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        lines.push_back(qRgb(channel(r), channel(g), channel(b)));
        r += stepR;
        g += stepG;
        b += stepB;
    }
    return lines;
}

void PaintGradient(
    QImage &image, const RGBParts &from, const RGBParts &to, GradientDirection direction)
{
    if (image.isNull())
        return;
    const bool rows = direction == GradientDirection::TopToBottom;
    const int extent = rows ? image.height() : image.width();
    const std::vector<QRgb> lines = GradientLines(from, to, extent);
    QPainter painter(&image);
    // Source mode overwrites the old pixels instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Line `extent` lies outside the image; the lines inside are 0 .. extent - 1.
    for (int i = 0; i < extent; ++i) {
        const QColor colour = QColor::fromRgb(lines[i]);
        if (rows)
            painter.fillRect(0, i, image.width(), 1, colour);
        else
            painter.fillRect(i, 0, 1, image.height(), colour);
    }
}
