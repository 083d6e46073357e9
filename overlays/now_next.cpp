/*
 * Shows what is on now and what comes next, either as a Flash movie grabbed from a hidden box or
 * as a picture sequence with text on two other layers; the ending of the BarSkin path chooses
 * between them. The titles come from the schedule settings in time-based playout and from the
 * running list otherwise. A minute clock repeats the showing, and a second timer switches the
 * picture bar's text from now to next. The layer methods here also serve MovieName, so the last
 * caller's picture and text stand.
 */
#include "overlays/now_next.h"
#include "overlays/movie_name.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

#include "core/dialogs.h"
#include "core/overlay_layers.h"
#include "core/playlist_record.h"
#include "core/running_list.h"
#include "core/store.h"
#include "overlays/breaking_news_items.h"
#include "overlays/window_copy.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playout/playout.h"

#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace {

constexpr int kWhite = 16777215;

QString trimmed(const QString &text)
{
    return platform::trimBlanks(text).toString();
}

// Reports without throwing, so the caller has to return by itself.
void failed(int error)
{
    ShowMsg(QStringLiteral("Error when Showing Coming Bar SCB") + QString::number(error));
}

} // namespace

NowNext::NowNext(QWidget &window, Playout &playout)
    : picYoureDecklink(named(new QWidget(&window), QStringLiteral("picYoureDecklink")))
    , shockYouAreBar(
          named(new platform::ShockwaveFlash(picYoureDecklink), QStringLiteral("shockYouAreBar")))
    , tmrNowNextInout(named(new QTimer(&window), QStringLiteral("tmrNowNextInout")))
    , tmrBARSSHOW(named(new QTimer(&window), QStringLiteral("tmrBARSSHOW")))
    , p(playout)
{
    // A black box behind a transparent movie: black is the layer's key colour.
    picYoureDecklink->hide();
    picYoureDecklink->resize(390, 130);
    picYoureDecklink->setAutoFillBackground(true);
    QPalette black = picYoureDecklink->palette();
    black.setColor(QPalette::Window, Qt::black);
    picYoureDecklink->setPalette(black);
    shockYouAreBar->setGeometry(0, 0, 390, 130);
    shockYouAreBar->setWMode(QStringLiteral("Transparent"));
    // One pass a showing: its "end" takes the bar off.
    shockYouAreBar->setLoop(false);
    connect(shockYouAreBar, &platform::ShockwaveFlash::FSCommand, this,
        &NowNext::shockYouAreBar_FSCommand);
    // The copy is attached after construction, so the pointer is tested at each signal rather than
    // once here.
    connect(shockYouAreBar, &platform::ShockwaveFlash::pictureChanged, this, [this] {
        if (tmrYoureDecklink)
            tmrYoureDecklink->markChanged();
    });
    tmrNowNextInout->setInterval(1000);
    connect(tmrNowNextInout, &QTimer::timeout, this, &NowNext::tmrNowNextInout_Timer);
    tmrBARSSHOW->setInterval(60000);
    connect(tmrBARSSHOW, &QTimer::timeout, this, &NowNext::tmrBARSSHOW_Timer);
    // The minute clock runs from construction, so the first showing comes after VinfoGap minutes
    // and not at once.
    tmrBARSSHOW->start();
}

// Compares the last three characters in upper case, so "bar.swf" counts as Flash. An empty path
// does not, and leads to the picture bar.
bool NowNext::flashSkin() const
{
    return store().BarSkin.right(3).toUpper() == QLatin1String("SWF");
}

// Both ways of showing run inside this try because the minute timer calls it, and an exception
// must not escape into Qt's event loop.
void NowNext::ShowComingBAR()
{
    try {
        if (store().TimeBasedPlayout != 0)
            showComingBarTimeBased();
        else
            showComingBarPlaylist();
    } catch (const std::exception &) {
        failed(440);
    }
}

