#include "overlays/signage_player.h"
#include "overlays/overlay_graphics.h"

#include "core/dialogs.h"
#include "core/settings_loader.h"
#include "core/store.h"
#include "platform/launcher.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playout/frmPlay.h"
#include "playout/playout_ports.h"
#include "playout/session_log.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <csignal>

namespace {

// The numbers after "LSC": no display to place the window on, a script name that would leave
// the scripts folder, no program to start.
constexpr int kNoWindowSystem = 5;
constexpr int kBadScriptName = 52;
constexpr int kProgramMissing = 53;

constexpr int kTwips = 15;

int whole(double value)
{
    return int(platform::roundHalfEven(value));
}

int topTwips()
{
    return settings_loader::wholeSetting(
        store().SCALATOP, &SettingsValues::SCALATOP, [](double top) { return top * kTwips; });
}

QSize designSize()
{
    return { whole(800 * store().ScaleX), whole(600 * store().ScaleY) };
}

// When the process started, from its status line; empty once it is gone.
QByteArray startTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The name in parentheses may hold blanks; the fields after it are fixed.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // State is the first field after the name, start time the twentieth.
    if (fields.size() < 20 || fields[0] == "Z")
        return {};
    return fields[19];
}

} // namespace

SignagePlayer::SignagePlayer(QWidget &window, const PlayoutPorts &ports)
    : tmrRefreshScala(named(new QTimer(&window), QStringLiteral("tmrRefreshScala")))
    , launchWait(new QTimer(this))
    , closeWait(new QTimer(this))
    , m_ports(ports)
{
    tmrRefreshScala->setInterval(100);
    connect(tmrRefreshScala, &QTimer::timeout, this, &SignagePlayer::tmrRefreshScala_Timer);
    launchWait->setSingleShot(true);
    launchWait->setInterval(1000);
    connect(launchWait, &QTimer::timeout, this, &SignagePlayer::launchWaitOver);
    closeWait->setSingleShot(true);
    closeWait->setInterval(3000);
    connect(closeWait, &QTimer::timeout, this, &SignagePlayer::closeWaitOver);
}

SignagePlayer::~SignagePlayer() = default;

void SignagePlayer::setWindowSystem(std::unique_ptr<WindowSystem> system)
{
    m_system = std::move(system);
}

WindowSystem &SignagePlayer::windowSystem()
{
    if (!m_system)
        m_system = makeX11WindowSystem();
    return *m_system;
}

QString SignagePlayer::windowTitle()
{
    return store().ScrollFileForSession + QStringLiteral(" - Scala iplay");
}

void SignagePlayer::LoadScala()
{
    SettingsStore &s = store();
    s.ScrollEngine = QStringLiteral("SCALA");
    const auto fail = [](int number) {
        ShowMsg(QStringLiteral("Error when Loading Scala File LSC") + QString::number(number));
    };
    // A second start while ours runs would leave a player no close reaches.
    if (s.SignagePlayerRunning != 0 && ourProcessRuns()) {
        launchWaitOver();
        return;
    }
    if (!windowSystem().available())
        return fail(kNoWindowSystem);
    const QString script = s.ScrollFileForSession;
    if (script.isEmpty() || script.contains('/') || script.contains('\\')
        || script.contains(QLatin1String("..")))
        return fail(kBadScriptName);
    const QFileInfo program(platform::paths::toNative(s.SignagePlayerPath));
    if (s.SignagePlayerPath.isEmpty() || !program.isFile() || !program.isExecutable())
        return fail(kProgramMissing);
    const QString scriptPath = platform::paths::toNative(platform::paths::join(
        platform::paths::join(s.DataFolder, QStringLiteral("scripts")), script));
    QString error;
    qint64 pid = 0;
    if (!platform::launcher::start(program.absoluteFilePath(), { scriptPath }, &pid, &error)) {
        SessionLog::debugTrace(error);
        return fail(kProgramMissing);
    }
    m_pid = pid;
    m_started = startTime(pid);
    closeWait->stop();
    s.SignagePlayerRunning = -1;
    launchWait->start();
}

