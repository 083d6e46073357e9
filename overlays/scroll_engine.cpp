/*
 * Runs the life cycle of the scroll ads on the output: it builds the hidden widgets and timers
 * they are drawn from, decides when they start, hide, halt and return, and registers these steps
 * with the overlay graphics. Timers and layer events drive it: the start timer picks an engine,
 * the movie timers watch for a movie's last frames, and the end of a layer leads on to the text or
 * the next ad. Engine QUENVAR draws on the player's text and graphic layers, while SCALA moves the
 * signage window. The settings store and m_adState together hold where the walk stands, so hiding
 * and showing must keep both in step.
 */
#include "overlays/flc_ads.h"
#include "overlays/logo_slots.h"
#include "overlays/overlay_graphics.h"
#include "overlays/scroll_ads.h"
#include "overlays/signage_player.h"

#include "core/number_boxes.h"
#include "core/overlay_layers.h"
#include "core/settings_loader.h"
#include "core/store.h"
#include "overlays/window_copy.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/rich_text_box.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playout/frmPlay.h"
#include "playout/output_neighbours.h"
#include "playout/playout.h"
#include "text/picture_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// The signage window's place while the scrolls are hidden: far off every screen.
constexpr int kParkedLeft = -18000;

// Converts pixels to twips at 15 to the pixel, so a top of 40 becomes 600. The left edge gets the
// same factor where the window is placed.
int scalaTopTwips()
{
    return settings_loader::wholeSetting(
        store().SCALATOP, &SettingsValues::SCALATOP, [](double top) { return top * 15; });
}

// These labels serve as storage for text and geometry: LoadScrollAd, for example, writes the end
// point into one and reads it back. The parent owns the label, so nobody deletes it by hand.
QLabel *hiddenLabel(QWidget *parent, const QString &name)
{
    auto *label = named(new QLabel(parent), name);
    label->hide();
    return label;
}

} // namespace

