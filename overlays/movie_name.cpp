/*
 * Shows the name on air over a looping background, and the back-in countdown in the same place. It
 * draws nothing itself: the calls go through NowNext, which owns the methods for the picture layer
 * and the text layer that both displays share. Because of that sharing, hiding the name does
 * nothing while the back-in is showing. The graphic at the end decides which starts show the name
 * and which take it off.
 */
#include "overlays/movie_name.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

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

// Either setting is enough to show the name; the kind of item on air is not looked at here. If the
// background file is missing the text is still laid and the picture layer is left as it was.
void MovieName::ShowMovieNameContinuous()
{
    const SettingsStore &s = store();
    if (s.ShowMovieNameCont == 0 && s.ShowFillerNameCont == 0)
        return;
    if (platform::paths::isFile(s.NowBGSkin)) {
        m_nowNext.NameBarPattern = breakingNewsPattern(s.NowBGSkin);
        // NowNext's layer-complete handler reads this mode and, on finding it, lays the bar again
        // instead of clearing it.
        m_nowNext.NameBarMode = QStringLiteral("NOWONLY");
        // Looped: the background runs until the layer is emptied or replaced.
        m_nowNext.layNameBar(1);
    }
    // The text's place is an offset from the background's corner: OnlyNowLeft 20 with NowBGLeft
    // 100 puts it at 120.
    m_nowNext.layNameText(
        p.state.Label1.toUpper(), s.OnlyNowLeft + s.NowBGLeft, s.OnlyNowTop + s.NowBGTop);
}

void MovieName::PlaceMovieName(QSize reference)
{
    // The finder may be unset or may find no box; either way the size passed on is QSize(), which
    // is -1 by -1.
    const QWidget *box = nowTextBox ? nowTextBox() : nullptr;
    m_nowNext.placeNameLayers(reference, box ? box->size() : QSize());
}

void MovieName::clearMovieNameSequence()
{
    m_nowNext.clearNameBar();
}

void MovieName::HideMovieNameContinuous()
{
    // The back-in box owns both layers while it shows.
    if (store().BackInShowing != 0)
        return;
    m_nowNext.clearNameText();
    m_nowNext.clearNameBar();
    // Without this a running now/next timeline would lay its next text on the layer just emptied.
    m_nowNext.tmrNowNextInout->stop();
}

// The pattern goes straight to the layer, so NameBarPattern and NameBarMode keep what the last
// name bar put there.
void MovieName::ShowBackInPicture(const QString &Pattern)
{
    const SettingsStore &s = store();
    m_nowNext.layNameBar(Pattern, s.BackinBGLeft, s.BackinBGTop, 1);
}

void MovieName::ShowBackInCountdown(const QString &Text)
{
    const SettingsStore &s = store();
    m_nowNext.layNameText(
        Text, s.BackinMarginLeft + s.BackinBGLeft, s.BackinMarginTop + s.BackinBGTop);
    // Each new countdown text also sets the picture's alpha back to 255.
    m_nowNext.showNameBar();
}

void MovieName::EndBackIn()
{
    const SettingsStore &s = store();
    m_nowNext.layNameText(
        QString(), s.NowNextMarginLeft + s.NowBGLeft, s.NowNextMarginTop + s.NowBGTop);
    m_nowNext.clearNameBar();
}

KELVANE_REGISTER_PROVIDER(frmPlay, MovieName);

const OnAirGraphic &movieNameGraphic()
{
    const auto show = KELVANE_PROCEDURE(ShowMovieNameContinuous);
    const auto hide = KELVANE_PROCEDURE(HideMovieNameContinuous);
    static const OnAirGraphic graphic
        = GraphicOf<MovieName>("movie name")
              .make([](OverlayGraphics &g) {
                  auto name = std::make_unique<MovieName>(g.playout(), g.get<NowNext>());
                  // The window makes the Now text's box after its graphics.
                  name->nowTextBox = [m_window = &g.window()] {
                      // Looked up by object name at each call, so the graphic can be made before
                      // the box exists.
                      return m_window->findChild<QWidget *>(QStringLiteral("PicMovieName"));
                  };
                  return name;
              })
              .place(OnAirGraphics::Place::MovieName,
                  [](MovieName &m, QSize r) { m.PlaceMovieName(r); })
              .at(OnAirGraphics::Unload::MovieNameSequence,
                  KELVANE_PROCEDURE(clearMovieNameSequence))
              // Every item starts without the name; a titled movie, a filler or live brings it.
              .at(OnAirGraphics::ItemStart::MovieName, hide)
              .at(OnAirGraphics::ItemStart::TitledMovieName, show)
              .at(OnAirGraphics::ItemStart::UntitledMovieName, hide)
              .at(OnAirGraphics::FillerStart::MovieName, hide)
              .at(OnAirGraphics::FillerStart::ClickMovieName, show)
              .at(OnAirGraphics::LiveStart::MovieName, hide);
    return graphic;
}
