/*
 * Turns the output player's layer events into the next step of the graphic on that layer. The
 * constructor fills a table of rows once, and route() walks it from the top for each event,
 * running the first row whose event, layer and gate all agree. The scroll rows go through the
 * scroll pointer, which starts null and has to be set before such an event arrives. An exception
 * from a gate or an action ends in route() as a line in the session log.
 */
#include "overlays/layer_router.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/overlay_graphics.h"
#include "playout/playout_ports.h"
#include "playout/session_log.h"

LayerRouter::LayerRouter(OverlayGraphics &graphics)
{
    // The stored lambdas outlive this call and keep this pointer by value, so the graphics object
    // must outlive the router.
    OverlayGraphics *g = &graphics;
    using namespace OverlayLayerTable;
    const auto scrollsOn = [] { return store().SupressScroll == 0; };
    const auto linesOn = [g] { return g->infoLines.SupressInofLines == 0; };
    const auto always = [] { return true; };
    const auto nextScroll = [this](int) { scroll->PUSH2NEXTSCROLL(); };
    m_rows.push_back({ Event::ScrollOver, LayerTextScroll, scrollsOn, nextScroll });
    m_rows.push_back({ Event::ScrollOverLR, LayerTextScroll, scrollsOn, nextScroll });
    const uint8_t lines[] = { LayerInfoLine1, LayerInfoLine2, LayerInfoLine3, LayerInfoLine4 };
    for (int n = 1; n <= 4; ++n)
        m_rows.push_back(
            { Event::ScrollOver, lines[n - 1], linesOn, [g, n](int) { g->infoLines.advance(n); } });
    m_rows.push_back({ Event::LayerComplete, LayerMovieNamePicture, always, [g](int) {
                          // The bar's pass ended: a now-only bar runs again, else the
                          // continuous name comes back on an emptied layer.
                          if (g->nowNext.NameBarMode == QLatin1String("NOWONLY")) {
                              g->nowNext.layNameBar(0);
                          } else {
                              g->nowNext.clearNameBar();
                              g->movieName.ShowMovieNameContinuous();
                          }
                      } });
    m_rows.push_back({ Event::LayerComplete, LayerGraphicScroll, always, [this, g](int) {
                          g->scrollAds.clearGraphicScroll();
                          if (store().SupressScroll == 0)
                              scroll->StartScrollnowx();
                      } });
    m_rows.push_back({ Event::LayerComplete, LayerBreakingNews,
        [g] { return g->breakingNews.BreakingNewsShowing(); },
        [g](int) { g->breakingNews.nextItem(); } });
}

void LayerRouter::route(Event event, int index)
{
    for (const Row &row : m_rows) {
        if (row.event != event)
            continue;
        try {
            // A closed gate does not end the search: later rows for the same event are still
            // tried.
            if (index != layerIndex(row.entry) || !row.gate())
                continue;
            row.action(index);
        } catch (const std::exception &e) {
            // No trap of the player's event reaches the operator: the trace keeps it, and the
            // feature whose restart failed stays where it stopped.
            SessionLog::debugTrace(
                QStringLiteral("Layer %1 event failed: %2").arg(index).arg(e.what()));
        }
        // One event runs at most one action. A row that threw ends the search too, since the catch
        // falls through to here.
        return;
    }
}