ScrollAds::ScrollAds(
    QWidget &window, Playout &playout, FlcStrip &flc, ScrollAdGif &gif, SignageWindow &signage)
    : CrwBox2003(named(new QWidget(&window), QStringLiteral("CrwBox2003")))
    , ShockwaveFlash1playads(
          named(new platform::ShockwaveFlash(CrwBox2003), QStringLiteral("ShockwaveFlash1playads")))
    , picDeckLinkGraphic(named(new PictureBox(&window), QStringLiteral("picDeckLinkGraphic")))
    , shockwaveDecklink(named(
          new platform::ShockwaveFlash(picDeckLinkGraphic), QStringLiteral("shockwaveDecklink")))
    , picUCNSwf(named(new PictureBox(&window), QStringLiteral("picUCNSwf")))
    , ShockUCN(named(new platform::ShockwaveFlash(picUCNSwf), QStringLiteral("ShockUCN")))
    , RTXContainer(named(new QWidget(&window), QStringLiteral("RTXContainer")))
    , RichTextBox2(named(new platform::RichTextBox(RTXContainer), QStringLiteral("RichTextBox2")))
    , picRTFPicture(named(new PictureBox(RTXContainer), QStringLiteral("picRTFPicture")))
    , picJPG(named(new PictureBox(&window), QStringLiteral("picJPG")))
    , txtUnicodePlay(named(new QLineEdit(&window), QStringLiteral("txtUnicodePlay")))
    , chkUTH(named(new QCheckBox(&window), QStringLiteral("chkUTH")))
    , lblEndPoint(hiddenLabel(&window, QStringLiteral("lblEndPoint")))
    , lblAdfile(hiddenLabel(&window, QStringLiteral("lblAdfile")))
    , label3playad(hiddenLabel(&window, QStringLiteral("label3playad")))
    , lblPic(hiddenLabel(&window, QStringLiteral("lblPic")))
    , lblAd(hiddenLabel(&window, QStringLiteral("lblAd")))
    , lblDate(hiddenLabel(&window, QStringLiteral("lblDate")))
    , picFLCBGCOLOR(named(new PictureBox(&window), QStringLiteral("picFLCBGCOLOR")))
    , m_window(window)
    , m_playout(playout)
    , m_flc(flc)
    , m_gif(gif)
    , m_signage(signage)
{
    // Set directly and not through setScrollsStarted, so construction emits no
    // ScrollsStartedChanged.
    m_started = store().ScrollsStoppedByOperator != 1;
    // Sources of layers, never seen themselves.
    number_boxes::markText({ RichTextBox2, txtUnicodePlay });
    for (QWidget *box : std::initializer_list<QWidget *> { CrwBox2003, picDeckLinkGraphic,
             picUCNSwf, RTXContainer, picJPG, txtUnicodePlay, chkUTH, picFLCBGCOLOR })
        box->hide();
    for (int i = 0; i < 3; ++i)
        xpic4[size_t(i)] = hiddenLabel(CrwBox2003, QStringLiteral("xpic4(%1)").arg(i));
    ShockwaveFlash1playads->hide();
    picUCNSwf->setBackColor(0);
    picDeckLinkGraphic->setBackColor(0);

    // The timers are created idle here. The 100 ms ones poll a movie for its last ten frames: at
    // 25 frames a second those last 400 ms, so a tick falls inside them.
    TmrWaitAminute = timer("TmrWaitAminute", 1000);
    tmrCheckForTBScrolls = timer("tmrCheckForTBScrolls", 1000);
    tmrForSWFBanners = timer("tmrForSWFBanners", 100);
    tmrForENDswfUCN = timer("tmrForENDswfUCN", 100);
    timer1playad = timer("timer1playad", 1000);
    timer2playad = timer("timer2playad", 300);
    tmrVexumoForScroll = timer("tmrVexumoForScroll", 1000);
    // Fires once per start, while the other timers repeat until something stops them.
    tmrVexumoForScroll->setSingleShot(true);
    connect(TmrWaitAminute, &QTimer::timeout, this, &ScrollAds::TmrWaitAminute_Timer);
    connect(tmrCheckForTBScrolls, &QTimer::timeout, this, &ScrollAds::tmrCheckForTBScrolls_Timer);
    connect(tmrForSWFBanners, &QTimer::timeout, this, &ScrollAds::tmrForSWFBanners_Timer);
    connect(tmrForENDswfUCN, &QTimer::timeout, this, &ScrollAds::tmrForENDswfUCN_Timer);
    connect(timer1playad, &QTimer::timeout, this, &ScrollAds::timer1playad_Timer);
    connect(timer2playad, &QTimer::timeout, this, &ScrollAds::timer2playad_Timer);
    connect(tmrVexumoForScroll, &QTimer::timeout, this, &ScrollAds::tmrVexumoForScroll_Timer);
}

// Both pointers are used at once, so neither may be null. Each call adds another pair of
// connections, so a second call would mark every change twice.
void ScrollAds::setRefresh(WindowCopy *scrollGraphic, WindowCopy *shockUcn)
{
    tmrScrollGraphicswf = scrollGraphic;
    tmrShockUCN = shockUcn;
    tmrScrollGraphicswf->setBox(0, picDeckLinkGraphic);
    tmrShockUCN->setBox(0, picUCNSwf);
    // A copy only when a movie shows something new.
    connect(shockwaveDecklink, &platform::ShockwaveFlash::pictureChanged, this,
        [this] { tmrScrollGraphicswf->markChanged(); });
    connect(ShockUCN, &platform::ShockwaveFlash::pictureChanged, this,
        [this] { tmrShockUCN->markChanged(); });
}

// The window is the parent, so the timer dies with it and can be found there by its name.
QTimer *ScrollAds::timer(const char *name, int interval)
{
    auto *t = named(new QTimer(&m_window), QLatin1String(name));
    t->setInterval(interval);
    return t;
}

// Does nothing while no working window is attached.
void ScrollAds::enableConsoleExit()
{
    if (WorkingWindow *working = m_playout.ports.working)
        working->enableCmdExit();
}

void ScrollAds::disableScrollButtons()
{
    if (WorkingWindow *working = m_playout.ports.working)
        working->disableScrollButtons();
}

