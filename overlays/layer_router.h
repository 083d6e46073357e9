#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class OverlayGraphics;
class ScrollRestart;

// The output player's layer events, routed by layer to the on-air feature that owns it. Each
// row names the event, the layer table entry, the gate that must be open and the action; an
// index that matches no row is ignored.
class LayerRouter {
public:
    enum class Event { ScrollOver, ScrollOverLR, LayerComplete };
    struct Row {
        Event event;
        uint8_t entry;
        std::function<bool()> gate;
        std::function<void(int index)> action;
    };

    explicit LayerRouter(OverlayGraphics &graphics);

    // The scroll engine the scroll layers' ends restart, handed in by the graphics.
    ScrollRestart *scroll = nullptr;

    void Pexor1_ScrollOver(int Index) { route(Event::ScrollOver, Index); }
    void Pexor1_ScrollOverLR(int Index) { route(Event::ScrollOverLR, Index); }
    void Pexor1_LayerComplete(int Index) { route(Event::LayerComplete, Index); }

    const std::vector<Row> &rows() const { return m_rows; }

private:
    void route(Event event, int index);

    std::vector<Row> m_rows;
};
