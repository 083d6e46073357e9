/*
 * Makes small media files from GStreamer's test sources and gives tests the means to wait for a
 * pipeline's end, to watch object lifetimes and to measure the process. makeMedia has pipelineFor
 * turn a kind and a clip into a pipeline text by way of the recipe table, and runToEnd parses that
 * text and runs it until its end, an error or a time limit. The waiting functions poll and let
 * Qt's event loop run between two looks, so they belong on a thread where that is allowed.
 */
#include "player/tests/media_fixtures.h"

#include <gst/gst.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <vector>

#include <unistd.h>

namespace media_fixtures {

namespace {

// Without a mux the one chain writes straight to the file, so such a recipe can have either video
// or audio but not both.
struct Recipe {
    Media kind;
    const char *video; // encoder chain, nullptr: no picture
    const char *audio; // encoder chain, nullptr: no sound
    const char *mux;   // nullptr: the encoder writes the file itself
};

constexpr Recipe recipes[] = {
    {Media::Avi, "avenc_mpeg4", "audioconvert ! audio/x-raw,format=S16LE", "avimux"},
    {Media::AviDv, "avenc_dvvideo", nullptr, "avimux"},
    {Media::Wmv, "avenc_wmv2", "audioconvert ! avenc_wmav2", "asfmux"},
    // libav's MPEG-2 encoder refuses the rate it is given here; mjpegtools' one takes it.
    {Media::MpegTs, "mpeg2enc ! mpegvideoparse", "audioconvert ! avenc_mp2 ! mpegaudioparse",
     "mpegtsmux"},
    {Media::MpegPs, "mpeg2enc ! mpegvideoparse", "audioconvert ! avenc_mp2 ! mpegaudioparse",
     "mpegpsmux"},
    // 4:2:0 as broadcast clips are (the encoder would otherwise keep the source's 4:4:4).
    {Media::Mp4, "video/x-raw,format=I420 ! x264enc speed-preset=ultrafast key-int-max=5", "audioconvert ! avenc_aac",
     "mp4mux"},
    {Media::Mkv, "video/x-raw,format=I420 ! x264enc speed-preset=ultrafast key-int-max=5", "audioconvert ! vorbisenc",
     "matroskamux"},
    {Media::Wav, nullptr, "audioconvert ! wavenc", nullptr},
    // The Xing header gives the file its length.
    {Media::Mp3, nullptr, "audioconvert ! lamemp3enc ! xingmux", nullptr},
    {Media::Png, "pngenc snapshot=true", nullptr, nullptr},
    {Media::Jpeg, "jpegenc snapshot=true", nullptr, nullptr},
};

const Recipe &recipeFor(Media kind)
{
    for (const Recipe &r : recipes) {
        if (r.kind == kind)
            return r;
    }
    // Each Media value has a recipe above; one added to the enum without would be made as the
    // first entry, Avi.
    return recipes[0];
}

} // namespace

// For an Mp4 of one second at 25 frames this gives the mux, named m, with its filesink first, then
// a video branch of 25 buffers and a sound branch of 100. Both branches end in "m.", which links
// them to the mux by that name.
QString pipelineFor(const QString &path, Media kind, const Clip &clip)
{
    const Recipe &r = recipeFor(kind);
    const bool dv = kind == Media::AviDv;
    const int width = dv ? 720 : clip.width;
    const int height = dv ? 576 : clip.height;
    const int fps = dv ? 25 : clip.fps;
    const bool still = kind == Media::Png || kind == Media::Jpeg;
    // At least one, since a very short clip rounds to none: 0.01 s at 25 frames is 0.25.
    const int frames = still ? 1 : std::max(1, int(std::lround(clip.seconds * fps)));
    const QString sink = QStringLiteral("filesink location=\"%1\"").arg(path);
    const QString target = r.mux ? QStringLiteral("m.") : sink;

    QString description;
    if (r.mux)
        description += QStringLiteral("%1 name=m ! %2 ").arg(r.mux, sink);
    if (r.video) {
        // The colour is widened to opaque ARGB, so 0x0000ff becomes 0xff0000ff; -1 is sorted out
        // before, as the cast would make it white.
        const QString pattern = clip.colour < 0
                                    ? QStringLiteral("pattern=smpte")
                                    : QStringLiteral("pattern=solid-color foreground-color=0x%1")
                                          .arg(0xff000000u | uint32_t(clip.colour), 8, 16,
                                               QLatin1Char('0'));
        // The chain and the target go in by one call, so a percent sign in the path is not taken
        // for a placeholder.
        description += QStringLiteral("videotestsrc num-buffers=%1 %2 ! "
                                      "video/x-raw,width=%3,height=%4,framerate=%5/1 ! "
                                      "videoconvert ! %6 ! queue ! %7 ")
                           .arg(frames)
                           .arg(pattern)
                           .arg(width)
                           .arg(height)
                           .arg(fps)
                           .arg(QString::fromLatin1(r.video), target);
    }
    // Sound-only kinds get their tone even when the clip asks for none, else the description would
    // be empty.
    if (r.audio && (clip.audio || !r.video)) {
        // 10 ms buffers of a 440 Hz tone.
        description += QStringLiteral("audiotestsrc num-buffers=%1 samplesperbuffer=480 ! "
                                      "audio/x-raw,rate=48000,channels=2 ! %2 ! queue ! %3 ")
                           .arg(std::max(1, int(std::lround(clip.seconds * 100))))
                           .arg(QString::fromLatin1(r.audio), target);
    }
    return description;
}

bool makeMedia(const QString &path, Media kind, const Clip &clip, QString *error)
{
    return runToEnd(pipelineFor(path, kind, clip), error);
}

bool runToEnd(const QString &description, QString *error)
{
    gst_init(nullptr, nullptr);
    GError *parseError = nullptr;
    GstElement *pipeline = gst_parse_launch(description.toUtf8().constData(), &parseError);
    // The parser can return a pipeline together with an error, so either sign counts as failure
    // and both are released.
    if (!pipeline || parseError) {
        if (error)
            *error = parseError ? QString::fromUtf8(parseError->message) : QStringLiteral("parse");
        g_clear_error(&parseError);
        if (pipeline)
            gst_object_unref(pipeline);
        return false;
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(pipeline);
    // The pipeline posts its end only when its sinks have all reached it, so the file sink has
    // taken the whole stream by then. Null means that the minute ran out.
    GstMessage *m = gst_bus_timed_pop_filtered(
        bus, 60 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool ok = m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS;
    if (m && !ok && error) {
        GError *e = nullptr;
        gst_message_parse_error(m, &e, nullptr);
        *error = e ? QString::fromUtf8(e->message) : QString();
        g_clear_error(&e);
    } else if (!m && error) {
        *error = QStringLiteral("timed out");
    }
    if (m)
        gst_message_unref(m);
    gst_object_unref(bus);
    // An element must be back in the null state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok;
}

ObjectWatch::ObjectWatch() : m_alive(std::make_shared<std::atomic<int>>(0)) {}

void ObjectWatch::watch(void *gobject)
{
    if (!gobject)
        return;
    // Counted first, so that a release on another thread cannot bring the count below zero.
    ++*m_alive;
    // The count travels with the reference, so an object outliving the watch finds it still.
    g_object_weak_ref(
        G_OBJECT(gobject),
        [](gpointer data, GObject *) {
            // Runs once, on the thread that drops the last reference, and frees the pointer copy
            // made for this one object.
            auto *count = static_cast<std::shared_ptr<std::atomic<int>> *>(data);
            --**count;
            delete count;
        },
        new std::shared_ptr<std::atomic<int>>(m_alive));
}

int ObjectWatch::alive() const
{
    return m_alive->load();
}

bool ObjectWatch::waitUntilAliveAtMost(int count, int ms) const
{
    QDeadlineTimer deadline(ms);
    // The event loop runs during the pause, so releases queued there can happen; the comparison
    // after the loop catches one that came in the last pause.
    while (alive() > count && !deadline.hasExpired())
        QTest::qWait(10);
    return alive() <= count;
}

namespace {

bool anyTaskStarted(GstElement *element)
{
    bool started = false;
    GstIterator *pads = gst_element_iterate_pads(element);
    GValue item = G_VALUE_INIT;
    while (!started && gst_iterator_next(pads, &item) == GST_ITERATOR_OK) {
        auto *pad = GST_PAD(g_value_get_object(&item));
        // Another thread can clear the task while it is looked at, so the pointer is read under
        // the pad's lock and referenced; its state can then be read without the lock.
        GST_OBJECT_LOCK(pad);
        GstTask *task = GST_PAD_TASK(pad);
        if (task)
            gst_object_ref(task);
        GST_OBJECT_UNLOCK(pad);
        if (task) {
            started = gst_task_get_state(task) == GST_TASK_STARTED;
            gst_object_unref(task);
        }
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(pads);
    return started;
}

// The elements an iterator yields, each with a reference of its own; read again from the start
// when the bin changes underneath.
std::vector<GstElement *> elementsOf(GstIterator *it)
{
    std::vector<GstElement *> elements;
    GValue item = G_VALUE_INIT;
    for (;;) {
        const GstIteratorResult r = gst_iterator_next(it, &item);
        if (r == GST_ITERATOR_RESYNC) {
            // The pass starts over, so the references taken so far are dropped; kept, they would
            // leak and list elements twice.
            for (GstElement *e : elements)
                gst_object_unref(e);
            elements.clear();
            gst_iterator_resync(it);
            continue;
        }
        if (r != GST_ITERATOR_OK)
            break;
        elements.push_back(GST_ELEMENT(g_value_dup_object(&item)));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return elements;
}

bool streaming(GstElement *pipeline)
{
    bool started = anyTaskStarted(pipeline);
    if (GST_IS_BIN(pipeline)) {
        for (GstElement *e : elementsOf(gst_bin_iterate_recurse(GST_BIN(pipeline)))) {
            // No early exit: each element still has to be released after the answer is known.
            started = started || anyTaskStarted(e);
            gst_object_unref(e);
        }
    }
    return started;
}

// Every sink has taken the stream's end: the sink pad keeps the end once its handler is done,
// and the bus messages that end posts are delivered on the posting thread.
bool sinksAtEnd(GstElement *pipeline)
{
    if (!GST_IS_BIN(pipeline))
        return false;
    // With no sink pad found, all would stay true over nothing; any keeps such a pipeline from
    // counting as at its end.
    bool any = false;
    bool all = true;
    for (GstElement *sink : elementsOf(gst_bin_iterate_sinks(GST_BIN(pipeline)))) {
        if (GstPad *pad = gst_element_get_static_pad(sink, "sink")) {
            any = true;
            all = all && GST_PAD_IS_EOS(pad);
            gst_object_unref(pad);
        }
        gst_object_unref(sink);
    }
    return any && all;
}

bool ended(GstElement *pipeline)
{
    // No running thread also describes a pipeline that was never started, so it has to be started
    // before anyone waits on it.
    if (!streaming(pipeline) || sinksAtEnd(pipeline))
        return true;
    // A pipeline held in pause at its end moves no data until it is played again.
    GstState state = GST_STATE_VOID_PENDING;
    GstState pending = GST_STATE_VOID_PENDING;
    // A timeout of 0 only looks. While the pause is still being reached the result is not success,
    // so a pipeline that is prerolling does not count.
    return gst_element_get_state(pipeline, &state, &pending, 0) == GST_STATE_CHANGE_SUCCESS
        && state == GST_STATE_PAUSED && pending == GST_STATE_VOID_PENDING;
}

} // namespace

bool waitUntilStreamEnded(void *pipeline, int ms)
{
    auto *element = static_cast<GstElement *>(pipeline);
    if (!element)
        return true;
    QDeadlineTimer deadline(ms);
    while (!ended(element) && !deadline.hasExpired())
        QTest::qWait(5);
    return ended(element);
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

int64_t residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    const QList<QByteArray> fields =
        statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ') : QList<QByteArray>();
    // The second field counts resident pages: 2500 of them at 4096 bytes make 10240000. A missing
    // field reads as 0 and fails below.
    const int64_t pages = fields.value(1).toLongLong();
    // A bound checked against zero would pass whatever the process holds.
    if (pages <= 0)
        ADD_FAILURE() << "no resident memory figure in /proc/self/statm";
    return pages * sysconf(_SC_PAGESIZE);
}

} // namespace media_fixtures
