// The control's capture members: recording, broadcast, push and the delay window.
#include "player/Pexor.h"

#include "player/automation_error.h"
#include "player/capture_control.h"
#include "player/capture_form.h"
#include "player/capture_server.h"
#include "player/device_sources.h"
#include "player/frame_display.h"
#include "player/graph.h"
#include "player/output_devices.h"
#include "player/output_graph.h"

#include "platform/handles.h"
#include "platform/paths.h"

#include <QFile>
#include <QPointer>
#include <QUrl>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <mutex>

using namespace pexorin;

namespace {

constexpr int DefaultVideoBitrate = 1000000;
constexpr int DefaultAudioBitrate = 128000;
constexpr int DefaultSampleRate = 48000;
// Pictures an AVI recording keeps while the muxer waits for the sound (nanoseconds).
constexpr qint64 AviInterleaveSpan = 1000000000;

// Lists the registered encoders as pairs of factory name and readable name, for encoderFor to
// match a codec name against. The factory name is the one that can be written into a pipeline
// description. GST_RANK_NONE is the lowest rank, so encoders that automatic plugging passes over
// are listed too.
std::vector<EncoderName> encoders(bool video)
{
    ensureGStreamer();
    GList *factories = gst_element_factory_list_get_elements(
        video ? GST_ELEMENT_FACTORY_TYPE_VIDEO_ENCODER : GST_ELEMENT_FACTORY_TYPE_AUDIO_ENCODER,
        GST_RANK_NONE);
    std::vector<EncoderName> names;
    for (GList *f = factories; f; f = f->next) {
        GstElementFactory *factory = GST_ELEMENT_FACTORY(f->data);
        names.push_back({QString::fromUtf8(GST_OBJECT_NAME(factory)),
                         QString::fromUtf8(gst_element_factory_get_metadata(
                             factory, GST_ELEMENT_METADATA_LONGNAME))});
    }
    // Frees the list and the reference it holds on each factory; the names were copied into
    // QStrings above, so nothing points into it any more.
    gst_plugin_feature_list_free(factories);
    return names;
}

// File reader handed to profileTextOf. When the file cannot be opened, *bytes is left as it was,
// so false is distinct from an empty file, which gives true and no bytes.
bool readStoredFile(const QString &storedPath, QByteArray *bytes)
{
    QFile file(platform::paths::toNative(storedPath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

// The Windows Media encoding a profile asks for, with the output's own values where it is
// silent.
WmSettings wmSettingsFor(const QString &VideoCodec, const OutputGraph &output)
{
    WmSettings s = wmSettingsOf(profileTextOf(VideoCodec, &readStoredFile));
    // Width and height are replaced as a pair: a profile with width 320 and height 0 takes both
    // from the output, so the two never come from different shapes.
    if (s.width <= 0 || s.height <= 0) {
        s.width = output.frameSize().width();
        s.height = output.frameSize().height();
    }
    // The rate is a fraction, so numerator and denominator also go together; an output at 12.5
    // frames per second becomes 25/2.
    if (s.fpsNum <= 0 || s.fpsDen <= 0) {
        gst_util_double_to_fraction(output.frameRate(), &s.fpsNum, &s.fpsDen);
    }
    if (s.videoBitrate <= 0)
        s.videoBitrate = DefaultVideoBitrate;
    if (s.audioBitrate <= 0)
        s.audioBitrate = DefaultAudioBitrate;
    if (s.sampleRate <= 0)
        s.sampleRate = DefaultSampleRate;
    // Sound is mono or stereo here: 1 stays 1, while 0 or 6 becomes 2.
    if (s.channels <= 0 || s.channels > 2)
        s.channels = 2;
    return s;
}

// The converters must stand before the caps, because a caps filter only restricts what passes and
// changes nothing itself. For 640x480 at 25/1 the filter reads
// width=640,height=480,framerate=25/1. The text ends in a link mark, so the caller appends an
// encoder directly.
QString videoHead(const WmSettings &s)
{
    return QStringLiteral("appsrc name=v ! videoconvert ! videoscale ! videorate ! "
                          "video/x-raw,width=%1,height=%2,framerate=%3/%4,pixel-aspect-ratio=1/1 ! ")
        .arg(s.width)
        .arg(s.height)
        .arg(s.fpsNum)
        .arg(s.fpsDen);
}

QString audioHead(const WmSettings &s)
{
    return QStringLiteral("appsrc name=a ! audioconvert ! audioresample ! "
                          "audio/x-raw,rate=%1,channels=%2 ! ")
        .arg(s.sampleRate)
        .arg(s.channels);
}

// Windows Media video and sound into ASF; the muxer is "mux", the sink "out".
QString asfDescription(const WmSettings &s, bool audio, const char *muxOptions, const char *sink)
{
    QString text = videoHead(s)
                   + QStringLiteral("avenc_wmv2 name=venc bitrate=%1 ! asfmux name=mux %2 ! %3 name=out")
                         .arg(s.videoBitrate)
                         .arg(QLatin1String(muxOptions), QLatin1String(sink));
    // The sound is a second chain in the same description, joined to the first by the reference
    // "mux.". Without sound the chain is left out whole, so the muxer has no audio input to wait
    // for.
    if (audio)
        text += QStringLiteral(" ") + audioHead(s)
                + QStringLiteral("avenc_wmav2 bitrate=%1 ! mux.").arg(s.audioBitrate);
    return text;
}

// The video encoder "venc", where there is one, keeps the times of the frames it is given.
void keepVideoEncoderTimes(GstElement *pipeline)
{
    // The lookup returns a new reference, released below, or null, as for an AVI recording with no
    // video codec named.
    GstElement *encoder = gst_bin_get_by_name(GST_BIN(pipeline), "venc");
    if (encoder) {
        pexorin::keepEncoderInputTimes(encoder);
        gst_object_unref(encoder);
    }
}

// Points the file sink "out" at the recording's file.
std::function<bool(GstElement *)> fileConfiguration(const QString &filename)
{
    // The path is set as a property on the built sink, not written into the description, where
    // spaces, quotes or "!" would be parsed as pipeline syntax. The lambda holds its own copy
    // because it runs after this function has returned.
    const QByteArray location = platform::paths::toNative(filename).toUtf8();
    return [location](GstElement *pipeline) {
        GstElement *out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
        if (!out)
            return false;
        g_object_set(out, "location", location.constData(), nullptr);
        gst_object_unref(out);
        keepVideoEncoderTimes(pipeline);
        return true;
    };
}

// Accepts a strictly valid RTMP or RTMPS address with a host. One that carries a user name or
// password is refused, since the account is passed separately by StartCapture's push case.
bool isPushAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == u"rtmp" || scheme == u"rtmps") && !parsed.host().isEmpty()
           && parsed.userInfo().isEmpty();
}

} // namespace

// ---- the delay window

struct DelayTv::Impl {
    GstElement *pipeline = nullptr;
    // Turns null by itself if the widget is deleted from outside, so stop() cannot delete it twice
    // and the queued call in onSample finds nothing to draw on.
    QPointer<FrameDisplay> display;
    // Receiver of the queued calls, which run in the thread that created it. Destroying it
    // discards calls still waiting, so none of them runs with a dead Impl.
    QObject relay;
    // Guards newest and posted, which the streaming thread and the relay's thread share.
    std::mutex lock;
    QImage newest;
    // True from the moment a call is queued until that call takes the picture, so at most one is
    // waiting.
    bool posted = false;

