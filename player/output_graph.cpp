#include "player/output_graph.h"

#include "player/audio_ring.h"
#include "player/frame_display.h"
#include "player/frame_memory.h"
#include "player/graph.h"
#include "player/output_format.h"
#include "player/process_values.h"

#include <QApplication>
#include <QImage>
#include <QPointer>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace pexorin {

namespace {

// Releases a reference the graph holds and forgets it.
template <typename T>
void dropRef(T *&object)
{
    if (object) {
        gst_object_unref(object);
        object = nullptr;
    }
}

constexpr int BranchQueueDepth = 3;
constexpr int SourceQueueDepth = 8;
// Buffers held outside the pool at most, besides the tap's: the source's queue, the card's
// queue and its own pipelining, the window's frame and the one handed to it, and the frame
// delivered last, which the next one reads.
// A recording's side of the tee holds a few more while it copies them.
constexpr int CaptureSideFrames = 5;
constexpr int PoolSlack = SourceQueueDepth + BranchQueueDepth + 8 + 2 + 1 + CaptureSideFrames;

GstElement *makeElement(const char *factory, const char *name)
{
    GstElement *element = gst_element_factory_make(factory, name);
    if (!element)
        qWarning("Output: GStreamer element %s is missing", factory);
    return element;
}

// A queue that drops its oldest buffer rather than hold up the tee's other branches.
GstElement *makeBranchQueue(const char *name, guint depth)
{
    GstElement *queue = makeElement("queue", name);
    if (queue) {
        g_object_set(queue, "max-size-buffers", depth, "max-size-bytes", guint(0),
            "max-size-time", guint64(0), "leaky", 2, nullptr);
    }
    return queue;
}

// A sink that never holds up the pipeline: no clock, no preroll, no sample kept.
void makeQuietSink(GstElement *sink)
{
    g_object_set(sink, "sync", FALSE, "async", FALSE, "enable-last-sample", FALSE, nullptr);
}

// An app sink that keeps the newest `depth` samples.
void makeDroppingTap(GstElement *sink, guint depth)
{
    g_object_set(sink, "max-buffers", depth, "drop", TRUE, nullptr);
    makeQuietSink(sink);
}

// Shows `visit` the devices of the class with their display names until it returns true.
template <typename Visit>
void visitDevices(const char *deviceClass, Visit visit)
{
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, deviceClass, nullptr);
    if (gst_device_monitor_start(monitor)) {
        GList *devices = gst_device_monitor_get_devices(monitor);
        bool done = false;
        for (GList *item = devices; item && !done; item = item->next) {
            GstDevice *device = GST_DEVICE(item->data);
            gchar *name = gst_device_get_display_name(device);
            done = visit(device, QString::fromUtf8(name));
            g_free(name);
        }
        g_list_free_full(devices, gst_object_unref);
        gst_device_monitor_stop(monitor);
    }
    gst_object_unref(monitor);
}

// The first device of the class named as `matches` wants, made into an element called
// `elementName`; null when there is none.
template <typename Match>
GstElement *createDeviceElement(const char *deviceClass, Match matches, const char *elementName)
{
    GstElement *element = nullptr;
    visitDevices(deviceClass, [&](GstDevice *device, const QString &name) {
        if (matches(name))
            element = gst_device_create_element(device, elementName);
        return element != nullptr;
    });
    return element;
}

// Takes the sink and opens it; a sink listed but not usable (driver gone, in use) counts as
// none: null.
GstElement *openSink(GstElement *sink)
{
    if (!sink)
        return nullptr;
    gst_object_ref_sink(sink);
    if (gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
        return nullptr;
    }
    return sink;
}

// The card whose friendly name starts with "Decklink", made into its sink element and opened;
// null when there is none or it cannot be opened.
GstElement *findCardSink()
{
    return openSink(createDeviceElement("Video/Sink", &isDeckLinkDeviceName, "card"));
}

// The card's audio renderer: the audio sink named like the card's video device with "Video"
// read as "Audio", opened; null when there is no card, no such sink, or it cannot be opened.
GstElement *findCardAudioSink()
{
    QString cardName;
    visitDevices("Video/Sink", [&](GstDevice *, const QString &name) {
        if (isDeckLinkDeviceName(name))
            cardName = name;
        return !cardName.isEmpty();
    });
    if (cardName.isEmpty())
        return nullptr;
    const QString wanted
        = QString(cardName).replace(QStringLiteral("Video"), QStringLiteral("Audio"));
    return openSink(createDeviceElement(
        "Audio/Sink", [&](const QString &name) { return name == wanted; }, "audrender"));
}

