#include "player/flc_player.h"

#include "platform/paths.h"
#include "player/graph.h"

#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

// One playing of the file: its pipeline and what its streaming thread needs.
struct FlcPlayer::Run {
    GstElement *pipeline = nullptr;
    QPointer<FlcPlayer> owner;
    int generation = 0;
    int startFrame = 1;
    std::atomic<int> decoded { 0 };
    std::atomic<bool> ended { false };

    ~Run()
    {
        if (pipeline) {
            // Joins the streaming thread, so no callback outlives the run.
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
    }

    void finished()
    {
        if (ended.exchange(true))
            return;
        const QPointer<FlcPlayer> target = owner;
        const int g = generation;
        QMetaObject::invokeMethod(
            target.data(),
            [target, g] {
                if (target)
                    target->finish(g);
            },
            Qt::QueuedConnection);
    }
};

int FlcPlayer::onSample(void *sink, void *data)
{
    auto *run = static_cast<Run *>(data);
    GstSample *sample = gst_app_sink_pull_sample(static_cast<GstAppSink *>(sink));
    if (!sample)
        return GST_FLOW_EOS;
    const int number = ++run->decoded;
    QImage frame;
    GstVideoInfo info;
    GstBuffer *buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (number >= run->startFrame && gst_video_info_from_caps(&info, gst_sample_get_caps(sample))
        && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        frame = QImage(map.data, GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
            GST_VIDEO_INFO_PLANE_STRIDE(&info, 0), QImage::Format_RGB32)
                    .copy();
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    if (!frame.isNull()) {
        const QPointer<FlcPlayer> target = run->owner;
        const int g = run->generation;
        QMetaObject::invokeMethod(
            target.data(),
            [target, g, number, frame] {
                if (target)
                    target->showFrame(g, number, frame);
            },
            Qt::QueuedConnection);
    }
    return GST_FLOW_OK;
}

void FlcPlayer::onEos(void *, void *data)
{
    static_cast<Run *>(data)->finished();
}

int FlcPlayer::onBusMessage(void *, void *message, void *data)
{
    // A file that does not decode ends the animation rather than leave it hanging.
    if (GST_MESSAGE_TYPE(static_cast<GstMessage *>(message)) == GST_MESSAGE_ERROR)
        static_cast<Run *>(data)->finished();
    return GST_BUS_PASS;
}

FlcPlayer::FlcPlayer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

FlcPlayer::~FlcPlayer()
{
    stop();
}

void FlcPlayer::setFileName(const QString &storedPath)
{
    if (storedPath != m_fileName)
        setPlayState(0);
    m_fileName = storedPath;
}

void FlcPlayer::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void FlcPlayer::stop()
{
    ++m_generation;
    m_run.reset();
}

void FlcPlayer::setPlayState(int state)
{
    if (state == 0) {
        m_playState = 0;
        stop();
        return;
    }
    stop();
    m_playState = 1;
    m_started = false;
    m_ended = false;
    pexorin::ensureGStreamer();
    auto run = std::make_unique<Run>();
    run->owner = this;
    run->generation = m_generation;
    run->startFrame = std::max(1, m_startFrame);
    // Small blocks: the decoder reads its header from the first buffer and frames only from
    // the buffers after it, so a file that arrived whole would show nothing.
    GError *error = nullptr;
    run->pipeline = gst_parse_launch(
        "filesrc name=src blocksize=128 ! flxdec ! videoconvert ! video/x-raw,format=BGRx ! "
        "appsink name=sink sync=true max-buffers=4",
        &error);
    if (error)
        g_error_free(error);
    m_run = std::move(run);
    Run *r = m_run.get();
    if (!r->pipeline) {
        r->finished();
        return;
    }
    GstElement *src = gst_bin_get_by_name(GST_BIN(r->pipeline), "src");
    g_object_set(
        src, "location", platform::paths::toNative(m_fileName).toUtf8().constData(), nullptr);
    gst_object_unref(src);
    GstElement *sink = gst_bin_get_by_name(GST_BIN(r->pipeline), "sink");
    GstAppSinkCallbacks callbacks {};
    callbacks.new_sample = [](GstAppSink *s, gpointer d) { return GstFlowReturn(onSample(s, d)); };
    callbacks.eos = [](GstAppSink *s, gpointer d) { onEos(s, d); };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, r, nullptr);
    gst_object_unref(sink);
    GstBus *bus = gst_element_get_bus(r->pipeline);
    gst_bus_set_sync_handler(
        bus,
        [](GstBus *b, GstMessage *m, gpointer d) { return GstBusSyncReply(onBusMessage(b, m, d)); },
        r, nullptr);
    gst_object_unref(bus);
    if (gst_element_set_state(r->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        r->finished();
}

void FlcPlayer::showFrame(int generation, int number, const QImage &frame)
{
    if (generation != m_generation)
        return;
    m_frame = frame;
    m_frameNumber = number;
    update();
    if (!m_started) {
        m_started = true;
        emit StartAnimation();
    }
}

void FlcPlayer::finish(int generation)
{
    if (generation != m_generation || m_ended)
        return;
    m_ended = true;
    emit EndAnimation();
}

void FlcPlayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    if (m_stretch)
        painter.drawImage(rect(), m_frame);
    else
        painter.drawImage(0, 0, m_frame);
}
