// A long day of short items through the whole program with the on-air stack (as program_bench's
// "onair" case sets it up) at 1920x1080: the program plays a list of 1080p25 H.264 clips, each
// row a name of its own, and its resident memory, the heap's own counts (mallinfo2, from a probe
// preloaded into it), its descriptors and threads are sampled as the items go by. Run by hand:
//
//   soak_bench [--items N] [--seconds S[,S...]] [--list N] [--sample N] [--case onair|none]
//              [--clips DIR] [--root DIR] [--program PATH] [--launcher "CMD ARGS"]
//              [--kill-at-end] [--own-network] [--trim-every S]
//
// --items: items to play (5000); --seconds: the items' lengths in whole seconds, taken in turn
// (1); --list: rows in the list, which loops from PlayList.bak when shorter than the run (the
// run's length: no loop); --sample: items between printed samples (100); --clips keeps the clips
// there, --root keeps the station in a new folder there; --launcher runs the program under a
// tool ("heaptrack -o FILE"), --kill-at-end ends it with SIGKILL, so that what it holds at the
// end stays recorded as never freed; --own-network runs it in a network of its own (root only),
// so that its single-instance port is not the one a program started beside it takes;
// --trim-every has the probe give the heap's free pages back every S seconds. The last
// line gives resident memory and the heap in use per 1000 items, a straight line fitted over the
// second half of the run.
#include "bench_arguments.h"
#include "cpu_measure.h"
#include "program_station.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace bench;

struct Options {
    int items = 5000;
    std::vector<int> seconds { 1 };
    int list = 0;
    int sample = 100;
    bool onAir = true;
    QString clips;
    QString root;
    QStringList launcher;
    bool killAtEnd = false;
    bool ownNetwork = false;
    int trimEvery = 0;
    QString executable = QStringLiteral(KELVANE_PROGRAM);
};

struct Sample {
    int items = 0;
    double wall = 0;
    double rss = 0, anon = 0, file = 0; // MB
    double arena = 0, inUse = 0, free = 0, mmap = 0; // MB
    double trimMaxMs = 0;
    int arenas = 0;
    int fds = 0;
    int threads = 0;
};

double mb(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

// The number of a "Key:   value [kB]" field of /proc/PID/status; -1 when missing.
double statusField(const QByteArray &status, const QByteArray &key)
{
    const int at = status.indexOf("\n" + key + ":");
    if (at < 0)
        return -1;
    const int end = status.indexOf('\n', at + 1);
    const QByteArray value = status.mid(at + key.size() + 2, end - at - key.size() - 2).trimmed();
    return value.split(' ').value(0).toDouble();
}

// A "name number" field of the heap probe's line.
double probeField(const QList<QByteArray> &words, const QByteArray &name)
{
    for (int i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == name)
            return words[i + 1].toDouble();
    }
    return -1;
}

Sample sampleOf(pid_t pid, int items, double wall, const QString &probe)
{
    Sample s;
    s.items = items;
    s.wall = wall;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArray text = "\n" + status.readAll();
        s.rss = statusField(text, "VmRSS") / 1024.0;
        s.anon = statusField(text, "RssAnon") / 1024.0;
        s.file = statusField(text, "RssFile") / 1024.0;
        s.threads = int(statusField(text, "Threads"));
    }
    s.fds = int(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                    .size());
    QFile heap(probe);
    if (heap.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> words = heap.readAll().simplified().split(' ');
        s.arena = mb(probeField(words, "arena"));
        s.inUse = mb(probeField(words, "inuse"));
        s.free = mb(probeField(words, "free"));
        s.mmap = mb(probeField(words, "mmap"));
        s.arenas = int(probeField(words, "arenas"));
        s.trimMaxMs = probeField(words, "trimmaxms");
    }
    return s;
}

// A sample, and the resident memory of the samples since the last one printed.
void print(const Sample &s, const std::vector<Sample> &samples, size_t from)
{
    double sum = 0, low = 1e12, high = 0;
    for (size_t i = from; i < samples.size(); ++i) {
        sum += samples[i].rss;
        low = std::min(low, samples[i].rss);
        high = std::max(high, samples[i].rss);
    }
    const size_t n = samples.size() - from;
    std::printf("items %5d  %6.0f s  rss %6.1f MB (anon %6.1f, file %5.1f; since the last line "
                "mean %6.1f, %6.1f to %6.1f)  heap: arena %6.1f, in use %6.1f, free %6.1f, mmap "
                "%5.1f MB, %d arenas%s  fds %d  threads %d\n",
        s.items, s.wall, s.rss, s.anon, s.file, n ? sum / double(n) : 0.0, n ? low : 0.0, high,
        s.arena, s.inUse, s.free, s.mmap, s.arenas,
        s.trimMaxMs > 0 ? qPrintable(QStringLiteral(", longest trim %1 ms").arg(s.trimMaxMs, 0, 'f', 1))
                        : "",
        s.fds, s.threads);
    std::fflush(stdout);
}

