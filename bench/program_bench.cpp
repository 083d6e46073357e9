// The whole program as a station runs it, against GStreamer decoding the same clip. A station
// root is set up as the installer does, with the direct start, a 1080p output and a playlist of
// one 1080p25 H.264 clip; the program starts headless without a sound device, and its CPU time
// per second over a steady stretch is compared with two decoding floors: the clip's own
// (decodebin, videoconvert to BGRA, fakesink in real time) and one presenting BGRA frames at the
// output's own rate (the same with videorate to that rate before the conversion): the station's
// output runs at 50 frames a second over the 25 frames/s clip. Run by hand.
//
//   program_bench [--seconds N] [--warmup N] [--rounds N] [--case none|onair|sd]
//                 [--only program|floor] [--threads] [--clip PATH] [--program PATH] [--display]
//
// Cases: "none" has no graphics configured (the output window's load still gives the main
// video its deinterlace and each item its key reset); "onair" switches on, through the
// station's settings and files, the on-air stack playout_bench's lines case builds by hand: four
// info lines with their messages over their bars, breaking news (a picture sequence with its
// items, started with the session), the time, weather and poll boxes and a scroll ad, besides
// the magic bars and the movie name (a caption has no setting that starts it: the operator shows
// one); "sd" is a 720x576 output playing a 720x576p25 clip. --threads prints each thread's
// share, --clip keeps the 1080p clip at PATH. --display runs the program on an X server of its
// own instead of headless (a dummy-driven Xorg with two 1920x1080 monitors side by side: the
// output window opens on the second), and counts the server's CPU time as the program's, since it draws the output
// window. The last line is the "none" case, medians over the rounds.
#include "bench_arguments.h"
#include "cpu_measure.h"
#include "program_station.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr char kUsage[]
    = "usage: program_bench [--seconds N] [--warmup N] [--rounds N] [--case none|onair|sd]\n"
      "                     [--only program|floor] [--threads] [--clip PATH] [--program PATH]\n"
      "                     [--display]\n"
      "The whole program on a fresh station against GStreamer decoding the same clip, at the\n"
      "clip's rate and at the output's (50 frames/s): CPU s/s and ratios, medians at the end.\n";

// The station's output rate: its settings leave RefHz unset, which the program reads as 50.
constexpr int kOutputRate = 50;

struct Options {
    int seconds = 20;
    int warmup = 10;
    int rounds = 1;
    bool program = true;
    bool floor = true;
    std::vector<std::string> cases { "none", "onair", "sd" };
    bool threads = false;
    bool display = false;
    QString clip;
    QString executable = QStringLiteral(KELVANE_PROGRAM);
};

struct Case {
    std::string name;
    bool onAir = false;
    bool sd = false;
    // The floor at the clip's rate and at the output's, and the program's ratio to each.
    std::vector<double> program, floor, ratio, rateFloor, rateRatio;
};

// A playlist of the clip, long enough that one item plays through the whole measurement.
bool prepareStation(const QString &root, const QString &clip, const Case &c)
{
    StationSetup station;
    station.onAir = c.onAir;
    station.sd = c.sd;
    const QString name = QFileInfo(clip).fileName();
    station.clips = { { name, clip } };
    PlaylistRecord row;
    row.File = name;
    row.CAT = 1;
    row.Duration = 600;
    row.Time = QStringLiteral("17/12/2026 10:00:00");
    station.rows = { row };
    return bench::prepareStation(root, station);
}

// CPU seconds per second of the program (and its X server) after the warm-up; 0 when it did
// not run through.
double runProgram(const Options &o, const QString &clip, const Case &c)
{
    QTemporaryDir root;
    if (!prepareStation(root.path(), clip, c)) {
        std::printf("the station cannot be prepared\n");
        return 0;
    }
    QProcess server;
    QString display;
    if (o.display) {
        display = startDisplay(server, 2);
        if (display.isEmpty()) {
            std::printf("the X server does not start (Xorg, its dummy driver, xrandr)\n");
            return 0;
        }
    }
    QProcess program;
    const QString messages = root.filePath(QStringLiteral("messages.txt"));
    QProcessEnvironment env = programEnvironment(messages);
    if (o.display) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(o.executable, programArguments(root.path()));
    if (!program.waitForStarted(10000)) {
        std::printf("%s does not start\n", qPrintable(o.executable));
        return 0;
    }
    const pid_t pid = pid_t(program.processId());
    runEventsFor(o.warmup * 1000);
    const ThreadTimes before = o.threads ? threadTimes(pid) : ThreadTimes();
    const pid_t serverPid = o.display ? pid_t(server.processId()) : 0;
    const double serverBefore = o.display ? processCpuSeconds(serverPid) : 0;
    const double cpuBefore = processCpuSeconds(pid);
    const auto start = std::chrono::steady_clock::now();
    runEventsFor(o.seconds * 1000);
    const double cpuAfter = processCpuSeconds(pid);
    const double serverAfter = o.display ? processCpuSeconds(serverPid) : 0;
    const double wall
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const ThreadTimes after = o.threads ? threadTimes(pid) : ThreadTimes();
    const bool ran = program.state() == QProcess::Running && cpuBefore >= 0 && cpuAfter >= 0
        && serverBefore >= 0 && serverAfter >= 0;
    stopProcess(program);
    stopProcess(server);
    printMessages(messages);
    if (!ran) {
        std::printf("the program stopped during the measurement\n");
        return 0;
    }
    if (o.threads)
        printThreadTimes(before, after, wall);
    if (o.display)
        std::printf("    program %.3f CPU s/s, X server %.3f CPU s/s\n",
            (cpuAfter - cpuBefore) / wall, (serverAfter - serverBefore) / wall);
    return (cpuAfter - cpuBefore + serverAfter - serverBefore) / wall;
}

