/*
 * Puts two score displays on one shared overlay layer, each drawn by a Flash movie in a hidden
 * box. Switching one on grabs its box, lays the picture at the place the settings give, and starts
 * a repeating copy that carries later changes. As both write to the same layer, each switch stops
 * the other's copy before starting its own. The copies arrive after construction, so the switches
 * test their pointers for null. Replay pictures go to a separate layer and need no copy.
 */
#include "overlays/score_panels.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

#include "core/overlay_layers.h"
#include "core/station_files.h"
#include "core/store.h"
#include "overlays/window_copy.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/swf_writer.h"
#include "playout/playout_ports.h"
#include "playout/score_bar_movie.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 64;
// 255 * 256, which is pure green whether red or blue has the lowest byte. It has to match the
// stage colour set in movie(), or the ticker's background would not be keyed out.
constexpr int kPureGreen = 65280;

int scoreLayer()
{
    return layerIndex(OverlayLayerTable::LayerScores);
}

} // namespace

ScorePanels::ScorePanels(QWidget &window, const PlayoutPorts &ports)
    : picCricketScore(named(new QWidget(&window), QStringLiteral("picCricketScore")))
    , shockcricketscore(
          named(new platform::ShockwaveFlash(picCricketScore), QStringLiteral("shockcricketscore")))
    , picDirectCricketScore(named(new QWidget(&window), QStringLiteral("picDirectCricketScore")))
    , shockDirectScores(named(
          new platform::ShockwaveFlash(picDirectCricketScore), QStringLiteral("shockDirectScores")))
    , m_ports(ports)
{
    // Without auto-fill the child widget would not paint the black set in its palette.
    picDirectCricketScore->setAutoFillBackground(true);
    QPalette black = picDirectCricketScore->palette();
    black.setColor(QPalette::Window, Qt::black);
    picDirectCricketScore->setPalette(black);
    picDirectCricketScore->hide();
    shockDirectScores->show();
    // Both boxes stay hidden on the window; grab renders them all the same.
    picCricketScore->hide();
    picCricketScore->resize(kWidth, kHeight);
    shockcricketscore->setGeometry(0, 0, kWidth, kHeight);
    shockcricketscore->show();
    ensureMovie();
    shockcricketscore->setMovie(moviePath());
}

// Neither copy may be null, since both are used at once. Each is tied to its own box and told when
// that box's movie changes; nothing here deletes them.
void ScorePanels::attach(WindowCopy *ticker, WindowCopy *manual)
{
    tmrCricketScoreswf = ticker;
    tmrDCricket = manual;
    ticker->setBox(0, picCricketScore);
    connect(shockcricketscore, &platform::ShockwaveFlash::pictureChanged, ticker,
        &WindowCopy::markChanged);
    manual->setBox(0, picDirectCricketScore);
    connect(shockDirectScores, &platform::ShockwaveFlash::pictureChanged, manual,
        &WindowCopy::markChanged);
    // The manual panel was handed over after the ticker: the ticker's copy must not take the
    // layer back.
    connect(manual->timer(), &QTimer::timeout, ticker, &WindowCopy::stop);
}

QString ScorePanels::moviePath()
{
    return platform::paths::join(
        platform::paths::appPath(), QStringLiteral("BNSamples\\CricketTicker.swf"));
}

QByteArray ScorePanels::movie()
{
    platform::SwfWriter movie(QSize(kWidth, kHeight), 12);
    movie.setBackground(QColor(0, 255, 0));
    movie.defineFont(1, QStringLiteral("Arial"), true);
    const auto line = [&](int id, int depth, int top, const QString &variable) {
        platform::SwfEditText f;
        f.id = id;
        // 232 pixels wide and placed at x 4, so 4 are left free on either side of the 240 pixel
        // stage.
        f.bounds = QRect(0, 0, kWidth - 8, 26);
        f.fontId = 1;
        f.fontHeight = 18;
        f.color = QColor(16, 24, 72);
        f.border = true;
        f.align = platform::SwfEditText::Align::Center;
        f.variable = variable;
        movie.defineEditText(f);
        movie.place(depth, id, QPoint(4, top));
    };
    // The boxes are 26 high: the first covers 4 to 29, the second 34 to 59, with 4 rows of green
    // above, between and below them on the 64 pixel stage.
    line(2, 1, 4, QStringLiteral("txtLine1"));
    line(3, 2, 34, QStringLiteral("txtLine2"));
    movie.showFrame();
    return movie.bytes();
}

