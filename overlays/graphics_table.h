#pragma once

#include "playout/playout_ports.h"

#include <QObject>
#include <QSize>

#include <cstdint>
#include <vector>

class OverlayGraphics;

// One on-air graphic of the output window: its name, the layers of core/overlay_layers.h that it
// alone writes, its part, which answers the graphic's procedures by name as one of the output
// window's providers, what it does at the playout's cues (an item's start and end, a break
// and its return, a squeeze, the window's load and unload), which of its timers it stops
// and how it places itself from the screen layout.
struct OnAirGraphic {
    struct Answer {
        OnAirGraphics::Cue cue;
        void (*act)(OverlayGraphics &graphics);
    };
    struct NumberAnswer {
        OnAirGraphics::NumberCue cue;
        void (*act)(OverlayGraphics &graphics, int n);
    };
    // The layout editor's apply places the graphics step by step, with the console's own steps
    // between; reference is the output frame's size, with which the player laid every layer.
    struct Place {
        int step = 0;
        void (*act)(OverlayGraphics &graphics, QSize reference) = nullptr;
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
    // None for a graphic the layout does not place.
    Place place {};
};

// Every on-air graphic, one row each; the output window's graphics are registered from it and
// the playout's cues reach the rows that answer them.
const std::vector<OnAirGraphic> &onAirGraphics();
