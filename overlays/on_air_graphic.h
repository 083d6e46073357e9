#pragma once

#include "playout/playout_ports.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class OverlayGraphics;
class WindowCopy;

// One on-air graphic, described beside its own code and listed once in graphics_list.cpp: its
// name, the layers of core/overlay_layers.h that it alone writes, how it is made, the refresh
// timers that copy its boxes onto its layers, its timers, what it does at the playout's moments
// (the output window's load by step; an item's start and end, a break, its return, the session's
// stop and the unload at its rank in each, its timers stopped there), where it places itself
// from the layout, its own layers' events and whether it is on air. Its procedures are the
// public slots of its part: other windows call them by name on the output window, where the
// part is a provider.
struct OnAirGraphic {
    enum class LayerEvent : uint8_t { ScrollOver, ScrollOverLR, LayerComplete };

    struct Refresh {
        QString timer;
        int interval = 100;
        std::vector<uint8_t> layers;
        bool idleWhileSessionStopped = false;
        std::function<void(QObject &part, WindowCopy &copy)> hand;
    };
    struct Timer {
        QString name;
        std::function<void(QObject &part)> stop;
    };
    // A load step or the layout editor's apply step; reference is the output frame's size, with
    // which the player laid every layer.
    struct Step {
        int step = 0;
        std::function<void(QObject &part, QSize reference)> act;
    };
    // What the graphic does at a moment of the playout, at the rank the moment hands.
    struct Answer {
        OnAirGraphics::Moment moment;
        int rank = 0;
        std::function<void(QObject &part)> act;
    };
    struct OnLayer {
        LayerEvent event;
        uint8_t entry;
        std::function<bool(QObject &part)> gate;
        std::function<void(QObject &part, OverlayGraphics &graphics)> act;
    };

    QString name;
    std::vector<uint8_t> layers;
    // Made in the list's order, so it may reach the graphics listed before it.
    std::function<std::unique_ptr<QObject>(OverlayGraphics &graphics)> make;
    std::vector<Refresh> refresh;
    std::vector<Timer> timers;
    std::vector<Step> load;
    std::optional<Step> place;
    std::vector<Answer> answers;
    std::vector<OnLayer> layerEvents;
    std::function<bool(QObject &part)> showing;
};

// Describes a graphic whose part is a G, with callbacks that take the G itself.
template <class G> class GraphicOf {
public:
    explicit GraphicOf(const char *name) { d.name = QString::fromLatin1(name); }

    GraphicOf &layers(std::vector<uint8_t> layers)
    {
        d.layers = std::move(layers);
        return *this;
    }
    GraphicOf &make(std::function<std::unique_ptr<G>(OverlayGraphics &)> make)
    {
        d.make = [make](OverlayGraphics &g) -> std::unique_ptr<QObject> { return make(g); };
        return *this;
    }
    GraphicOf &refresh(const char *timer, int interval, std::vector<uint8_t> layers,
        std::function<void(G &, WindowCopy &)> hand, bool idleWhileSessionStopped = false)
    {
        d.refresh.push_back(
            { QString::fromLatin1(timer), interval, std::move(layers), idleWhileSessionStopped,
                [hand](QObject &part, WindowCopy &copy) { hand(self(part), copy); } });
        return *this;
    }
    // A timer the playout stops by name; find gives the timer or the window copy, nullptr when
    // not made yet: nothing to stop.
    template <class Find> GraphicOf &timer(const QString &name, Find find)
    {
        d.timers.push_back({ name, [find](QObject &part) {
                                if (auto *t = find(self(part)))
                                    t->stop();
                            } });
        return *this;
    }
    // The timer described last, stopped at the moment's rank.
    GraphicOf &stopAt(OnAirGraphics::Moment moment, int rank)
    {
        d.answers.push_back({ moment, rank, d.timers.back().stop });
        return *this;
    }
    GraphicOf &at(OnAirGraphics::Moment moment, int rank, std::function<void(G &)> act)
    {
        d.answers.push_back({ moment, rank, [act](QObject &part) { act(self(part)); } });
        return *this;
    }
    GraphicOf &atLoad(int step, std::function<void(G &)> act)
    {
        d.load.push_back({ step, [act](QObject &part, QSize) { act(self(part)); } });
        return *this;
    }
    GraphicOf &place(int step, std::function<void(G &, QSize reference)> act)
    {
        d.place = OnAirGraphic::Step { step,
            [act](QObject &part, QSize reference) { act(self(part), reference); } };
        return *this;
    }
    GraphicOf &onLayer(OnAirGraphic::LayerEvent event, uint8_t entry, std::function<bool(G &)> gate,
        std::function<void(G &, OverlayGraphics &)> act)
    {
        d.layerEvents.push_back({ event, entry, [gate](QObject &part) { return gate(self(part)); },
            [act](QObject &part, OverlayGraphics &g) { act(self(part), g); } });
        return *this;
    }
    GraphicOf &showing(std::function<bool(G &)> showing)
    {
        d.showing = [showing](QObject &part) { return showing(self(part)); };
        return *this;
    }

    operator OnAirGraphic() const { return d; }

private:
    static G &self(QObject &part) { return static_cast<G &>(part); }

    OnAirGraphic d;
};

// Every on-air graphic, in the order the output window makes them.
const std::vector<const OnAirGraphic *> &onAirGraphics();
