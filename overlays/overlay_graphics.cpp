/*
 * Builds the parts of the on-air graphics for an output window and passes the playout's requests
 * on to them. The constructor fills m_made in the list's order and m_refresh beside it, and the
 * other methods look things up there by walking from the front. A step or a placing goes to each
 * graphic that has it, while a named procedure, a named timer and a layer event stop at the first
 * taker. At start-up the factory below is handed to frmPlay; when called, it makes the object,
 * registers the providers and connects the player's signals.
 */
#include "overlays/overlay_graphics.h"

#include "core/overlay_layers.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playout/frmPlay.h"
#include "playout/playout.h"
#include "playout/session_log.h"

#include <QTimer>

KELVANE_REGISTER_PROVIDER(frmPlay, OverlayGraphics);

OverlayGraphics::OverlayGraphics(Playout &playout, QWidget &window)
    : OverlayGraphics(playout, window, Links {})
{
}

OverlayGraphics::OverlayGraphics(Playout &playout, QWidget &window, const Links &links)
    : OutputGraphics(playout)
    , m_playout(playout)
    , m_window(window)
    , m_links(links)
{
    // Each part enters m_made before the next make runs, so a make that calls get() finds the
    // earlier graphics and throws std::logic_error for a later one.
    for (const OnAirGraphic *graphic : onAirGraphics()) {
        m_made.push_back({ graphic, graphic->make(*this) });
        // The reference outlives growth of m_made: the vector moves the unique_ptr, not the part
        // it owns.
        QObject &part = *m_made.back().part;
        for (const OnAirGraphic::Refresh &row : graphic->refresh) {
            QList<WindowCopy::Target> targets;
            // The targets start without a box; the row's hand then receives the part together with
            // the finished copy.
            for (uint8_t layer : row.layers)
                targets.append({ layer, nullptr });
            m_refresh.push_back(std::make_unique<WindowCopy>(window, playout.ports, row.timer,
                row.interval, targets, row.idleWhileSessionStopped));
            row.hand(part, *m_refresh.back());
        }
    }
}

OverlayGraphics::~OverlayGraphics()
{
    // The copies first, then each graphic before those it was made from.
    m_refresh.clear();
    // Popped from the back because a vector's own clear promises no order: graphics made as A, B,
    // C go as C, B, A, so C may still use A while it is destroyed.
    while (!m_made.empty())
        m_made.pop_back();
}

const PlayoutPorts &OverlayGraphics::ports() const
{
    return m_playout.ports;
}

QObject *OverlayGraphics::part(const QString &graphic) const
{
    for (const Made &m : m_made) {
        if (m.graphic->name == graphic)
            return m.part.get();
    }
    return nullptr;
}

WindowCopy *OverlayGraphics::refresh(const QString &timerName) const
{
    for (const auto &copy : m_refresh) {
        if (copy->name() == timerName)
            return copy.get();
    }
    return nullptr;
}

void OverlayGraphics::setRefreshBox(const QString &name, QWidget *box)
{
    if (WindowCopy *copy = refresh(name)) {
        copy->setBox(0, box);
        // Nothing reports what these boxes' movies change yet: they are copied each tick.
        copy->setCopy(WindowCopy::Copy::EveryTick);
    }
}

void OverlayGraphics::at(Step step)
{
    for (const Made &m : m_made) {
        // With the part set and no recording, an Act built on this target calls the part's own
        // procedures.
        const OnAirGraphic::Target target { m.part.get(), nullptr, m.graphic };
        for (const OnAirGraphic::Answer &answer : m.graphic->answers) {
            if (answer.step == step)
                answer.act(target);
        }
    }
}

