/*
 * Plays FLC animations in a strip over the output window and moves the scroll script on as they
 * end. startFlcAd places the player inside the shorter strip, which clips it to a band, and starts
 * it. When the animation ends the strip is hidden and, unless ads are halted, PlayNextFLC advances
 * the shared CurrentAdRecord and hands that record to the script walk.
 */
#include "overlays/flc_ads.h"
#include "overlays/overlay_graphics.h"

#include "core/settings_loader.h"
#include "core/store.h"
#include "overlays/pointer_guard.h"
#include "platform/back_color.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/flc_player.h"
#include "playout/frmPlay.h"
#include "playout/output_neighbours.h"
#include "playout/playout_ports.h"

#include <QEvent>
#include <QWidget>

#include <cmath>
#include <cstdint>

namespace {

int frameWidth()
{
    // Sizes are scaled from an 800 by 600 base: a ScaleX of 0.9 gives a width of 720.
    return int(platform::roundHalfEven(800 * store().ScaleX));
}

int frameHeight()
{
    return int(platform::roundHalfEven(600 * store().ScaleY));
}

// The player's bottom edge lies FLCOffSet pixels below the strip's top.
int playerTop()
{
    // With OutHeight 576 and FLCOffSet 200 the top is -376, so a player 576 pixels high shows its
    // last 200 rows at the top of the strip.
    return store().FLCOffSet - store().OutHeight;
}

} // namespace

FlcAds::FlcAds(QWidget &window)
    : picFLCContainer(named(new QWidget(&window), QStringLiteral("picFLCContainer")))
    , MasFLCPlayer1(named(new FlcPlayer(picFLCContainer), QStringLiteral("MasFLCPlayer1")))
{
    const SettingsStore &s = store();
    picFLCContainer->hide();
    const int top = settings_loader::wholeSetting(
        s.SCROLLTOP, &SettingsValues::SCROLLTOP, [](double t) { return std::trunc(t); });
    // The strip is 250 pixels high, and as the player's parent it cuts off whatever lies outside
    // it.
    picFLCContainer->setGeometry(0, top, frameWidth(), 250);
    platform::setBackColor(picFLCContainer, 0);
    // Drawn at output size whatever the file's size, so FLCOffSet picks the same rows of any file.
    MasFLCPlayer1->setStretch(true);
    MasFLCPlayer1->setGeometry(0, playerTop(), frameWidth(), frameHeight());
    MasFLCPlayer1->installEventFilter(this);
    connect(MasFLCPlayer1, &FlcPlayer::StartAnimation, this, &FlcAds::MasFLCPlayer1_StartAnimation);
    connect(MasFLCPlayer1, &FlcPlayer::EndAnimation, this, &FlcAds::MasFLCPlayer1_EndAnimation);
}

void FlcAds::startFlcAd(const QString &adName)
{
    // Position and width are set again for each advertisement, since the offset and scale settings
    // may have changed since the last one.
    MasFLCPlayer1->move(0, playerTop());
    MasFLCPlayer1->resize(frameWidth(), MasFLCPlayer1->height());
    MasFLCPlayer1->setFileName(platform::paths::join(
        platform::paths::join(store().DataFolder, QStringLiteral("ads")), adName));
    // The file and start frame are set before the play state, so that playing begins with the new
    // animation.
    MasFLCPlayer1->setStartFrame(1);
    MasFLCPlayer1->setPlayState(1);
    picFLCContainer->show();
    picFLCContainer->raise();
}

void FlcAds::PlaceFLCStrip()
{
    picFLCContainer->move(picFLCContainer->x(), int(store().SCROLLTOP));
}

void FlcAds::PlaceFLCPlayer()
{
    MasFLCPlayer1->move(MasFLCPlayer1->x(), playerTop());
}

void FlcAds::hideFlcStrip()
{
    // The player is not stopped, so its end signal still arrives and can move the script on.
    picFLCContainer->hide();
}

void FlcAds::MasFLCPlayer1_StartAnimation()
{
    // startFlcAd sets just the width; the full height for the current scale is applied here.
    MasFLCPlayer1->resize(frameWidth(), frameHeight());
}

void FlcAds::MasFLCPlayer1_EndAnimation()
{
    // The finished animation is stopped before PlayNextFLC, which may start another in the same
    // player; stopping afterwards would halt the new one.
    MasFLCPlayer1->setPlayState(0);
    picFLCContainer->hide();
    if (store().ScrollAdsHalted == 0)
        PlayNextFLC();
}

void FlcAds::PlayNextFLC()
{
    SettingsStore &s = store();
    // With ScriptRecordCount 6, record 5 leads to 6, and 6 leads to 7, which wraps to 2. The
    // INT16_MAX test keeps the narrowing below from overflowing.
    int next = s.CurrentAdRecord + 1;
    // After the last record the script starts again with its first advertisement.
    if (next == s.ScriptRecordCount + 1 || next > INT16_MAX)
        next = 2;
    // The record is stored before the walk is called, and it advances even when no walk is
    // attached.
    s.CurrentAdRecord = int16_t(next);
    if (walk)
        walk->playFromRecord(next);
}

bool FlcAds::eventFilter(QObject *watched, QEvent *event)
{
    // Focus reaching the player triggers the pointer guard; the event is not consumed and still
    // goes on to the player.
    if (watched == MasFLCPlayer1 && event->type() == QEvent::FocusIn)
        guardPointer();
    return QObject::eventFilter(watched, event);
}

KELVANE_REGISTER_PROVIDER(frmPlay, FlcAds);

const OnAirGraphic &flcAdsGraphic()
{
    static const OnAirGraphic graphic = GraphicOf<FlcAds>("FLC strip").make([](OverlayGraphics &g) {
        return std::make_unique<FlcAds>(g.window());
    });
    return graphic;
}
