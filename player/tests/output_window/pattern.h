// The frames the output window program composes, and what its window must show.
#pragma once

#include <QColor>
#include <QRect>
#include <QRgb>

#include <cstdint>

namespace output_window {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// A box raised over the output's window, painted by Qt.
constexpr QRect kBox(40, 30, 100, 50);
constexpr QRgb kBoxColour = 0xff20c040u;
// The third phase differs everywhere too, but its frames tell they differ only in this band: the
// window shows it there, and the second phase around it.
constexpr QRect kBand(0, 150, 320, 40);

// An opaque pixel of its own at each place; the second phase differs everywhere.
inline QRgb pixel(int x, int y, int phase)
{
    return qRgb((x * 7 + phase * 101) & 0xff, (y * 5 + x) & 0xff, ((x ^ y) + phase * 60) & 0xff);
}

} // namespace output_window
