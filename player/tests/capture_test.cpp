#include "player/automation_error.h"
#include "player/capture_branch.h"
#include "player/capture_control.h"
#include "player/tests/capture_fixture.h"

#include <QFileInfo>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>

using namespace pexorin;

namespace {

// Every frame of the tap follows the one before: the output never stopped or restarted.
void expectNoGap(const std::vector<uint64_t> &times)
{
    ASSERT_GT(times.size(), 2u);
    for (size_t i = 1; i < times.size(); ++i)
        ASSERT_GT(times[i], times[i - 1]) << i;
    // The tap keeps one frame, so a slow reader may skip some, never go back to 0.
    EXPECT_GT(times.back(), times.front());
}

// Frame times the output went through since the tap frame at `from`, plus the few the
// recording may still take while it stops. Under load the output may skip a time, which the
// recording fills with the frame before, so its pictures are bounded by time, not by count.
int64_t framesSpanned(const std::vector<uint64_t> &times, size_t from)
{
    return int64_t((times.back() - times[from]) / (GST_SECOND / 25)) + 3;
}

// Frames the control's finished recordings took in, less the ones they dropped.
int64_t recorded(const Pexor &pexor)
{
    const CaptureControl *c = pexor.captureControl();
    return c ? c->framesIn - c->framesDropped : 0;
}

} // namespace

