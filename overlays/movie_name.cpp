#include "overlays/movie_name.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/breaking_news_items.h"
#include "overlays/now_next.h"
#include "platform/paths.h"
#include "playout/playout.h"

#include <QTimer>

MovieName::MovieName(Playout &playout, NowNext &nowNext)
    : p(playout)
    , m_nowNext(nowNext)
{
}

void MovieName::ShowMovieNameContinuous()
{
    const SettingsStore &s = store();
    if (s.ShowMovieNameCont == 0 && s.ShowFillerNameCont == 0)
        return;
    OutputPlayer &player = *p.ports.Pexor1;
    if (platform::paths::isFile(s.NowBGSkin)) {
        const int layer = layerIndex(OverlayLayerTable::LayerMovieNamePicture);
        m_nowNext.NameBarPattern = breakingNewsPattern(s.NowBGSkin);
        m_nowNext.NameBarMode = QStringLiteral("NOWONLY");
        player.SetImageSequenceOverlay(layer, QString(), 0, 0, 0, 0, 0);
        // Looped: the background runs until the layer is emptied or replaced.
        player.SetImageSequenceOverlay(
            layer, m_nowNext.NameBarPattern, s.NowBGLeft, s.NowBGTop, 0, 255, 1);
    }
    player.SetTextOverlay(layerIndex(OverlayLayerTable::LayerNowNextText), p.state.Label1.toUpper(),
        s.OnlyNowLeft + s.NowBGLeft, s.OnlyNowTop + s.NowBGTop, s.NowNextFont, s.NowTextSize, 1,
        s.NowTextItalics, 16777215, -1, 0, 0);
}

void MovieName::clearSequence()
{
    p.ports.Pexor1->SetImageSequenceOverlay(
        layerIndex(OverlayLayerTable::LayerMovieNamePicture), QString(), 0, 0, 0, 0, 0);
}

void MovieName::HideMovieNameContinuous()
{
    // The back-in box owns both layers while it shows.
    if (store().BackInShowing != 0)
        return;
    OutputPlayer &player = *p.ports.Pexor1;
    player.SetTextOverlay(layerIndex(OverlayLayerTable::LayerNowNextText), QString(), 0, 0,
        QStringLiteral("Arial"), 1, 0, 0, 0, 0, 0, 0);
    player.SetImageSequenceOverlay(
        layerIndex(OverlayLayerTable::LayerMovieNamePicture), QString(), 0, 0, 0, 0, 0);
    m_nowNext.tmrNowNextInout->stop();
}
