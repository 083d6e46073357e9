#include "platform/paths.h"
#include "platform/product.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFds[2] = {-1, -1};

void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalFds[1], &c, 1);
}

// SIGTERM and SIGINT end the program through the event loop, so windows close normally.
void quitOnSignals(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalFds[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const auto n = ::read(g_signalFds[0], &c, 1);
        QApplication::quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    platform::paths::initRoot(args);
    platform::initProductName(args);
    QApplication::setApplicationName(platform::productName());
    quitOnSignals(app);

    // The program folder always exists; every other folder is made by the start-up rules.
    QDir().mkpath(platform::paths::toNative(platform::paths::appPath()));

    QMainWindow window;
    window.setWindowTitle(platform::productName());
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
