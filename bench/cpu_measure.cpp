/*
 * Measures CPU time from getrusage and /proc, runs GStreamer pipelines as the yardstick, and
 * starts X servers to measure under. CPU figures are running totals, so a caller takes two
 * readings and divides their difference by the wall time between them; decodeFloor does this
 * around a pipeline playing in real time. Thread readings pass through statCpu into a map keyed by
 * thread id, and are joined by name only when printed. A started X server belongs to the caller's
 * QProcess, which stopProcess ends.
 */
#include "cpu_measure.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gst/gst.h>

#include <sys/resource.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace bench {

namespace {

// The fields after a /proc stat line's name: state is field 3, utime field 14, stime 15.
bool statFields(const std::string &line, std::string &name, std::vector<std::string> &fields)
{
    // A thread name may itself hold spaces or parentheses, so it runs from the first '(' to the
    // last ')'; splitting the whole line at spaces would shift the fields.
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return false;
    name = line.substr(open + 1, close - open - 1);
    // Skips the ')' and the space after it, so fields[0] is the state, field 3 of the line. The
    // times in fields 14 and 15 are then fields[11] and fields[12], which is why 13 entries are
    // enough.
    size_t at = close + 2;
    while (at < line.size() && fields.size() < 13) {
        const size_t space = line.find(' ', at);
        fields.push_back(line.substr(at, space - at));
        at = space == std::string::npos ? line.size() : space + 1;
    }
    return fields.size() >= 13;
}

// Gives -1 when the file cannot be read or is too short, and leaves name untouched then. The
// kernel counts in clock ticks: with 100 a second, 250 user and 50 system ticks give 3.0 seconds.
double statCpu(const std::string &path, std::string *name = nullptr)
{
    std::ifstream stat(path);
    std::string line, n;
    std::vector<std::string> fields;
    if (!std::getline(stat, line) || !statFields(line, n, fields))
        return -1;
    if (name)
        *name = n;
    return (std::stod(fields[11]) + std::stod(fields[12])) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double processCpuSeconds(pid_t pid)
{
    return statCpu("/proc/" + std::to_string(pid) + "/stat");
}

ThreadTimes threadTimes(pid_t pid)
{
    ThreadTimes times;
    const std::string base
        = pid == 0 ? "/proc/self/task/" : "/proc/" + std::to_string(pid) + "/task/";
    const QStringList tasks
        = QDir(QString::fromStdString(base)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &tid : tasks) {
        std::string name;
        const double cpu = statCpu(base + tid.toStdString() + "/stat", &name);
        // A thread can end between the directory listing and the reading of its stat file; its -1
        // keeps it out of the map.
        if (cpu >= 0)
            times.byId[tid.toStdString()] = { name, cpu };
    }
    return times;
}

void printThreadTimes(const ThreadTimes &before, const ThreadTimes &after, double seconds)
{
    std::map<std::string, std::pair<double, int>> byName;
    for (const auto &[tid, entry] : after.byId) {
        const auto old = before.byId.find(tid);
        // A thread that started after the first reading has no old entry, so its whole time
        // counts. One that ended before the second reading is not in after and adds nothing.
        const double spent = entry.second - (old == before.byId.end() ? 0.0 : old->second.second);
        auto &sum = byName[entry.first];
        sum.first += spent;
        ++sum.second;
    }
    std::vector<std::pair<double, std::string>> rows;
    for (const auto &[name, sum] : byName) {
        // The number in brackets is how many threads shared the name: two called "queue" that
        // spent 0.5 and 0.3 s over 2 seconds print as "queue (2)" with 0.400.
        if (sum.first > 0)
            rows.push_back({ sum.first, name + " (" + std::to_string(sum.second) + ")" });
    }
    // Sorting through reverse iterators puts the largest time first.
    std::sort(rows.rbegin(), rows.rend());
    for (const auto &[spent, name] : rows)
        std::printf("    %-28s %.3f CPU s/s\n", name.c_str(), spent / seconds);
}

// Blocks the caller for about ms milliseconds while this thread's Qt events are still handled,
// which a plain sleep would hold up.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Takes a copy because it sorts. An even count averages the middle two: 3, 1, 2, 10 gives (2 + 3)
// / 2 = 2.5; an empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool runPipeline(const QByteArray &description, int timeoutS)
{
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &error);
    if (!pipeline) {
        std::printf("pipeline does not build: %s\n", error ? error->message : "?");
        g_clear_error(&error);
        return false;
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(pipeline);
    // Blocks without running Qt events until the first end-of-stream or error message; a null
    // message means the time ran out, and counts as failure.
    GstMessage *m = gst_bus_timed_pop_filtered(bus, GstClockTime(timeoutS) * GST_SECOND,
        GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS;
    if (m)
        gst_message_unref(m);
    gst_object_unref(bus);
    // An element has to be back in the NULL state before its last reference is dropped.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

bool makeClip(const QString &path, int seconds, int width, int height)
{
    const int frames = seconds * 25;
    // Whole blocks of 1024 samples, rounded down: 10 seconds give 250 frames and 468 blocks, 9.984
    // s of sound.
    const int blocks = seconds * 48000 / 1024;
    // Both sources stop after a fixed number of buffers, and that brings the end of stream
    // runPipeline waits for. The muxer completes the MP4 only then, so after a false return the
    // file may be unusable.
    const QByteArray description = "videotestsrc num-buffers=" + QByteArray::number(frames)
        + " pattern=smpte horizontal-speed=4 ! video/x-raw,width=" + QByteArray::number(width)
        + ",height=" + QByteArray::number(height)
        + ",framerate=25/1 ! videoconvert ! video/x-raw,format=I420 ! x264enc "
          "speed-preset=veryfast bitrate=8000 key-int-max=50 ! h264parse ! mp4mux name=mux ! "
          "filesink location=\""
        + path.toUtf8() + "\" audiotestsrc num-buffers=" + QByteArray::number(blocks)
        + " samplesperbuffer=1024 ! audio/x-raw,rate=48000,channels=2 ! audioconvert ! "
          "avenc_aac ! aacparse ! mux.";
    return runPipeline(description, 300);
}

double decodeFloor(const QString &clip, int warmupMs, int seconds, bool threads, int rate)
{
    const QByteArray toRate = rate > 0
        ? "videorate ! video/x-raw,framerate=" + QByteArray::number(rate) + "/1 ! "
        : QByteArray();
    // The sinks keep to the clock (sync=true), so the pipeline decodes at playing speed and not as
    // fast as it can.
    const QByteArray description = "filesrc location=\"" + clip.toUtf8()
        + "\" ! decodebin name=d d. ! video/x-raw ! " + toRate
        + "videoconvert ! video/x-raw,format=BGRA ! fakesink sync=true d. ! audio/x-raw ! "
          "fakesink sync=true";
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &error);
    if (!pipeline) {
        std::printf("the decoding pipeline does not build: %s\n", error ? error->message : "?");
        g_clear_error(&error);
        return 0;
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    // Keeps the cost of opening the clip and starting the decoders out of the figure. The clip has
    // to last longer than the warm-up and the measured seconds together, since idle time after its
    // end would lower the result.
    runEventsFor(warmupMs);
    // Read before cpuBefore, so that walking /proc is not charged to the measured span.
    const ThreadTimes before = threads ? threadTimes() : ThreadTimes();
    const double cpuBefore = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    runEventsFor(seconds * 1000);
    // Divides by the time that really passed, as the event loop may return late. 5 CPU seconds
    // over 10 give 0.5; several busy cores can take the result above 1.
    const double wall
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double result = (processCpuSeconds() - cpuBefore) / wall;
    if (threads)
        printThreadTimes(before, threadTimes(), wall);
    GstBus *bus = gst_element_get_bus(pipeline);
    // Does not wait: an error posted at any moment since the start is still queued on the bus, and
    // turns the result into 0.
    if (GstMessage *m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
        std::printf("the decoding pipeline failed\n");
        gst_message_unref(m);
        result = 0;
    }
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return result;
}

namespace {

// Two 1920x1080 monitors side by side on one 3840x1080 screen of a dummy-driven Xorg: a station's
// layout, the output window on the second. (Xvfb's screens all lie at the origin, which leaves a
// window on the second outside the screen, so the server would draw none of it.)
const char kTwoMonitors[] = R"(Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
EndSection
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 131072
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125
    Modeline "3840x1080" 297.00 3840 4016 4104 4400 1080 1084 1089 1125
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "3840x1080" "1920x1080"
        Virtual 3840 1080
    EndSubSection
EndSection
)";

// Sets DISPLAY for the child alone, leaving this process's own environment as it was. True only
// when xrandr ends by itself with code 0 within 10 seconds.
bool runXrandr(const QString &display, const QStringList &arguments)
{
    QProcess xrandr;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    xrandr.setProcessEnvironment(env);
    xrandr.start(QStringLiteral("xrandr"), arguments);
    return xrandr.waitForFinished(10000) && xrandr.exitStatus() == QProcess::NormalExit
        && xrandr.exitCode() == 0;
}

} // namespace

// The server writes its display number to standard output (-displayfd 1) once it is ready, so no
// number has to be picked beforehand. An empty result can also come after the server started, so
// the caller still has to stop it.
QString startDisplay(QProcess &server, int screens)
{
    QStringList arguments { QStringLiteral("-displayfd"), QStringLiteral("1"),
        QStringLiteral("-nolisten"), QStringLiteral("tcp") };
    static QTemporaryDir files; // the server's configuration and log, for the whole run
    if (screens > 1) {
        QFile config(files.filePath(QStringLiteral("xorg.conf")));
        // The size leaves out the literal's terminating zero byte, which does not belong in the
        // configuration.
        if (!files.isValid() || !config.open(QIODevice::WriteOnly)
            || config.write(kTwoMonitors) != qint64(sizeof kTwoMonitors - 1))
            return {};
        config.close();
        // Without -noreset the server would reset when its last client leaves, and the layout set
        // by the short-lived xrandr calls below would be lost.
        arguments << QStringLiteral("-config") << config.fileName() << QStringLiteral("-logfile")
                  << files.filePath(QStringLiteral("xorg.log")) << QStringLiteral("-noreset");
        server.start(QStringLiteral("Xorg"), arguments);
    } else {
        arguments << QStringLiteral("-screen") << QStringLiteral("0")
                  << QStringLiteral("1920x1080x24");
        server.start(QStringLiteral("Xvfb"), arguments);
    }
    if (!server.waitForStarted(10000))
        return {};
    QByteArray number;
    // The number may arrive in pieces, so only the newline marks it complete. The 10 seconds apply
    // to each wait, not to the whole loop.
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    if (!number.contains('\n'))
        return {};
    const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // The first call widens the screen to 3840 while DUMMY0 shows only its left 1920 pixels; the
    // second declares a monitor without an output over the right half, at offset 1920.
    if (screens > 1
        && (!runXrandr(display,
                { QStringLiteral("--fb"), QStringLiteral("3840x1080"), QStringLiteral("--output"),
                    QStringLiteral("DUMMY0"), QStringLiteral("--mode"),
                    QStringLiteral("1920x1080") })
            || !runXrandr(display,
                { QStringLiteral("--setmonitor"), QStringLiteral("SECOND"),
                    QStringLiteral("1920/508x1080/286+1920+0"), QStringLiteral("none") })))
        return {};
    return display;
}

void stopProcess(QProcess &process)
{
    // This check also guards the signal below: a process that is not running has id 0, and kill
    // with 0 would signal this program's own process group.
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    // SIGTERM leaves the process up to 20 seconds to clean up after itself; only then is it killed
    // outright, with a short wait to collect it.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace bench