// Sinks join the running output without prerolling; a bin's sinks inside it are reached too.
void joinWithoutPreroll(GstElement *sink)
{
    if (GST_IS_BIN(sink)) {
        GstIterator *it = gst_bin_iterate_sinks(GST_BIN(sink));
        GValue item = G_VALUE_INIT;
        while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
            joinWithoutPreroll(GST_ELEMENT(g_value_get_object(&item)));
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(it);
    } else if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "async")) {
        g_object_set(sink, "async", FALSE, nullptr);
    }
}

// The system's audio device, opened; null when there is none usable.
GstElement *findDeviceAudioSink()
{
    return openSink(gst_element_factory_make("autoaudiosink", "audrender"));
}

// The head of an output: its source, the tee and a dropping tap on the tee.
struct OutputHead {
    GstElement *src = nullptr;
    GstElement *tee = nullptr;
    GstElement *tap = nullptr;
};

// Added to the pipeline and linked; empty, with nothing added, when an element is missing.
OutputHead addOutputHead(GstElement *pipeline, const char *srcName, const char *teeName,
    const char *tapName, guint tapDepth)
{
    OutputHead head { makeElement("appsrc", srcName), makeElement("tee", teeName),
        makeElement("appsink", tapName) };
    if (!head.src || !head.tee || !head.tap) {
        for (GstElement *e : { head.src, head.tee, head.tap }) {
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        }
        return {};
    }
    makeDroppingTap(head.tap, tapDepth);
    gst_bin_add_many(GST_BIN(pipeline), head.src, head.tee, head.tap, nullptr);
    gst_element_link(head.src, head.tee);
    gst_element_link(head.tee, head.tap);
    return head;
}

// Hangs the renderer, behind its queue when it has one, on another branch of the tee.
bool addRendererBranch(GstElement *pipeline, GstElement *tee, GstElement *queue,
    GstElement *renderer)
{
    gst_bin_add(GST_BIN(pipeline), renderer);
    if (!queue)
        return gst_element_link(tee, renderer);
    gst_bin_add(GST_BIN(pipeline), queue);
    return gst_element_link_many(tee, queue, renderer, nullptr);
}

// A picture the compositor passed on as the frame, held while the buffer lives.
GstBuffer *sharedPictureBuffer(SharedPicture &&picture, gsize bytes)
{
    auto *hold = new std::shared_ptr<const void>(std::move(picture.keep));
    GstBuffer *buffer = gst_buffer_new();
    gst_buffer_append_memory(buffer,
        gst_memory_new_wrapped(GST_MEMORY_FLAG_READONLY, const_cast<uint8_t *>(picture.pixels),
            bytes, 0, bytes, hold,
            [](gpointer held) { delete static_cast<std::shared_ptr<const void> *>(held); }));
    return buffer;
}

// A buffer showing the pixels of frame, which it holds until it is let go of. The memory is a
// wrapper of its own: a memory shared by two buffers would keep the frame's buffer from
// going back to its pool.
GstBuffer *framesAgain(GstBuffer *frame, const uint8_t *pixels, gsize bytes)
{
    GstBuffer *again = gst_buffer_new();
    gst_buffer_append_memory(again,
        gst_memory_new_wrapped(GST_MEMORY_FLAG_READONLY, const_cast<uint8_t *>(pixels), bytes, 0,
            bytes, gst_buffer_ref(frame), GDestroyNotify(gst_buffer_unref)));
    return again;
}

void releaseMappedFrame(void *info)
{
    auto *mapped = static_cast<GstMapInfo *>(info);
    GstBuffer *buffer = static_cast<GstBuffer *>(mapped->user_data[0]);
    gst_buffer_unmap(buffer, mapped);
    gst_buffer_unref(buffer);
    delete mapped;
}

GstBusSyncReply dropBusMessage(GstBus *, GstMessage *message, gpointer)
{
    // Nobody pops this bus; report errors and drop everything so it never grows.
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        qWarning("Output: %s: %s", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)),
            error ? error->message : "error");
        g_clear_error(&error);
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

} // namespace

