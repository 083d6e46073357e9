#include "app/frmMain.h"
#include "core/fault_report.h"
#include "platform/atomic_file.h"
#include "platform/faults.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/window_look.h"
#include "platform/windows.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <thread>

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFds[2] = {-1, -1};
// A signal handled before the event loop runs cannot quit it, so start-up looks here.
bool g_quitRequested = false;

// The signals that end the program; a hang-up only when it is not ignored (started under nohup).
sigset_t quitSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    struct sigaction hangUp = {};
    if (::sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        sigaddset(&set, SIGHUP);
    return set;
}

// Blocked in every thread before any is made, and taken by one thread of their own: a signal
// then interrupts no wait of the player's threads or of the user-interface thread (a preroll cut
// short would fail the item being opened). Started programs unblock them again.
void blockQuitSignals()
{
    const sigset_t set = quitSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFds) != 0)
        return;
    std::thread([set] {
        for (;;) {
            int signal = 0;
            if (::sigwait(&set, &signal) != 0)
                continue;
            const char c = 1;
            [[maybe_unused]] const auto n = ::write(g_signalFds[1], &c, 1);
        }
    }).detach();
}

// SIGTERM, SIGINT and SIGHUP end the program through the event loop, so windows close normally:
// a closed terminal or a logged-out session is no reason to lose the session's last lines.
void quitOnSignals(QApplication &app)
{
    if (g_signalFds[0] < 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalFds[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const auto n = ::read(g_signalFds[0], &c, 1);
        g_quitRequested = true;
        // Quitting asks every window to close, and the main window refuses all but the
        // program's own exit.
        if (auto *mainWindow = qobject_cast<frmMain *>(platform::windows::find("frmMain")))
            mainWindow->allowClose();
        QApplication::quit();
    });
}

} // namespace

int main(int argc, char **argv)
{
    blockQuitSignals();
    platform::faults::Application app(argc, argv);
    platform::useWindowLook();
    platform::setClockFromEnvironment();
    platform::setDiskFromEnvironment();
    QStringList args = QApplication::arguments();
    platform::paths::initRoot(args);
    platform::initProductName(args);
    QApplication::setApplicationName(platform::productName());
    quitOnSignals(app);
    installFaultReport();

    // The program folder always exists; every other folder is made by the start-up rules.
    QDir().mkpath(platform::paths::toNative(platform::paths::appPath()));

    // Its load is the start-up sequence.
    auto *mainWindow = qobject_cast<frmMain *>(platform::windows::load(QStringLiteral("frmMain")));
    if (!mainWindow)
        return 1;
    if (mainWindow->startupEnded())
        return mainWindow->exitCode();
    if (g_quitRequested)
        return 0;
    mainWindow->show();
    return QApplication::exec();
}
