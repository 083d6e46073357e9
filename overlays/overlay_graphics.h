#pragma once

#include "overlays/on_air_graphic.h"
#include "overlays/part_links.h"
#include "overlays/window_copy.h"
#include "playout/output_neighbours.h"

#include <memory>
#include <stdexcept>
#include <vector>

class ScrollRestart;

// The on-air graphics of the output window: every graphic of graphics_list.cpp, made in its
// order, with the refresh timers that copy their boxes. The playout's moments reach each graphic
// that answers them; its procedures by name reach the one graphic that has them; the output
// player's layer events reach the graphic whose layer it is. The graphics' children (hidden
// boxes, labels, timers) belong to the output window under their names.
class OverlayGraphics : public OutputGraphics {
    Q_OBJECT

public:
    OverlayGraphics(Playout &playout, QWidget &window);
    ~OverlayGraphics() override;

    Playout &playout() const { return m_playout; }
    QWidget &window() const { return m_window; }
    const PlayoutPorts &ports() const;

    // The playout's calls.
    void at(Step step) override;
    QVariant call(const QString &procedure, const QVariantList &args = {}) override;
    void stopTimer(const QString &timer) override;
    // Whether the graphic registered under that name is on air.
    bool showing(const QString &graphic) const;

    // The graphic whose part is a G; a graphic reaches only those made before it.
    template <class G> G &get() const
    {
        for (const Made &m : m_made) {
            if (auto *part = dynamic_cast<G *>(m.part.get()))
                return *part;
        }
        throw std::logic_error("no such on-air graphic");
    }
    // A graphic's part by its registered name; nullptr for a name that is none.
    QObject *part(const QString &graphic) const;

    // The output player's layer events: the first graphic whose layer it is and whose gate is
    // open answers it; an index no graphic has is ignored.
    void layerEvent(OnAirGraphic::LayerEvent event, int index);

    // The refresh timers by name; nullptr for a name that is none.
    WindowCopy *refresh(const QString &timerName) const;
    const std::vector<std::unique_ptr<WindowCopy>> &refreshTimers() const { return m_refresh; }
    // The box a refresh timer copies, each tick.
    void setRefreshBox(const QString &name, QWidget *box);

    // The parts the graphics hand each other; a test stands recorders in for some of them.
    struct Links {
        FlcStrip *flc = nullptr;
        ScrollAdGif *gif = nullptr;
        SignageWindow *signage = nullptr;
        ScrollRestart *scroll = nullptr;
        ScriptWalk *walk = nullptr;
    };
    const Links &links() const { return m_links; }

protected:
    OverlayGraphics(Playout &playout, QWidget &window, const Links &links);

    // Also the output window's procedure by name: the layout editor's apply, a step at a time.
public slots:
    // The graphics that place themselves at the step, from the layout in the settings.
    void PlaceFromLayout(int step, int RefWidth, int RefHeight);

private:
    struct Made {
        const OnAirGraphic *graphic;
        std::unique_ptr<QObject> part;
    };

    Playout &m_playout;
    QWidget &m_window;
    Links m_links;
    std::vector<Made> m_made;
    std::vector<std::unique_ptr<WindowCopy>> m_refresh;
};
