/*
 * Records what a running output pipeline plays without holding it back: a second pipeline, built
 * from a text description, is fed by app sinks hung on the output's tees. attach starts that
 * pipeline first and joins the tees last. Streaming threads then copy buffers across through push,
 * which counts time from the start of the recording and drops what a slow recording cannot take.
 * finish leaves the tees, sends end of stream, waits and tears down through abandon, which failed
 * attachments use too. Separately, keepEncoderInputTimes restamps an encoder's output with the
 * times of its input.
 */
#include "player/capture_branch.h"

#include "player/audio_ring.h"
#include "player/graph.h"
#include "player/output_graph.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace pexorin {

namespace {

// Output frames the output side keeps for the branch; the recording side's own queues.
constexpr guint OutputSideDepth = 3;
// With 8 frames waiting the next is dropped, about a third of a second at 25 frames a second. Each
// waiting frame is a full copy, so this also bounds memory.
constexpr guint64 VideoBacklog = 8;
// Counted in buffers, not samples. Sound beyond it is dropped without showing in any counter.
constexpr guint64 AudioBacklog = 50;

} // namespace

// State shared with callbacks on streaming threads. Each app sink holds its own shared_ptr, so the
// state outlives the branch while a sink still needs it; the bus handler has only a raw pointer,
// so abandon must unhook it.
struct CaptureBranch::Shared {
    GstElement *output = nullptr; // the output pipeline (ref)
    GstElement *pipeline = nullptr;
    GstAppSrc *videoSrc = nullptr;
    GstAppSrc *audioSrc = nullptr;

    // One output side per tee: the tee's pad, a queue and the app sink.
    struct Tap {
        // Owned references, null until join fills them and again after leaveOutput, so a
        // half-built tap comes down the same way as a whole one.
        GstElement *tee = nullptr;
        GstPad *teePad = nullptr;
        GstElement *queue = nullptr;
        GstElement *sink = nullptr;
    };
    Tap videoTap;
    Tap audioTap;

    std::mutex lock; // guards closed, base and the pushes against the end
    // Set by leaveOutput and not reset: a branch records once.
    bool closed = false;
    bool hasVideo = true;
    // Output time that becomes zero in the recording, for pictures and sound alike; NONE until the
    // first usable buffer.
    GstClockTime base = GST_CLOCK_TIME_NONE;

    // Frames offered since the start, dropped ones included. Atomic, so the getters need not wait
    // for lock while push copies a picture.
    std::atomic<int64_t> in{0};
    std::atomic<int64_t> dropped{0};

    // Guards eos and failed. Separate from lock, so a bus message does not wait behind a copy in
    // push.
    std::mutex endLock;
    std::condition_variable endReached;
    bool eos = false;
    bool failed = false;
    ErrorFn onError;

    static GstBusSyncReply onBus(GstBus *, GstMessage *message, gpointer self);
    static GstFlowReturn onVideo(GstAppSink *sink, gpointer self);
    static GstFlowReturn onAudio(GstAppSink *sink, gpointer self);
    // Takes a copy of buffer (borrowed) into src, unless the recording has no place for it.
    void push(GstAppSrc *src, GstBuffer *buffer, guint64 backlog, bool video);
    static void release(gpointer data) { delete static_cast<std::shared_ptr<Shared> *>(data); }
};

// Runs on the thread that posts the message, so the end and errors are noticed without a main
// loop. Messages are dropped here rather than queued on the bus.
GstBusSyncReply CaptureBranch::Shared::onBus(GstBus *, GstMessage *message, gpointer self)
{
    auto *d = static_cast<Shared *>(self);
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
        std::lock_guard guard(d->endLock);
        d->eos = true;
        d->endReached.notify_all();
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        const QString text = QStringLiteral("%1: %2").arg(
            QString::fromUtf8(GST_OBJECT_NAME(GST_MESSAGE_SRC(message))),
            QString::fromUtf8(error ? error->message : "error"));
        g_clear_error(&error);
        // Only the first error is reported, and the callback is called after endLock is released,
        // so it may call finished() without deadlock.
        ErrorFn report;
        {
            std::lock_guard guard(d->endLock);
            if (!d->failed) {
                d->failed = true;
                report = d->onError;
            }
            // A failed side never ends by itself; nobody waits for it.
            d->endReached.notify_all();
        }
        if (report)
            report(text);
    }
    // With GST_BUS_DROP the message belongs to the handler, which has to free it.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// Called from both sinks' threads. lock is held through the push itself, so once leaveOutput has