void ScorePanels::ensureMovie()
{
    // Off this thread, so that a slow disk does not hold the output window's load; the box plays
    // the bytes meanwhile.
    station_files::writeUnlessPresent(moviePath(), &ScorePanels::movie);
}

void ScorePanels::Form_Load()
{
    shockcricketscore->SetVariable(QStringLiteral("txtLine1"), QStringLiteral("CRICKET"));
    shockcricketscore->SetVariable(QStringLiteral("txtLine2"), QStringLiteral("SCORE"));
    // The manual panel stayed open from a session before: this output starts without its bar.
    // Never loaded from here: a load would put a zeroed bar on air.
    if (store().DirectScoresOn == 1
        && platform::windows::isLoaded(QStringLiteral("frmDirectCricketScores")))
        platform::windows::call(
            QStringLiteral("frmDirectCricketScores"), QStringLiteral("PutBarOnAir"));
}

void ScorePanels::sizeDirectScores()
{
    const SettingsStore &s = store();
    // 106.875 at 1920 wide, to the nearest pixel.
    const int height = s.Resolution == 1920 ? 107 : s.Resolution == 1280 ? 100 : 57;
    // A frame width of zero or less counts as 1, so the sizes do not come out empty.
    const double frameWidth = std::max(1.0, double(s.FrameWidth));
    const bool wide = s.Resolution == 1920;
    picDirectCricketScore->resize(int(std::lround(wide ? frameWidth * 0.7 : frameWidth)), height);
    // At 1920 the box is 1344 wide and the movie 1440, so the box cuts off the movie's right 96
    // pixels. At other resolutions both take the full frame width.
    const QSize movie(int(std::lround(wide ? frameWidth * 0.75 : frameWidth)), height);
    shockDirectScores->setGeometry(QRect(QPoint(0, 0), movie));
    // Loaded last, because the movie is generated for exactly the size worked out above.
    shockDirectScores->setMovieData(score_bar::movie(movie), QStringLiteral("directscores.swf"));
}

void ScorePanels::SendDirectScores(const QStringList &Values, int Restart)
{
    if (Restart == 1)
        shockDirectScores->GotoFrame(1);
    // Stops before a name without a value: "a", "1", "b" sets only a, and an empty list sets
    // nothing.
    for (qsizetype i = 0; i + 1 < Values.size(); i += 2)
        shockDirectScores->SetVariable(Values[i], Values[i + 1]);
    // Played only after the values are in, so the restarted movie begins with the new ones.
    // Without a restart the movie's playing is left alone.
    if (Restart == 1)
        shockDirectScores->Play();
}

void ScorePanels::ShowDirectScores(int Show)
{
    // Every value but 1 switches the panel off. The ticker is not started again in its place; that
    // takes a ShowCricketScores(1).
    if (Show != 1) {
        if (tmrDCricket)
            tmrDCricket->stop();
        m_ports.Pexor1->SetOverlayAlpha(scoreLayer(), 0);
        return;
    }
    shockDirectScores->Play();
    // The score layer has one owner: the ticker's copy stops while the panel's runs.
    if (tmrCricketScoreswf)
        tmrCricketScoreswf->stop();
    const SettingsStore &s = store();
    // The grab puts the bar on air at once instead of at the copy's first tick.
    m_ports.Pexor1->SetBitmapOverlay(scoreLayer(), picDirectCricketScore->grab().toImage(),
        s.SCORELEFT, s.SCORETOP, kPureGreen, 255, 0, 0);
    if (tmrDCricket)
        tmrDCricket->start();
}

// Changes only the layer's alpha, so the bar comes back without being laid again. Any value other
// than 1 shows the layer, whichever panel is on it.
void ScorePanels::HideDirectScores(int Hide)
{
    m_ports.Pexor1->SetOverlayAlpha(scoreLayer(), Hide == 1 ? 0 : 255);
}

