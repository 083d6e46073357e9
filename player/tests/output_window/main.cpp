// The output on an X11 display, for the window test: a window of the output's size with the
// output's window over it and a box over that. Prints "window ID" once the window shows and
// "server" once the display server has put a frame; each line "next" on its input switches the
// composed frames to the next phase.
#include "player/frame_display.h"
#include "player/output_graph.h"
#include "player/tests/output_window/pattern.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>

using namespace output_window;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("KELVANE_NO_SOUND", "1");
    QApplication app(argc, argv);
    std::atomic<int> phase { 0 };

    QWidget host;
    host.setFixedSize(kWidth, kHeight);
    pexorin::OutputGraph output;
    const bool built = output.buildWithView(kWidth, kHeight, 25, 0,
        [&phase](uint8_t *bgra, int stride, int w, int h, int64_t, const uint8_t *,
            const pexorin::FrameView *, pexorin::SharedPicture *shared) {
            const int now = phase.load();
            if (shared && now == 2)
                shared->changed = QRegion(kBand);
            for (int y = 0; y < h; ++y) {
                auto *row = reinterpret_cast<QRgb *>(bgra + ptrdiff_t(y) * stride);
                for (int x = 0; x < w; ++x)
                    row[x] = pixel(x, y, now);
            }
            return true;
        },
        &host);
    if (!built || !output.display())
        return 2;
    QWidget box(&host);
    box.setGeometry(kBox);
    box.setAutoFillBackground(true);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kBoxColour));
    box.setPalette(palette);
    box.show();
    box.raise();
    host.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line);
        if (n <= 0)
            app.quit();
        else if (QByteArray(line, int(n)).contains("next"))
            phase = std::min(phase.load() + 1, 2);
    });
    bool toldWindow = false, toldServer = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!toldWindow && host.isVisible() && host.internalWinId()) {
            std::printf("window %llu\n", static_cast<unsigned long long>(host.internalWinId()));
            toldWindow = true;
        }
        if (!toldServer && output.display()->framesPutByServer() > 0) {
            std::printf("server\n");
            toldServer = true;
        }
        std::fflush(stdout);
    });
    watch.start(20);
    return app.exec();
}
