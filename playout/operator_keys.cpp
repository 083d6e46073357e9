/*
 * Turns key codes into playout actions through a fixed table, after a gate that holds keys back
 * until the scrolls have started. Most actions only pass the request on to the play loop or to one
 * of the playout's ports; the jumps and the resume point also change shared state. The scroll
 * switch and the cursor keeper are entered directly and do not go through the gate. The play loop
 * holds a hook into this object from construction to destruction, so the playout must outlive it.
 */
#include "playout/operator_keys.h"

#include "core/store.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playout/playout.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <stdexcept>

namespace {
constexpr double kJumpSeconds = 15;
constexpr int32_t kPlayPointAdvance = 180;
} // namespace

// A new row needs the size raised here and in the header; a size larger than the rows would leave
// entries with code 0 and a null action.
const std::array<OperatorKeys::Entry, 11> OperatorKeys::table { {
    { KeyP, &OperatorKeys::pause },
    { KeySpace, &OperatorKeys::resume },
    { KeyF5, &OperatorKeys::hideInfoLines },
    { KeyF8, &OperatorKeys::nextItem },
    { KeyF9, &OperatorKeys::back },
    { KeyF10, &OperatorKeys::forward },
    { KeyF12, &OperatorKeys::advancePlayPoint },
    { KeyC, &OperatorKeys::phoneStart },
    { KeyD, &OperatorKeys::phoneOff },
    { KeyX, &OperatorKeys::stopSession },
    { KeyL, &OperatorKeys::showLayoutEditor },
} };

OperatorKeys::OperatorKeys(Playout &playout)
    : cursorPos([] { return QCursor::pos(); })
    , setCursorPos([](const QPoint &at) { QCursor::setPos(at); })
    , firstDisplayWidth([] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().width() : 0;
    })
    , p(playout)
{
    // The hook captures this object, so it may not stay in the loop after the destructor.
    p.loop.keepCursorOffOutput = [this] { KeepCursorOffOutput(); };
}

OperatorKeys::~OperatorKeys()
{
    p.loop.keepCursorOffOutput = nullptr;
}

bool OperatorKeys::keysAllowed(int code) const
{
    // While the scrolls are switched on, keys wait for the first scroll start, unless fillers,
    // a no-scroll item or an advertisement play; X always acts.
    const SettingsStore &s = store();
    const PlayoutState &st = p.state;
    // With ShowCrawlers at 1 and the other flags at 0, F8 is dropped and X passes; with
    // ShowCrawlers at 0 both pass.
    return st.PLAYINGFILLER != 0 || s.NoScrollItem != 0 || s.ShowCrawlers != 1 || code == KeyX
        || st.ScrollStartDone != 0 || st.PLAYINGSPOTADSCURRENTLY != 0;
}

void OperatorKeys::Form_KeyDown(int KeyCode, int /*Shift*/)
{
    // A key refused here is lost, not kept for later.
    if (!keysAllowed(KeyCode))
        return;
    for (const Entry &entry : table)
        if (entry.code == KeyCode)
            (this->*entry.action)();
}

void OperatorKeys::resume()
{
    p.ports.Pexor1->Start();
}

void OperatorKeys::pause()
{
    p.ports.Pexor1->Stop();
}

void OperatorKeys::hideInfoLines()
{
    p.ports.graphics->call(QStringLiteral("HideInfoLinesOnly"));
}

void OperatorKeys::nextItem()
{
    // The loop's next item stops the blank-or-live minute counter and hides the live status
    // before it ends the item on air.
    p.loop.nextItem();
}

// Moves by a signed number of seconds, negative for back: from position 100 the two keys lead to
// 85 and 115.
void OperatorKeys::jump(double seconds)
{
    // Without a graph the player cannot move; the clock of the item moves all the same.
    try {
        OutputPlayer &player = *p.ports.Pexor1;
        player.setPosition(player.Position() + seconds);
    } catch (const std::exception &) {
    }
    // The count is kept as text, so it is read as a number, moved and written back; standing after
    // the try block, this also runs when the player threw.
    QString &count = p.state.lblTimeCount;
    count = platform::numberText(platform::leadingNumber(count) + seconds);
}

void OperatorKeys::back()
{
    jump(-kJumpSeconds);
}

void OperatorKeys::forward()
{
    jump(kJumpSeconds);
}

void OperatorKeys::advancePlayPoint()
{
    // The player is not moved: the resume point alone goes on.
    if (p.state.PlayPointAdvanced != 0)
        return;
    store().PlayPoint += kPlayPointAdvance;
    // Works as a latch: PlayPoint goes from 600 to 780 once, and further presses do nothing until
    // the flag is 0 again.
    p.state.PlayPointAdvanced = -1;
}

void OperatorKeys::phoneStart()
{
    p.ports.phone->TapiStart();
}

void OperatorKeys::phoneOff()
{
    p.ports.phone->OffTheLine();
}

void OperatorKeys::stopSession()
{
    p.ports.working->cmdStopSession_Click();
}

void OperatorKeys::showLayoutEditor()
{
    if (store().OutputOnSecondScreen != 0)
        return;
    if (QWidget *editor = platform::windows::load(QStringLiteral("frmPositioning2007")))
        editor->show();
}

// ScrollsOnAir decides the direction, 0 for off and -1 for on, so it must agree with what the
// graphics show.
void OperatorKeys::SkeySPressed()
{
    SettingsStore &s = store();
    if (s.ShowCrawlers != 1)
        return;
    OnAirGraphics &graphics = *p.ports.graphics;
    if (ScrollsOnAir != 0) {
        graphics.call(QStringLiteral("setScrollsStarted"), { false });
        // The store's flags are set before the stop call, so a procedure that reads them during
        // the call finds the stopped state.
        s.ScrollAdsHalted = -1;
        s.ScrollsStoppedByOperator = 1;
        s.SupressScroll = 1;
        graphics.call(QStringLiteral("StopScrollsByKey"));
        ScrollsOnAir = 0;
        return;
    }
    graphics.call(QStringLiteral("setScrollsStarted"), { true });
    s.ScrollsStoppedByOperator = 0;
    s.ScrollAdsHalted = 0;
    ScrollsOnAir = -1;
    graphics.call(QStringLiteral("SkipToNextAD"));
}

void OperatorKeys::KeepCursorOffOutput()
{
    const SettingsStore &s = store();
    if (s.RivulenEdition == 1 || s.OffScreenOutput != 0)
        return;
    const QPoint at = cursorPos();
    const int width = firstDisplayWidth();
    // With a width of 1920 a cursor at x 2500 goes to 960 at the same height, while one at exactly
    // 1920 stays. Halves round to even: 1365 gives 682.
    if (at.x() > width)
        setCursorPos(QPoint(int(platform::roundHalfEven(width / 2.0)), at.y()));
}
