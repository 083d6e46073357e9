#pragma once

#include "player/Pexor.h"
#include "player/output_graph.h"

#include <QCoreApplication>

#include <cstdlib>
#include <functional>
#include <optional>

// Reading composed frames back from the control's output tap.
namespace output_tap {

struct Rgb {
    int r, g, b;
};

inline Rgb pixelOf(const pexorin::TapFrame &f, int x, int y)
{
    const uint8_t *px = f.bytes.data() + size_t(y) * f.stride + size_t(x) * 4;
    return {px[2], px[1], px[0]};
}

inline bool near(Rgb c, int r, int g, int b)
{
    return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40;
}

// Output frames until one satisfies want at (x, y) (the centre when negative).
inline bool waitForFrame(Pexor &p, const std::function<bool(Rgb)> &want, int x = -1, int y = -1,
                         int maxFrames = 300)
{
    for (int i = 0; i < maxFrames; ++i) {
        QCoreApplication::processEvents();
        std::optional<pexorin::TapFrame> f = p.outputGraph()->pullTapFrame(200);
        if (f && want(pixelOf(*f, x < 0 ? f->width / 2 : x, y < 0 ? f->height / 2 : y)))
            return true;
    }
    return false;
}

} // namespace output_tap