struct OutputGraph::Impl {
    int tapDepth = 1;

    GstElement *pipeline = nullptr;
    GstAppSrc *source = nullptr;
    GstAppSink *tap = nullptr;
    GstBufferPool *pool = nullptr;
    GstClock *clock = nullptr;
    GstClockTime baseTime = 0;
    GstClockID deadline = nullptr;

    QSize size;
    double rate = 0;
    bool card = false;
    ViewedFrameSourceFn compose;
    ViewedFrameSourceFn viewedSource; // handed from buildWithView to build
    // The source draws the window's picture; the window is then no branch of the tee.
    bool viewed = false;
    // The window's size while it is shown (width << 32 | height), 0 while it is hidden or gone.
    std::atomic<uint64_t> shownSize { 0 };
    std::array<QImage, 4> views; // the window's pictures, the output's thread only

    // The window is reached on the user-interface thread only, through calls posted to the
    // relay; the relay lives as long as this object, the window may go with its parent.
    QPointer<FrameDisplay> display;
    QObject relay;
    std::mutex frameLock;
    QImage newestFrame;
    QRegion newestChange; // where newestFrame differs from the frame shown before; empty: anywhere
    std::atomic<bool> framePosted { false };

    std::thread thread;
    std::mutex wakeLock; // guards stopping and the deadline's (re)arming
    bool stopping = false;
    std::atomic<int64_t> delivered { 0 };
    std::atomic<int64_t> composeNs { 0 };

    // The sound: its ring outlives builds, its memory does not.
    int32_t audioOutput = 0;
    int audioTapDepth = 50;
    std::shared_ptr<AudioRing> ring = std::make_shared<AudioRing>();
    GstAppSrc *audioSource = nullptr;
    GstAppSink *audioTap = nullptr;
    bool cardAudio = false;
    std::thread audioThread;
    std::mutex audioWakeLock;
    std::condition_variable audioWake;
    bool audioStopping = false;

    bool assemble(int32_t videoOutput, QWidget *displayParent);
    // A picture of the shown size nobody else holds, or null while the window is not shown.
    QImage *freeView();
    QSize shownSizeNow() const;
    // A picture over the buffer's memory, holding the buffer until the picture is let go of.
    QImage sharedFrame(GstBuffer *buffer) const;
    // Hands the picture to the window on the user-interface thread; frames that arrive before
    // it runs replace each other.
    // changed: where the frame differs from the one posted before it, empty for anywhere.
    void postToDisplay(const QImage &frame, const QRegion &changed = {});
    bool assembleAudio();
    void run();
    void runAudio();
    void sendAudioBlock();
    void teardown();
    static GstFlowReturn onDisplaySample(GstAppSink *sink, gpointer self);
};