// Decides once per start how the scrolls begin. After the timer is stopped there are three ways
// on: the time-based schedule, the own engine for a file ending in SC, or the signage player for
// one ending in CB. Any other ending just leaves ScrollState at 1.
void ScrollAds::tmrForScrollStart_Timer()
{
    SettingsStore &s = store();
    PlayoutState &st = m_playout.state;
    WorkingWindow &working = *m_playout.ports.working;
    if (s.NoScrollItem == 1) {
        // The timer runs on: a later tick starts the scrolls once a scrollable item plays.
        working.hidePictureCover();
        // Kept in pixels in the store; ShowScrollsOnly multiplies it by 15 when it places the
        // signage window.
        s.SignageLeftPixels = kParkedLeft;
        HideScrollsOnly();
        return;
    }
    // A one-shot request: it is cleared before the skip, so a later start does not skip again.
    if (st.SkipScrollAdAtStart == 1) {
        st.SkipScrollAdAtStart = 0;
        SkipToNextAD();
    }
    // Stopping comes after the NoScrollItem test, because that branch needs further ticks to try
    // again.
    if (tmrForScrollStart)
        tmrForScrollStart->stop();
    st.ScrollStartDone = -1;

    // Here the schedule's own timer takes over, and the method leaves before ScrollState is set or
    // the file's ending is looked at.
    if (s.TimeBasedScrolls == 1) {
        s.ScrollEngine = QStringLiteral("QUENVAR");
        disableScrollButtons();
        working.hidePictureCover();
        s.SignageLeftPixels = kParkedLeft;
        tmrCheckForTBScrolls->start();
        return;
    }
    s.ScrollState = 1;
    // The last two letters, whatever their case: "news.sc" gives "SC".
    const QString kind = s.ScrollFileForSession.right(2).toUpper();
    if (kind == QLatin1String("SC")) {
        s.ScrollEngine = QStringLiteral("QUENVAR");
        s.SignageLeftPixels = kParkedLeft;
        // Some flags in the store use -1 for on and others 1, so compare with the exact value each
        // one is given.
        if (s.OutputOnSecondScreen == -1) {
            ScrollsRunning = -1;
            working.hidePictureCover();
            enableConsoleExit();
        }
    } else if (kind == QLatin1String("CB") && s.SignagePlayerRunning == 0) {
        // Reached only with SignagePlayerRunning at 0, so a player already running is not loaded a
        // second time.
        m_signage.LoadScala();
    }
}

// The counterpart of HideScrollsOnly. Time-based scrolls just get their state marked, since their
// own timer decides what is shown; a stop by the operator wins over every other request to show.
void ScrollAds::ShowScrollsOnly()
{
    SettingsStore &s = store();
    if (s.TimeBasedScrolls == 1) {
        s.ScrollState = 1;
        return;
    }
    if (s.ShowCrawlers == 0 || s.ScrollsStoppedByOperator == 1)
        return;
    if (s.ScrollEngine == QLatin1String("QUENVAR")) {
        // May return without starting anything, for instance when an ad is still on air. The
        // suppression is lifted in that case too, so the layer events count again.
        StartScrollsAfterAds();
        s.SupressScroll = 0;
        s.ScrollState = 1;
    } else if (s.ScrollEngine == QLatin1String("SCALA")) {
        m_signage.PlaceScalaWindow(platform::toI32(s.SignageLeftPixels * 15), scalaTopTwips());
        m_playout.ports.working->hidePictureCover();
        enableConsoleExit();
        s.ScrollState = 1;
    }
    setScrollsStarted(true);
}

// Emits on a change only, so repeated calls with the same value reach no listener.
void ScrollAds::setScrollsStarted(bool started)
{
    if (started == m_started)
        return;
    m_started = started;
    emit ScrollsStartedChanged(started);
}

// The timers are stopped here first because HideScrollsOnly returns early for time-based scrolls
// and reaches them only when the own engine's boxes are ready. Left running, they could start a
// text or the next ad after the operator's stop.
void ScrollAds::StopScrollsByKey()
{
    timer1playad->stop();
    tmrForSWFBanners->stop();
    HideScrollsOnly();
}

