/*
 * Builds the output window and runs its session. The constructor makes the players, wraps them as
 * ports for the playout and then adds the parts that need that playout. Loading goes through
 * numbered steps that set sizes, outputs and graphics, write the log header and only then start
 * the live or the first item. After that the players' signals drive the playout, and key presses
 * go to the operator keys. Closing or destroying the window leads to one unload, whose work is
 * done once.
 */
#include "playout/frmPlay.h"

#include "core/dialogs.h"
#include "core/held_writes.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "logo-control/Chanlogo.h"
#include "platform/paths.h"
#include "platform/screen_fit.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/skipped_files.h"
#include "playout/live_inputs.h"
#include "playout/operator_keys.h"
#include "playout/output_neighbours.h"
#include "playout/overlay_visibility.h"
#include "playout/pexor_player.h"
#include "playout/play_reports.h"
#include "playout/poll_result.h"
#include "playout/scheduled_shutdown.h"
#include "playout/telephone_control.h"
#include "playout/vertical_banner.h"
#include "playout/playout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <cstdlib>
#include <stdexcept>

KELVANE_REGISTER_WINDOW(frmPlay);
// On the second screen or the first at the output's full size, as the session places it.
KELVANE_WINDOW_PLACES_ITSELF(frmPlay);
KELVANE_REGISTER_PROVIDER(frmPlay, OverlayVisibility);
KELVANE_REGISTER_PROVIDER(frmPlay, LiveSide);
KELVANE_REGISTER_PROVIDER(frmPlay, AdsOverLive);
KELVANE_REGISTER_PROVIDER(frmPlay, OperatorKeys);
KELVANE_REGISTER_PROVIDER(frmPlay, TelephoneControl);
KELVANE_REGISTER_PROVIDER(frmPlay, PollResult);
KELVANE_REGISTER_PROVIDER(frmPlay, PlayLoop);
KELVANE_REGISTER_PROVIDER(frmPlay, Fillers);
KELVANE_REGISTER_PROVIDER(frmPlay, ComingUp);
KELVANE_REGISTER_PROVIDER(frmPlay, Recovery);
KELVANE_REGISTER_PROVIDER(frmPlay, SessionLog);