bool OutputGraph::Impl::assemble(int32_t videoOutput, QWidget *displayParent)
{
    pipeline = gst_pipeline_new("output");
    const OutputHead head = addOutputHead(pipeline, "src", "tee", "tap", guint(tapDepth));
    if (!head.src)
        return false;

    GstCaps *caps = nullptr;
    {
        gint num = 0, den = 1;
        gst_util_double_to_fraction(rate, &num, &den);
        caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRA", "width",
            G_TYPE_INT, size.width(), "height", G_TYPE_INT, size.height(), "framerate",
            GST_TYPE_FRACTION, num, den, "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    }
    g_object_set(head.src, "caps", caps, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp",
        FALSE, "max-buffers", guint64(SourceQueueDepth), "max-bytes", guint64(0), "leaky-type", 2,
        nullptr);
    // Branches that never block (the tap, the window, a fake sink) hang off the tee directly;
    // the card gets a queue so its pace never holds up the others.
    source = GST_APP_SRC(gst_object_ref(head.src));
    tap = GST_APP_SINK(gst_object_ref(head.tap));

    GstElement *renderQueue = nullptr;
    GstElement *renderer = nullptr;
    if (videoOutput == DeckLinkVideoOutput) {
        renderer = findCardSink();
        if (renderer) {
            card = true;
            // The card schedules frames by their time stamps; it joins without prerolling so
            // the live output starts at once.
            g_object_set(renderer, "async", FALSE, nullptr);
            // Mode and pixel format follow the output's caps (size, rate, BGRA).
            gst_util_set_object_arg(G_OBJECT(renderer), "mode", "auto");
            gst_util_set_object_arg(G_OBJECT(renderer), "video-format", "auto");
            renderQueue = makeBranchQueue("cardqueue", BranchQueueDepth);
        }
    }
    if (!renderer) {
        // Without a card the output gets a window of its own; otherwise it lies over the
        // control, sized once to the control's client area.
        const bool ownWindow = videoOutput == DeckLinkVideoOutput;
        if ((ownWindow || displayParent)
            && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            auto *widget = new FrameDisplay(ownWindow ? nullptr : displayParent);
            if (ownWindow) {
                widget->resize(size);
            } else {
                widget->setGeometry(0, 0, displayParent->width(), displayParent->height());
            }
            if (viewed) {
                widget->setShownSizeHook([this](QSize shown) {
                    shownSize = shown.isEmpty()
                        ? 0
                        : uint64_t(shown.width()) << 32 | uint64_t(uint32_t(shown.height()));
                });
            }
            widget->show();
            display = widget;
            renderer = viewed ? nullptr : makeElement("appsink", "display");
            if (renderer) {
                makeDroppingTap(renderer, 1);
                GstAppSinkCallbacks callbacks {};
                callbacks.new_sample = &Impl::onDisplaySample;
                gst_app_sink_set_callbacks(GST_APP_SINK(renderer), &callbacks, this, nullptr);
            }
        } else {
            renderer = makeElement("fakesink", "display");
            if (renderer)
                makeQuietSink(renderer);
        }
    }
    if (renderer && (renderQueue || !card)) {
        if (!addRendererBranch(pipeline, head.tee, renderQueue, renderer))
            qWarning("Output: the renderer does not take the output frames");
        if (card)
            gst_object_unref(renderer); // the bin holds it now
    } else {
        // The output runs on without a renderer, as it does when one cannot be made.
        if (renderQueue)
            gst_object_unref(gst_object_ref_sink(renderQueue));
        if (renderer && card) {
            gst_element_set_state(renderer, GST_STATE_NULL);
            gst_object_unref(renderer);
            card = false;
        } else if (renderer) {
            gst_object_unref(gst_object_ref_sink(renderer));
        }
    }

    // The frames' memory is reused from this pool; the bound covers every holder downstream.
    const uint64_t frameBytes = uint64_t(size.width()) * 4 * uint64_t(size.height());
    if (frameBytes > G_MAXUINT) {
        gst_caps_unref(caps);
        return false;
    }
    pool = gst_buffer_pool_new();
    GstStructure *config = gst_buffer_pool_get_config(pool);
    gst_buffer_pool_config_set_params(
        config, caps, guint(frameBytes), 2, guint(tapDepth + PoolSlack));
    GstAllocator *allocator = newFrameAllocator();
    gst_buffer_pool_config_set_allocator(config, allocator, nullptr);
    gst_object_unref(allocator);
    gst_buffer_pool_set_config(pool, config);
    gst_caps_unref(caps);
    if (!gst_buffer_pool_set_active(pool, TRUE))
        return false;

    GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline));
    gst_bus_set_sync_handler(bus, &dropBusMessage, nullptr, nullptr);
    gst_object_unref(bus);
    return true;
}