    // Runs on GStreamer's streaming thread and passes pictures to the widget's thread, keeping
    // just the newest. If three arrive while that thread is busy, the first queues a call, the
    // next two replace the picture, and one showFrame draws the third.
    static GstFlowReturn onSample(GstAppSink *sink, gpointer self)
    {
        auto *impl = static_cast<Impl *>(self);
        GstSample *sample = gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_OK;
        GstCaps *caps = gst_sample_get_caps(sample);
        const GstStructure *st = caps ? gst_caps_get_structure(caps, 0) : nullptr;
        int w = 0, h = 0;
        GstMapInfo map;
        if (st && gst_structure_get_int(st, "width", &w) && gst_structure_get_int(st, "height", &h)
            && gst_buffer_map(gst_sample_get_buffer(sample), &map, GST_MAP_READ)) {
            // BGRx has four bytes a pixel, so a row of 640 pixels takes 2560 bytes. The QImage
            // merely wraps the mapped memory, hence the deep copy before the unmap.
            const QImage frame = QImage(map.data, w, h, w * 4, QImage::Format_RGB32).copy();
            gst_buffer_unmap(gst_sample_get_buffer(sample), &map);
            std::lock_guard guard(impl->lock);
            impl->newest = frame;
            if (!impl->posted) {
                impl->posted = true;
                QMetaObject::invokeMethod(
                    &impl->relay,
                    [impl] {
                        QImage shown;
                        {
                            // The inner scope releases the lock before showFrame, so drawing does
                            // not hold up the streaming thread. The picture is taken and posted
                            // cleared under one lock; if posted were cleared later, a picture
                            // arriving in between would be stored with no call queued to show it.
                            std::lock_guard guard(impl->lock);
                            shown = std::move(impl->newest);
                            impl->newest = QImage();
                            impl->posted = false;
                        }
                        if (impl->display && !shown.isNull())
                            impl->display->showFrame(shown);
                    },
                    Qt::QueuedConnection);
            }
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    // The order matters: going to NULL ends the streaming threads, so onSample cannot run once the
    // pipeline is released. A second call finds both pointers null and does nothing, which lets
    // the host's destroyed signal and the destructor both come here.
    void stop()
    {
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
            pipeline = nullptr;
        }
        delete display.data();
    }
};

DelayTv::DelayTv(const QString &nativePath, QWidget *host, int width, int height)
    : d(std::make_unique<Impl>())
{
    ensureGStreamer();
    d->display = new FrameDisplay(host);
    d->display->setGeometry(0, 0, width, height);
    d->display->show();
    // The host may go before this object. With this as the context, the connection ends by itself
    // if this object goes first.
    connect(host, &QObject::destroyed, this, [this] { d->stop(); });

    d->pipeline = gst_element_factory_make("playbin", "delay");
    GstElement *video = gst_element_factory_make("appsink", "delay video");
    if (!d->pipeline || !video) {
        // A new element has a floating reference; it is sunk before being dropped. If the pipeline
        // was made and the sink was not, the pipeline stays in Impl for stop() to free.
        if (video)
            gst_object_unref(gst_object_ref_sink(video));
        m_status = status::ClassNotRegistered;
        return;
    }
    GstCaps *caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    // The fixed format is the one onSample's row arithmetic relies on. With room for one buffer
    // and dropping on, a slow reader loses old pictures instead of stalling playback.
    g_object_set(video, "caps", caps, "max-buffers", guint(1), "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &Impl::onSample;
    // The sink keeps a bare pointer to Impl, so the pipeline must be stopped before Impl is freed;
    // the destructor sees to that.
    gst_app_sink_set_callbacks(GST_APP_SINK(video), &callbacks, d.get(), nullptr);
    g_object_set(d->pipeline, "video-sink", video, nullptr);
    if (!qEnvironmentVariableIsEmpty("KELVANE_NO_SOUND")) {
        GstElement *silent = gst_element_factory_make("fakesink", "delay audio");
        if (silent) {
            // With sync on, the sink takes sound at clock speed rather than as fast as it can be
            // decoded.
            g_object_set(silent, "sync", TRUE, nullptr);
            g_object_set(d->pipeline, "audio-sink", silent, nullptr);
        }
    }
    gchar *uri = gst_filename_to_uri(nativePath.toUtf8().constData(), nullptr);
    g_object_set(d->pipeline, "uri", uri, nullptr);
    g_free(uri);
    // Only an outright failure counts here. ASYNC, the usual answer while playbin is still opening
    // the file, gives Ok.
    m_status = gst_element_set_state(d->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE
                   ? status::Fail
                   : status::Ok;
}

DelayTv::~DelayTv()
{
    d->stop();
}

FrameDisplay *DelayTv::display() const
{
    return d->display.data();
}

// ---- what the control keeps

CaptureControl::CaptureControl() = default;

CaptureControl::~CaptureControl()
{
    stop();
}

// Finishes the recording and adds its counts to the running totals: recordings of 100 and 50
// frames leave framesIn at 150. The branch is reset after counting, so a repeated call adds
// nothing twice. The server goes after the branch whose sink it was given.
void CaptureControl::stop()
{
    if (branch) {
        branch->finish();
        framesIn += branch->framesIn();
        framesDropped += branch->framesDropped();
    }
    branch.reset();
    server.reset();
    virtualSink.clear();
}

// ---- members

int Pexor::StartCapture(const QString &Filename, const QString &VideoCodec,
                        const QString &AudioCodec)
{
    // The name alone selects the kind of capture, so StartBroadcast and StartBroadcastPush come
    // through here too, with a port number or "-1" as text.
    const CaptureForm form = captureFormOf(Filename);
    if (!m_output || !m_output->isRunning())
        return -1;
    // "-" means no sound, while an empty name means sound with no encoder chosen.
    const bool audio = AudioCodec != u"-";
    QString videoEncoder;
    QString audioEncoder;
    // These kinds look codecs up by name; the Windows Media and push kinds read VideoCodec as a
    // profile. An unknown codec throws before the stop() below, so a recording in progress is left
    // running.
    if (form.kind == CaptureKind::Avi || form.kind == CaptureKind::Virtual) {
        if (!VideoCodec.isEmpty()) {
            videoEncoder = encoderFor(VideoCodec, true, encoders(true));
            if (videoEncoder.isEmpty())
                throw AutomationError::cantFindCodec(VideoCodec);
        }
        if (audio && !AudioCodec.isEmpty()) {
            audioEncoder = encoderFor(AudioCodec, false, encoders(false));
            if (audioEncoder.isEmpty())
                throw AutomationError::cantFindCodec(AudioCodec);
        }
    }
    if (!m_capture)
        m_capture = std::make_unique<CaptureControl>();
    // A recording in progress is finished whole before the next one begins.
    m_capture->stop();
    // Numbers this capture so that late errors can be told apart: one queued by capture 3 is
    // ignored once capture 4 has begun.
    const int generation = ++m_capture->generation;

    CaptureBranch::Plan plan;
    plan.audio = audio;
    switch (form.kind) {
    case CaptureKind::Avi: {
        QString text;
        if (videoEncoder == u"avenc_dvvideo") {
            // The encoder offers NTSC first; the output's own rate and shape choose the system,
            // and the picture fills the frame rather than being boxed into it.
            text = QStringLiteral("appsrc name=v ! videoconvert ! videoscale add-borders=false ! "
                                  "videorate ! %1 ! ")
                       .arg(dvCaps(dvFrameFor(m_output->frameSize(), m_output->frameRate())));
        } else {
            text = QStringLiteral("appsrc name=v ! videoconvert ! videoscale ! videorate ! ");
        }
        // With no codec named, the pictures go to the muxer uncompressed.
        if (!videoEncoder.isEmpty())
            text += videoEncoder + QStringLiteral(" name=venc ! ");
        // The muxer holds a picture back until the sound is half a second past it; the queue
        // keeps those pictures so the frames behind them are not dropped meanwhile.
        if (audio)
            text += QStringLiteral("queue name=interleave max-size-buffers=0 max-size-bytes=0 "
                                   "max-size-time=%1 ! ")
                        .arg(AviInterleaveSpan);
        text += QStringLiteral("avimux name=mux ! filesink name=out");
        if (audio) {
            text += QStringLiteral(" appsrc name=a ! audioconvert ! audioresample ! ");
            if (!audioEncoder.isEmpty())
                text += audioEncoder + QStringLiteral(" ! ");
            text += QStringLiteral("mux.");
        }
        plan.description = text;
        plan.configure = fileConfiguration(Filename);
        break;
    }
    case CaptureKind::WindowsMediaFile: {
        if (form.networkName) {
            m_status = status::Fail;
            return m_status;
        }
        plan.description
            = asfDescription(wmSettingsFor(VideoCodec, *m_output), audio, "", "filesink");
        plan.configure = fileConfiguration(Filename);
        break;
    }
    case CaptureKind::Port: {
        auto server = std::make_unique<StreamServer>(QByteArrayLiteral("video/x-ms-asf"));
        // The range is tested before the cast, which would wrap 65536 to 0. On failure the local
        // pointer frees the server.
        if (form.port > 65535 || !server->listen(quint16(form.port))) {
            m_status = status::Fail;
            return m_status;
        }
        plan.description = asfDescription(wmSettingsFor(VideoCodec, *m_output), audio,
                                          "streamable=true", "multisocketsink");
        // A std::function must be copyable and so cannot own the server. Moving the unique_ptr
        // into m_capture leaves the object where it is, so this pointer stays good.
        StreamServer *s = server.get();
        plan.configure = [s](GstElement *pipeline) {
            GstElement *out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
            if (!out)
                return false;
            s->setSink(out);
            gst_object_unref(out);
            keepVideoEncoderTimes(pipeline);
            return true;
        };
        m_capture->server = std::move(server);
        break;
    }
    case CaptureKind::Push: {
        if (!isPushAddress(m_capture->pushUrl)) {
            m_status = status::Fail;
            debugBox(m_status);
            return m_status;
        }
        // In the text below, 1000000 bits a second becomes 1000, and the key frame distance is two
        // seconds of frames: 50 at 25/1, 59 at 30000/1001. The lower limit of 1 matters for small
        // values, as 500 / 1000 would give 0.
        const WmSettings s = wmSettingsFor(VideoCodec, *m_output);
        // x264 takes kilobits a second.
        QString text = videoHead(s)
                       + QStringLiteral("x264enc bitrate=%1 tune=zerolatency speed-preset=veryfast "
                                        "key-int-max=%2 ! h264parse ! flvmux name=mux "
                                        "streamable=true ! rtmp2sink name=out sync=false")
                             .arg(std::max(1, s.videoBitrate / 1000))
                             .arg(std::max(1, 2 * s.fpsNum / s.fpsDen));
        if (audio) {
            WmSettings a = s;
            a.sampleRate = 44100; // the sound rates the FLV container names
            text += QStringLiteral(" ") + audioHead(a)
                    + QStringLiteral("avenc_aac bitrate=%1 ! mux.").arg(s.audioBitrate);
        }
        plan.description = text;
        const QByteArray url = m_capture->pushUrl.toUtf8();
        const QByteArray user = m_capture->pushUser.toUtf8();
        const QByteArray password = m_capture->pushPassword.toUtf8();
        plan.configure = [url, user, password](GstElement *pipeline) {
            GstElement *out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
            if (!out)
                return false;
            // The account goes to the sink's own properties, never into the address.
            g_object_set(out, "location", url.constData(), nullptr);
            if (!user.isEmpty())
                g_object_set(out, "username", user.constData(), nullptr);
            if (!password.isEmpty())
                g_object_set(out, "password", password.constData(), nullptr);
            gst_object_unref(out);
            return true;
        };
        break;
    }
    case CaptureKind::Virtual: {
        // Sound only, whatever AudioCodec says. The description stops at the queue "vq"; configure
        // adds the sink, which already exists as an element.
        plan.video = false;
        plan.audio = true;
        plan.description = QStringLiteral("appsrc name=a ! audioconvert ! audioresample ! "
                                          "queue name=vq");
        const DevicePtr device = findVirtualAudioDevice(*deviceSource());
        GstElement *sink = device && device->bind ? device->bind() : nullptr;
        if (sink) {
            m_capture->virtualSink = device->name;
        } else if (qEnvironmentVariableIsEmpty("KELVANE_NO_SOUND")) {
            sink = gst_element_factory_make("autoaudiosink", nullptr);
        } else {
            // No sound device in tests: the default device's stand-in discards the sound.
            sink = gst_element_factory_make("fakesink", nullptr);
        }
        if (!sink) {
            m_status = status::ClassNotRegistered;
            return m_status;
        }
        gst_object_set_name(GST_OBJECT(sink), "e2eSoft VAudio");
        // Takes a full reference, so the sink outlives a failed attach. The pipeline takes its own
        // in gst_bin_add, and the one held here is dropped after attach.
        gst_object_ref_sink(sink);
        plan.configure = [sink](GstElement *pipeline) {
            GstElement *queue = gst_bin_get_by_name(GST_BIN(pipeline), "vq");
            // Adding comes before linking, since two elements can be linked only inside the same
            // bin.
            gst_bin_add(GST_BIN(pipeline), sink);
            const bool linked = queue && gst_element_link(queue, sink);
            if (queue)
                gst_object_unref(queue);
            return linked;
        };
        int32_t result = status::Fail;
        m_capture->branch = CaptureBranch::attach(*m_output, std::move(plan), {}, &result);
        gst_object_unref(sink);
        if (!m_capture->branch)
            m_capture->virtualSink.clear();
        return m_status = result;
    }
    }

    // The control may be gone by the time a queued error is handled, so the handler holds a
    // guarded pointer and tests it again on arrival. Queuing also means the branch is not
    // destroyed from inside its own error callback.
    QPointer<Pexor> self(this);
    auto onError = [self, generation](const QString &error) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, error] {
                if (!self || !self->m_capture || self->m_capture->generation != generation)
                    return;
                qWarning("Capture: %s", qPrintable(error));
                // Only the branch goes; the output keeps composing.
                if (self->m_capture->branch)
                    self->m_capture->branch->abandon();
                self->m_capture->branch.reset();
                self->m_capture->server.reset();
                self->m_status = status::Fail;
                self->debugBox(status::Fail);
            },
            Qt::QueuedConnection);
    };
    int32_t result = status::Fail;
    m_capture->branch = CaptureBranch::attach(*m_output, std::move(plan), onError, &result);
    // Without a branch there is no stream to serve, so the server is not kept.
    if (!m_capture->branch)
        m_capture->server.reset();
    if (result < 0 && form.kind == CaptureKind::Push)
        debugBox(result);
    return m_status = result;
}

int Pexor::StopCapture()
{
    // The CaptureControl itself stays, and with it the frame totals and push details.
    if (m_capture)
        m_capture->stop();
    return 0;
}

int Pexor::StartBroadcast(int Port, const QString &WMProfile)
{
    // The empty audio name keeps the sound on; the profile travels in the video codec's place.
    return StartCapture(QString::number(Port), WMProfile, QString());
}

int Pexor::StartBroadcastPush(const QString &URL, const QString &Username,
                              const QString &Password, const QString &WMProfile)
{
    if (!m_output || !m_output->isRunning())
        return -1;
    if (!m_capture)
        m_capture = std::make_unique<CaptureControl>();
    // Must be stored before StartCapture, whose push case reads the address and account from here.
    m_capture->pushUrl = URL;
    m_capture->pushUser = Username;
    m_capture->pushPassword = Password;
    return StartCapture(QStringLiteral("-1"), WMProfile, QString());
}

int Pexor::StartDelayTV(const QString &, const QString &, const QString &, int hWnd)
{
    QWidget *host = platform::handles::window(uint32_t(hWnd));
    if (!host)
        return m_status = status::Pointer;
    if (!m_capture)
        m_capture = std::make_unique<CaptureControl>();
    // Ends the old playback first; a plain assignment would build the new window while the old one
    // was still on the host.
    m_capture->delayTv.reset();
    m_capture->delayTv = std::make_unique<DelayTv>(
        platform::paths::toNative(QStringLiteral("d:\\MCStub.mpg")), host, width(), height());
    return m_status = m_capture->delayTv->runStatus();
}
