/*
 * Puts a clock on air: a Flash movie in a black box, whose picture is laid on the time box layer.
 * Form_Load loads the movie and sizes the box, startClock sends the first texts and starts Timer4,
 * and later ticks send only texts that differ from the last ones sent. When the movie's picture
 * changes it marks the WindowCopy given to attach, which carries the box onto the layer while its
 * timer runs. The graphic built at the end ties these steps to window load, placing, breaks and
 * unload.
 */
#include "overlays/time_box.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

#include "core/debug_trace.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/window_copy.h"
#include "platform/clock.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playout/playout_ports.h"

#include <QLocale>
#include <QTimer>
#include <QWidget>

namespace {

QString movieFile()
{
    return store().DataFolder + QStringLiteral("\\skins\\timebox\\timebox.swf");
}

} // namespace

// The box and Timer4 are children of the window and the movie is a child of the box, so Qt deletes
// them with the window; the members are plain pointers that own nothing.
TimeBox::TimeBox(QWidget &window, const PlayoutPorts &ports)
    : PicShockwaveTimeBox(named(new QWidget(&window), QStringLiteral("PicShockwaveTimeBox")))
    , ShockwaveTimeBox(named(
          new platform::ShockwaveFlash(PicShockwaveTimeBox), QStringLiteral("ShockwaveTimeBox")))
    , Timer4(named(new QTimer(&window), QStringLiteral("Timer4")))
    , m_ports(ports)
{
    // A plain child widget paints no background unless told to, so the black set below would be
    // missing from a grab.
    PicShockwaveTimeBox->setAutoFillBackground(true);
    QPalette black = PicShockwaveTimeBox->palette();
    black.setColor(QPalette::Window, Qt::black);
    PicShockwaveTimeBox->setPalette(black);
    // The box itself is hidden, but grab() renders a hidden widget too, with the children that are
    // not hidden themselves.
    PicShockwaveTimeBox->hide();
    ShockwaveTimeBox->show();
    Timer4->setInterval(1000);
    connect(Timer4, &QTimer::timeout, this, &TimeBox::Timer4_Timer);
}

void TimeBox::attach(WindowCopy *copy)
{
    tmrDeckLinkShockTime = copy;
    copy->setBox(0, PicShockwaveTimeBox);
    connect(ShockwaveTimeBox, &platform::ShockwaveFlash::pictureChanged, copy,
        &WindowCopy::markChanged);
}

// Hours 0 and 12 both become 12: 00:05 gives "12:05 AM", 12:00 gives "12:00 PM" and 13:07 gives
// "01:07 PM".
QString TimeBox::timeText(const QTime &time)
{
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// The C locale keeps the month English: 5 March gives "Mar 05".
QString TimeBox::dateText(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("MMM dd"));
}

void TimeBox::Form_Load()
{
    const SettingsStore &s = store();
    if (platform::paths::isFile(movieFile())) {
        ShockwaveTimeBox->setEmbedMovie(false);
        ShockwaveTimeBox->setMovie(movieFile());
        // On a video card the movie's background goes: the box's black is the layer's key.
        if (s.OffScreenOutput == 1)
            ShockwaveTimeBox->setWMode(QStringLiteral("transparent"));
        ShockwaveTimeBox->setPlaying(true);
    } else if (s.ShowTimeBox == 1) {
        // The clock is wanted but cannot show: said once a session, not at every showing.
        appendDebugTrace(QStringLiteral("The time box's movie ") + movieFile()
            + QStringLiteral(" is missing: the clock is not shown"));
    }
    // Comes after setMovie, as the first texts are variables set in the loaded movie. With the box
    // switched off Timer4 stays stopped, and feedClock starts it later.
    if (s.ShowTimeBox == 1)
        startClock();
    PicShockwaveTimeBox->move(s.CLOCKLEFT, s.CLOCKTOP);
    // A stage of 200 by 50 with ScaleX 1.5 and ScaleY 2 makes a box of 300 by 100.
    const platform::SwfHeader &stage = ShockwaveTimeBox->header();
    int width = platform::toI32(stage.width * s.ScaleX);
    int height = platform::toI32(stage.height * s.ScaleY);
    // This size is set even without a movie, so the size test before showing would pass here; the
    // test of Movie() is the one that then keeps the box off air.
    if (s.VistrelEdition == 1) {
        height = 240;
        width = 75;
    }
    ShockwaveTimeBox->setGeometry(0, 0, width, height);
    PicShockwaveTimeBox->resize(width, height);
}

void TimeBox::startClock()
{
    // Empty texts differ from whatever the clock says, so the call below sends both time and date,
    // even on a restart within the same minute.
    m_time.clear();
    m_date.clear();
    Timer4_Timer();
    Timer4->start();
    ShockwaveTimeBox->GotoFrame(1);
    ShockwaveTimeBox->Play();
}

