/*
 * Drives the player's capture from end to end and checks what reaches the far side: Windows Media
 * files, HTTP clients, an RTMP server, a sound device and a host window. A recording test starts a
 * capture, steps the output with runFrames(), stops, then decodes the result and compares size,
 * frame count and sound. Stopping comes before decoding, so the result is read once the capture
 * has ended. Failure tests look instead at the return code, at the capture branch, which must be
 * null again, and at the output graph, which must still run. Client and LogCapture gather data
 * through callbacks, so the tests poll with waitFor() where a result arrives later.
 */
#include "player/capture_control.h"
#include "player/device_sources.h"
#include "player/frame_display.h"
#include "player/output_devices.h"
#include "player/tests/capture_fixture.h"
#include "testing/message_capture.h"
#include "testing/rtmp_server.h"
#include "testing/wait_for.h"

#include "platform/handles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <mutex>

using namespace pexorin;
using testing_support::Nginx;
using testing_support::waitFor;

namespace {

// A Windows Media profile file: UTF-16 little-endian with its mark.
QByteArray profileFile(const QString &text)
{
    // The length is given explicitly, so exactly the two mark bytes are taken and no terminator.
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        // Low byte first: U+0041 is written as 41 00.
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QString profileText(int width, int height, int frameTime, int sampleRate)
{
    // arg() fills the lowest-numbered marker left, so the calls below follow %1 to %4 even though
    // %4 stands first in the text. The frame time is in units of 100 ns: 666666 gives 15 frames/s
    // and 1000000 gives 10.
    return QStringLiteral(
               "<profile version=\"589824\" storageformat=\"1\" name=\"Test\" description=\"\">"
               "<streamconfig majortype=\"{73647561-0000-0010-8000-00AA00389B71}\" "
               "streamnumber=\"1\" bitrate=\"64000\"><wmmediatype><waveformatex wFormatTag=\"353\" "
               "nChannels=\"2\" nSamplesPerSec=\"%4\"/></wmmediatype></streamconfig>"
               "<streamconfig majortype=\"{73646976-0000-0010-8000-00AA00389B71}\" "
               "streamnumber=\"2\" bitrate=\"300000\"><wmmediatype><videoinfoheader "
               "dwbitrate=\"300000\" avgtimeperframe=\"%3\"><bitmapinfoheader biwidth=\"%1\" "
               "biheight=\"%2\"/></videoinfoheader></wmmediatype></streamconfig></profile>")
        .arg(width)
        .arg(height)
        .arg(frameTime)
        .arg(sampleRate);
}

quint16 freePort()
{
    // Port 0 lets the system choose. The probe closes on return, so the number can be bound by a
    // server under test, or serve as a port where nobody listens.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One HTTP client of the port server, reading everything it is sent.
struct Client {
    QTcpSocket socket;
    // Raw reply, status line and headers included; body() cuts them off.
    QByteArray received;
    explicit Client(quint16 port)
    {
        // The handler holds this, so a Client has to stay at its address; the tests keep them as
        // locals or behind unique_ptr.
        QObject::connect(&socket, &QTcpSocket::readyRead,
                         [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        // The connection is still being made here. The socket buffers the request and sends it
        // once the event loop has connected it.
        socket.write("GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    }
    QByteArray body() const
    {
        // Empty until the blank line that ends the headers has come. With "HTTP/1.0 200 OK" and no
        // other header the blank line is found at 15, and the body starts at 19.
        const qsizetype end = received.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : received.mid(end + 4);
    }
};

// Collects what Qt and GStreamer log while it lives.
class LogCapture {
public:
    LogCapture()
    {
        std::lock_guard guard(lock());
        // The text is static and outlives each object, so a new capture drops what an earlier one
        // gathered.
        text() = QString();
        // Qt takes a plain function pointer without user data, so the lambda can't capture the
        // object; this is why text and lock are static. Only one LogCapture should live at a time.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            std::lock_guard guard(lock());
            text() += m + '\n';
        });
        gst_debug_set_active(TRUE);
        // Level 4 is INFO for every category; level 7 is TRACE for the RTMP ones, so that a
        // password logged in the connection's details would show up.
        gst_debug_set_threshold_from_string("*:4,rtmp*:7", TRUE);
        gst_debug_remove_log_function(gst_debug_log_default);
        gst_debug_add_log_function(&LogCapture::onGst, nullptr, nullptr);
    }
    ~LogCapture()
    {
        // Logging is silenced before its function is removed.
        gst_debug_set_threshold_from_string("*:0", TRUE);
        gst_debug_remove_log_function(&LogCapture::onGst);
        qInstallMessageHandler(previous);
    }
    QString all() const
    {
        // GStreamer logs from its streaming threads too, so the text is copied under the lock.
        std::lock_guard guard(lock());
        return text();
    }

private:
    static void onGst(GstDebugCategory *, GstDebugLevel, const gchar *, const gchar *, gint,
                      GObject *, GstDebugMessage *message, gpointer)
    {
        // The message may be null, which is logged as an empty line.
        const gchar *m = gst_debug_message_get(message);
        std::lock_guard guard(lock());
        text() += QString::fromUtf8(m ? m : "") + '\n';
    }
    static std::mutex &lock()
    {
        static std::mutex m;
        return m;
    }
    static QString &text()
    {
        static QString t;
        return t;
    }
    QtMessageHandler previous = nullptr;
};

} // namespace

TEST_F(CaptureTest, WindowsMediaFilesTakeTheProfilesSizesAndRates)
{
    root.writeFile(QStringLiteral("D:\\profile.prx"),
                   profileFile(profileText(320, 240, 666666, 44100)));
    // 300 characters and more are the profile itself.
    QString inline256 = profileText(176, 144, 1000000, 32000);
    // Pads with spaces to the next multiple of 300: 620 characters become 900, and an exact
    // multiple gets 300 more. The result is therefore at least 300 long, whatever the profile's
    // own length.
    inline256 += QString(300 - inline256.size() % 300, u' ');
    ASSERT_GE(inline256.size(), 256);
    struct Case {
        const char *file;
        QString profile;
        int width, height;
        // Sets the expected count and its tolerance: 15.0 wants 30 frames within 9, 10.0 wants 20
        // within 6.
        double fps;
        int rate;
    } cases[] = {
        {"D:\\profile.WMV", QStringLiteral("D:\\profile.prx"), 320, 240, 15.0, 44100},
        {"D:\\inline.asf", inline256, 176, 144, 10.0, 32000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(pexor->StartCapture(QString::fromUtf8(c.file), c.profile, QString()), 0);
        runFrames(50); // two seconds of output
        pexor->StopCapture();
        const Decoded d = decodeMedia(native(QString::fromUtf8(c.file)));
        EXPECT_TRUE(d.error.isEmpty()) << d.error.toStdString();
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        // Two seconds at the profile's rate, give or take the start and the end.
        EXPECT_NEAR(d.frames, 2 * c.fps, c.fps * 0.6);
        EXPECT_EQ(d.audioRate, c.rate);
        EXPECT_GT(d.audioRms, 1000.0);
        expectOverlayAndClip(d);
    }
}

TEST_F(CaptureTest, PortServesSixClientsTheStreamWithItsHeader)
{
    // A file name with "mms://" and ports out of range open nothing.
    EXPECT_LT(pexor->StartCapture(QStringLiteral("mms://host/a.wmv"), QString(), QString()), 0);
    // The largest port is 65535.
    EXPECT_LT(pexor->StartCapture(QStringLiteral("70000"), QString(), QString()), 0);
    EXPECT_EQ(pexor->captureControl()->branch, nullptr);

    // Holds a port on all addresses, so the broadcast can't bind it and must fail without leaving
    // a branch or stopping the output.
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::Any, 0));
    EXPECT_LT(pexor->StartBroadcast(busy.serverPort(), QString()), 0);
    EXPECT_EQ(pexor->captureControl()->branch, nullptr);
    EXPECT_TRUE(pexor->outputGraph()->isRunning());
    busy.close();

    const quint16 port = freePort();
    ASSERT_EQ(pexor->StartBroadcast(port, QString()), 0);
    Client early(port);
    runFrames(25);
    // Joins 25 frames in. Its body must decode by itself, so the server has to give the stream's
    // header to latecomers too.
    Client late(port);
    runFrames(50);
    std::vector<std::unique_ptr<Client>> more;
    for (int i = 0; i < 4; ++i)
        more.push_back(std::make_unique<Client>(port));
    // With early and late these make six. All four must be answered before the seventh connects,
    // or it could take one of their places.
    ASSERT_TRUE(waitFor([&] {
        for (const auto &c : more) {
            if (!c->received.startsWith("HTTP/1.0 200"))
                return false;
        }
        return true;
    }));
    Client seventh(port);
    ASSERT_TRUE(waitFor([&] { return seventh.received.contains("\r\n\r\n"); }));
    EXPECT_TRUE(seventh.received.startsWith("HTTP/1.0 503")) << seventh.received.left(40).data();
    pexor->StopCapture();
    // Waits for the server's close, so that the body saved below is complete.
    ASSERT_TRUE(waitFor([&] { return late.socket.state() == QAbstractSocket::UnconnectedState; }));

    for (Client *c : {&early, &late}) {
        EXPECT_TRUE(c->received.startsWith("HTTP/1.0 200 OK\r\n"));
        const QString path = root.path() + (c == &early ? "/early.asf" : "/late.asf");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c->body());
        out.close();
        const Decoded d = decodeMedia(path);
        // early was connected for 75 stepped frames and late for 50; the bounds lie well below
        // that.
        EXPECT_GE(d.frames, c == &early ? 40 : 20) << path.toStdString();
        EXPECT_EQ(d.width, 360);
        expectOverlayAndClip(d);
    }
}

TEST_F(CaptureTest, PushGoesToTheRtmpServerAndTheAccountStaysSecret)
{
    Nginx nginx;
    QString why;
    ASSERT_TRUE(nginx.start(&why)) << why.toStdString();
    const QString password = QStringLiteral("Pa55-w0rd-S3cret");
    testing_support::MessageCapture boxes;
    pexor->setDebugMode(true);
    {
        // Lives around both start and stop, so messages from connecting and closing are gathered.
        LogCapture log;
        EXPECT_EQ(pexor->StartBroadcastPush(
                      QStringLiteral("rtmp://127.0.0.1:%1/live/stream").arg(nginx.port),
                      QStringLiteral("operator"), password, QString()),
                  0);
        runFrames(75);
        pexor->StopCapture();
        const QString logged = log.all();
        // An empty log would make the password check below pass without proving anything.
        EXPECT_FALSE(logged.isEmpty());
        EXPECT_FALSE(logged.contains(password));
    }
    EXPECT_FALSE(pexor->FilterString().contains(password));
    EXPECT_FALSE(boxes.all().join('\n').contains(password));
    EXPECT_TRUE(boxes.all().isEmpty()) << boxes.all().join('\n').toStdString();
    const QString recorded = nginx.dir.filePath(QStringLiteral("stream.flv"));
    // The server writes the file in its own time. A new QFileInfo for each poll reads the current
    // size.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(recorded).size() > 10000; }))
        << nginx.log().toStdString();
    const Decoded d = decodeMedia(recorded);
    EXPECT_GE(d.frames, 30);
    EXPECT_GT(d.audioRms, 1000.0);
    expectOverlayAndClip(d);
}

TEST_F(CaptureTest, ARefusedPushLeavesTheOutputRunning)
{
    testing_support::MessageCapture boxes;
    pexor->setDebugMode(true);
    const quint16 closed = freePort();
    // Starting succeeds although nobody listens: the refusal comes later, seen below as the branch
    // going away, a negative status and a single message box.
    EXPECT_EQ(pexor->StartBroadcastPush(QStringLiteral("rtmp://127.0.0.1:%1/live/x").arg(closed),
                                        QString(), QString(), QString()),
              0);
    ASSERT_TRUE(waitFor([&] { return pexor->captureControl()->branch == nullptr; }));
    EXPECT_LT(pexor->status(), 0);
    EXPECT_EQ(boxes.all().size(), 1);
    runFrames(10);
    // Addresses of other kinds, or with an account in them, are refused before anything starts.
    for (const char *url : {"http://127.0.0.1/live/x", "rtmp://user:pw@127.0.0.1/live/x", ""}) {
        EXPECT_LT(pexor->StartBroadcastPush(QString::fromUtf8(url), QString(), QString(), QString()),
                  0)
            << url;
    }
    EXPECT_LT(pexor->StartCapture(QStringLiteral("-1"), QString(), QString()), 0);
    EXPECT_TRUE(pexor->outputGraph()->isRunning());
}

TEST_F(CaptureTest, VirSendsTheSoundToTheVirtualDeviceElseTheDefault)
{
    auto table = std::make_shared<FakeDeviceTable>();
    // Atomic because the handoff handler runs on a streaming thread while the test polls the
    // count.
    std::atomic<int> blocks{0};
    auto device = std::make_shared<Device>();
    device->name = VirtualAudioDeviceName;
    device->bind = [&blocks] {
        GstElement *sink = gst_element_factory_make("fakesink", nullptr);
        // fakesink emits handoff only when told to; without sync it takes buffers at once instead
        // of waiting for the clock.
        g_object_set(sink, "signal-handoffs", TRUE, "sync", FALSE, nullptr);
        g_signal_connect(sink, "handoff",
                         G_CALLBACK(+[](GstElement *, GstBuffer *, GstPad *, gpointer counter) {
                             ++*static_cast<std::atomic<int> *>(counter);
                         }),
                         &blocks);
        return sink;
    };
    table->audioRenderers = {device};
    setDeviceSource(table);
    ASSERT_EQ(pexor->StartCapture(QStringLiteral("VIR"), QString(), QString()), 0);
    EXPECT_EQ(pexor->captureControl()->virtualSink, VirtualAudioDeviceName);
    runFrames(25);
    ASSERT_TRUE(waitFor([&] { return blocks > 5; }));
    pexor->StopCapture();

    // The table is shared with the installed source, so clearing it here takes the device away for
    // the next start.
    table->audioRenderers.clear();
    ASSERT_EQ(pexor->StartCapture(QStringLiteral("VIR"), QString(), QString()), 0);
    EXPECT_EQ(pexor->captureControl()->virtualSink, QString());
    ASSERT_NE(pexor->captureControl()->branch, nullptr);
    // The sound element keeps this name even when the default device is used.
    EXPECT_NE(pexor->captureControl()->branch->element("e2eSoft VAudio"), nullptr);
    pexor->StopCapture();
    // The device's bind refers to the local counter, so the source is taken back before the test
    // returns.
    setDeviceSource(nullptr);
}

TEST_F(CaptureTest, DelayTvShowsTheStubInTheHostsWindow)
{
    media_fixtures::Clip clip;
    clip.colour = 0xFF0000;
    clip.seconds = 3;
    QString error;
    ASSERT_TRUE(media_fixtures::makeMedia(native(QStringLiteral("D:\\MCStub.mpg")),
                                          media_fixtures::Media::MpegPs, clip, &error))
        << error.toStdString();
    // Held by pointer so that the test can destroy the window while the display is its child.
    auto host = std::make_unique<QWidget>();
    host->resize(320, 240);
    host->show();
    EXPECT_EQ(pexor->StartDelayTV(QStringLiteral("http://ignored"), QStringLiteral("u"),
                                  QStringLiteral("p"), int(platform::handles::windowHandle(host.get()))),
              0);
    DelayTv *tv = pexor->captureControl()->delayTv.get();
    ASSERT_NE(tv, nullptr);
    ASSERT_EQ(tv->display()->parentWidget(), host.get());
    ASSERT_TRUE(waitFor([&] { return !tv->display()->currentFrame().isNull(); }));
    const QImage shown = tv->display()->currentFrame();
    // Lossy video doesn't return an exact 255, hence the lower bound for the red clip.
    EXPECT_GT(shown.pixelColor(shown.width() / 2, shown.height() / 2).red(), 180);
    // The host's window goes: the graph stops with it; the control lives on.
    host.reset();
    EXPECT_EQ(tv->display(), nullptr);
    runFrames(5);
    // Window handle 0 names no window and gives E_POINTER, which is negative as an int.
    EXPECT_EQ(pexor->StartDelayTV(QString(), QString(), QString(), 0), int(0x80004003));
}