frmPlay::frmPlay()
    : Pexor1(new Pexor(this))
    , PexorMP3(new Pexor(this))
    , Chanlive(new Chanlogo(this))
    , txtadlog(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Output"));
    tmrForScrollStart = new QTimer(this);
    tmrForScrollStart->setObjectName(QStringLiteral("tmrForScrollStart"));
    tmrForScrollStart->setInterval(4000);
    Pexor1->setObjectName(QStringLiteral("Pexor1"));
    PexorMP3->setObjectName(QStringLiteral("PexorMP3"));
    PexorMP3->hide();
    Chanlive->setObjectName(QStringLiteral("Chanlive"));
    Chanlive->setGeometry(80, 24, 133, 67);
    txtadlog->setObjectName(QStringLiteral("txtadlog"));
    txtadlog->hide();
    number_boxes::markText({ txtadlog });

    // These wrappers refer to the player widgets. As members they are destroyed before the
    // window's child widgets, so the reference stays good to the end.
    m_output = std::make_unique<PexorPlayer>(*Pexor1);
    m_music = std::make_unique<PexorPlayer>(*PexorMP3);
    m_fillerList = std::make_unique<FillerListLink>();
    // m_keys is read when a key comes in, not now: it is made further down, so the telephone must
    // not send a key while the window is being built.
    m_telephone = std::make_unique<TelephoneControl>(
        this, [this](int code, int shift) { m_keys->Form_KeyDown(code, shift); },
        &TelephoneControl::lineFromSettings);
    m_working = std::make_unique<WorkingWindowLink>();

    PlayoutPorts ports;
    ports.Pexor1 = m_output.get();
    ports.PexorMP3 = m_music.get();
    ports.working = m_working.get();
    ports.fillerList = m_fillerList.get();
    ports.phone = m_telephone.get();
    // The report, graphics, overlays and live ports are filled in later, because those objects
    // take the playout itself; until then the playout must not use them.
    m_playout = std::make_unique<Playout>(ports);
    m_reports = std::make_unique<PlayReports>(*m_playout, txtadlog);
    m_playout->ports.report = m_reports.get();
    // The program end at the set time skips every unload, so the session keeps no footer.
    m_shutdown = std::make_unique<ScheduledShutdown>(
        platform::systemPowerControl(), [] { std::_Exit(0); });
    // Without a registered factory the window cannot be built at all: the constructor throws
    // before any step of the load runs.
    if (!graphicsFactory())
        throw std::logic_error("the output window's on-air graphics are not linked in");
    m_graphics = graphicsFactory()(*this, *m_playout);
    m_playout->ports.graphics = m_graphics.get();
    m_overlays = std::make_unique<OverlayVisibility>(*m_playout);
    m_playout->ports.overlays = m_overlays.get();
    platform::windows::addProvider(this, m_overlays.get());
    m_keys = std::make_unique<OperatorKeys>(*m_playout);
    platform::windows::addProvider(this, m_keys.get());
    m_live = std::make_unique<LiveSide>(*m_playout);
    m_playout->ports.live = m_live.get();
    platform::windows::addProvider(this, m_live.get());
    platform::windows::addProvider(this, &m_live->ads);
    platform::windows::addProvider(this, m_telephone.get());
    m_live->placeWindow = [this](int leftTwips) {
        // Fifteen twips make a pixel, so 12000 goes to x = 800. The vertical position stays as it
        // is.
        platform::windows::placeOffScreenAllowed(this, QPoint(leftTwips / 15, y()));
        show();
    };
    m_banner = std::make_unique<VerticalBanner>(*this, *Pexor1);
    platform::windows::addProvider(this, m_banner.get());
    buildConsoleGraphics();

    Playout &p = *m_playout;
    for (QObject *part : std::initializer_list<QObject *> {
             &p.loop, &p.fillers, &p.comingUp, &p.recovery, &p.log })
        platform::windows::addProvider(this, part);
    p.loop.tmrForScrollStart = tmrForScrollStart;
    p.loop.showWindow = [this] {
        if (!isVisible())
            show();
    };
    p.loop.hideBanner = [this] { m_banner->HideVerticalBanner(); };
    p.log.unloadWindow = [] { platform::windows::unload(QStringLiteral("frmPlay")); };

    connect(Pexor1, &Pexor::Complete, this,
        [this](int serial) { m_playout->loop.Pexor1_Complete(serial); });
    connect(Pexor1, &Pexor::Started, this, [this](int) { m_overlays->Pexor1_Started(); });
    connect(Pexor1, &Pexor::LayerVideoComplete, this,
        [this](int index) { m_live->Pexor1_LayerVideoComplete(index); });
    connect(PexorMP3, &Pexor::Complete, this, [this](int) { m_overlays->PexorMP3_Complete(); });
    // A picture the player passes over is told on its own thread; the trace is written here.
    m_previousSkippedFileSink = pexorin::setSkippedFileSink([](const QString &line) {
        // The line is copied into the call, as the player's reference may no longer hold when the
        // application's thread gets to it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [line] { SessionLog::debugTrace(line); },
            Qt::QueuedConnection);
    });
}

QObject *frmPlay::outputPlayer() const
{
    return Pexor1;
}

frmPlay::GraphicsFactory &frmPlay::graphicsFactory()
{
    // Made at the first call, so code that registers a factory during static initialisation finds
    // it ready whatever the order of the files.
    static GraphicsFactory factory = nullptr;
    return factory;
}

frmPlay::~frmPlay()
{
    // Covers a window destroyed without a close event; after one, m_unloaded makes this do
    // nothing.
    Form_Unload();
    pexorin::setSkippedFileSink(std::move(m_previousSkippedFileSink));
}

void frmPlay::Form_Unload()
{
    if (m_unloaded)
        return;
    // Set before the work, so that an unload set off by the log's own steps returns at once.
    m_unloaded = true;
    m_reports->tmrVexumo.stop();
    m_shutdown->stop();
    m_playout->log.Form_QueryUnload();
    m_playout->log.Form_Unload();
}

void frmPlay::runLoadStep(int step, const std::function<void()> &action)
{
    // Every step runs: an error is reported (the early steps to the operator) and the load goes
    // on, so the play log header and the first item are never lost to an earlier failure.
    try {
        action();
    } catch (const std::exception &e) {
        const QString text = QStringLiteral("Output window load step %1: %2")
                                 .arg(step)
                                 .arg(QString::fromUtf8(e.what()));
        SessionLog::debugTrace(text);
        // A failure in step 9 is shown as well as traced, one in step 33 is only traced.
        if (step <= 21)
            ShowMsg(text);
    }
}