// set closed no buffer can follow the end of stream.
void CaptureBranch::Shared::push(GstAppSrc *src, GstBuffer *buffer, guint64 backlog, bool video)
{
    std::lock_guard guard(lock);
    if (closed)
        return;
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    // With pictures in the plan only a picture sets the start; sound sets it just in a recording
    // without video. A buffer without a time leaves base at NONE.
    if (video || !hasVideo) {
        if (base == GST_CLOCK_TIME_NONE)
            base = pts;
    }
    // Sound from before the first frame has no place in the recording.
    if (base == GST_CLOCK_TIME_NONE || pts == GST_CLOCK_TIME_NONE || pts < base)
        return;
    if (video)
        ++in;
    // The level is checked before copying, so a lagging recording costs the output no picture
    // copies.
    if (gst_app_src_get_current_level_buffers(src) >= backlog) {
        if (video)
            ++dropped;
        return;
    }
    // Pictures are copied whole: the output's frames go back to its pool at once, whatever the
    // recording does. Only a frame the recording takes is copied.
    GstBuffer *copy = video ? gst_buffer_copy_deep(buffer) : gst_buffer_copy(buffer);
    if (!copy)
        return;
    // The copy is restamped, never the output's own buffer: with base at 5.00 s, a frame at 5.04 s
    // is recorded at 0.04 s.
    GST_BUFFER_PTS(copy) = pts - base;
    GST_BUFFER_DTS(copy) = pts - base;
    // Takes over the reference to copy, so there is nothing to unref here.
    gst_app_src_push_buffer(src, copy);
}