void SignagePlayer::launchWaitOver()
{
    launchWait->stop();
    const SettingsStore &s = store();
    // Closed while it opened.
    if (s.SignagePlayerRunning == 0)
        return;
    WindowSystem &system = windowSystem();
    system.stripFrame(system.find(windowTitle()));
    // The player walks its own script: the console's scroll navigation has nothing to do.
    if (m_ports.working && s.OutputOnSecondScreen == -1)
        m_ports.working->disableScrollNavigation();
    PlaceScalaWindow(s.SignageLeftPixels * kTwips, topTwips());
    if (m_ports.working) {
        m_ports.working->hidePictureCover();
        m_ports.working->enableCmdExit();
    }
    tmrRefreshScala->start(100);
}

void SignagePlayer::placeFromLayout()
{
    const SettingsStore &s = store();
    if (s.ScrollEngine != QLatin1String("SCALA"))
        return;
    PlaceScalaWindow(whole(s.SignageLeftPixels * kTwips), topTwips());
    if (m_ports.working) {
        m_ports.working->hidePictureCover();
        m_ports.working->enableCmdExit();
    }
}

void SignagePlayer::PlaceScalaWindow(double left, double top)
{
    // Kept even when the window is not there yet: the watch puts it here once it is.
    m_placedLeft = whole(left / kTwips);
    WindowSystem &system = windowSystem();
    const WindowSystem::Window window = system.find(windowTitle());
    if (!window)
        return;
    system.stripFrame(window);
    system.placeOnTop(
        window, QRect(QPoint(whole(left / kTwips), whole(top / kTwips)), designSize()));
}

void SignagePlayer::MoveScalaWindow(double left, double top)
{
    WindowSystem &system = windowSystem();
    const WindowSystem::Window window = system.find(windowTitle());
    if (!window)
        return;
    system.placeOnTop(
        window, QRect(QPoint(whole(left / kTwips), whole(top / kTwips)), designSize()));
}

void SignagePlayer::CheckScalaWindow()
{
    WindowSystem &system = windowSystem();
    const QRect rect = system.rectangle(system.find(windowTitle()));
    if (rect.isNull())
        return;
    const SettingsStore &s = store();
    // Where the session last put it: parked out of view for a break, it stays there. Only on
    // its own place does the squeezed video's band hold it at the left edge.
    const int own = whole(s.SignageLeftPixels);
    const int placed = m_placedLeft.value_or(own);
    const int left = s.VideoSqueezed == 1 && placed == own ? 0 : placed;
    // Against the whole pixel it is placed at: a fractional left would move it every tick.
    if (rect.left() != left)
        MoveScalaWindow(left * kTwips, topTwips());
}

void SignagePlayer::tmrRefreshScala_Timer()
{
    tmrRefreshScala->setInterval(100);
    CheckScalaWindow();
}

void SignagePlayer::StopScalaWatch()
{
    tmrRefreshScala->stop();
}

void SignagePlayer::CloseScalaPlayer()
{
    SettingsStore &s = store();
    if (s.SignagePlayerRunning == 0)
        return;
    s.SignagePlayerRunning = 0;
    m_placedLeft.reset();
    launchWait->stop();
    WindowSystem &system = windowSystem();
    const WindowSystem::Window window = system.find(windowTitle());
    system.activate(window);
    system.sendEscape(window);
    if (m_pid > 0)
        closeWait->start();
}

void SignagePlayer::closeWaitOver()
{
    closeWait->stop();
    if (ourProcessRuns())
        ::kill(pid_t(m_pid), SIGTERM);
    m_pid = 0;
}

bool SignagePlayer::ourProcessRuns() const
{
    // A process id can come back for another program: its start time tells them apart.
    return m_pid > 0 && !m_started.isEmpty() && startTime(m_pid) == m_started;
}

KELVANE_REGISTER_PROVIDER(frmPlay, SignagePlayer);

const OnAirGraphic &signagePlayerGraphic()
{
    static const OnAirGraphic graphic
        = GraphicOf<SignagePlayer>("signage player")
              .make([](OverlayGraphics &g) {
                  return std::make_unique<SignagePlayer>(g.window(), g.ports());
              })
              .place(OnAirGraphics::Place::SignagePlayer,
                  [](SignagePlayer &s, QSize) { s.placeFromLayout(); });
    return graphic;
}
