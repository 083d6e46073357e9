#pragma once

#include "player/capture_branch.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace pexorin {

class FrameDisplay;
class StreamServer;

// The stream-buffer stub a StartDelayTV plays in a window of the host's.
class DelayTv : public QObject {
public:
    // Plays nativePath in a child of host, sized width x height; stops when host goes.
    DelayTv(const QString &nativePath, QWidget *host, int width, int height);
    ~DelayTv() override;
    int32_t runStatus() const { return m_status; }
    FrameDisplay *display() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    int32_t m_status = 0;
};

// What the control keeps of its capture: the branch on the output, the port server, the push
// account (in memory only) and the StartDelayTV graph.
struct CaptureControl {
    std::unique_ptr<StreamServer> server;
    std::unique_ptr<CaptureBranch> branch;
    // Counts branches, so an error of one already replaced is not acted on.
    int generation = 0;
    QString pushUser;
    QString pushPassword;
    QString pushUrl;
    // The sound's device of a "VIR" capture, by friendly name ("" for the default device).
    QString virtualSink;
    std::unique_ptr<DelayTv> delayTv;
    // Frames of finished branches, for the benchmark.
    int64_t framesIn = 0;
    int64_t framesDropped = 0;

    CaptureControl();
    ~CaptureControl();
    // Finishes the branch (writing the end of a file) and closes the server.
    void stop();
};

} // namespace pexorin