bool OutputGraph::Impl::assembleAudio()
{
    const OutputHead head
        = addOutputHead(pipeline, "audsrc", "audtee", "audtap", guint(audioTapDepth));
    if (!head.src)
        return false;
    GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout",
        G_TYPE_STRING, "interleaved", "channels", G_TYPE_INT, AudioRing::Channels, "rate",
        G_TYPE_INT, AudioRing::SampleRate, "channel-mask", GST_TYPE_BITMASK, guint64(0x3),
        nullptr);
    // Blocks leave up to about two blocks behind the clock; the latency covers that, so a
    // device that plays by the clock never sees them late.
    g_object_set(head.src, "caps", caps, "is-live", TRUE, "format", GST_FORMAT_TIME,
        "do-timestamp", FALSE, "min-latency", gint64(100 * GST_MSECOND), "max-bytes",
        guint64(8 * AudioRing::BlockBytes), "leaky-type", 2, nullptr);
    gst_caps_unref(caps);
    audioSource = GST_APP_SRC(gst_object_ref(head.src));
    audioTap = GST_APP_SINK(gst_object_ref(head.tap));

    // The card's renderer takes blocks as fast as its buffers free up, so it paces the
    // sending; a sound device plays by the clock behind a queue of its own.
    GstElement *renderer = nullptr;
    if (audioOutput == DeckLinkAudioOutput)
        renderer = findCardAudioSink();
    cardAudio = renderer != nullptr;
    if (!renderer && qEnvironmentVariableIsEmpty("KELVANE_NO_SOUND"))
        renderer = findDeviceAudioSink();
    GstElement *queue = nullptr;
    if (renderer && !cardAudio)
        queue = makeBranchQueue("audqueue", 8);
    if (!renderer) {
        renderer = makeElement("fakesink", "audrender");
        if (renderer) {
            gst_object_ref_sink(renderer);
            makeQuietSink(renderer);
        }
    } else {
        joinWithoutPreroll(renderer);
    }
    if (renderer) {
        if (!addRendererBranch(pipeline, head.tee, queue, renderer))
            qWarning("Output: the audio renderer does not take the output sound");
        gst_object_unref(renderer); // the bin holds it now
    }
    return true;
}

GstFlowReturn OutputGraph::Impl::onDisplaySample(GstAppSink *sink, gpointer self)
{
    auto *impl = static_cast<Impl *>(self);
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_OK;
    GstBuffer *buffer = gst_buffer_ref(gst_sample_get_buffer(sample));
    gst_sample_unref(sample);
    const QImage frame = impl->sharedFrame(buffer);
    gst_buffer_unref(buffer);
    if (!frame.isNull())
        impl->postToDisplay(frame);
    return GST_FLOW_OK;
}

QSize OutputGraph::Impl::shownSizeNow() const
{
    const uint64_t shown = shownSize.load();
    return { int(shown >> 32), int(shown & 0xffffffffu) };
}

QImage OutputGraph::Impl::sharedFrame(GstBuffer *buffer) const
{
    auto *mapped = new GstMapInfo;
    if (!gst_buffer_map(buffer, mapped, GST_MAP_READ)) {
        delete mapped;
        return {};
    }
    mapped->user_data[0] = gst_buffer_ref(buffer);
    // The picture shares the buffer's memory; the buffer goes back to the pool when the window
    // lets go of the picture.
    return QImage(static_cast<const uchar *>(mapped->data), size.width(), size.height(),
        size.width() * 4, QImage::Format_ARGB32_Premultiplied, &releaseMappedFrame, mapped);
}

QImage *OutputGraph::Impl::freeView()
{
    const QSize wanted = shownSizeNow();
    if (wanted.isEmpty())
        return nullptr;
    // A picture the window let go of is reused; the window holds two at most.
    for (QImage &view : views) {
        if (view.size() == wanted && view.isDetached())
            return &view;
    }
    for (QImage &view : views) {
        if (view.isNull() || view.size() != wanted) {
            // In frame memory, so that a display server can take it from there too.
            view = framePicture(wanted.width(), wanted.height());
            if (view.isNull() || !view.reinterpretAsFormat(QImage::Format_RGB32))
                return nullptr;
            return &view;
        }
    }
    return nullptr;
}

void OutputGraph::Impl::postToDisplay(const QImage &frame, const QRegion &changed)
{
    QImage replaced;
    {
        std::lock_guard<std::mutex> guard(frameLock);
        replaced = std::exchange(newestFrame, frame);
        // A frame replaced before it was shown leaves its changes to the one after it.
        if (replaced.isNull())
            newestChange = changed;
        else if (!newestChange.isEmpty() && !changed.isEmpty())
            newestChange += changed;
        else
            newestChange = QRegion();
    }
    // One posted call at a time: frames that arrive before it runs replace each other.
    Impl *impl = this;
    if (!impl->framePosted.exchange(true)) {
        QMetaObject::invokeMethod(
            &impl->relay,
            [impl] {
                impl->framePosted = false;
                QImage newest;
                QRegion changed;
                {
                    std::lock_guard<std::mutex> guard(impl->frameLock);
                    newest = std::move(impl->newestFrame);
                    impl->newestFrame = QImage();
                    changed = std::exchange(impl->newestChange, QRegion());
                }
                if (FrameDisplay *display = impl->display.data(); display && !newest.isNull())
                    display->showFrame(newest, changed);
            },
            Qt::QueuedConnection);
    }
}

