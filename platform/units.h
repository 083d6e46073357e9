#pragma once

#include <QColor>

#include <cstdint>

namespace platform {

// Twips (1/1440 inch) at 96 dots per inch: 15 twips a pixel.
constexpr int kTwipsPerPixel = 15;
inline int twipsToPixels(double twips) { return int(twips / kTwipsPerPixel); }
inline int pixelsToTwips(double pixels) { return int(pixels * kTwipsPerPixel); }

// Points to pixels for pictures made for the output frame, always drawn at 96 dots per inch.
inline double pointsToPixels(double points) { return points * 96.0 / 72.0; }

// Colour numbers 0x00BBGGRR.
QColor fromWinColor(uint32_t value);
uint32_t toWinColor(const QColor &color);

} // namespace platform
