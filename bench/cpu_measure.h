// CPU time of a process and its threads, the decoding floor the playout benchmarks compare
// against, and the clips they play.
#pragma once

#include <QByteArray>
#include <QString>

class QProcess;

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// User and system CPU seconds of this process.
double processCpuSeconds();
// The same of another process, from /proc; negative when it has gone.
double processCpuSeconds(pid_t pid);

// CPU seconds of each live thread of a process (0 = this one), by thread id, with its name.
struct ThreadTimes {
    std::map<std::string, std::pair<std::string, double>> byId;
};
ThreadTimes threadTimes(pid_t pid = 0);
// CPU seconds per second each thread name spent between the two readings, busiest first.
void printThreadTimes(const ThreadTimes &before, const ThreadTimes &after, double seconds);

void runEventsFor(int ms);
double median(std::vector<double> values);

// Runs a pipeline to its end; false on an error or after the time-out.
bool runPipeline(const QByteArray &description, int timeoutS);

// An H.264 clip with AAC sound at 25 frames/s: moving colour bars at a broadcast bit rate, 8-bit
// 4:2:0 as broadcast clips are (the encoder would otherwise keep the source's 4:4:4).
bool makeClip(const QString &path, int seconds, int width = 1920, int height = 1080);

// GStreamer alone decoding the clip to BGRA in real time, the sound to a fake sink: CPU seconds
// per second of this process after warmupMs, over seconds (0 when the pipeline fails). With a
// rate, the decoded pictures are first brought to that many frames a second (videorate), so
// each frame an output of that rate presents is converted.
double decodeFloor(const QString &clip, int warmupMs, int seconds, bool threads, int rate = 0);

// An X server of the run's own with one 1920x1080 monitor, or two side by side; its display name,
// empty when it does not start.
QString startDisplay(QProcess &server, int screens);
// Asks the process to end, then ends it.
void stopProcess(QProcess &process);

} // namespace bench