void OutputGraph::Impl::run()
{
    const int stride = size.width() * 4;
    const gsize frameBytes = gsize(stride) * gsize(size.height());
    // The frame delivered last stays readable for the next one: where the compositor's base
    // leaves pixels undrawn they keep what that frame held.
    GstBuffer *last = nullptr;
    struct Release {
        GstBuffer *&buffer;
        ~Release()
        {
            if (buffer)
                gst_buffer_unref(buffer);
        }
    } releaseLast{last};
    // The frame before went to the window as it is: the next one need only tell its changes.
    bool lastShared = false;
    for (int64_t n = 0;; ++n) {
        const int64_t start = frameTime100ns(n, rate);
        const int64_t next = frameTime100ns(n + 1, rate);
        bool sharingFrame = false;
        {
            std::lock_guard<std::mutex> guard(wakeLock);
            if (stopping)
                return;
            // Absolute deadlines on the pipeline's clock, so the output never drifts; a late
            // frame is composed at once and the following ones catch up.
            if (deadline)
                gst_clock_single_shot_id_reinit(
                    clock, deadline, baseTime + GstClockTime(start) * 100);
            else
                deadline
                    = gst_clock_new_single_shot_id(clock, baseTime + GstClockTime(start) * 100);
        }
        if (gst_clock_id_wait(deadline, nullptr) == GST_CLOCK_UNSCHEDULED)
            return;

        GstBuffer *buffer = nullptr;
        if (gst_buffer_pool_acquire_buffer(pool, &buffer, nullptr) != GST_FLOW_OK)
            return; // flushing: the output is being stopped
        GstMapInfo map;
        bool repeated = false;
        SharedPicture shared;
        if (gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
            GstMapInfo before;
            const bool hasBefore = last && gst_buffer_map(last, &before, GST_MAP_READ);
            if (compose && map.size >= frameBytes) {
                const auto began = std::chrono::steady_clock::now();
                // A window showing the frame at its own size shows the output's buffer itself:
                // no picture of its own is made.
                sharingFrame = viewed && shownSizeNow() == size;
                QImage *picture = viewed && !sharingFrame ? freeView() : nullptr;
                FrameView view;
                if (picture)
                    view = { picture->bits(), int(picture->bytesPerLine()), picture->width(),
                        picture->height() };
                const uint8_t *previous
                    = hasBefore && before.size >= frameBytes ? before.data : nullptr;
                repeated = !compose(map.data, stride, size.width(), size.height(), n, previous,
                    picture ? &view : nullptr, &shared);
                composeNs += std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now() - began).count();
                if (!repeated && picture)
                    postToDisplay(*picture);
            } else
                std::memset(map.data, 0, map.size);
            gst_buffer_unmap(buffer, &map);
            const QRegion changed = lastShared ? std::move(shared.changed) : QRegion();
            if (shared.pixels) {
                // The pool's buffer goes back unwritten.
                gst_buffer_unref(buffer);
                buffer = sharedPictureBuffer(std::move(shared), frameBytes);
            }
            if (repeated) {
                // The frame before goes out again: the pool's buffer returns unwritten.
                gst_buffer_unref(buffer);
                buffer = framesAgain(last, before.data, frameBytes);
            }
            if (hasBefore)
                gst_buffer_unmap(last, &before);
            if (!repeated) {
                lastShared = false;
                if (sharingFrame) {
                    if (const QImage frame = sharedFrame(buffer); !frame.isNull()) {
                        postToDisplay(frame, changed);
                        lastShared = true;
                    }
                }
            }
        }
        GST_BUFFER_PTS(buffer) = GstClockTime(start) * 100;
        GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
        GST_BUFFER_DURATION(buffer) = GstClockTime(next - start) * 100;
        GST_BUFFER_OFFSET(buffer) = guint64(n);
        GST_BUFFER_OFFSET_END(buffer) = guint64(n + 1);
        delivered.store(n + 1);
        if (!repeated) {
            if (last)
                gst_buffer_unref(last);
            last = gst_buffer_ref(buffer);
        }
        gst_app_src_push_buffer(source, buffer);
    }
}