// Returns OK whatever happens to the frame: an error here would travel up into the output
// pipeline. The sample keeps the buffer alive until push has copied it.
GstFlowReturn CaptureBranch::Shared::onVideo(GstAppSink *sink, gpointer self)
{
    Shared *d = static_cast<std::shared_ptr<Shared> *>(self)->get();
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    d->push(d->videoSrc, gst_sample_get_buffer(sample), VideoBacklog, true);
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

GstFlowReturn CaptureBranch::Shared::onAudio(GstAppSink *sink, gpointer self)
{
    Shared *d = static_cast<std::shared_ptr<Shared> *>(self)->get();
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    d->push(d->audioSrc, gst_sample_get_buffer(sample), AudioBacklog, false);
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

CaptureBranch::CaptureBranch()
    : d(std::make_shared<Shared>())
{
}

// Still closes the recording properly, so it can block for finish's default timeout; after finish
// or abandon it returns at once.
CaptureBranch::~CaptureBranch()
{
    finish();
}

namespace {

// Must describe the frames exactly as they leave the video tee, since push hands over bare buffers
// without their caps. The caller owns the result.
GstCaps *outputVideoCaps(const OutputGraph &output)
{
    gint num = 0, den = 1;
    gst_util_double_to_fraction(output.frameRate(), &num, &den);
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRA", "width", G_TYPE_INT,
                               output.frameSize().width(), "height", G_TYPE_INT,
                               output.frameSize().height(), "framerate", GST_TYPE_FRACTION, num,
                               den, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
}

GstCaps *outputAudioCaps()
{
    return gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout",
                               G_TYPE_STRING, "interleaved", "channels", G_TYPE_INT,
                               AudioRing::Channels, "rate", G_TYPE_INT, AudioRing::SampleRate,
                               "channel-mask", GST_TYPE_BITMASK, guint64(0x3), nullptr);
}

// Takes over caps.
void setUpSource(GstElement *src, GstCaps *caps, guint64 backlog)
{
    // Buffers bring their own times, so the source must not stamp them. The limit is one above the
    // backlog push enforces, so push's check always acts first, and block is off so that the
    // output's threads never wait here.
    g_object_set(src, "caps", caps, "format", GST_FORMAT_TIME, "is-live", FALSE, "do-timestamp",
                 FALSE, "block", FALSE, "max-buffers", backlog + 1, "max-bytes", guint64(0),
                 nullptr);
    gst_caps_unref(caps);
}

} // namespace

// Returns null on failure with the reason in result: ClassNotRegistered when the description
// cannot be built, Fail otherwise. Once the branch exists, each failure goes through abandon,
// which copes with any stage of set-up.
std::unique_ptr<CaptureBranch> CaptureBranch::attach(OutputGraph &output, Plan plan,
                                                     ErrorFn onError, int32_t *result)
{
    ensureGStreamer();
    *result = status::Fail;
    GstElement *outputPipeline = output.pipeline();
    if (!outputPipeline || !output.isRunning())
        return nullptr;

    GError *error = nullptr;
    // With fatal errors on, a missing element gives an error instead of a partly built pipeline.
    GstElement *pipeline = gst_parse_launch_full(plan.description.toUtf8().constData(), nullptr,
                                                 GST_PARSE_FLAG_FATAL_ERRORS, &error);
    if (!pipeline || error) {
        qWarning("Capture: %s", error ? error->message : "no pipeline");
        g_clear_error(&error);
        if (pipeline)
            gst_object_unref(pipeline);
        *result = status::ClassNotRegistered;
        return nullptr;
    }
    std::unique_ptr<CaptureBranch> branch(new CaptureBranch());
    Shared &s = *branch->d;
    s.pipeline = pipeline;
    s.output = GST_ELEMENT(gst_object_ref(outputPipeline));
    s.hasVideo = plan.video;
    s.onError = std::move(onError);
    if (plan.video) {
        // The description must name its app sources "v" and "a". The reference from the lookup is
        // kept in Shared until abandon.
        GstElement *v = gst_bin_get_by_name(GST_BIN(pipeline), "v");
        s.videoSrc = v ? GST_APP_SRC(v) : nullptr;
        if (s.videoSrc)
            setUpSource(v, outputVideoCaps(output), VideoBacklog);
    }
    if (plan.audio) {
        GstElement *a = gst_bin_get_by_name(GST_BIN(pipeline), "a");
        s.audioSrc = a ? GST_APP_SRC(a) : nullptr;
        if (s.audioSrc)
            setUpSource(a, outputAudioCaps(), AudioBacklog);
    }
    if ((plan.video && !s.videoSrc) || (plan.audio && !s.audioSrc)
        || (plan.configure && !plan.configure(pipeline))) {
        branch->abandon();
        return nullptr;
    }
    // Installed before the state change, so errors during start-up are caught as well.
    GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline));
    gst_bus_set_sync_handler(bus, &Shared::onBus, branch->d.get(), nullptr);
    gst_object_unref(bus);
    // Started before the tees are joined, so the first frames find a running recording.
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        branch->abandon();
        return nullptr;
    }

    // The output side: a dropping queue and an app sink on a new pad of each tee.
    auto join = [&](Shared::Tap &tap, const char *teeName, const char *queueName,
                    const char *sinkName, GstFlowReturn (*onSample)(GstAppSink *, gpointer)) {
        tap.tee = gst_bin_get_by_name(GST_BIN(outputPipeline), teeName);
        tap.queue = gst_element_factory_make("queue", queueName);
        tap.sink = gst_element_factory_make("appsink", sinkName);
        if (!tap.tee || !tap.queue || !tap.sink)
            return false;
        // Sinks the floating references into ones of the branch's own; the bin then takes its own,
        // and the elements stay valid after leaveOutput removes them.
        gst_object_ref_sink(tap.queue);
        gst_object_ref_sink(tap.sink);
        // Leaky 2 throws away the oldest buffers when the queue is full, so the tee, and with it
        // the output, never waits for the recording.
        g_object_set(tap.queue, "max-size-buffers", OutputSideDepth, "max-size-bytes", guint(0),
                     "max-size-time", guint64(0), "leaky", 2, nullptr);
        // No clock wait, since frames should be passed on at once, and no async state change,
        // which would make the running output wait for this sink to preroll.
        g_object_set(tap.sink, "sync", FALSE, "async", FALSE, "enable-last-sample", FALSE,
                     "max-buffers", guint(1), "drop", FALSE, nullptr);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = onSample;
        gst_app_sink_set_callbacks(GST_APP_SINK(tap.sink), &callbacks,
                                   new std::shared_ptr<Shared>(branch->d), &Shared::release);
        gst_bin_add_many(GST_BIN(outputPipeline), tap.queue, tap.sink, nullptr);
        if (!gst_element_link(tap.queue, tap.sink))
            return false;
        // Both elements run before the tee pad is linked; a buffer reaching a stopped element
        // would return a flow error to the tee.
        gst_element_sync_state_with_parent(tap.sink);
        gst_element_sync_state_with_parent(tap.queue);
        tap.teePad = gst_element_request_pad_simple(tap.tee, "src_%u");
        GstPad *queuePad = gst_element_get_static_pad(tap.queue, "sink");
        const bool linked = tap.teePad && gst_pad_link(tap.teePad, queuePad) == GST_PAD_LINK_OK;
        gst_object_unref(queuePad);
        return linked;
    };
    const bool joined
        = (!plan.video || join(s.videoTap, "tee", "capture video", "capture video sink",
                               &Shared::onVideo))
          && (!plan.audio || join(s.audioTap, "audtee", "capture audio", "capture audio sink",
                                  &Shared::onAudio));
    if (!joined) {
        branch->abandon();
        return nullptr;
    }
    *result = status::Ok;
    return branch;
}