void NowNext::showComingBarTimeBased()
{
    const SettingsStore &s = store();
    // Shown when the schedule names nothing next; the schedule's own value stays empty.
    const QString next
        = s.NextListName.isEmpty() ? QStringLiteral("Entertainment Unlimted!") : s.NextListName;
    // The movie's variables and both labels are set before the check for spot ads, so they are up
    // to date even when no bar is shown.
    shockYouAreBar->SetVariable(QStringLiteral("nowmov"), s.CurrentListName);
    shockYouAreBar->SetVariable(QStringLiteral("nextmov"), next);
    shockYouAreBar->SetVariable(QStringLiteral("nexttime"), s.NextListTime);
    p.state.Label1 = s.CurrentListName;
    Label8 = next;
    if (p.state.PLAYINGSPOTADSCURRENTLY != 0)
        return;
    if (!flashSkin()) {
        ShowNowNextPictureBar();
        return;
    }
    // An empty next title was replaced above, so this is true only when the title consists of
    // blanks and the current one does not.
    const bool nowOnly = trimmed(next).isEmpty() && !trimmed(s.CurrentListName).isEmpty();
    playFlashBar(nowOnly ? QStringLiteral("C") : QStringLiteral("F"),
        trimmed(s.CurrentListName).isEmpty() ? 151 : 1);
}

// Takes the first row as the item on air and looks below it for the next row with COMT 1, skipping
// the others. Without such a row the next title stays empty and the Flash bar is played with "C"
// instead of "F".
void NowNext::showComingBarPlaylist()
{
    RunningList &list = runningList();
    int error = 0;
    // A missing list shows nothing and stays missing.
    if (!list.pull(&error, false)) {
        failed(error);
        return;
    }
    const QList<PlaylistRecord> rows = list.rows();
    // The bar tells only about coming-up rows, and only while one is on air.
    if (rows.isEmpty() || rows.first().COMT != 1)
        return;
    QString next;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        if (rows[r].COMT != 1)
            continue;
        next = displayTitle(trimmed(rows[r].File));
        const std::optional<QDateTime> when = platform::textToDate(trimmed(rows[r].Time));
        shockYouAreBar->SetVariable(QStringLiteral("nextmov"), next);
        // A time that cannot be read is shown as empty; 14:05 is shown as 02:05 PM.
        shockYouAreBar->SetVariable(QStringLiteral("nexttime"),
            when ? when->time().toString(QStringLiteral("hh:mm AP")) : QString());
        break;
    }
    const QString now = p.state.lblVideo[0];
    shockYouAreBar->SetVariable(QStringLiteral("nowmov"), now);
    // With neither title there is nothing to tell, and during spot ads the bar stays off. The
    // variables are already set by then.
    if ((now.isEmpty() && next.isEmpty()) || p.state.PLAYINGSPOTADSCURRENTLY != 0)
        return;
    if (!flashSkin()) {
        ShowNowNextPictureBar();
        return;
    }
    // An empty now title starts the movie at frame 101 here, while the time-based way uses 151.
    // The next title cannot be empty as well, because that case returned above.
    playFlashBar(
        next.isEmpty() ? QStringLiteral("C") : QStringLiteral("F"), now.isEmpty() ? 101 : 1);
}

// The movie is set only when the path differs and the file exists; otherwise the one already
// loaded stays.
void NowNext::loadSkin()
{
    const QString &skin = store().BarSkin;
    if (shockYouAreBar->Movie() != skin && platform::paths::isFile(skin))
        shockYouAreBar->setMovie(skin);
}

// The movie is moved to its frame and started before the layer is laid, so the first grab is taken
// after the jump.
void NowNext::playFlashBar(const QString &cutHere, int frame)
{
    loadSkin();
    shockYouAreBar->SetVariable(QStringLiteral("txtcuthere"), cutHere);
    shockYouAreBar->GotoFrame(frame);
    shockYouAreBar->Play();
    ShowComingBarLayer();
}

// Lays one grab at once and leaves later pictures to the copy. The copy pointer is null until the
// graphic attaches it, hence the test.
void NowNext::ShowComingBarLayer()
{
    const SettingsStore &s = store();
    p.ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerYouAreWatching),
        picYoureDecklink->grab().toImage(), s.ComingLEFT, s.ComingTOP, 0, 255, 0, 0);
    if (tmrYoureDecklink)
        tmrYoureDecklink->start();
}

// Sets the layer's alpha to 0 and stops the copy, but does not stop the movie itself.
void NowNext::HideComingBarLayer()
{
    p.ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerYouAreWatching),
        picYoureDecklink->grab().toImage(), 0, 0, 0, 0, 0, 0);
    if (tmrYoureDecklink)
        tmrYoureDecklink->stop();
}

void NowNext::HideYouAreWatching()
{
    HideComingBarLayer();
}

