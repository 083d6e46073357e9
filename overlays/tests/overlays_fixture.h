#pragma once

#include "overlays/overlay_graphics.h"
#include "playout/tests/playout_fixture.h"

#include <QWidget>

#include <memory>

namespace overlays_testing {

// The scroll engine's restarts the scroll layers' events ask for, recorded.
class ScrollRestartLog : public ScrollRestart {
public:
    explicit ScrollRestartLog(QStringList &log)
        : m_log(log)
    {
    }
    void PUSH2NEXTSCROLL() override { m_log << "PUSH2NEXTSCROLL"; }
    void StartScrollnowx() override { m_log << "StartScrollnowx"; }

private:
    QStringList &m_log;
};

// The graphics with the layer events' restarts of the scroll engine recorded in its place.
class ObservedGraphics : private ScrollRestartLog, public OverlayGraphics {
public:
    ObservedGraphics(Playout &playout, QWidget &window, QStringList &log)
        : ScrollRestartLog(log)
        , OverlayGraphics(playout, window, links(this))
    {
    }

private:
    // Static and given the base: this object is not built yet when its base takes the links.
    static Links links(ScrollRestartLog *log)
    {
        Links l;
        l.scroll = log;
        return l;
    }
};

// The playout fixture's fake player and neighbours, with the graphics on a window of their own.
class OverlayTest : public playout_testing::PlayoutTest {
protected:
    OverlayTest()
    {
        SettingsStore &s = store();
        s.LayerBase = 0;
        // As the settings loader leaves an empty key.
        for (QString *colour :
            { &s.RTFNEWSCOLOR1, &s.RTFNEWSCOLOR2, &s.RTFNEWSCOLOR3, &s.RTFNEWSCOLOR4 })
            *colour = QStringLiteral("0");
    }

    // Made on first use, after a test has set the settings the graphics read when built.
    ObservedGraphics &graphics()
    {
        if (!m_graphics)
            m_graphics = std::make_unique<ObservedGraphics>(playout(), window, calls);
        return *m_graphics;
    }

    QWidget window;

private:
    std::unique_ptr<ObservedGraphics> m_graphics;
};

} // namespace overlays_testing
