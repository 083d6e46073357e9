#pragma once

#include "playout/playout_ports.h"

#include <QObject>

#include <cstdint>
#include <vector>

class OverlayGraphics;

// One on-air graphic of the output window: its name, the layers of core/overlay_layers.h that it
// alone writes, its part, which answers the graphic's procedures by name as one of the output
// window's providers, and what it does at the playout's cues (an item's start and end, a break
// and its return, a squeeze, the window's load and unload) and which of its timers it stops.
struct OnAirGraphic {
    struct Answer {
        OnAirGraphics::Cue cue;
        void (*act)(OverlayGraphics &graphics);
    };
    struct NumberAnswer {
        OnAirGraphics::NumberCue cue;
        void (*act)(OverlayGraphics &graphics, int n);
    };
    // A timer of the graphic's own that the playout stops; index as the timer's name takes it.
    struct TimerAnswer {
        OnAirGraphics::Timer timer;
        void (*stop)(OverlayGraphics &graphics, int index);
    };
    const char *name;
    std::vector<uint8_t> layers;
    QObject *(*part)(OverlayGraphics &graphics);
    std::vector<Answer> cues;
    std::vector<NumberAnswer> numberCues;
    std::vector<TimerAnswer> timers = {};
};

// Every on-air graphic, one row each; the output window's graphics are registered from it and
// the playout's cues reach the rows that answer them.
const std::vector<OnAirGraphic> &onAirGraphics();