void NowNext::shockYouAreBar_FSCommand(const QString &command, const QString &)
{
    if (command != QLatin1String("end"))
        return;
    HideComingBarLayer();
    // Rewinds the movie after its pass; other commands from the movie are ignored.
    shockYouAreBar->GotoFrame(1);
}

// The margins count from the background's corner: NowBGLeft 100 and a margin of 20 put the text at
// 120.
void NowNext::nowNextText(const QString &text)
{
    const SettingsStore &s = store();
    layNameText(text, s.NowNextMarginLeft + s.NowBGLeft, s.NowNextMarginTop + s.NowBGTop);
}

void NowNext::layNameBar(int loop)
{
    const SettingsStore &s = store();
    layNameBar(NameBarPattern, s.NowBGLeft, s.NowBGTop, loop);
}

// The old sequence is emptied before the new one is laid. Callers that must survive the end of a
// pass set NameBarMode themselves, as this method does not touch it.
void NowNext::layNameBar(const QString &pattern, int left, int top, int loop)
{
    clearNameBar();
    p.ports.Pexor1->SetImageSequenceOverlay(
        layerIndex(OverlayLayerTable::LayerMovieNamePicture), pattern, left, top, 0, 255, loop);
}

void NowNext::showNameBar()
{
    p.ports.Pexor1->SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerMovieNamePicture), 255);
}

// Moves both layers without laying them again. The picture has a fixed size of 365 by 67, while
// the text takes the size the caller passes; the reference is the frame that the positions are
// measured in.
void NowNext::placeNameLayers(QSize reference, QSize textBox)
{
    const SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    player.MoveOverlay(layerIndex(OverlayLayerTable::LayerMovieNamePicture), s.NowBGLeft,
        s.NowBGTop, 365, 67, reference.width(), reference.height());
    player.MoveOverlay(layerIndex(OverlayLayerTable::LayerNowNextText),
        s.NowBGLeft + s.NowNextMarginLeft, s.NowBGTop + s.NowNextMarginTop, textBox.width(),
        textBox.height(), reference.width(), reference.height());
}

void NowNext::clearNameBar()
{
    p.ports.Pexor1->SetImageSequenceOverlay(
        layerIndex(OverlayLayerTable::LayerMovieNamePicture), QString(), 0, 0, 0, 0, 0);
}

void NowNext::layNameText(const QString &text, int left, int top)
{
    const SettingsStore &s = store();
    p.ports.Pexor1->SetTextOverlay(layerIndex(OverlayLayerTable::LayerNowNextText), text, left, top,
        s.NowNextFont, s.NowTextSize, 1, s.NowTextItalics, kWhite, -1, 0, 0);
}

void NowNext::clearNameText()
{
    p.ports.Pexor1->SetTextOverlay(layerIndex(OverlayLayerTable::LayerNowNextText), QString(), 0, 0,
        QStringLiteral("Arial"), 1, 0, 0, 0, 0, 0, 0);
}

// Lays the bar for one pass and starts the text's timeline. With NowTextIn at 0 the now title is
// laid at once and no timeline runs, so the next title is not shown. A missing skin leaves out the
// bar but not the text.
void NowNext::ShowNowNextPictureBar()
{
    const SettingsStore &s = store();
    if (platform::paths::isFile(s.BarSkin)) {
        NameBarPattern = breakingNewsPattern(s.BarSkin);
        NameBarMode = QStringLiteral("NOWNEXT");
        layNameBar(0);
    }
    // A single blank replaces whatever text was on the layer until the now title is due.
    nowNextText(QStringLiteral(" "));
    if (s.NowTextIn == 0) {
        nowNextText(p.state.Label1.toUpper());
        return;
    }
    NowNextSeconds = 0;
    // In time-based playout Label8 already holds the next title, set by showComingBarTimeBased.
    if (s.TimeBasedPlayout == 0)
        Label8 = p.comingUp.GetNextMovieName().toString();
    tmrNowNextInout->start();
}

