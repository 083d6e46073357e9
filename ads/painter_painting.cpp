/*
 * Builds the painter's picture in memory: the empty canvas, the generated patterns and the layered
 * painting. PaintPainting redraws everything from the values it is given, bottom to top, and gets
 * pattern pictures through a function, a role whose signature PainterPattern fits.
 */
#include "ads/painter_painting.h"

#include "platform/units.h"
#include "platform/value_rules.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// 96 dots per inch in dots per metre, rounded so the image reports exactly 96.
constexpr int kDotsPerMetre = 3780;
// Beyond this the text renderer makes no glyphs.
constexpr double kLargestSize = 1638;

} // namespace

double PainterDrawSize(const QString &sizeText)
{
    const double points = platform::leadingNumberOrInfinity(sizeText);
    // Zero is caught before the clamp, which would make it 1. Of the rest, 0.5 gives 1, while 5000
    // and infinity give 1638.
    if (points == 0)
        return 12;
    return std::clamp(points, 1.0, kLargestSize);
}

QString PainterDrawFont(const QString &fontName)
{
    return fontName == kPainterPlaceholderFont ? QStringLiteral("Arial") : fontName;
}

QImage PainterCanvasImage(QSize size)
{
    // A negative side becomes 0, and a size with a 0 side gives a null image, which PaintPainting
    // leaves alone.
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::black);
    return image;
}

// Colours and shape come from n by remainders. Number 1 has period 13, kind 0 and slant 0: level
// stripes 6 pixels high; number 5 has slant 1, upright stripes, and number 9 slant 2, slanting
// ones.
QImage PainterPattern(int n)
{
    if (n < 1 || n > kPainterPatterns)
        return {};
    const bool leaderboard = n >= 14 && n <= 17;
    const int width = leaderboard ? 728 : 468;
    const int height = leaderboard ? 90 : 60;
    // 37 and 360 share no factor, so every number gets a hue of its own.
    const int hue = (n * 37) % 360;
    // The remainders hold the ink's saturation at 160 to 255 and its value at 150 to 255, within
    // what fromHsv accepts.
    const QRgb ink = QColor::fromHsv(hue, 160 + (n * 13) % 96, 150 + (n * 29) % 106).rgb();
    const QRgb ground
        = QColor::fromHsv((hue + 150 + n) % 360, 60 + (n * 17) % 140, 40 + (n * 23) % 120).rgb();
    const int period = 6 + (n * 7) % 23;
    const int kind = (n - 1) % 4;
    const int slant = (n / 4) % 3;

    const auto inked = [&](int x, int y) {
        switch (kind) {
        case 0: { // stripes: across, down or slanting
            const int t = slant == 0 ? y : slant == 1 ? x : x + y;
            return (t / std::max(period / 2, 2)) % 2 == 0;
        }
        case 1: // checks
            return ((x / period) + (y / period)) % 2 == 0;
        case 2: { // dots
            const int dx = x % period - period / 2;
            const int dy = y % period - period / 2;
            const int r = period / 3 + 1;
            return dx * dx + dy * dy <= r * r;
        }
        default: { // waves
            const double amplitude = period * 0.6;
            const double shift
                = amplitude * std::sin(2 * std::numbers::pi * x / (period * 4.0) + n);
            // floor keeps the bands even above the top edge: with y + shift at -3 and period 13 it
            // gives -1, ground, where truncation would give 0 and widen the first band.
            return int(std::floor((y + shift) / period)) % 2 == 0;
        }
        }
    };

    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = inked(x, y) ? ink : ground;
    }
    return picture;
}

void PaintPainting(QImage &canvas, const PainterBackground &background, const PainterLayers &layers,
    const PatternSource &pattern)
{
    if (canvas.isNull())
        return;
    canvas.fill(Qt::black);
    // Every mode but top to bottom draws left to right first, the pattern mode included.
    PaintGradient(canvas, background.parts1, background.parts2,
        background.mode == PainterBackground::Mode::TopToBottom ? GradientDirection::TopToBottom
                                                                : GradientDirection::LeftToRight);

    // Opened after PaintGradient has finished with the canvas; an empty pattern function or a null
    // picture leaves that gradient as the background.
    QPainter painter(&canvas);
    if (background.mode == PainterBackground::Mode::Pattern && pattern) {
        const QImage picture = pattern(background.pattern);
        // Stretched pixel for pixel, so the pattern keeps its crisp edges.
        if (!picture.isNull())
            painter.drawImage(canvas.rect(), picture);
    }

    for (const PainterLayer &layer : layers) {
        if (layer.text.isEmpty())
            continue;
        QFont font(PainterDrawFont(layer.fontName));
        font.setPointSizeF(PainterDrawSize(layer.size));
        font.setBold(layer.bold);
        font.setItalic(layer.italic);
        painter.setFont(font);
        painter.setPen(platform::fromWinColor(uint32_t(layer.colour)));
        // drawText takes the baseline, so the ascent is added: y 10 and ascent 16 draw at 26.
        // Measuring on the canvas uses its 96 dpi, the same as the painter.
        const QFontMetricsF metrics(font, &canvas);
        painter.drawText(QPointF(layer.x, layer.y + metrics.ascent()), layer.text);
    }
}