void frmPlay::Form_Load()
{
    SettingsStore &s = store();
    Playout &p = *m_playout;
    // Actions sharing a number are separate calls: if one throws, the next with the same number
    // still runs.
    runLoadStep(2, [&] { s.LayerBase = 0; });
    runLoadStep(2, [&] { m_shutdown->Form_Load(); });
    runLoadStep(3, [&] {
        s.Emline1Show = 0;
        s.Emline2Show = 0;
        s.ScrollEngine = QStringLiteral("QUENVAR");
    });
    runLoadStep(5, [&] { s.OverlaysShown = 0; });
    runLoadStep(6, [&] {
        // The base is 800 by 600: scales of 1.5 give 1200 by 900. A scale of 0 leaves the stored
        // size at 0, but the window gets at least one pixel.
        s.OutWidth = platform::toI32(800 * s.ScaleX);
        s.OutHeight = platform::toI32(600 * s.ScaleY);
        resize(std::max(1, s.OutWidth), std::max(1, s.OutHeight));
    });
    runLoadStep(8, [&] { SetContainerZOrder(); });
    // The playout's flags, the filler pattern and folder, the extra category folders and the
    // music folder.
    runLoadStep(9, [&] { p.resetForLoad(); });
    runLoadStep(13, [&] {
        PexorMP3->hide();
        Pexor1->setDeinterlaceInput(1);
        Pexor1->move(0, 0);
    });
    runLoadStep(14, [&] {
        // Off-screen output takes the frame's size; the window output starts at 800 by 600 and
        // gets the scaled size in step 26.
        if (s.OffScreenOutput == 1) {
            Pexor1->resize(int(s.FrameWidth), int(s.FrameHeight));
            Pexor1->setVideoOutput(2);
            // The sound-card switch is turned round: 0 selects audio output 1, anything else
            // selects 0.
            Pexor1->setAudioOutput(s.RenderSoundCard == 0 ? 1 : 0);
            Pexor1->setFramesPerSecond(25);
            if (s.KeldraEdition == 1) {
                Pexor1->setInterlace(false);
                if (s.RefHz == 0)
                    s.RefHz = 50;
                Pexor1->setFramesPerSecond(s.RefHz);
            } else {
                Pexor1->setInterlace(true);
            }
            Pexor1->setVolume(s.DecklinkVol);
        } else {
            Pexor1->resize(800, 600);
            Pexor1->setVideoOutput(0);
            Pexor1->setAudioOutput(0);
            Pexor1->setInterlace(false);
            // The default goes back into the settings, since step 15 may set the rate from RefHz
            // again.
            if (s.RefHz == 0)
                s.RefHz = 50;
            Pexor1->setFramesPerSecond(s.RefHz);
            Pexor1->setVolume(100);
        }
    });
    runLoadStep(15, [&] {
        if (s.RivulenEdition != 1)
            return;
        // 11520 twips are 768 pixels, so the window's top goes that far down. The player shrinks
        // to 80 by 60, and the output size is stored as well, because step 26 sizes the player
        // from it when the output is not off-screen.
        move(x(), 11520 / 15);
        Pexor1->hide();
        Pexor1->resize(80, 60);
        s.OutWidth = 80;
        s.OutHeight = 60;
        Pexor1->setFramesPerSecond(s.RefHz);
    });
    runLoadStep(16, [&] {
        // Without a loaded working window, or without that button, nothing is shown and the step
        // goes on.
        if (QWidget *working = platform::windows::find(QStringLiteral("frmMovieData"))) {
            if (auto *monitor = working->findChild<QWidget *>(QStringLiteral("cmdMonitor")))
                monitor->setVisible(true);
        }
        Pexor1->move(0, Pexor1->y());
    });
    runLoadStep(17, [&] {
        s.JOVAKID = QStringLiteral("123");
        if (!s.JOVAKID.isEmpty() && s.ShowPolls == 1)
            p.ports.working->cmdSMSPoll_Click();
    });
    runLoadStep(18, [&] { m_graphics->at(OnAirGraphics::WindowLoad::Scores); });
    runLoadStep(19, [&] {
        m_graphics->at(OnAirGraphics::WindowLoad::InfoLines);
        s.RtfScrollOnLayer = 1;
    });
    runLoadStep(20, [&] { setWindowFlag(Qt::WindowStaysOnTopHint, true); });
    // The logo folders are read when the on-air graphics are made; the slots' next files here.
    runLoadStep(21, [&] { m_graphics->at(OnAirGraphics::WindowLoad::LogoNames); });
    runLoadStep(23, [&] { m_graphics->at(OnAirGraphics::WindowLoad::NowNext); });
    runLoadStep(26, [&] { SetMoviePositionS(); });
    runLoadStep(27, [&] {
        // The message comes only when the file is absent and not waiting to be written, and the
        // edition is not one of the four below; with no skin set at all it comes too.
        if (platform::paths::isFile(s.BarSkin) && !s.BarSkin.isEmpty())
            return;
        // Written by the start but held until the disk takes it: the operator was told why.
        if (!s.BarSkin.isEmpty() && held_writes::holdsFile(platform::paths::toNative(s.BarSkin)))
            return;
        if (s.RivulenEdition == 1 || s.PyrrellEdition == 1 || s.TessivoEdition == 1
            || s.NumbreloEdition == 1)
            return;
        ShowMsg(QStringLiteral("The Flash File ") + s.BarSkin
            + QStringLiteral(" is missing... Please copy it to the Skins folder"));
    });
    // The time box: its movie, its texts and Timer4, its place and size.
    runLoadStep(28, [&] { m_graphics->at(OnAirGraphics::WindowLoad::TimeBox); });
    runLoadStep(32, [&] { m_graphics->at(OnAirGraphics::WindowLoad::VerticalAds); });
    runLoadStep(32, [&] {
        setAutoFillBackground(true);
        // A copy of the current palette, so that only the background colour changes.
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
    });
    // Before step 35, so whatever the first item logs comes below the header.
    runLoadStep(33, [&] { p.log.writeHeader(); });
    runLoadStep(34, [&] {
        p.ports.working->setLBLTIME(QString());
        if (s.BnewsAutoStart == 1) {
            s.BreakingNewsOn = 1;
            m_graphics->at(OnAirGraphics::WindowLoad::BreakingNews);
        }
        if (s.QuillorEdition == 1 || s.QuillorProEdition == 1)
            Pexor1->setDVMixer(1);
        // Set before step 35, so the live or the first item already finds the window marked as
        // running.
        s.OutputWindowRunning = 1;
        s.OutputPlacedByLive = 0;
    });
    runLoadStep(35, [&] {
        // Three cases: a live session starts the live, an untimed playlist starts its top row, and
        // a time-based one starts nothing here.
        if (s.LiveSession != 0)
            m_live->LiveStart();
        else if (s.TimeBasedPlayout == 0)
            p.loop.PlayTopVideo();
    });
    // The scroll layout: the scrolls count as on air from here when they are switched on.
    runLoadStep(35, [&] {
        if (s.ShowCrawlers == 1)
            m_keys->ScrollsOnAir = -1;
    });
    runLoadStep(36, [&] { m_graphics->at(OnAirGraphics::WindowLoad::ScrollArea); });
}