// Safe to call twice, as finish does through abandon: each pointer is cleared once released. The
// lock is let go before the elements stop, because stopping waits for their streaming thread,
// which may itself be waiting in push.
void CaptureBranch::leaveOutput()
{
    {
        std::lock_guard guard(d->lock);
        d->closed = true;
    }
    for (Shared::Tap *tap : {&d->videoTap, &d->audioTap}) {
        if (tap->teePad) {
            GstPad *peer = gst_pad_get_peer(tap->teePad);
            if (peer) {
                gst_pad_unlink(tap->teePad, peer);
                gst_object_unref(peer);
            }
            // Gives the pad back to the tee but does not drop the reference from the request; the
            // unref below does.
            gst_element_release_request_pad(tap->tee, tap->teePad);
            gst_object_unref(tap->teePad);
            tap->teePad = nullptr;
        }
        for (GstElement **e : {&tap->queue, &tap->sink}) {
            if (!*e)
                continue;
            gst_element_set_state(*e, GST_STATE_NULL);
            if (GST_OBJECT_PARENT(*e))
                gst_bin_remove(GST_BIN(d->output), *e);
            gst_object_unref(*e);
            *e = nullptr;
        }
        if (tap->tee) {
            gst_object_unref(tap->tee);
            tap->tee = nullptr;
        }
    }
}

// Waits at most timeoutMs for the recording to write out its end, then tears it down regardless.
// Does nothing once the pipeline is gone.
void CaptureBranch::finish(int timeoutMs)
{
    if (!d->pipeline)
        return;
    leaveOutput();
    // Every source needs its own end of stream: the pipeline posts EOS only when all its sinks
    // have received it.
    for (GstAppSrc *src : {d->videoSrc, d->audioSrc}) {
        if (src)
            gst_app_src_end_of_stream(src);
    }
    {
        std::unique_lock guard(d->endLock);
        d->endReached.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                               [this] { return d->eos || d->failed; });
    }
    abandon();
}

// Stops without an end of stream, so whatever the recording still holds is lost unless finish has
// waited first.
void CaptureBranch::abandon()
{
    leaveOutput();
    if (d->pipeline) {
        gst_element_set_state(d->pipeline, GST_STATE_NULL);
        GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(d->pipeline));
        // The handler holds a raw pointer to Shared, and something else may still keep the
        // pipeline or bus alive.
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
    }
    // leaveOutput has already stopped the sinks, so no callback can still be reading these.
    for (GstAppSrc **src : {&d->videoSrc, &d->audioSrc}) {
        if (*src) {
            gst_object_unref(*src);
            *src = nullptr;
        }
    }
    if (d->pipeline) {
        gst_object_unref(d->pipeline);
        d->pipeline = nullptr;
    }
    if (d->output) {
        gst_object_unref(d->output);
        d->output = nullptr;
    }
}

namespace {

// What an encoder was given, for its output to take over.
struct EncoderInput {
    std::mutex lock;
    std::deque<GstClockTime> times; // of frames given and not yet come out
    GstClockTime last = GST_CLOCK_TIME_NONE;
    GstSegment segment{};
    bool haveSegment = false;

    // Far beyond any encoder's look-ahead: keeps the list small whatever an encoder holds
    // back or drops.
    static constexpr size_t MaxPending = 512;

    // Each of the two probes owns a heap-allocated shared_ptr, so the state lives until the later
    // one is removed.
    static void release(gpointer data) { delete static_cast<std::shared_ptr<EncoderInput> *>(data); }
    static EncoderInput &of(gpointer data)
    {
        return **static_cast<std::shared_ptr<EncoderInput> *>(data);
    }