QVariant OverlayGraphics::call(const QString &procedure, const QVariantList &args)
{
    for (const Made &m : m_made) {
        const platform::windows::CallResult result
            = platform::windows::callOn(m.part.get(), procedure, args);
        // Only a missing procedure passes the call on. A part that has it but refuses the
        // arguments ends the search too, leaving a trace, and its result value is returned.
        if (result.status == platform::windows::CallStatus::NoProcedure)
            continue;
        if (!result.delivered())
            SessionLog::debugTrace(QStringLiteral("%1 refused %2 with %3 arguments")
                                       .arg(m.graphic->name, procedure)
                                       .arg(args.size()));
        return result.value;
    }
    SessionLog::debugTrace(QStringLiteral("No on-air graphic has %1").arg(procedure));
    return {};
}

bool OverlayGraphics::showing(const QString &graphic) const
{
    for (const Made &m : m_made) {
        // A graphic described without a showing callback counts as off air.
        if (m.graphic->name == graphic)
            return m.graphic->showing && m.graphic->showing(*m.part);
    }
    return false;
}

void OverlayGraphics::stopTimer(const QString &timer)
{
    for (const Made &m : m_made) {
        for (const OnAirGraphic::Timer &t : m.graphic->timers) {
            if (t.name == timer) {
                t.stop(*m.part);
                return;
            }
        }
    }
    // The output window's own timers (the poll result's, the vertical banner's), by name.
    if (auto *own = m_window.findChild<QTimer *>(timer, Qt::FindDirectChildrenOnly))
        own->stop();
}

void OverlayGraphics::PlaceFromLayout(int step, int RefWidth, int RefHeight)
{
    for (const Made &m : m_made) {
        if (m.graphic->place && m.graphic->place->step == step)
            m.graphic->place->act(*m.part, QSize(RefWidth, RefHeight));
    }
}

void OverlayGraphics::layerEvent(OnAirGraphic::LayerEvent event, int index)
{
    for (const Made &m : m_made) {
        for (const OnAirGraphic::OnLayer &row : m.graphic->layerEvents) {
            if (row.event != event)
                continue;
            // The gate runs inside the try as well, so a gate that throws is traced and the event
            // still ends at this row. A closed gate moves on to the next row instead.
            try {
                if (index != layerIndex(row.entry) || !row.gate(*m.part))
                    continue;
                row.act(*m.part, *this);
            } catch (const std::exception &e) {
                // No trap of the player's event reaches the operator: the trace keeps it, and
                // the graphic whose restart failed stays where it stopped.
                SessionLog::debugTrace(
                    QStringLiteral("Layer %1 event failed: %2").arg(index).arg(e.what()));
            }
            return;
        }
    }
}

namespace {

std::unique_ptr<OutputGraphics> makeGraphics(frmPlay &window, Playout &playout)
{
    auto graphics = std::make_unique<OverlayGraphics>(playout, window);
    // The plain pointer stays valid when the unique_ptr is returned, and as the connections'
    // context it ends them when the graphics are destroyed.
    OverlayGraphics *g = graphics.get();
    // Each graphic answers its own procedures by name on the output window.
    for (const OnAirGraphic *graphic : onAirGraphics())
        platform::windows::addProvider(&window, g->part(graphic->name));
    // Makes the object's own slot, PlaceFromLayout, callable by name on the window as well.
    platform::windows::addProvider(&window, g);
    using E = OnAirGraphic::LayerEvent;
    QObject::connect(window.Pexor1, &Pexor::ScrollOver, g,
        [g](int index) { g->layerEvent(E::ScrollOver, index); });
    QObject::connect(window.Pexor1, &Pexor::ScrollOverLR, g,
        [g](int index) { g->layerEvent(E::ScrollOverLR, index); });
    QObject::connect(window.Pexor1, &Pexor::LayerComplete, g,
        [g](int index) { g->layerEvent(E::LayerComplete, index); });
    return graphics;
}

// The assignment happens while this unit's statics are initialised; the comma expression only
// gives the constant its value, true.
const bool kRegistered = (frmPlay::graphicsFactory() = &makeGraphics, true);

} // namespace
