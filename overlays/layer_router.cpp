#include "overlays/layer_router.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/overlay_graphics.h"
#include "playout/playout_ports.h"
#include "playout/session_log.h"

LayerRouter::LayerRouter(OverlayGraphics &graphics)
{
    OverlayGraphics *g = &graphics;
    using namespace OverlayLayerTable;
    const auto scrollsOn = [] { return store().SupressScroll == 0; };
    const auto linesOn = [g] { return g->infoLines.SupressInofLines == 0; };
    const auto always = [] { return true; };
    const auto player = [g]() -> OutputPlayer & { return *g->ports().Pexor1; };

    const auto nextScroll = [g](int) { g->PUSH2NEXTSCROLL(); };
    m_rows.push_back({ Event::ScrollOver, LayerTextScroll, scrollsOn, nextScroll });
    m_rows.push_back({ Event::ScrollOverLR, LayerTextScroll, scrollsOn, nextScroll });
    const uint8_t lines[] = { LayerInfoLine1, LayerInfoLine2, LayerInfoLine3, LayerInfoLine4 };
    for (int n = 1; n <= 4; ++n)
        m_rows.push_back(
            { Event::ScrollOver, lines[n - 1], linesOn, [g, n](int) { g->infoLines.advance(n); } });
    m_rows.push_back({ Event::LayerComplete, LayerMovieNamePicture, always, [g, player](int index) {
                          const SettingsStore &s = store();
                          player().SetImageSequenceOverlay(index, QString(), 0, 0, 0, 0, 0);
                          if (g->nowNext.NameBarMode == QLatin1String("NOWONLY"))
                              player().SetImageSequenceOverlay(index, g->nowNext.NameBarPattern,
                                  s.NowBGLeft, s.NowBGTop, 0, 255, 0);
                          else
                              g->movieName.ShowMovieNameContinuous();
                      } });
    m_rows.push_back({ Event::LayerComplete, LayerGraphicScroll, always, [g, player](int index) {
                          player().SetImageSequenceOverlay(index, QString(), 0, 0, 0, 0, 0);
                          if (store().SupressScroll == 0)
                              g->StartScrollnowx();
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
            if (index != layerIndex(row.entry) || !row.gate())
                continue;
            row.action(index);
        } catch (const std::exception &e) {
            // No trap of the player's event reaches the operator: the trace keeps it, and the
            // feature whose restart failed stays where it stopped.
            SessionLog::debugTrace(
                QStringLiteral("Layer %1 event failed: %2").arg(index).arg(e.what()));
        }
        return;
    }
}