    static GstPadProbeReturn onInput(GstPad *, GstPadProbeInfo *info, gpointer data)
    {
        EncoderInput &in = of(data);
        std::lock_guard guard(in.lock);
        if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
            in.times.push_back(GST_BUFFER_PTS(gst_pad_probe_info_get_buffer(info)));
            // The 513th pending time pushes out the oldest.
            if (in.times.size() > MaxPending)
                in.times.pop_front();
        } else if (GstEvent *event = gst_pad_probe_info_get_event(info)) {
            if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
                const GstSegment *segment = nullptr;
                gst_event_parse_segment(event, &segment);
                gst_segment_copy_into(segment, &in.segment);
                in.haveSegment = true;
            } else if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
                // Flushed frames never come out, and their times would otherwise shift onto later
                // ones.
                in.times.clear();
            }
        }
        return GST_PAD_PROBE_OK;
    }

    // Frames given at 0, 40 and 80 ms leave stamped 0, 40 and 80 ms, whatever times the encoder
    // wrote on them.
    static GstPadProbeReturn onOutput(GstPad *, GstPadProbeInfo *info, gpointer data)
    {
        EncoderInput &in = of(data);
        std::lock_guard guard(in.lock);
        if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
            // Output comes in decoding order: the n-th frame out takes the n-th time in, so
            // the times rise as the muxer needs them. A buffer with no frame behind it (a
            // header) takes the time before.
            GstClockTime time = in.last;
            if (!in.times.empty()) {
                time = in.times.front();
                in.times.pop_front();
            }
            in.last = time;
            // May return a different buffer, so the result has to be stored back into the probe
            // info.
            GstBuffer *buffer = gst_buffer_make_writable(gst_pad_probe_info_get_buffer(info));
            GST_BUFFER_PTS(buffer) = time;
            GST_BUFFER_DTS(buffer) = time;
            GST_PAD_PROBE_INFO_DATA(info) = buffer;
        } else if (GstEvent *event = gst_pad_probe_info_get_event(info)) {
            // The restored times belong to the input's segment; under a segment shifted by the
            // encoder they would map to other running times. The sequence number is kept so the
            // event can still be matched to its origin.
            if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT && in.haveSegment) {
                GstEvent *own = gst_event_new_segment(&in.segment);
                gst_event_set_seqnum(own, gst_event_get_seqnum(event));
                gst_event_unref(event);
                GST_PAD_PROBE_INFO_DATA(info) = own;
            }
        }
        return GST_PAD_PROBE_OK;
    }
};

} // namespace

// Call before data flows, so that input and output are counted from the same frame. A null
// encoder, or one without both pads, is left alone.
void keepEncoderInputTimes(GstElement *encoder)
{
    GstPad *sink = encoder ? gst_element_get_static_pad(encoder, "sink") : nullptr;
    GstPad *src = encoder ? gst_element_get_static_pad(encoder, "src") : nullptr;
    if (sink && src) {
        auto in = std::make_shared<EncoderInput>();
        // Flush events have to be asked for by name; the downstream event type does not include
        // them.
        const auto kinds = GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER
                                           | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM
                                           | GST_PAD_PROBE_TYPE_EVENT_FLUSH);
        gst_pad_add_probe(sink, kinds, &EncoderInput::onInput,
                          new std::shared_ptr<EncoderInput>(in), &EncoderInput::release);
        gst_pad_add_probe(src, kinds, &EncoderInput::onOutput,
                          new std::shared_ptr<EncoderInput>(in), &EncoderInput::release);
    }
    if (sink)
        gst_object_unref(sink);
    if (src)
        gst_object_unref(src);
}

GstElement *CaptureBranch::pipeline() const
{
    return d->pipeline;
}

// The pointer is borrowed: valid until finish or abandon, and not to be unreferenced by the
// caller.
GstElement *CaptureBranch::element(const char *name) const
{
    if (!d->pipeline)
        return nullptr;
    GstElement *e = gst_bin_get_by_name(GST_BIN(d->pipeline), name);
    if (e)
        gst_object_unref(e); // the pipeline keeps it
    return e;
}

int64_t CaptureBranch::framesIn() const
{
    return d->in.load();
}

int64_t CaptureBranch::framesDropped() const
{
    return d->dropped.load();
}

// True only after a proper end of stream; a failed or timed-out recording stays false.
bool CaptureBranch::finished() const
{
    std::lock_guard guard(d->endLock);
    return d->eos;
}

} // namespace pexorin
