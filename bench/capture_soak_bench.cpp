// Records the output to AVI for a while and reports whether the recording ever held up the
// output: a 1080p 50 frames a second output with ten picture layers and four text layers,
// recorded with a named encoder that takes 1080p, with the output's sound (plain by default, "-"
// for none). Run by hand; no sound device is opened.
//
//   capture_soak_bench [--seconds N] [--codec NAME] [--audio NAME] [--file PATH]
//
// Prints frames composed and recorded, frames the branch dropped, frames the output fell
// behind its clock, compose time per frame, and resident memory at start and end.
#include "bench_arguments.h"
#include "player/Pexor.h"
#include "player/capture_control.h"
#include "player/compositor.h"
#include "player/output_graph.h"

#include "on_air_scene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <cstring>
#include <string>

namespace {

// Resident pages of the process, in KiB.
long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = -1;
    statm >> size >> resident;
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

constexpr char kUsage[]
    = "usage: capture_soak_bench [--seconds N] [--codec NAME] [--audio NAME] [--file PATH]\n"
      "Records a 1080p50 on-air output to AVI and reports drops, gaps, compose time and\n"
      "resident memory.\n";

int main(int argc, char **argv)
{
    qputenv("KELVANE_NO_SOUND", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = 60;
    QString codec = QStringLiteral("MPEG-4 part 2");
    QString audio;
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("soak.avi"));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--seconds" && more)
            seconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--codec" && more)
            codec = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--audio" && more)
            audio = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--file" && more)
            file = QString::fromLocal8Bit(argv[++i]);
        else
            bench::endOnArgument(a, kUsage);
    }

    QWidget host;
    host.resize(640, 360);
    auto pexor = std::make_unique<Pexor>(&host);
    pexor->resize(640, 360);
    pexor->setFrameSize(1920);
    pexor->setFramesPerSecond(50.0f);
    host.show();
    if (!pexor->ensureOutputGraph()) {
        std::printf("the output does not run\n");
        return 1;
    }
    using namespace bench;
    pexorin::Compositor &c = pexor->compositor();
    const std::vector<Layer> layers = layersFor(1920, 1080);
    for (size_t i = 0; i < layers.size(); ++i)
        c.SetBitmapOverlay(int(i), layers[i].picture, layers[i].x, layers[i].y, -2, 255,
                           layers[i].scrollX, 0);
    const std::vector<TextLayer> texts = textsFor(1920, 1080);
    for (size_t i = 0; i < texts.size(); ++i) {
        const TextLayer &t = texts[i];
        c.SetTextOverlay(int(20 + i), kCaption, t.x, t.y, "Arial", t.size, 1, 0, 0xffffff, -1,
                         t.step, 0);
    }
    QThread::msleep(1000);
    app.processEvents();

    const pexorin::OutputGraph *output = pexor->outputGraph();
    const long memoryStart = residentKiB();
    const int64_t composedStart = output->frameCounter();
    const double composeStart = output->composeMs();
    QElapsedTimer clock;
    clock.start();
    if (pexor->StartCapture(file, codec, audio) != 0) {
        std::printf("the recording does not start\n");
        return 1;
    }
    int64_t worstBehind = 0;
    while (clock.elapsed() < seconds * 1000LL) {
        app.processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
        const int64_t expected = clock.elapsed() * 50 / 1000;
        worstBehind = std::max(worstBehind, expected - (output->frameCounter() - composedStart));
    }
    pexor->StopCapture();
    const double elapsed = clock.elapsed() / 1000.0;
    const int64_t composed = output->frameCounter() - composedStart;
    const double composeMs = output->composeMs() - composeStart;
    const pexorin::CaptureControl *capture = pexor->captureControl();
    const long memoryEnd = residentKiB();
    std::printf("seconds %.1f, codec \"%s\", sound \"%s\", file %lld bytes\n", elapsed,
                qPrintable(codec), qPrintable(audio), static_cast<long long>(QFile(file).size()));
    std::printf("frames composed %lld (clock asks %lld), worst behind the clock %lld frames\n",
                static_cast<long long>(composed), static_cast<long long>(elapsed * 50),
                static_cast<long long>(worstBehind));
    std::printf("frames recorded %lld, dropped by the recording %lld\n",
                static_cast<long long>(capture->framesIn - capture->framesDropped),
                static_cast<long long>(capture->framesDropped));
    std::printf("compose %.2f ms a frame\n", composed ? composeMs / double(composed) : 0.0);
    std::printf("resident memory %ld KiB at start, %ld KiB at end\n", memoryStart, memoryEnd);
    pexor.reset();
    return 0;
}