void OutputGraph::Impl::runAudio()
{
    // The card is polled every millisecond; a sound device is woken when its next block is due.
    std::chrono::milliseconds wait(1);
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(audioWakeLock);
            if (wait.count() > 0)
                audioWake.wait_for(guard, wait, [this] { return audioStopping; });
            if (audioStopping)
                return;
        }
        if (cardAudio) {
            // Two blocks waiting are the card's two buffers: wait for one to free up.
            if (gst_app_src_get_current_level_bytes(audioSource) >= 2 * guint64(AudioRing::BlockBytes))
                continue;
        } else {
            // Keep the sound delivered no more than about 40 ms behind the clock.
            const GstClockTime now = gst_clock_get_time(clock);
            const int64_t nowMs = now > baseTime ? int64_t((now - baseTime) / GST_MSECOND) : 0;
            const int64_t dueMs = ring->streamEndTime() / 10000 + 40;
            if (dueMs >= nowMs) {
                wait = std::chrono::milliseconds(std::clamp<int64_t>(dueMs - nowMs + 1, 1, 40));
                continue;
            }
            // Whether another is due is told at once after a block, without a wake-up of its
            // own; catching up sends at most two blocks a millisecond.
            wait = std::chrono::milliseconds(wait.count() == 0 ? 1 : 0);
        }
        sendAudioBlock();
    }
}

void OutputGraph::Impl::sendAudioBlock()
{
    AudioRing::Block block = ring->takeBlock();
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, gsize(block.bytes), nullptr);
    if (!buffer)
        return;
    gst_buffer_fill(buffer, 0, block.samples.data(), gsize(block.bytes));
    GST_BUFFER_PTS(buffer) = GstClockTime(block.start) * 100;
    GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DURATION(buffer) = GstClockTime(block.end - block.start) * 100;
    gst_app_src_push_buffer(audioSource, buffer);
}

void OutputGraph::Impl::teardown()
{
    {
        std::lock_guard<std::mutex> guard(wakeLock);
        stopping = true;
        if (deadline)
            gst_clock_id_unschedule(deadline);
    }
    {
        std::lock_guard<std::mutex> guard(audioWakeLock);
        audioStopping = true;
    }
    audioWake.notify_all();
    if (pool)
        gst_buffer_pool_set_flushing(pool, TRUE);
    if (thread.joinable())
        thread.join();
    if (audioThread.joinable())
        audioThread.join();
    ring->release();

    if (pipeline) {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline));
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
    }
    delete display.data();
    display = nullptr;
    {
        std::lock_guard<std::mutex> guard(frameLock);
        newestFrame = QImage();
        newestChange = QRegion();
    }
    // A hand-over still queued finds no window and no frame.
    framePosted = false;

    if (deadline) {
        gst_clock_id_unref(deadline);
        deadline = nullptr;
    }
    dropRef(clock);
    dropRef(source);
    dropRef(tap);
    dropRef(audioSource);
    dropRef(audioTap);
    dropRef(pipeline);
    if (pool) {
        gst_buffer_pool_set_active(pool, FALSE);
        gst_object_unref(pool);
        pool = nullptr;
    }
    compose = nullptr;
    views = {};
    card = false;
    cardAudio = false;
    stopping = false;
    audioStopping = false;
}

OutputGraph::OutputGraph()
    : d(std::make_unique<Impl>())
{
}

OutputGraph::~OutputGraph()
{
    stop();
}

void OutputGraph::setTapDepth(int frames)
{
    d->tapDepth = std::max(1, frames);
}

void OutputGraph::setAudioOutput(int32_t audioOutput)
{
    d->audioOutput = audioOutput;
}

void OutputGraph::setAudioTapDepth(int blocks)
{
    d->audioTapDepth = std::max(1, blocks);
}