// Takes the scrolls off air without forgetting the ad. The own engine's layers go to alpha 0 and
// the ad becomes Halted; the signage window is moved away instead. ShowScrollsOnly undoes either.
void ScrollAds::HideScrollsOnly()
{
    SettingsStore &s = store();
    if (s.TimeBasedScrolls == 1 || s.ShowCrawlers == 0)
        return;
    if (s.ScrollEngine == QLatin1String("QUENVAR")) {
        m_flc.hideFlcStrip();
        OutputPlayer &player = *m_playout.ports.Pexor1;
        player.SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerTextScroll), 0);
        player.SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerGraphicScroll), 0);
        // The layer-end handlers registered below test this flag, so a strip that runs out unseen
        // does not step the walk to the next ad.
        s.SupressScroll = 1;
        // Taken off air, the ad comes back from its start.
        if (m_adState == AdState::OnAir)
            m_adState = AdState::Halted;
        if (ScrollBoxesReady == 1) {
            StopScrollsForAds();
            s.ScrollState = 2;
        }
    } else if (s.ScrollEngine == QLatin1String("SCALA")) {
        // Parked off every screen: the left edge at 0 would leave it over the output.
        m_signage.PlaceScalaWindow(kParkedLeft * 15, scalaTopTwips());
        s.ScrollState = 2;
    }
}

// Halts everything that could carry the current ad forward: the text and movie timers, both
// movies, the GIF and the rolling strip. The record number stays as it is, which lets
// StartScrollsAfterAds find the same ad again.
void ScrollAds::StopScrollsForAds()
{
    timer1playad->stop();
    tmrForSWFBanners->stop();
    ShockwaveFlash1playads->Stop();
    ShockUCN->Stop();
    m_gif.stopScrollAdGif();
    // Null until setRefresh has handed the copy over.
    if (tmrShockUCN)
        tmrShockUCN->stop();
    // The halted ad plays again from its start: its strip, still moving unseen, must not end
    // the ad played again.
    m_playout.ports.Pexor1->SetBitmapOverlay(
        layerIndex(OverlayLayerTable::LayerTextScroll), QImage(), 0, 0, -1, 0, 0, 0);
    store().ScrollAdsHalted = -1;
    // Only an ad on air becomes Halted. With None left as it is, StartScrollsAfterAds can still
    // tell that the first ad has yet to come from TmrWaitAminute.
    if (m_adState == AdState::OnAir)
        m_adState = AdState::Halted;
}

void ScrollAds::StartScrollsAfterAds()
{
    SettingsStore &s = store();
    if (s.ShowCrawlers == 0)
        return;
    // An ad still on air as it started plays on: started again, it would be billed twice. The
    // script's first ad comes from its own timer, even when the overlays come back before it.
    if (m_adState == AdState::OnAir || (m_adState == AdState::None && TmrWaitAminute->isActive()))
        return;
    s.ScrollAdsHalted = 0;
    // One back: the walk's next step plays the halted ad again from its start.
    s.CurrentAdRecord = int16_t(s.CurrentAdRecord - 1);
    // With record 5 halted the store now says 4, and the step forward lands on 5 again.
    SkipToNextAD();
}

// Ends the movie ten frames early. With 100 frames it waits up to frame 89 and moves on at 90; a
// movie of ten frames or fewer passes at the first tick. While the session is stopped, ticks have
// no effect.
void ScrollAds::tmrForSWFBanners_Timer()
{
    SettingsStore &s = store();
    if (s.SessionStopped == 1)
        return;
    SwfCurrentFrame = shockwaveDecklink->CurrentFrame();
    if (SwfTotalFrames - 10 > SwfCurrentFrame)
        return;
    // Freezes the movie near its last frame; otherwise it plays on while the text follows.
    if (s.DontLoopSWF == 1)
        shockwaveDecklink->setPlaying(false);
    tmrForSWFBanners->stop();
    s.ScrollAdsHalted = 0;
    StartScrollnowx();
}

// The fork after a graphic has ended, reached from the movie timer and from the graphic layer's
// end: an ad without text gives way to the next ad, one with text starts its roll. The first test
// keeps a text already rolling from being started twice.
void ScrollAds::StartScrollnowx()
{
    if (store().RunTickerWithAnimation == 1 && AdHasNoText == 0)
        return; // its text started with the graphic
    if (AdHasNoText != 0)
        PUSH2NEXTSCROLL();
    else
        StartTextRoll();
}

