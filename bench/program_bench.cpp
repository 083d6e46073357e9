// The whole program as a station runs it, against GStreamer decoding the same clip. A station
// root is set up as the installer does, with the direct start, a 1080p output and a playlist of
// one 1080p25 H.264 clip; the program starts headless without a sound device, and its CPU time
// per second over a steady stretch is compared with the decoding floor (decodebin, videoconvert
// to BGRA, fakesink in real time). Run by hand.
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
#include "bench_scroll_ad.h"
#include "cpu_measure.h"

#include "ads/ad_file_record.h"
#include "ads/ad_group_record.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "core/weather_table.h"
#include "platform/paths.h"
#include "platform/swf_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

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
    std::vector<double> program, floor, ratio;
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The settings of the on-air stack, as the edition's settings file holds them.
QByteArray onAirSettings()
{
    QByteArray keys
        = "ShowCrawlers=1\r\nShowTimeBox=1\r\nShowMagicBars=1\r\nShowMovieNameCont=1\r\n";
    const char *tops[] = { "700", "780", "860", "940" };
    for (int n = 1; n <= 4; ++n) {
        const QByteArray i = QByteArray::number(n);
        keys += "InfoLine" + i + "show=1\r\nInfoLine" + i + "Top=" + tops[n - 1] + "\r\nInfoLine"
            + i + "Height=60\r\nInfoLine" + i + "Speed=4\r\nInfoLine" + i
            + "Trans=220\r\nShowNewsbar" + i + "=1\r\nRTFNEWSCOLOR" + i + "=0\r\n";
    }
    keys += "BnewsSWF=C:\\Keldra3\\skins\\bn\\bn001.png\r\nBNEWSLEFT=100\r\nBNEWSTOP=560\r\n"
            "BNTextMarginLeft=40\r\nBNTextMarginTop=20\r\nBNFont=Arial\r\nBNSize=36\r\n"
            "BnewsAutoStart=1\r\n"
            "CLOCKLEFT=1700\r\nCLOCKTOP=60\r\nWEATHERLEFT=1700\r\nWEATHERTOP=200\r\n"
            "WeatherAlpha=255\r\nWeatherOnStartup=1\r\nShowPolls=1\r\n"
            "ScrollFileForSession=Bench.SC\r\nSWFBANNERWIDTH=720\r\nSWFBANNEHEIGHT=100\r\n";
    return keys;
}

bool savePicture(const QString &path, const QImage &picture, const char *format)
{
    QDir().mkpath(QFileInfo(path).path());
    return picture.save(path, format);
}

// The on-air stack's files in the data folder C:\Keldra3 (stored paths under the root in force):
// the info lines' messages and bars, the breaking-news sequence and items, the time box's
// movie, two weather cities and a scroll ad of a still graphic and a text strip in its group.
bool writeOnAirFiles(const QString &data)
{
    for (int n = 1; n <= 4; ++n) {
        for (int m = 1; m <= 3; ++m) {
            const QString name = data + QStringLiteral("/Info%1/m%2").arg(n).arg(m);
            const QByteArray text
                = "{\\rtf1{\\colortbl;\\red255\\green255\\blue255;}\\cf1\\b\\fs60 Line "
                + QByteArray::number(n) + " message " + QByteArray::number(m)
                + ": the council meets tonight}";
            if (!writeFile(name + ".rtf", text) || !writeFile(name + ".txt", "-900\r\n"))
                return false;
        }
        QImage bar(1920, 60, QImage::Format_RGB32);
        bar.fill(QColor(20 * n, 30, 120));
        if (!savePicture(data + QStringLiteral("/skins/newsbar%1.bmp").arg(n), bar, "BMP"))
            return false;
    }
    QImage sequence(1200, 110, QImage::Format_ARGB32);
    for (int frame = 1; frame <= 25; ++frame) {
        sequence.fill(QColor(150 + 4 * frame, 0, 0));
        if (!savePicture(data + QStringLiteral("/skins/bn/bn%1.png").arg(frame, 3, 10, QChar(u'0')),
                sequence, "PNG"))
            return false;
    }
    platform::SwfWriter clock(QSize(120, 50), 25);
    clock.setBackground(QColor(200, 200, 0));
    clock.showFrame();
    QImage still(300, 90, QImage::Format_RGB32);
    still.fill(QColor(200, 160, 0));
    if (!writeFile(data + QStringLiteral("/breakingnews.txt"),
            "Storm warning for the coast\r\nSchools closed tomorrow\r\nRoads reopen at noon\r\n")
        || !writeFile(data + QStringLiteral("/skins/timebox/timebox.swf"), clock.bytes())
        || !savePicture(data + QStringLiteral("/images/still.bmp"), still, "BMP")
        || !writeFile(data + QStringLiteral("/ads/Bench.mt"), kBenchScrollAdText))
        return false;
    QDir().mkpath(data + QStringLiteral("/scripts"));

    // The records are written by their own codecs, against the data folder as stored paths.
    SettingsStore &s = store();
    s.DataFolder = QStringLiteral("C:\\Keldra3");
    WeatherRows cities;
    cities[0].City = QStringLiteral("PUNE");
    cities[1].City = QStringLiteral("GOA");
    return writeWeatherRows(cities) && writeBenchScrollAd(QStringLiteral("C:\\Keldra3"));
}