bool OutputGraph::build(int width, int height, double fps, int32_t videoOutput,
    FrameSourceFn source, QWidget *displayParent)
{
    ViewedFrameSourceFn viewedSource = std::exchange(d->viewedSource, {});
    stop();
    ensureGStreamer();
    if (width <= 0 || height <= 0)
        return false;

    double rate = fps;
    if (videoOutput == DeckLinkVideoOutput) {
        rate = DeckLinkFrameRate;
        processValues().ScrollStepFactor = 2;
    } else {
        processValues().ScrollStepFactor = 1;
    }
    // A rate of 0 or less has no frame period; run at the usual rate instead.
    if (!std::isfinite(rate) || rate <= 0)
        rate = DeckLinkFrameRate;

    d->size = QSize(width, height);
    d->rate = rate;
    d->viewed = bool(viewedSource);
    if (d->viewed) {
        d->compose = std::move(viewedSource);
    } else if (source) {
        d->compose = [source = std::move(source)](uint8_t *bgra, int stride, int w, int h,
                         int64_t n, const uint8_t *previous,
                         const FrameView *, SharedPicture *) {
            source(bgra, stride, w, h, n, previous);
            return true;
        };
    }
    d->delivered = 0;
    d->composeNs = 0;
    if (!d->assemble(videoOutput, displayParent) || !d->assembleAudio()) {
        stop();
        return false;
    }
    if (gst_element_set_state(d->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        qWarning("Output: the output pipeline does not run");
        stop();
        return false;
    }
    // Every sink joins without prerolling, so the pipeline is playing now and its base time
    // is the origin of the frames' deadlines.
    d->clock = gst_pipeline_get_clock(GST_PIPELINE(d->pipeline));
    if (!d->clock)
        d->clock = gst_system_clock_obtain();
    d->baseTime = gst_element_get_base_time(d->pipeline);
    if (d->baseTime == 0 || d->baseTime == GST_CLOCK_TIME_NONE)
        d->baseTime = gst_clock_get_time(d->clock);
    d->ring->allocate();
    // Named, so profiles and thread lists tell the output's work from the host's.
    d->thread = std::thread([impl = d.get()] {
        pthread_setname_np(pthread_self(), "output-video");
        impl->run();
    });
    d->audioThread = std::thread([impl = d.get()] {
        pthread_setname_np(pthread_self(), "output-audio");
        impl->runAudio();
    });
    return true;
}

bool OutputGraph::buildWithView(int width, int height, double fps, int32_t videoOutput,
    ViewedFrameSourceFn source, QWidget *displayParent)
{
    d->viewedSource = std::move(source);
    return build(width, height, fps, videoOutput, nullptr, displayParent);
}

void OutputGraph::stop()
{
    d->teardown();
}

bool OutputGraph::isRunning() const
{
    return d->thread.joinable();
}

bool OutputGraph::usesCard() const
{
    return d->card;
}

double OutputGraph::frameRate() const
{
    return d->rate;
}

QSize OutputGraph::frameSize() const
{
    return d->size;
}

int64_t OutputGraph::frameCounter() const
{
    return d->delivered.load();
}

double OutputGraph::composeMs() const
{
    return double(d->composeNs.load()) / 1e6;
}

FrameDisplay *OutputGraph::display() const
{
    return d->display.data();
}

std::optional<TapFrame> OutputGraph::pullTapFrame(int timeoutMs)
{
    if (!d->tap)
        return std::nullopt;
    GstSample *sample = gst_app_sink_try_pull_sample(d->tap, GstClockTime(timeoutMs) * GST_MSECOND);
    if (!sample)
        return std::nullopt;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    TapFrame frame;
    frame.width = d->size.width();
    frame.height = d->size.height();
    frame.stride = frame.width * 4;
    frame.pts = GST_BUFFER_PTS(buffer);
    frame.duration = GST_BUFFER_DURATION(buffer);
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        frame.bytes.assign(map.data, map.data + map.size);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return frame;
}

std::shared_ptr<AudioRing> OutputGraph::audioRing() const
{
    return d->ring;
}

bool OutputGraph::usesCardAudio() const
{
    return d->cardAudio;
}

std::optional<TapAudioBlock> OutputGraph::pullTapAudio(int timeoutMs)
{
    if (!d->audioTap)
        return std::nullopt;
    GstSample *sample
        = gst_app_sink_try_pull_sample(d->audioTap, GstClockTime(timeoutMs) * GST_MSECOND);
    if (!sample)
        return std::nullopt;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    TapAudioBlock block;
    block.pts = GST_BUFFER_PTS(buffer);
    block.duration = GST_BUFFER_DURATION(buffer);
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        block.samples.resize(map.size / 2);
        std::memcpy(block.samples.data(), map.data, block.samples.size() * 2);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return block;
}

GstElement *OutputGraph::pipeline() const
{
    return isRunning() ? d->pipeline : nullptr;
}

} // namespace pexorin
