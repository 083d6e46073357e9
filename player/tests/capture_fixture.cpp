#include "player/tests/capture_fixture.h"

#include "player/process_values.h"
#include "testing/wait_for.h"

#include "platform/handles.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cmath>

using namespace pexorin;

namespace {

void pullAll(GstAppSink *sink, const std::function<void(GstSample *)> &take)
{
    while (GstSample *s = gst_app_sink_try_pull_sample(sink, 50 * GST_MSECOND)) {
        take(s);
        gst_sample_unref(s);
    }
}

} // namespace

Decoded decodeMedia(const QString &uriOrPath, int timeoutMs)
{
    Decoded out;
    gst_init(nullptr, nullptr);
    QString uri = uriOrPath;
    if (!uri.contains(QStringLiteral("://"))) {
        gchar *u = gst_filename_to_uri(uriOrPath.toUtf8().constData(), nullptr);
        uri = QString::fromUtf8(u);
        g_free(u);
    }
    GstElement *pipeline = gst_pipeline_new("decode");
    GstElement *dec = gst_element_factory_make("uridecodebin", "dec");
    g_object_set(dec, "uri", uri.toUtf8().constData(), nullptr);
    gst_bin_add(GST_BIN(pipeline), dec);
    struct Sinks {
        GstElement *pipeline;
        GstElement *video = nullptr;
        GstElement *audio = nullptr;
    } sinks{pipeline};
    g_signal_connect(dec, "pad-added", G_CALLBACK(+[](GstElement *, GstPad *pad, gpointer data) {
                         auto *s = static_cast<Sinks *>(data);
                         GstCaps *caps = gst_pad_get_current_caps(pad);
                         const bool video = caps && g_str_has_prefix(gst_structure_get_name(
                                                       gst_caps_get_structure(caps, 0)),
                                                   "video/");
                         if (caps)
                             gst_caps_unref(caps);
                         if ((video && s->video) || (!video && s->audio))
                             return;
                         GstElement *bin = gst_parse_bin_from_description(
                             video ? "videoconvert ! video/x-raw,format=BGRx ! appsink name=v "
                                     "sync=false"
                                   : "audioconvert ! audio/x-raw,format=S16LE,layout=interleaved "
                                     "! appsink name=a sync=false",
                             TRUE, nullptr);
                         gst_bin_add(GST_BIN(s->pipeline), bin);
                         gst_element_sync_state_with_parent(bin);
                         GstPad *sinkPad = gst_element_get_static_pad(bin, "sink");
                         gst_pad_link(pad, sinkPad);
                         gst_object_unref(sinkPad);
                         (video ? s->video : s->audio)
                             = gst_bin_get_by_name(GST_BIN(bin), video ? "v" : "a");
                     }),
                     &sinks);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus *bus = gst_element_get_bus(pipeline);
    std::vector<GstSample *> video;
    double sumSquares = 0;
    int64_t samples = 0;
    auto drain = [&] {
        if (sinks.video)
            pullAll(GST_APP_SINK(sinks.video), [&](GstSample *s) {
                video.push_back(gst_sample_ref(s));
            });
        if (sinks.audio)
            pullAll(GST_APP_SINK(sinks.audio), [&](GstSample *s) {
                ++out.audioBlocks;
                GstCaps *caps = gst_sample_get_caps(s);
                int channels = 1;
                gst_structure_get_int(gst_caps_get_structure(caps, 0), "channels", &channels);
                gst_structure_get_int(gst_caps_get_structure(caps, 0), "rate", &out.audioRate);
                GstMapInfo map;
                if (gst_buffer_map(gst_sample_get_buffer(s), &map, GST_MAP_READ)) {
                    const auto *pcm = reinterpret_cast<const int16_t *>(map.data);
                    for (size_t i = 0; i + channels <= map.size / 2; i += channels) {
                        sumSquares += double(pcm[i]) * pcm[i];
                        ++samples;
                    }
                    gst_buffer_unmap(gst_sample_get_buffer(s), &map);
                }
            });
    };
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        drain();
        GstMessage *m = gst_bus_timed_pop_filtered(
            bus, 20 * GST_MSECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (m) {
            if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) {
                GError *e = nullptr;
                gst_message_parse_error(m, &e, nullptr);
                out.error = QString::fromUtf8(e ? e->message : "error");
                g_clear_error(&e);
            }
            gst_message_unref(m);
            break;
        }
        if (timer.elapsed() > timeoutMs) {
            out.error = QStringLiteral("timeout");
            break;
        }
    }
    drain();
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    out.frames = int(video.size());
    if (!video.empty()) {
        GstSample *middle = video[video.size() / 2];
        const GstStructure *st = gst_caps_get_structure(gst_sample_get_caps(middle), 0);
        gst_structure_get_int(st, "width", &out.width);
        gst_structure_get_int(st, "height", &out.height);
        int num = 0, den = 1;
        if (gst_structure_get_fraction(st, "framerate", &num, &den) && den)
            out.fps = double(num) / den;
        GstMapInfo map;
        if (gst_buffer_map(gst_sample_get_buffer(middle), &map, GST_MAP_READ)) {
            out.firstFrame = QImage(map.data, out.width, out.height, out.width * 4,
                                    QImage::Format_RGB32)
                                 .copy();
            gst_buffer_unmap(gst_sample_get_buffer(middle), &map);
        }
    }
    for (GstSample *s : video)
        gst_sample_unref(s);
    if (sinks.video)
        gst_object_unref(sinks.video);
    if (sinks.audio)
        gst_object_unref(sinks.audio);
    gst_object_unref(pipeline);
    if (samples)
        out.audioRms = std::sqrt(sumSquares / double(samples));
    if (out.audioRate > 0)
        out.audioSeconds = double(samples) / out.audioRate;
    return out;
}