void frmPlay::SetContainerZOrder()
{
    // The overlay containers are sources of layers, never seen: the player lies over them.
    Pexor1->raise();
    // Raised after the player, which leaves it lying over the player.
    Chanlive->raise();
    m_graphics->at(OnAirGraphics::WindowLoad::ScoreSizes);
}

void frmPlay::SetMoviePositionS()
{
    const SettingsStore &s = store();
    if (s.OffScreenOutput == 1)
        Pexor1->resize(int(s.FrameWidth), int(s.FrameHeight));
    else
        Pexor1->resize(std::max(1, s.OutWidth), std::max(1, s.OutHeight));
    const bool pal = s.LumivoEdition == 1 || s.VistrelEdition == 1 || s.LumivoPlusEdition == 1
        || s.QuillorEdition == 1;
    // The four editions tested above get a fixed 720, the others the output width, such as 1200 at
    // a scale of 1.5.
    Pexor1->setFrameSize(pal ? 720 : s.OutWidth);
}

void frmPlay::closeEvent(QCloseEvent *event)
{
    // Closed from outside (its close box, the window manager): the session ends as Stop ends
    // it, which unloads this window, so the console does not go on showing it on air. The
    // session's own ways of closing it unload it without a close event.
    if (!m_unloaded && store().SessionStopped != 1)
        m_working->cmdStopSession_Click();
    // Does nothing when stopping the session has already unloaded the window.
    Form_Unload();
    event->accept();
}

void frmPlay::keyPressEvent(QKeyEvent *event)
{
    int code = event->key();
    // Qt numbers its function keys far above 0xff, while the operator keys are given 112 for F1,
    // so F5 becomes 112 + 4 = 116. Letters and digits pass with their own codes; other keys beyond
    // 0xff, such as the arrows, go to the base class.
    if (code >= Qt::Key_F1 && code <= Qt::Key_F12)
        code = 112 + (code - Qt::Key_F1);
    else if (code > 0xff)
        return QWidget::keyPressEvent(event);
    m_keys->Form_KeyDown(code, 0);
}
