#pragma once

#include "core/color_parts.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// The painter's background: a gradient of two colours, or a pattern picture stretched over the
// canvas (whose gradient is then drawn left to right underneath).
struct PainterBackground {
    enum class Mode { TopToBottom = 1, LeftToRight = 2, Pattern = 3 };
    Mode mode = Mode::TopToBottom;
    int32_t colour1 = 255; // 0x00BBGGRR
    int32_t colour2 = 65535;
    // The split parts the gradient uses; they follow a colour only when it is split anew.
    RGBParts parts1 = ColorToRGB(255);
    RGBParts parts2 = ColorToRGB(65535);
    int pattern = 1;
};

// One text layer as its fields hold it.
struct PainterLayer {
    QString text;
    QString fontName = QStringLiteral("Arial");
    QString size = QStringLiteral("18"); // as typed
    bool bold = false;
    bool italic = false;
    int32_t colour = 0;
    int16_t x = 0;
    int16_t y = 0;
};

constexpr int kPainterLayers = 9;
constexpr int kPainterPatterns = 100;
using PainterLayers = std::array<PainterLayer, kPainterLayers>;

// A size field whose number is 0 (empty, letters, zero) draws at 12 points.
inline const QString kPainterDefaultSize = QStringLiteral("12");
// The font name a layer shows before one is chosen stands for Arial.
inline const QString kPainterPlaceholderFont = QStringLiteral("Font");

// The points a size text draws at: 12 for a number of 0, else held to what a font can take.
double PainterDrawSize(const QString &sizeText);
QString PainterDrawFont(const QString &fontName);

// A canvas picture: RGB at 96 dots per inch, so point sizes give the pixels the stored
// paintings were made with.
QImage PainterCanvasImage(QSize size);

// Pattern picture n (1 to 100): stripes, checks, dots and waves in varied colours, made the
// same way every time; 468 x 60, numbers 14 to 17 728 x 90. A null image outside 1 to 100.
QImage PainterPattern(int n);

using PatternSource = std::function<QImage(int)>;

// The whole painting over the canvas: black, the gradient, the pattern stretched over the whole
// canvas, then layers 1 to 9, each text's top-left corner at its (x, y), glyphs only.
void PaintPainting(QImage &canvas, const PainterBackground &background, const PainterLayers &layers,
    const PatternSource &pattern);
