// One tick of the video squeeze of the standard editions (about 2,450 of its 122,501 steps) on
// the real output control: the squeeze runs on the working window against an output window
// holding a Pexor, on a clock advanced 20 ms a tick. A tick must stay well under one output
// frame (40 ms at 25 frames/s).
#include "core/store.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playlist/frmMovieData.h"
#include "playlist/working_window.h"
#include "schedule/on_air_panels.h"
#include "schedule/session_console.h"
#include "schedule/video_squeeze.h"
#include "testing/output_window_fake.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_StandardSqueezeTick(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString oldRoot = platform::paths::root();
    platform::paths::setRoot(dir.path());
    QDir().mkpath(dir.path() + QStringLiteral("/drives/C/Data/verticalads"));
    QImage banner(720, 576, QImage::Format_RGB32);
    banner.fill(Qt::blue);
    banner.save(dir.path() + QStringLiteral("/drives/C/Data/verticalads/band.bmp"), "BMP");
    SettingsStore &s = store();
    s.DataFolder = QStringLiteral("C:\\Data");
    s.FrameWidth = 720;
    s.FrameHeight = 576;
    s.OutWidth = 720;
    s.OutHeight = 576;
    s.VVLEFT = 100;
    s.VVTOP = 50;
    s.VVWIDTH = 600;
    s.VVHEIGHT = 450;
    // The squeeze reaches only the output window's player: the real one here.
    output_fake::Registration output([] { return new Pexor; });
    output.load();
    auto *w = loadWorkingWindow();
    VideoSqueeze &squeeze = static_cast<SessionConsole *>(w->console())->panels().squeeze();
    int64_t now = 0;
    squeeze.clock = [&now] { return now; };
    int ticks = 0;
    for (auto _ : state) {
        // Only ticks of the movement count: about 50 of them make a squeeze.
        if (ticks == 0 || ticks == 40) {
            state.PauseTiming();
            while (squeeze.animating()) {
                now += VideoSqueeze::kStepMilliseconds;
                squeeze.tmrSqueezeStep_Timer();
            }
            s.VideoSqueezed = 0;
            squeeze.ContractVideo();
            ticks = 0;
            state.ResumeTiming();
        }
        now += VideoSqueeze::kStepMilliseconds;
        squeeze.tmrSqueezeStep_Timer();
        ++ticks;
    }
    platform::windows::unload(QStringLiteral("frmMovieData"));
    platform::paths::setRoot(oldRoot);
}
BENCHMARK(BM_StandardSqueezeTick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