// Watches the ShockUCN movie with the same ten-frame margin, then stops its copy and moves the
// script on by one record.
void ScrollAds::tmrForENDswfUCN_Timer()
{
    SettingsStore &s = store();
    if (s.SessionStopped == 1)
        return;
    SwfCurrentFrame = ShockUCN->CurrentFrame();
    if (SwfCurrentFrame < SwfTotalFrames - 10)
        return;
    tmrForENDswfUCN->stop();
    if (tmrShockUCN)
        tmrShockUCN->stop();
    ShockUCN->setPlaying(false);
    const int16_t old = s.CurrentAdRecord;
    // Wraps to record 2, not 1: with 12 records, 11 goes to 12 and 12 goes to 2. The INT16_MAX
    // test keeps the addition within the 16-bit field.
    s.CurrentAdRecord = old == s.ScriptRecordCount || old >= INT16_MAX ? 2 : int16_t(old + 1);
    // Under the time-based schedule the walk is not continued from here; the graphic layer is just
    // made invisible and the engine reports no ad. Otherwise walk() returns the record to store.
    if (s.TimeBasedScrolls != 0) {
        m_adState = AdState::None;
        m_playout.ports.Pexor1->SetOverlayAlpha(
            layerIndex(OverlayLayerTable::LayerGraphicScroll), 0);
    } else {
        s.CurrentAdRecord = int16_t(walk(s.CurrentAdRecord));
    }
}

KELVANE_REGISTER_PROVIDER(frmPlay, ScrollAds);