Options parse(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--seconds" && more)
            o.seconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--warmup" && more)
            o.warmup = std::max(0, std::atoi(argv[++i]));
        else if (a == "--rounds" && more)
            o.rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && more) {
            const std::string side = argv[++i];
            o.program = side == "program";
            o.floor = side == "floor";
        } else if (a == "--case" && more)
            o.cases = { argv[++i] };
        else if (a == "--clip" && more)
            o.clip = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--program" && more)
            o.executable = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--threads")
            o.threads = true;
        else if (a == "--display")
            o.display = true;
        else
            endOnArgument(a, kUsage);
    }
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gst_init(&argc, &argv);
    const Options o = parse(argc, argv);

    QTemporaryDir dir;
    const int clipSeconds = o.seconds + o.warmup + 20;
    const QString hd
        = o.clip.isEmpty() ? dir.filePath(QStringLiteral("program1080p25.mp4")) : o.clip;
    const QString sd = dir.filePath(QStringLiteral("program576p25.mp4"));
    std::vector<Case> cases;
    for (const std::string &name : o.cases) {
        if (name != "none" && name != "onair" && name != "sd") {
            std::fprintf(stderr, "unknown case %s\n%s", name.c_str(), kUsage);
            return 2;
        }
        cases.push_back({ name, name == "onair", name == "sd", {}, {}, {}, {}, {} });
    }
    for (const Case &c : cases) {
        const QString clip = c.sd ? sd : hd;
        if (!QFileInfo::exists(clip)
            && !makeClip(clip, clipSeconds, c.sd ? 720 : 1920, c.sd ? 576 : 1080)) {
            std::printf("the clip cannot be made (x264enc, avenc_aac, mp4mux)\n");
            return 1;
        }
    }

    for (int round = 0; round < o.rounds; ++round) {
        for (Case &c : cases) {
            const QString clip = c.sd ? sd : hd;
            std::printf("%s:\n", c.name.c_str());
            const double program = o.program ? runProgram(o, clip, c) : 0;
            const double floor = o.floor ? decodeFloor(clip, 2000, o.seconds, o.threads) : 0;
            const double rateFloor
                = o.floor ? decodeFloor(clip, 2000, o.seconds, o.threads, kOutputRate) : 0;
            std::printf("%s: program %.3f CPU s/s, decode floor %.3f CPU s/s", c.name.c_str(),
                program, floor);
            if (program > 0 && floor > 0) {
                c.ratio.push_back(program / floor);
                std::printf(", ratio %.3f", program / floor);
            }
            std::printf("; floor at %d frames/s %.3f CPU s/s", kOutputRate, rateFloor);
            if (program > 0 && rateFloor > 0) {
                c.rateRatio.push_back(program / rateFloor);
                std::printf(", ratio %.3f", program / rateFloor);
            }
            std::printf("\n");
            std::fflush(stdout);
            c.program.push_back(program);
            c.floor.push_back(floor);
            c.rateFloor.push_back(rateFloor);
        }
    }
    for (auto it = cases.rbegin(); it != cases.rend(); ++it)
        std::printf("program %s: %.3f CPU s/s, decode floor %.3f CPU s/s, ratio %.3f; floor at %d "
                    "frames/s %.3f CPU s/s, ratio %.3f (median of %d)\n",
            it->name.c_str(), median(it->program), median(it->floor), median(it->ratio),
            kOutputRate, median(it->rateFloor), median(it->rateRatio), o.rounds);
    return 0;
}