// A fresh station: the installer's set-up, then the edition's settings, the output size and a
// playlist of the clip, long enough that one item plays through the whole measurement.
bool prepareStation(const QString &root, const QString &clip, const Case &c)
{
    QProcess setup;
    setup.start(QStringLiteral("bash"),
        { QStringLiteral(KELVANE_SOURCE_DIR "/scripts/setup-station"), QStringLiteral("--root"),
            root, QStringLiteral("--product"), QStringLiteral("Keldra3") });
    if (!setup.waitForFinished(60000) || setup.exitCode() != 0) {
        std::printf("setup-station failed: %s\n", setup.readAllStandardError().constData());
        return false;
    }
    const QString drive = root + QStringLiteral("/drives/C");
    QByteArray settings
        = "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n";
    if (c.onAir)
        settings += onAirSettings();
    if (!writeFile(drive + QStringLiteral("/Keldra3/keldra.ini"), settings)
        || !writeFile(drive + QStringLiteral("/Kelvane/Resolution.ini"),
            c.sd ? "[General]\r\nResolution=720\r\n" : "[General]\r\nResolution=1920\r\n"))
        return false;
    const QString name = QFileInfo(clip).fileName();
    const QString inMovies = drive + QStringLiteral("/Keldra3/Media/Movies/") + name;
    QFile::remove(inMovies);
    if (!QFile::link(QFileInfo(clip).absoluteFilePath(), inMovies))
        return false;
    const QString oldRoot = platform::paths::root();
    platform::paths::setRoot(root);
    if (c.onAir && !writeOnAirFiles(drive + QStringLiteral("/Keldra3"))) {
        platform::paths::setRoot(oldRoot);
        std::printf("the on-air files cannot be written\n");
        return false;
    }
    PlaylistRecord row;
    row.File = name;
    row.CAT = 1;
    row.Duration = 600;
    row.Time = QStringLiteral("17/12/2026 10:00:00");
    const bool written = writePlaylistFile(QStringLiteral("C:\\Keldra3\\PlayList.Ref"), { row });
    platform::paths::setRoot(oldRoot);
    return written;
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (o.display) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    env.insert(QStringLiteral("KELVANE_NO_SOUND"), QStringLiteral("1"));
    env.insert(QStringLiteral("KELVANE_AUTO_ANSWER"), QStringLiteral("1"));
    const QString messages = root.filePath(QStringLiteral("messages.txt"));
    env.insert(QStringLiteral("KELVANE_MESSAGE_LOG"), messages);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(o.executable,
        { QStringLiteral("--root"), root.path(), QStringLiteral("--product"),
            QStringLiteral("Keldra3") });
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
    QFile log(messages);
    if (log.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                std::printf("    message: %s\n", line.trimmed().constData());
        }
    }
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
            std::printf("unknown argument %s\n", a.c_str());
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
            std::printf("unknown case %s\n", name.c_str());
            return 2;
        }
        cases.push_back({ name, name == "onair", name == "sd", {}, {}, {} });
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
            std::printf("%s: program %.3f CPU s/s, decode floor %.3f CPU s/s", c.name.c_str(),
                program, floor);
            if (program > 0 && floor > 0) {
                c.ratio.push_back(program / floor);
                std::printf(", ratio %.3f", program / floor);
            }
            std::printf("\n");
            std::fflush(stdout);
            c.program.push_back(program);
            c.floor.push_back(floor);
        }
    }
    for (auto it = cases.rbegin(); it != cases.rend(); ++it)
        std::printf(
            "program %s: %.3f CPU s/s, decode floor %.3f CPU s/s, ratio %.3f (median of %d)\n",
            it->name.c_str(), median(it->program), median(it->floor), median(it->ratio), o.rounds);
    return 0;
}