TEST_F(CaptureTest, AviRecordingsDecodeBackWithTheOverlayAndTheTone)
{
    const QStringList before = outputElements();
    struct Case {
        const char *file;
        const char *video;
        const char *audio;
        int width; // of the decoded picture
        int height;
        bool sound;
    } cases[] = {
        { "D:\\plain.avi", "", "", 360, 288, true },
        // By the table of the usual compressors' names; a PAL output records PAL DV.
        { "D:\\dv.avi", "DV Video Encoder", "MPEG Layer-3", 720, 576, true },
        // By part of an encoder's long name; "-" records no sound.
        { "D:\\mpeg4.avi", "MPEG-4 part 2", "-", 360, 288, false },
        // An encoder whose own times are of no use, beside plain and compressed sound.
        { "D:\\mpeg4pcm.avi", "MPEG-4 part 2", "", 360, 288, true },
        { "D:\\mpeg4mp3.avi", "MPEG-4 part 2", "MPEG Layer-3", 360, 288, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const int64_t took = recorded(*pexor);
        const int64_t offered = pexor->captureControl() ? pexor->captureControl()->framesIn : 0;
        const size_t start = tapTimes.size() - 1;
        EXPECT_EQ(pexor->StartCapture(QString::fromUtf8(c.file), QString::fromUtf8(c.video),
                                      QString::fromUtf8(c.audio)),
                  0);
        EXPECT_NE(outputElements(), before);
        runFrames(50);
        EXPECT_EQ(pexor->StopCapture(), 0);
        EXPECT_EQ(outputElements(), before) << "only the output's own elements remain";
        const Decoded d = decodeMedia(native(QString::fromUtf8(c.file)));
        EXPECT_TRUE(d.error.isEmpty()) << d.error.toStdString();
        // The whole time recorded is in the file, not only its first pictures: a frame dropped
        // on the way is filled by the one before, and the sound lasts as long as the picture.
        const int64_t offeredNow = pexor->captureControl()->framesIn - offered;
        EXPECT_GE(d.frames, offeredNow * 9 / 10 - 2) << "of " << offeredNow;
        if (c.sound) {
            EXPECT_NEAR(d.audioSeconds, d.frames / 25.0, 0.5);
        }
        // Every frame the recording took is in the file; under load it may drop some, whose
        // time the frame before fills.
        EXPECT_GT(recorded(*pexor) - took, 0);
        EXPECT_GE(d.frames, recorded(*pexor) - took - 1);
        EXPECT_LE(d.frames, framesSpanned(tapTimes, start));
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_DOUBLE_EQ(d.fps, 25.0);
        expectOverlayAndClip(d);
        if (c.sound) {
            EXPECT_GT(d.audioRms, 1000.0);
        } else {
            EXPECT_EQ(d.audioBlocks, 0);
        }
    }
    expectNoGap(tapTimes);
}

TEST_F(CaptureTest, DvOfAStandardAndAWideOutputFillsThePalFrame)
{
    for (const int frameSize : { 720, 1280 }) {
        SCOPED_TRACE(frameSize);
        startOutput(frameSize);
        const QString file = QStringLiteral("D:\\dv%1.avi").arg(frameSize);
        const size_t start = tapTimes.size() - 1;
        ASSERT_EQ(
            pexor->StartCapture(file, QStringLiteral("DV Video Encoder"), QStringLiteral("-")), 0);
        runFrames(30);
        EXPECT_EQ(pexor->StopCapture(), 0);
        const Decoded d = decodeMedia(native(file));
        EXPECT_TRUE(d.error.isEmpty()) << d.error.toStdString();
        EXPECT_EQ(d.width, 720);
        EXPECT_EQ(d.height, 576);
        EXPECT_DOUBLE_EQ(d.fps, 25.0);
        EXPECT_GE(d.frames, recorded(*pexor) - 1);
        EXPECT_LE(d.frames, framesSpanned(tapTimes, start));
        // The clip reaches every edge: no bands beside or above the picture.
        ASSERT_FALSE(d.firstFrame.isNull());
        for (const QPoint p :
            { QPoint(1, 288), QPoint(718, 288), QPoint(360, 1), QPoint(360, 574) }) {
            const QColor c = d.firstFrame.pixelColor(p);
            EXPECT_GT(c.blue(), 180) << p.x() << "," << p.y() << " " << qPrintable(c.name());
            EXPECT_LT(c.red(), 90) << p.x() << "," << p.y() << " " << qPrintable(c.name());
        }
        // The square keeps its place in the frame, scaled with it.
        const QSize out = frameSize == 720 ? QSize(720, 576) : QSize(1280, 720);
        const QColor square = d.firstFrame.pixelColor(
            (RedX + RedSize / 2) * 720 / out.width(), (RedY + RedSize / 2) * 576 / out.height());
        EXPECT_GT(square.red(), 180) << qPrintable(square.name());
    }
}

TEST_F(CaptureTest, ANewCaptureAndTheControlsEndEachFinishTheFile)
{
    const size_t start = tapTimes.size() - 1;
    ASSERT_EQ(pexor->StartCapture(QStringLiteral("D:\\first.avi"), QString(), QString()), 0);
    runFrames(15);
    ASSERT_EQ(pexor->StartCapture(QStringLiteral("D:\\second.avi"), QString(), QString()), 0);
    const Decoded first = decodeMedia(native(QStringLiteral("D:\\first.avi")));
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_GE(first.frames, recorded(*pexor) - 1);
    EXPECT_LE(first.frames, framesSpanned(tapTimes, start));
    runFrames(15);
    pexor.reset();
    const Decoded second = decodeMedia(native(QStringLiteral("D:\\second.avi")));
    EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
    EXPECT_GT(second.frames, 0);
    EXPECT_GT(second.audioRms, 1000.0);
}

TEST_F(CaptureTest, MissingCodecRaisesBeforeAnythingChanges)
{
    const size_t start = tapTimes.size() - 1;
    ASSERT_EQ(pexor->StartCapture(QStringLiteral("D:\\kept.avi"), QString(), QString()), 0);
    const QStringList during = outputElements();
    for (const auto &[video, audio, named] :
         {std::tuple{"NoSuchCodec", "", "NoSuchCodec"}, std::tuple{"", "NoSuchAudio", "NoSuchAudio"},
          std::tuple{"NoSuchCodec", "-", "NoSuchCodec"}}) {
        try {
            pexor->StartCapture(QStringLiteral("c:\\clip.avi"), QString::fromUtf8(video),
                                QString::fromUtf8(audio));
            ADD_FAILURE() << "no error for " << video << audio;
        } catch (const AutomationError &e) {
            EXPECT_EQ(e.code(), 0x800A03EBu);
            EXPECT_EQ(e.text(), QStringLiteral("Can't find codec '%1'").arg(QLatin1String(named)));
        }
    }
    // The recording in progress goes on untouched; no file was begun.
    EXPECT_EQ(outputElements(), during);
    EXPECT_FALSE(QFileInfo::exists(native(QStringLiteral("c:\\clip.avi"))));
    runFrames(10);
    EXPECT_EQ(pexor->StopCapture(), 0);
    const int kept = decodeMedia(native(QStringLiteral("D:\\kept.avi"))).frames;
    EXPECT_GE(kept, recorded(*pexor) - 1);
    EXPECT_LE(kept, framesSpanned(tapTimes, start));
    EXPECT_TRUE(pexor->outputGraph()->isRunning());
}

TEST(Capture, BeforeAnyOpenNothingHappens)
{
    Pexor pexor;
    EXPECT_EQ(pexor.StartCapture(QStringLiteral("c:\\clip.avi"), QStringLiteral("NoSuchCodec"),
                                 QString()),
              -1);
    EXPECT_EQ(pexor.StartBroadcast(8080, QString()), -1);
    EXPECT_EQ(pexor.StartBroadcastPush(QStringLiteral("rtmp://127.0.0.1/live/x"),
                                       QStringLiteral("u"), QStringLiteral("p"), QString()),
              -1);
    EXPECT_EQ(pexor.StopCapture(), 0);
    EXPECT_EQ(pexor.captureControl(), nullptr);
}

// A muxer places each encoded picture by its running time: it must be the time of the frame
// given, whatever the encoder made of it (an offset of 1000 hours, or a time of no use).
TEST(Capture, EncodedPicturesKeepTheTimesOfTheFramesGiven)
{
    gst_init(nullptr, nullptr);
    constexpr int Frames = 8;
    constexpr GstClockTime Step = GST_SECOND / 25;
    for (const char *encoder : {"avenc_mpeg4", "avenc_dvvideo", "avenc_wmv2"}) {
        SCOPED_TRACE(encoder);
        GError *error = nullptr;
        GstElement *pipeline = gst_parse_launch(
            QStringLiteral("appsrc name=v format=time caps=video/x-raw,format=I420,width=720,"
                           "height=576,framerate=25/1 ! videoconvert ! videoscale ! %1 name=venc ! "
                           "appsink name=out sync=false")
                .arg(QLatin1String(encoder))
                .toUtf8()
                .constData(),
            &error);
        ASSERT_TRUE(pipeline && !error) << (error ? error->message : "");
        GstElement *venc = gst_bin_get_by_name(GST_BIN(pipeline), "venc");
        keepEncoderInputTimes(venc);
        gst_object_unref(venc);
        GstElement *src = gst_bin_get_by_name(GST_BIN(pipeline), "v");
        GstElement *out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
        ASSERT_NE(gst_element_set_state(pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
        // Times that do not start at 0 are kept as well.
        const GstClockTime first = 3 * GST_SECOND;
        for (int i = 0; i < Frames; ++i) {
            GstBuffer *frame = gst_buffer_new_allocate(nullptr, 720 * 576 * 3 / 2, nullptr);
            gst_buffer_memset(frame, 0, guint8(i * 20), 720 * 576 * 3 / 2);
            GST_BUFFER_PTS(frame) = first + i * Step;
            GST_BUFFER_DURATION(frame) = Step;
            ASSERT_EQ(gst_app_src_push_buffer(GST_APP_SRC(src), frame), GST_FLOW_OK);
        }
        gst_app_src_end_of_stream(GST_APP_SRC(src));
        std::vector<GstClockTime> times;
        while (GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(out), 10 * GST_SECOND)) {
            const GstSegment *segment = gst_sample_get_segment(sample);
            times.push_back(gst_segment_to_running_time(
                segment, GST_FORMAT_TIME, GST_BUFFER_PTS(gst_sample_get_buffer(sample))));
            gst_sample_unref(sample);
            if (gst_app_sink_is_eos(GST_APP_SINK(out)))
                break;
        }
        ASSERT_EQ(times.size(), size_t(Frames));
        for (int i = 0; i < Frames; ++i)
            EXPECT_EQ(times[i], first + i * Step) << i;
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(src);
        gst_object_unref(out);
        gst_object_unref(pipeline);
    }
}
