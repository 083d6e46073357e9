#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

typedef struct _GstElement GstElement;

namespace pexorin {

class OutputGraph;

// A recording or broadcast hung off the running output. The output side is only a dropping
// queue and an app sink on each tee; what records or sends runs in a pipeline of its own fed
// from those sinks, so its pace, its errors and its end never reach the output. Frames it
// cannot take in time are dropped and counted. Its time starts at 0 with its first frame.
class CaptureBranch {
public:
    struct Plan {
        // Pipeline description of the recording side; its sources are app sources named "v"
        // (the output's frames) and "a" (the output's sound). Only trusted text goes in here:
        // element names and numbers.
        QString description;
        bool video = true;
        bool audio = true;
        // Sets what must not travel in a description (file names, accounts) and adds elements
        // made elsewhere; false refuses the plan.
        std::function<bool(GstElement *pipeline)> configure;
    };
    // Called once, from a streaming thread, when the recording side fails.
    using ErrorFn = std::function<void(const QString &error)>;

    // Builds the recording side, runs it and joins the output; null (status in *result) when
    // the plan cannot be built or run.
    static std::unique_ptr<CaptureBranch> attach(OutputGraph &output, Plan plan, ErrorFn onError,
                                                 int32_t *result);
    ~CaptureBranch();
    CaptureBranch(const CaptureBranch &) = delete;
    CaptureBranch &operator=(const CaptureBranch &) = delete;

    // Leaves the output and ends the stream, waiting up to timeoutMs for the recording side to
    // write its end (index, header); then frees it. Safe to call more than once.
    void finish(int timeoutMs = 10000);
    // Leaves the output and frees the recording side at once (after an error).
    void abandon();

    GstElement *pipeline() const;
    // Element of the recording side by name (borrowed), nullptr when absent.
    GstElement *element(const char *name) const;

    int64_t framesIn() const;
    int64_t framesDropped() const;
    // True once the end reached every sink of the recording side.
    bool finished() const;

private:
    struct Shared;
    CaptureBranch();
    void leaveOutput();
    std::shared_ptr<Shared> d;
};

// Gives an encoder's output the times and segment of its input, frame for frame in order.
// Encoders start their own times 1000 hours on, to leave room for decoding times before the
// first picture, and some (the MPEG-4 part 2 one) stamp every frame with a time no muxer can
// place; a muxer that interleaves by time then takes the sound alone until it ends.
void keepEncoderInputTimes(GstElement *encoder);

} // namespace pexorin