// Items the play logs list (each start is one line "  -  NAME - ").
int itemsPlayed(const QString &logs)
{
    int count = 0;
    const QDir dir(logs);
    for (const QString &name : dir.entryList({ QStringLiteral("*.txt") }, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            count += int(f.readAll().count("  -  SOAK"));
    }
    return count;
}

// The program run under a launcher: the launcher, or a descendant of it, named as the program.
pid_t descendantOf(pid_t launcher)
{
    for (int tries = 0; tries < 200; ++tries) {
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            pid_t candidate = pid_t(entry.toInt(&number));
            if (!number)
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(candidate));
            if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("kelvane"))
                continue;
            // Up the parents to the launcher, which may have become the program itself.
            for (pid_t p = candidate; p > 1;) {
                if (p == launcher)
                    return candidate;
                QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
                if (!stat.open(QIODevice::ReadOnly))
                    break;
                const QByteArray text = stat.readAll();
                p = pid_t(text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toInt());
            }
        }
        runEventsFor(100);
    }
    return -1;
}

// The slope of a straight line fitted to the samples, per 1000 items.
double slopePer1000(const std::vector<Sample> &samples, double Sample::*field)
{
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample &s : samples) {
        const double x = s.items, y = s.*field;
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = n * sxx - sx * sx;
    return n < 2 || d == 0 ? 0 : (n * sxy - sx * sy) / d * 1000.0;
}

constexpr char kUsage[]
    = "usage: soak_bench [--items N] [--seconds S[,S...]] [--list N] [--sample N]\n"
      "                  [--case onair|none] [--clips DIR] [--root DIR] [--program PATH]\n"
      "                  [--launcher \"CMD ARGS\"] [--kill-at-end] [--own-network]\n"
      "                  [--trim-every S]\n"
      "A long day of short items through the whole program at 1080p: resident memory, the\n"
      "heap's counts, descriptors and threads sampled as the items go by.\n";