void TimeBox::feedClock()
{
    // A box switched on during a session that began without it was never given the time.
    if (!Timer4->isActive())
        startClock();
}

void TimeBox::Timer4_Timer()
{
    const QDateTime now = platform::now();
    const QString time = timeText(now.time());
    const QString date = dateText(now.date());
    // From 14:05:59 to 14:06:00 the text goes from "02:05 PM" to "02:06 PM" and is sent once; the
    // other ticks of that minute send nothing.
    if (time != m_time) {
        m_time = time;
        ShockwaveTimeBox->SetVariable(QStringLiteral("txttime"), time);
    }
    if (date != m_date) {
        m_date = date;
        ShockwaveTimeBox->SetVariable(QStringLiteral("txtDate"), date);
    }
}

void TimeBox::ShowTimeBoxNow()
{
    const SettingsStore &s = store();
    if (s.ShowTimeBox != 1)
        return;
    // Without the clock movie the box is empty: nothing goes on air.
    if (ShockwaveTimeBox->Movie().isEmpty() || PicShockwaveTimeBox->size().isEmpty())
        return;
    // Comes before the grab, so a clock that was not running has its texts set before its picture
    // is taken.
    feedClock();
    m_ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerTimeBox),
        PicShockwaveTimeBox->grab().toImage(), s.CLOCKLEFT, s.CLOCKTOP, 0, 255, 0, 0);
    // Null until attach has run; the layer is then laid without a running copy.
    if (tmrDeckLinkShockTime)
        tmrDeckLinkShockTime->start();
}

void TimeBox::HideTimeBoxNow()
{
    // Stopped ahead of the early return, so the copying ends even when there is no movie to take
    // off.
    if (tmrDeckLinkShockTime)
        tmrDeckLinkShockTime->stop();
    if (ShockwaveTimeBox->Movie().isEmpty() || PicShockwaveTimeBox->size().isEmpty())
        return;
    m_ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerTimeBox),
        PicShockwaveTimeBox->grab().toImage(), 0, 0, 0, 0, 0, 0);
}

void TimeBox::hideTimeBoxLayer()
{
    // Only the alpha changes; ShowTimeBoxNow, bound to the return from the break, lays the picture
    // again at 255.
    m_ports.Pexor1->SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerTimeBox), 0);
}

void TimeBox::PlaceTimeBox()
{
    const SettingsStore &s = store();
    // As at its showing: a box without the clock movie holds nothing to show.
    if (s.ShowTimeBox != 1 || ShockwaveTimeBox->Movie().isEmpty()
        || PicShockwaveTimeBox->size().isEmpty())
        return;
    feedClock();
    // Lays the picture at the current place and leaves the copy timer as it was, running or
    // stopped.
    m_ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerTimeBox),
        PicShockwaveTimeBox->grab().toImage(), s.CLOCKLEFT, s.CLOCKTOP, 0, 255, 0, 0);
}

void TimeBox::HideTimeBoxPicture()
{
    PicShockwaveTimeBox->hide();
}

KELVANE_REGISTER_PROVIDER(frmPlay, TimeBox);

const OnAirGraphic &timeBoxGraphic()
{
    using namespace OverlayLayerTable;
    // Built on the first call and shared by later ones, so the reference returned stays valid.
    static const OnAirGraphic graphic
        = GraphicOf<TimeBox>("time box")
              .layers({ LayerTimeBox })
              .make([](OverlayGraphics &g) {
                  return std::make_unique<TimeBox>(g.window(), g.ports());
              })
              .refresh("tmrDeckLinkShockTime", 100, { LayerTimeBox },
                  [](TimeBox &t, WindowCopy &c) { t.attach(&c); })
              .timer(QStringLiteral("tmrDeckLinkShockTime"),
                  [](TimeBox &t) { return t.tmrDeckLinkShockTime; })
              .stopAt(OnAirGraphics::Unload::tmrDeckLinkShockTime)
              .timer(QStringLiteral("Timer4"), [](TimeBox &t) { return t.Timer4; })
              .stopAt(OnAirGraphics::Unload::Timer4)
              .atLoad(OnAirGraphics::WindowLoad::TimeBox, [](TimeBox &t) { t.Form_Load(); })
              .place(OnAirGraphics::Place::TimeBox, [](TimeBox &t, QSize) { t.PlaceTimeBox(); })
              .at(OnAirGraphics::BreakHide::TimeBox, KELVANE_PROCEDURE(hideTimeBoxLayer))
              .at(OnAirGraphics::BreakReturn::TimeBox, KELVANE_PROCEDURE(ShowTimeBoxNow));
    return graphic;
}