// Counts seconds since the bar was laid. With now from 2 to 8 and next from 10 to 16, the now
// title appears at 2 and goes at 8, the next title appears at 10, and at 16 the text is emptied
// and the timer stops. The settings are read at each tick, so a change takes effect during a
// running timeline.
void NowNext::tmrNowNextInout_Timer()
{
    const SettingsStore &s = store();
    ++NowNextSeconds;
    if (NowNextSeconds == s.NowTextIn)
        nowNextText(p.state.Label1.toUpper());
    if (NowNextSeconds == s.NowTextOut)
        nowNextText(QString());
    // The next window must begin strictly after the now window ends and must itself last at least
    // a second. With NowTextOut and NextTextIn both at 8 there is no next part, and the timeline
    // ends at 8.
    if (s.NextTextIn <= s.NowTextOut || s.NextTextOut <= s.NextTextIn) {
        // No next window after the now window: the now part once, then the timeline ends.
        if (NowNextSeconds >= s.NowTextIn && NowNextSeconds >= s.NowTextOut) {
            NowNextSeconds = 0;
            tmrNowNextInout->stop();
        }
        return;
    }
    if (NowNextSeconds == s.NextTextIn)
        nowNextText(Label8.toUpper());
    // Tested with >= so that the timeline still ends if the setting is lowered below the seconds
    // already counted.
    if (NowNextSeconds >= s.NextTextOut) {
        nowNextText(QString());
        NowNextSeconds = 0;
        tmrNowNextInout->stop();
    }
}

void NowNext::tmrBARSSHOW_Timer()
{
    const int gap = store().VinfoGap;
    // A gap of 0 turns the repeats off, and it must be caught before the modulo below, which would
    // divide by zero.
    if (gap == 0) {
        tmrBARSSHOW->stop();
        return;
    }
    ++BarsShowCount;
    // With a gap of 5 the bar comes at every fifth tick. The remainder also copes with a gap
    // lowered midway: from 10 to 3 at a count of 7, the bar comes at 9.
    if (BarsShowCount % gap != 0)
        return;
    // Reset before the showing, so the count starts over even if the showing fails.
    BarsShowCount = 0;
    ShowComingBAR();
}

KELVANE_REGISTER_PROVIDER(frmPlay, NowNext);

const OnAirGraphic &nowNextGraphic()
{
    using namespace OverlayLayerTable;
    static const OnAirGraphic graphic
        = GraphicOf<NowNext>("now/next bar")
              .layers({ LayerYouAreWatching, LayerMovieNamePicture, LayerNowNextText })
              .make([](OverlayGraphics &g) {
                  return std::make_unique<NowNext>(g.window(), g.playout());
              })
              .refresh("tmrYoureDecklink", 100, { LayerYouAreWatching },
                  [](NowNext &n, WindowCopy &c) {
                      // The same copy is kept in the NowNext object, whose show and hide methods
                      // start and stop it.
                      n.tmrYoureDecklink = &c;
                      c.setBox(0, n.picYoureDecklink);
                  })
              .timer(
                  QStringLiteral("tmrYoureDecklink"), [](NowNext &n) { return n.tmrYoureDecklink; })
              .stopAt(OnAirGraphics::Unload::tmrYoureDecklink)
              .atLoad(
                  OnAirGraphics::WindowLoad::NowNext, [](NowNext &n) { n.HideYouAreWatching(); })
              .at(OnAirGraphics::BreakHide::NowNext, KELVANE_PROCEDURE(HideYouAreWatching))
              .at(OnAirGraphics::ItemStart::ListEndNowNext, KELVANE_PROCEDURE(HideYouAreWatching))
              // The bars' minute clock stops when the live input goes on air.
              .timer(QStringLiteral("tmrBARSSHOW"), [](NowNext &n) { return n.tmrBARSSHOW; })
              .stopAt(OnAirGraphics::LiveStart::tmrBARSSHOW)
              // The bar's pass ended: a now-only bar runs again, else the continuous name comes
              // back on an emptied layer.
              .onLayer(
                  OnAirGraphic::LayerEvent::LayerComplete, LayerMovieNamePicture,
                  [](NowNext &) { return true; },
                  [](NowNext &n, OverlayGraphics &g) {
                      if (n.NameBarMode == QLatin1String("NOWONLY")) {
                          // Laid without looping, so the end of each pass comes back here and lays
                          // it again.
                          n.layNameBar(0);
                      } else {
                          n.clearNameBar();
                          // Fetched when the pass ends and not when NowNext is made, since making
                          // MovieName itself asks for NowNext. If both continuous-name settings
                          // are 0 the layer stays empty.
                          g.get<MovieName>().ShowMovieNameContinuous();
                      }
                  });
    return graphic;
}