// Describes the scroll ads to the overlay graphics: their two layers, how the engine is made, its
// window copies, its timers and the playout moments it reacts to. The description is built on the
// first call and shared by later ones.
const OnAirGraphic &scrollAdsGraphic()
{
    using namespace OverlayLayerTable;
    using A = ScrollAds;
    using E = OnAirGraphic::LayerEvent;
    // The engine the scroll layers' ends restart: a test may stand a recorder in.
    static const auto restart = [](A &a, OverlayGraphics &g) -> ScrollRestart & {
        return g.links().scroll ? *g.links().scroll : a;
    };
    static const OnAirGraphic graphic = [] {
        GraphicOf<A> d("scroll ads");
        d.layers({ LayerTextScroll, LayerGraphicScroll })
            .make([](OverlayGraphics &g) {
                // A part supplied through the links replaces the usual one. Without it, LogoSlots
                // plays the GIFs and SignagePlayer moves the signage window.
                const OverlayGraphics::Links &l = g.links();
                FlcAds &flc = g.get<FlcAds>();
                LogoSlots &logos = g.get<LogoSlots>();
                auto ads = std::make_unique<A>(g.window(), g.playout(), l.flc ? *l.flc : flc,
                    l.gif ? *l.gif : static_cast<ScrollAdGif &>(logos),
                    l.signage ? *l.signage : static_cast<SignageWindow &>(g.get<SignagePlayer>()));
                ads->MasFLCPlayer1 = flc.MasFLCPlayer1;
                // The parts made before the engine that reach it.
                flc.walk = l.walk ? l.walk : ads.get();
                // These raw pointers stay valid when the unique_ptr is returned, since the object
                // itself does not move, but they do not keep it alive.
                logos.graphicScroll = ads.get();
                QWidget &m_window = g.window();
                // This timer belongs to the window and is looked up by name, so it may be null.
                // With the engine as context object, Qt drops the connection when the engine is
                // destroyed.
                ads->tmrForScrollStart
                    = m_window.findChild<QTimer *>(QStringLiteral("tmrForScrollStart"));
                if (ads->tmrForScrollStart)
                    QObject::connect(ads->tmrForScrollStart, &QTimer::timeout, ads.get(),
                        &A::tmrForScrollStart_Timer);
                return ads;
            })
            .refresh(
                "tmrScrollGraphicswf", 100, { LayerGraphicScroll },
                [](A &a, WindowCopy &c) { a.tmrScrollGraphicswf = &c; }, true)
            .refresh(
                "tmrShockUCN", 100, { LayerGraphicScroll },
                [](A &a, WindowCopy &c) { a.setRefresh(a.tmrScrollGraphicswf, &c); }, true);
        // The copy for tmrScrollGraphicswf is listed before the one for tmrShockUCN because the
        // second callback passes the first pointer on to setRefresh, which uses it at once.
        d.timer(QStringLiteral("tmrCheckForTBScrolls"), [](A &a) { return a.tmrCheckForTBScrolls; })
            .stopAt(OnAirGraphics::SessionStop::tmrCheckForTBScrolls)
            .timer(QStringLiteral("tmrForSWFBanners"), [](A &a) { return a.tmrForSWFBanners; })
            .stopAt(OnAirGraphics::SessionStop::tmrForSWFBanners)
            .timer(
                QStringLiteral("tmrScrollGraphicswf"), [](A &a) { return a.tmrScrollGraphicswf; })
            .stopAt(OnAirGraphics::SessionStop::tmrScrollGraphicswf)
            .timer(QStringLiteral("TmrWaitAminute"), [](A &a) { return a.TmrWaitAminute; })
            .stopAt(OnAirGraphics::SessionStop::TmrWaitAminute)
            .timer(QStringLiteral("timer1playad"), [](A &a) { return a.timer1playad; })
            .stopAt(OnAirGraphics::SessionStop::timer1playad)
            .stopAt(OnAirGraphics::ExitClose::timer1playad)
            .timer(QStringLiteral("timer2playad"), [](A &a) { return a.timer2playad; })
            .stopAt(OnAirGraphics::SessionStop::timer2playad)
            .timer(QStringLiteral("tmrForScrollStart"), [](A &a) { return a.tmrForScrollStart; })
            .stopAt(OnAirGraphics::Unload::tmrForScrollStart)
            .at(OnAirGraphics::Unload::ScrollEngine, KELVANE_PROCEDURE(StopScrollEngine))
            .at(OnAirGraphics::BreakHide::Scrolls, KELVANE_PROCEDURE(HideScrollsOnly))
            .at(OnAirGraphics::BreakReturn::FillerScrolls, KELVANE_PROCEDURE(HideScrollsOnly))
            // Only the own engine's scrolls come back, and only while an item shows them.
            .at(OnAirGraphics::BreakReturn::Scrolls,
                [](const Act<A> &a) {
                    const SettingsStore &s = store();
                    if (s.ScrollEngine == QLatin1String("QUENVAR") && s.NoScrollItem == 0)
                        a(KELVANE_PROCEDURE(ShowScrollsOnly));
                })
            .at(OnAirGraphics::ItemStart::ComingUpScrolls, KELVANE_PROCEDURE(HideScrollsOnly))
            .at(OnAirGraphics::ComingUpShow::Scrolls, KELVANE_PROCEDURE(HideScrollsOnly))
            // The scrolls an item's instructions hid come back at the next movie.
            .at(OnAirGraphics::ItemStart::MovieScrolls, KELVANE_PROCEDURE(ShowScrollsOnly))
            .atLoad(OnAirGraphics::WindowLoad::ScrollArea, [](A &a) { a.SetUpScrollArea(); });
        // Both handlers go through restart, so a recorder in the links receives the step in place
        // of the engine.
        const auto scrollsOn = [](A &) { return store().SupressScroll == 0; };
        const auto next = [](A &a, OverlayGraphics &g) { restart(a, g).PUSH2NEXTSCROLL(); };
        // The text layer's events are dropped while scrolls are suppressed. The graphic layer's
        // end is accepted regardless, so that its finished sequence is cleared, and the
        // suppression is tested afterwards.
        d.onLayer(E::ScrollOver, LayerTextScroll, scrollsOn, next)
            .onLayer(E::ScrollOverLR, LayerTextScroll, scrollsOn, next)
            .onLayer(
                E::LayerComplete, LayerGraphicScroll, [](A &) { return true; },
                [](A &a, OverlayGraphics &g) {
                    // Cleared before moving on: a clear afterwards could wipe the graphic the next
                    // ad has just laid.
                    a.clearGraphicScroll();
                    if (store().SupressScroll == 0)
                        restart(a, g).StartScrollnowx();
                });
        return OnAirGraphic(d);
    }();
    return graphic;
}