Options parse(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--items" && more)
            o.items = std::max(2, std::atoi(argv[++i]));
        else if (a == "--seconds" && more) {
            o.seconds.clear();
            for (const QByteArray &part : QByteArray(argv[++i]).split(','))
                o.seconds.push_back(std::clamp(part.toInt(), 1, 600));
        } else if (a == "--list" && more)
            o.list = std::max(0, std::atoi(argv[++i]));
        else if (a == "--sample" && more)
            o.sample = std::max(1, std::atoi(argv[++i]));
        else if (a == "--case" && more)
            o.onAir = std::string(argv[++i]) != "none";
        else if (a == "--clips" && more)
            o.clips = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--launcher" && more)
            o.launcher = QString::fromLocal8Bit(argv[++i]).split(u' ', Qt::SkipEmptyParts);
        else if (a == "--kill-at-end")
            o.killAtEnd = true;
        else if (a == "--own-network")
            o.ownNetwork = true;
        else if (a == "--trim-every" && more)
            o.trimEvery = std::max(0, std::atoi(argv[++i]));
        else if (a == "--root" && more)
            o.root = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--program" && more)
            o.executable = QString::fromLocal8Bit(argv[++i]);
        else
            endOnArgument(a, kUsage);
    }
    if (o.list <= 0 || o.list > o.items)
        o.list = o.items;
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gst_init(&argc, &argv);
    const Options o = parse(argc, argv);

    QTemporaryDir dir;
    const QString clips = o.clips.isEmpty() ? dir.filePath(QStringLiteral("clips")) : o.clips;
    QDir().mkpath(clips);
    StationSetup station;
    station.onAir = o.onAir;
    station.backupToo = o.list < o.items;
    if (station.backupToo)
        station.settings = "LoopPlaylist=1\r\n";
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    for (int i = 0; i < o.list; ++i) {
        const int seconds = o.seconds[size_t(i) % o.seconds.size()];
        const QString clip = clips + QStringLiteral("/soak%1s.mp4").arg(seconds);
        if (!QFileInfo::exists(clip) && !makeClip(clip, seconds)) {
            std::printf("the clip cannot be made (x264enc, avenc_aac, mp4mux)\n");
            return 1;
        }
        const QString name = QStringLiteral("SOAK%1.MP4").arg(i, 5, 10, QLatin1Char('0'));
        station.clips.append({ name, clip });
        PlaylistRecord row;
        row.File = name;
        row.CAT = 1;
        row.Duration = int16_t(seconds);
        row.Time = time;
        station.rows.append(row);
    }
    QTemporaryDir root(o.root.isEmpty() ? QDir::tempPath() + QStringLiteral("/soak-XXXXXX")
                                         : o.root + QStringLiteral("/soak-XXXXXX"));
    root.setAutoRemove(o.root.isEmpty());
    if (!prepareStation(root.path(), station)) {
        std::printf("the station cannot be prepared\n");
        return 1;
    }

    QProcess program;
    const QString messages = root.filePath(QStringLiteral("messages.txt"));
    QProcessEnvironment env = programEnvironment(messages);
    const QString probe = root.filePath(QStringLiteral("heap.txt"));
    env.insert(QStringLiteral("KELVANE_HEAP_PROBE"), probe);
    env.insert(QStringLiteral("KELVANE_HEAP_PROBE_FOR"), QFileInfo(o.executable).fileName());
    if (o.trimEvery > 0)
        env.insert(QStringLiteral("KELVANE_HEAP_PROBE_TRIM"), QString::number(o.trimEvery));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KELVANE_HEAP_PROBE_LIBRARY));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    const QStringList arguments = programArguments(root.path());
    QStringList launcher = o.launcher;
    if (o.ownNetwork)
        launcher = QStringList { QStringLiteral("unshare"), QStringLiteral("-n"), QStringLiteral("sh"),
                       QStringLiteral("-c"), QStringLiteral("ip link set lo up && exec \"$0\" \"$@\"") }
            + launcher;
    if (launcher.isEmpty())
        program.start(o.executable, arguments);
    else
        program.start(launcher.first(), launcher.mid(1) + QStringList { o.executable } + arguments);
    if (!program.waitForStarted(10000)) {
        std::printf("%s does not start\n", qPrintable(o.executable));
        return 1;
    }
    const pid_t pid = launcher.isEmpty() ? pid_t(program.processId())
                                         : descendantOf(pid_t(program.processId()));
    if (pid <= 0) {
        std::printf("the program does not start under %s\n", qPrintable(launcher.join(u' ')));
        return 1;
    }
    const QString logs = root.filePath(QStringLiteral("drives/C/Keldra3/PlayLogs"));
    std::printf("%d items of %s s, a list of %d rows%s, %s\n", o.items,
        qPrintable(QString::fromStdString([&] {
            std::string text;
            for (int s : o.seconds)
                text += (text.empty() ? "" : ",") + std::to_string(s);
            return text;
        }())),
        o.list, o.list < o.items ? " looping" : "", o.onAir ? "on-air stack" : "no graphics");
    std::fflush(stdout);

    std::vector<Sample> samples;
    QElapsedTimer clock;
    clock.start();
    int played = 0, lastPrinted = -1;
    size_t printedFrom = 0;
    qint64 lastChange = 0;
    bool stalled = false;
    while (program.state() == QProcess::Running) {
        runEventsFor(2000);
        const int now = itemsPlayed(logs);
        if (now != played) {
            played = now;
            lastChange = clock.elapsed();
        } else if (clock.elapsed() - lastChange > 120000) {
            stalled = true;
            break;
        }
        // Every poll is a sample: the figures swing by tens of MB within an item.
        samples.push_back(sampleOf(pid, played, clock.elapsed() / 1000.0, probe));
        const int mark = played / o.sample * o.sample;
        if (mark > lastPrinted) {
            lastPrinted = mark;
            print(samples.back(), samples, printedFrom);
            printedFrom = samples.size();
        }
        if (played >= o.items)
            break;
    }
    const bool ran = program.state() == QProcess::Running;
    if (o.killAtEnd)
        ::kill(pid, SIGKILL);
    stopProcess(program);
    printMessages(messages);
    if (!ran)
        std::printf("the program ended after %d items\n", played);
    if (stalled)
        std::printf("no item started for two minutes after %d items\n", played);
    std::vector<Sample> secondHalf;
    for (const Sample &s : samples) {
        if (s.items >= played / 2)
            secondHalf.push_back(s);
    }
    std::printf("second half (%zu samples, one every 2 s, from item %d): rss %+.1f MB, anon %+.1f MB, heap in use "
                "%+.1f MB, heap arena %+.1f MB per 1000 items\n",
        secondHalf.size(), secondHalf.empty() ? 0 : secondHalf.front().items,
        slopePer1000(secondHalf, &Sample::rss), slopePer1000(secondHalf, &Sample::anon),
        slopePer1000(secondHalf, &Sample::inUse), slopePer1000(secondHalf, &Sample::arena));
    return ran && !stalled ? 0 : 1;
}
