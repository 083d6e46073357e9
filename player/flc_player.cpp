/*
 * Plays an FLC animation in a widget through a GStreamer pipeline, after walking the file's chunks
 * to check them. Each start builds a Run with its own pipeline, whose streaming thread copies
 * decoded frames and queues them to the widget's thread, where showFrame and finish update the
 * widget and raise the signals. Stopping raises the generation number, so calls still queued from
 * an earlier run are ignored. A missing, damaged or undecodable file ends in EndAnimation just as
 * a finished one does.
 */
#include "player/flc_player.h"

#include "platform/paths.h"
#include "player/graph.h"

#include <QFile>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

namespace {

// Frames start after the 128-byte file header. Each chunk begins with a four-byte length and a
// two-byte type, and a frame's 16-byte header holds its chunk count at offset 6.
constexpr int kHeaderSize = 128;
constexpr int kFrameHeaderSize = 16;
constexpr int kChunkHeaderSize = 6;
constexpr quint16 kFrameChunk = 0xF1FA;
constexpr quint16 kColour256 = 4;
constexpr quint16 kColour64 = 11;

// Reads low byte first: the bytes FA F1 give 0xF1FA. The casts through uint8_t stop a signed char
// from spreading its sign into the high byte. The caller makes sure that at + 1 is within the
// array.
quint16 u16At(const QByteArray &b, qsizetype at)
{
    return quint16(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

quint32 u32At(const QByteArray &b, qsizetype at)
{
    return quint32(u16At(b, at)) | quint32(u16At(b, at + 2)) << 16;
}

// A palette chunk's packets (skip, count with 0 for 256, three bytes a colour) within its data.
bool paletteFits(const QByteArray &data)
{
    // The first two bytes are the packet count. One packet with count byte 0 needs 2 + 2 + 3 * 256
    // = 772 bytes; with 771 the check fails.
    if (data.size() < 2)
        return false;
    qsizetype at = 2;
    for (int packet = u16At(data, 0); packet > 0; --packet) {
        if (at + 2 > data.size())
            return false;
        const int count = uint8_t(data[at + 1]) == 0 ? 256 : uint8_t(data[at + 1]);
        at += 2 + 3 * count;
        if (at > data.size())
            return false;
    }
    return true;
}

// The decoder reads chunk after chunk from the end of the header and trusts each palette's
// counts: a palette that claims more colours than it holds is read past its buffer.
QString damageOf(QFile &file)
{
    const qint64 size = file.size();
    // Fewer than six bytes left at the end cannot hold a chunk header and are ignored. The frame
    // number used in the messages counts every top-level chunk, whatever its type.
    for (qint64 at = kHeaderSize, frame = 1; at + kChunkHeaderSize <= size; ++frame) {
        file.seek(at);
        const QByteArray head = file.read(kFrameHeaderSize);
        if (head.size() < kChunkHeaderSize)
            return QStringLiteral("is damaged: it cannot be read");
        const qint64 length = u32At(head, 0);
        // A length includes its own header, so anything under 6 is refused; a length of 0 would
        // keep the loop at the same place for ever. The 64-bit sum cannot wrap.
        if (length < kChunkHeaderSize || at + length > size)
            return QStringLiteral("is damaged: frame %1 runs past the end of the file").arg(frame);
        if (u16At(head, 4) == kFrameChunk) {
            if (length < kFrameHeaderSize || head.size() < kFrameHeaderSize)
                return QStringLiteral("is damaged: frame %1 is too short").arg(frame);
            qint64 chunk = at + kFrameHeaderSize;
            for (int n = u16At(head, 6); n > 0; --n) {
                file.seek(chunk);
                const QByteArray sub = file.read(kChunkHeaderSize);
                // A short read becomes length 0, which the next test refuses.
                const qint64 subLength = sub.size() == kChunkHeaderSize ? u32At(sub, 0) : 0;
                if (subLength < kChunkHeaderSize || chunk + subLength > at + length)
                    return QStringLiteral("is damaged: a chunk of frame %1 runs past the frame")
                        .arg(frame);
                const quint16 type = u16At(sub, 4);
                // The read continues right after the chunk header, so it yields just the palette
                // data; other chunk types are passed over without reading their contents.
                if ((type == kColour256 || type == kColour64)
                    && !paletteFits(file.read(subLength - kChunkHeaderSize)))
                    return QStringLiteral(
                        "is damaged: a palette of frame %1 claims more colours than it holds")
                        .arg(frame);
                chunk += subLength;
            }
        }
        at += length;
    }
    return {};
}

} // namespace

// Returns an empty string for a file that may be played, otherwise the end of a sentence about it.
// The magic number is tested before the chunks are walked.
QString FlcPlayer::fileFault(const QString &storedPath)
{
    QFile file(platform::paths::toNative(storedPath));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("is missing or does not read");
    const QByteArray head = file.read(kHeaderSize);
    if (head.size() < kHeaderSize)
        return QStringLiteral("is missing or does not read");
    const quint16 magic = u16At(head, 4);
    if (magic != 0xAF11 && magic != 0xAF12)
        return QStringLiteral("is missing or does not read");
    return damageOf(file);
}

// One playing of the file: its pipeline and what its streaming thread needs.
struct FlcPlayer::Run {
    // Stays null when the file is refused or the pipeline cannot be built; the destructor then has
    // nothing to stop.
    GstElement *pipeline = nullptr;
    QPointer<FlcPlayer> owner;
    int generation = 0;
    int startFrame = 1;
    // Counts every decoded frame, including those before startFrame.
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
        // End of stream, a bus error and a failed start can all arrive for one run; the exchange
        // lets only the first through.
        if (ended.exchange(true))
            return;
        // Copied because the run may be gone by the time the queued call is delivered.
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
    // Frames before the start frame are decoded but not shown: with a start frame of 5, the first
    // four only advance the count.
    if (number >= run->startFrame && gst_video_info_from_caps(&info, gst_sample_get_caps(sample))
        && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // QImage only borrows the mapped memory here, so the deep copy must be made before the
        // buffer is unmapped. On a little-endian machine BGRx bytes are laid out as Format_RGB32.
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
    // Qt then leaves the background alone, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

FlcPlayer::~FlcPlayer()
{
    stop();
}

void FlcPlayer::setFileName(const QString &storedPath)
{
    // Stops the old file's run before the name changes; setting the same name again leaves it
    // playing.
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
    // Makes calls already queued stale, while the reset waits for the streaming thread to end.
    ++m_generation;
    m_run.reset();
}

void FlcPlayer::setPlayState(int state)
{
    // Any state other than 0 starts again from the beginning, even while a run is playing.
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
    // Frames are numbered from 1, so a start frame of 0 or less means the first.
    run->startFrame = std::max(1, m_startFrame);
    if (!fileFault(m_fileName).isEmpty()) {
        m_run = std::move(run);
        // The end is queued, so EndAnimation reaches the host only after this call has returned.
        m_run->finished();
        return;
    }
    // Small blocks: the decoder reads its header from the first buffer and frames only from
    // the buffers after it, so a file that arrived whole would show nothing.
    GError *error = nullptr;
    // sync=true shows frames at their timestamps instead of as fast as they decode, and
    // max-buffers=4 limits how many decoded frames wait in the sink.
    run->pipeline = gst_parse_launch(
        "filesrc name=src blocksize=128 ! flxdec ! videoconvert ! video/x-raw,format=BGRx ! "
        "appsink name=sink sync=true max-buffers=4",
        &error);
    // gst_parse_launch can set an error and still return a pipeline, so only a null pipeline
    // counts as failure below.
    if (error)
        g_error_free(error);
    m_run = std::move(run);
    // The callbacks keep this raw pointer; it stays valid because the run's destructor stops the
    // pipeline before the memory goes.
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
    // Callbacks and bus handler are in place before the pipeline plays, so no early frame, end or
    // error is missed.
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
    // StartAnimation comes with the first frame shown, not with the start of the pipeline; a run
    // that shows none never raises it.
    if (!m_started) {
        m_started = true;
        emit StartAnimation();
    }
}

void FlcPlayer::finish(int generation)
{
    if (generation != m_generation || m_ended)
        return;
    // Set before the signal: a handler that starts a new run clears the flag, and it must stay
    // cleared.
    m_ended = true;
    emit EndAnimation();
}

void FlcPlayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // Stretching fills the widget without keeping the proportions; otherwise the frame is drawn at
    // its own size from the top left corner, with black around it.
    if (m_stretch)
        painter.drawImage(rect(), m_frame);
    else
        painter.drawImage(0, 0, m_frame);
}
