#include "overlays/movie_name.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/breaking_news_items.h"
#include "overlays/now_next.h"
#include "platform/paths.h"
#include "playout/playout.h"

#include <QTimer>
#include <QWidget>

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

void MovieName::PlaceMovieName(QSize reference)
{
    const SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    // The Now box's picture is always 365 by 67 on the output.
    player.MoveOverlay(layerIndex(OverlayLayerTable::LayerMovieNamePicture), s.NowBGLeft,
        s.NowBGTop, 365, 67, reference.width(), reference.height());
    const QWidget *box = nowTextBox ? nowTextBox() : nullptr;
    const QSize text = box ? box->size() : QSize();
    player.MoveOverlay(layerIndex(OverlayLayerTable::LayerNowNextText),
        s.NowBGLeft + s.NowNextMarginLeft, s.NowBGTop + s.NowNextMarginTop, text.width(),
        text.height(), reference.width(), reference.height());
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

void MovieName::ShowBackInPicture(const QString &Pattern)
{
    const SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    const int layer = layerIndex(OverlayLayerTable::LayerMovieNamePicture);
    player.SetImageSequenceOverlay(layer, QString(), 0, 0, 0, 0, 0);
    player.SetImageSequenceOverlay(layer, Pattern, s.BackinBGLeft, s.BackinBGTop, 0, 255, 1);
}

void MovieName::ShowBackInCountdown(const QString &Text)
{
    const SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    player.SetTextOverlay(layerIndex(OverlayLayerTable::LayerNowNextText), Text,
        s.BackinMarginLeft + s.BackinBGLeft, s.BackinMarginTop + s.BackinBGTop, s.NowNextFont,
        s.NowTextSize, 1, s.NowTextItalics, 16777215, -1, 0, 0);
    player.SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerMovieNamePicture), 255);
}

void MovieName::EndBackIn()
{
    const SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    player.SetTextOverlay(layerIndex(OverlayLayerTable::LayerNowNextText), QString(),
        s.NowNextMarginLeft + s.NowBGLeft, s.NowNextMarginTop + s.NowBGTop, s.NowNextFont,
        s.NowTextSize, 1, s.NowTextItalics, 16777215, -1, 0, 0);
    player.SetImageSequenceOverlay(
        layerIndex(OverlayLayerTable::LayerMovieNamePicture), QString(), 0, 0, 0, 0, 0);
}