void CaptureTest::SetUp()
{
    auto &pv = processValues();
    pv.OutputFrameWidth = 0;
    pv.OutputFrameHeight = 0;
    root.makeDrive(u'D');
    QString error;
    media_fixtures::Clip clip;
    clip.colour = 0x0000FF;
    clip.seconds = 20;
    ASSERT_TRUE(media_fixtures::makeMedia(native(QStringLiteral("D:\\blue.avi")),
                                          media_fixtures::Media::Avi, clip, &error))
        << error.toStdString();
    startOutput(360);
}

void CaptureTest::startOutput(int frameSize)
{
    pexor.reset();
    tapTimes.clear();
    auto &pv = processValues();
    pv.OutputFrameWidth = 0;
    pv.OutputFrameHeight = 0;
    pexor = std::make_unique<Pexor>();
    pexor->setFrameSize(frameSize);
    pexor->setFramesPerSecond(25.0f);
    ASSERT_EQ(pexor->OpenFile(QStringLiteral("D:\\blue.avi"), 0, 0, 0), 0);
    bool started = false;
    QObject::connect(pexor.get(), &Pexor::Started, [&started] { started = true; });
    pexor->Start();
    ASSERT_TRUE(testing_support::waitFor([&] { return started; }));
    QImage red(RedSize, RedSize, QImage::Format_ARGB32);
    red.fill(0xffff0000);
    pexor->SetBitmapOverlay(1, int(platform::handles::addBitmap(red)), RedX, RedY, -1, 255, 0, 0);
    runFrames(5);
}

void CaptureTest::TearDown()
{
    pexor.reset();
}

void CaptureTest::runFrames(int n)
{
    for (int i = 0; i < n; ++i) {
        QCoreApplication::processEvents();
        const std::optional<TapFrame> f = pexor->outputGraph()->pullTapFrame(2000);
        ASSERT_TRUE(f);
        tapTimes.push_back(f->pts);
    }
    QCoreApplication::processEvents();
}

QStringList CaptureTest::outputElements() const
{
    QStringList names;
    GstElement *pipeline = pexor->outputGraph()->pipeline();
    if (!pipeline)
        return names;
    GstIterator *it = gst_bin_iterate_elements(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        names << QString::fromUtf8(GST_OBJECT_NAME(g_value_get_object(&item)));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    names.sort();
    return names;
}

void expectOverlayAndClip(const Decoded &d)
{
    ASSERT_FALSE(d.firstFrame.isNull());
    const double sx = d.width / 360.0;
    const double sy = d.height / 288.0;
    const QColor square = d.firstFrame.pixelColor(int((CaptureTest::RedX + 30) * sx),
                                                  int((CaptureTest::RedY + 30) * sy));
    const QColor clip = d.firstFrame.pixelColor(int(60 * sx), int(240 * sy));
    EXPECT_GT(square.red(), 180) << qPrintable(square.name());
    EXPECT_LT(square.blue(), 90) << qPrintable(square.name());
    EXPECT_GT(clip.blue(), 180) << qPrintable(clip.name());
    EXPECT_LT(clip.red(), 90) << qPrintable(clip.name());
}
