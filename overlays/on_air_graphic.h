#pragma once

#include "playout/playout_ports.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class OverlayGraphics;
class WindowCopy;

// A graphic's answers run against a recording part instead of the part itself: each procedure
// of the part that an answer calls is told with its arguments, and each timer it stops; what an
// answer asks (whether its graphic is on air, a value of its part) the recording answers.
class RecordingPart {
public:
    virtual ~RecordingPart() = default;
    virtual void called(const QString &procedure, const QVariantList &args) = 0;
    virtual void stopped(const QString &timer) = 0;
    virtual bool showing(const QString &graphic) const = 0;
    virtual QVariant value(const QString &graphic, const char *property) const = 0;
};

// A procedure of a graphic's part by its name, as an answer calls it.
template <class F> struct Procedure {
    const char *name;
    F call;
};
template <class F> Procedure(const char *, F) -> Procedure<F>;
#define KELVANE_PROCEDURE(procedure)                                                               \
    (Procedure { #procedure, [](auto &part, const auto &...args) { part.procedure(args...); } })

// One on-air graphic, described beside its own code and listed once in graphics_list.cpp: its
// name, the layers of core/overlay_layers.h that it alone writes, how it is made, the refresh
// timers that copy its boxes onto its layers, its timers, what it does at the steps of the
// playout's moments (the output window's load; an item's start and end, a break, its return, the
// session's stop and the unload, its timers stopped there), where it places itself from the
// layout, its own layers' events and whether it is on air. Its procedures are the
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
    // The layout editor's apply step; reference is the output frame's size, with which the
    // player laid every layer.
    struct Placing {
        int step = 0;
        std::function<void(QObject &part, QSize reference)> act;
    };
    // Where an answer runs: on the graphic's part, or told to a recording part.
    struct Target {
        QObject *part = nullptr;
        RecordingPart *recording = nullptr;
        const OnAirGraphic *graphic = nullptr;
    };
    // What the graphic does at a step of the playout's moments.
    struct Answer {
        OnAirGraphics::Step step;
        std::function<void(const Target &target)> act;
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
    std::optional<Placing> place;
    std::vector<Answer> answers;
    std::vector<OnLayer> layerEvents;
    std::function<bool(QObject &part)> showing;
};

// What an answer is handed: it calls its part's procedures and asks whether its graphic is on
// air through it, so that the same answer runs on the part or against a recording part.
template <class G> class Act {
public:
    explicit Act(const OnAirGraphic::Target &target)
        : m_target(target)
    {
    }

    template <class F, class... A> void operator()(const Procedure<F> &p, const A &...args) const
    {
        if (m_target.part)
            p.call(static_cast<G &>(*m_target.part), args...);
        else
            m_target.recording->called(
                QString::fromLatin1(p.name), QVariantList { QVariant::fromValue(args)... });
    }
    bool showing() const
    {
        const OnAirGraphic &g = *m_target.graphic;
        if (m_target.part)
            return g.showing && g.showing(*m_target.part);
        return m_target.recording->showing(g.name);
    }
    // A property of the part, the value its graphic keeps for itself.
    QVariant value(const char *property) const
    {
        if (m_target.part)
            return m_target.part->property(property);
        return m_target.recording->value(m_target.graphic->name, property);
    }

private:
    const OnAirGraphic::Target &m_target;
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
    // The timer described last, stopped at the step.
    GraphicOf &stopAt(OnAirGraphics::Step step)
    {
        d.answers.push_back({ step, [timer = d.timers.back()](const OnAirGraphic::Target &t) {
                                 if (t.part)
                                     timer.stop(*t.part);
                                 else
                                     t.recording->stopped(timer.name);
                             } });
        return *this;
    }
    // At the step, the part's procedure with these arguments.
    template <class F, class... A>
    GraphicOf &at(OnAirGraphics::Step step, Procedure<F> procedure, A... args)
    {
        d.answers.push_back({ step, [procedure, args...](const OnAirGraphic::Target &t) {
                                 const Act<G> act(t);
                                 act(procedure, args...);
                             } });
        return *this;
    }
    // At the step, what the answer decides, calling the part's procedures through the act.
    GraphicOf &at(OnAirGraphics::Step step, std::function<void(const Act<G> &)> answer)
    {
        d.answers.push_back(
            { step, [answer](const OnAirGraphic::Target &t) { answer(Act<G>(t)); } });
        return *this;
    }
    GraphicOf &atLoad(OnAirGraphics::WindowLoad step, std::function<void(G &)> act)
    {
        // A recording part stands for no window: the load has nothing to tell it.
        d.answers.push_back({ OnAirGraphics::Step(step), [act](const OnAirGraphic::Target &t) {
                                 if (t.part)
                                     act(self(*t.part));
                             } });
        return *this;
    }
    GraphicOf &place(OnAirGraphics::Place step, std::function<void(G &, QSize reference)> act)
    {
        d.place = OnAirGraphic::Placing { int(step),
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