void ScorePanels::ShowCricketScores(int Show)
{
    if (Show == 0) {
        m_ports.Pexor1->SetOverlayAlpha(scoreLayer(), 0);
        // A hidden ticker's copy would take the layer back from a manual panel opened later.
        if (tmrCricketScoreswf)
            tmrCricketScoreswf->stop();
        return;
    }
    // Unlike ShowDirectScores, values other than 0 and 1 change nothing here.
    if (Show != 1)
        return;
    shockcricketscore->Play();
    const SettingsStore &s = store();
    m_ports.Pexor1->SetBitmapOverlay(scoreLayer(), picCricketScore->grab().toImage(), s.SCORELEFT,
        s.SCORETOP, kPureGreen, 255, 0, 0);
    // The manual copy has to stop first: attach ties its timeout to the ticker's stop, so its next
    // tick would end the ticker's copy again.
    if (tmrDCricket)
        tmrDCricket->stop();
    if (tmrCricketScoreswf)
        tmrCricketScoreswf->start();
}

void ScorePanels::PlaceScores(int RefWidth, int RefHeight)
{
    const SettingsStore &s = store();
    // The layer holds the box laid last, the ticker's or the manual panel's, at that box's size:
    // the ticker's size given to the full-width panel squeezed it into the ticker's 240 pixels.
    m_ports.Pexor1->MoveOverlay(scoreLayer(), s.SCORELEFT, s.SCORETOP, -1, -1, RefWidth, RefHeight);
}

void ScorePanels::PlayCricketReplay(const QString &Pictures)
{
    // Laid at 0, 0 on its own layer, so both score copies can go on undisturbed.
    m_ports.Pexor1->SetImageSequenceOverlay(
        layerIndex(OverlayLayerTable::LayerCricketReplay), Pictures, 0, 0, -1, 255, 0);
}

KELVANE_REGISTER_PROVIDER(frmPlay, ScorePanels);

const OnAirGraphic &scorePanelsGraphic()
{
    using namespace OverlayLayerTable;
    using S = ScorePanels;
    // The manual copy is listed before the ticker's on purpose: its function only stores the
    // pointer, and the ticker's then passes that pointer to attach, which uses it straight away.
    static const OnAirGraphic graphic
        = GraphicOf<S>("score panels")
              .layers({ LayerScores, LayerCricketReplay })
              .make([](OverlayGraphics &g) { return std::make_unique<S>(g.window(), g.ports()); })
              .refresh("tmrDCricket", 100, { LayerScores },
                  [](S &s, WindowCopy &c) { s.tmrDCricket = &c; })
              .refresh("tmrCricketScoreswf", 100, { LayerScores },
                  [](S &s, WindowCopy &c) { s.attach(&c, s.tmrDCricket); })
              .timer(
                  QStringLiteral("tmrCricketScoreswf"), [](S &s) { return s.tmrCricketScoreswf; })
              .stopAt(OnAirGraphics::Unload::tmrCricketScoreswf)
              .atLoad(OnAirGraphics::WindowLoad::ScoreSizes, [](S &s) { s.sizeDirectScores(); })
              .atLoad(OnAirGraphics::WindowLoad::Scores, [](S &s) { s.Form_Load(); })
              .place(OnAirGraphics::Place::Scores,
                  [](S &s, QSize r) { s.PlaceScores(r.width(), r.height()); })
              // The manual scores leave and come back while their panel is open.
              .at(OnAirGraphics::BreakHide::DirectScores,
                  [](const Act<S> &s) {
                      // Tested because the ticker shares the layer: with the manual panel closed,
                      // a break must not hide the ticker through this entry.
                      if (store().DirectScoresOn == 1)
                          s(KELVANE_PROCEDURE(HideDirectScores), 1);
                  })
              .at(OnAirGraphics::BreakReturn::DirectScores, [](const Act<S> &s) {
                  // The same test on return keeps a layer that was switched off from being set
                  // back to full alpha.
                  if (store().DirectScoresOn == 1)
                      s(KELVANE_PROCEDURE(HideDirectScores), 0);
              });
    return graphic;
}
