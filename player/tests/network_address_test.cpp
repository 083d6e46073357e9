// OpenFile of a network address: the stream is fetched and decoded like a file, served here
// from 127.0.0.1.
#include "player/Pexor.h"
#include "player/automation_error.h"
#include "player/output_graph.h"
#include "player/playback_graph.h"
#include "player/process_values.h"
#include "player/tests/media_fixtures.h"
#include "testing/http_file_server.h"
#include "testing/test_root.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace pexorin;

namespace {

// The tap's bytes run blue, green, red within a pixel of four, so px[0] is blue. In a frame of 360
// x 288 the centre is row 144, reached by the stride, and byte 720 in that row.
bool centreIsBlue(const TapFrame &f)
{
    const uint8_t *px = f.bytes.data() + size_t(f.height / 2) * f.stride + size_t(f.width / 2) * 4;
    return px[0] > 200 && px[1] < 60 && px[2] < 60;
}

} // namespace

TEST(NetworkAddress, ASchemeMakesANetworkAddress)
{
    for (const char *name : { "http://127.0.0.1/a.ts", "HTTPS://h/live.m3u8", "rtsp://cam/1" })
        EXPECT_TRUE(isNetworkAddress(name)) << name;
    for (const char *name : { "C:\\Clips\\a.ts", "/media/a.ts", "-1", "a://", "" })
        EXPECT_FALSE(isNetworkAddress(name)) << name;
}

TEST(NetworkAddress, AStreamServedLocallyPlaysToItsEnd)
{
    testing_support::TestRoot root;
    QTemporaryDir dir;
    const QString clip = dir.filePath("blue.ts");
    media_fixtures::Clip blue;
    blue.colour = 0x0000ff;
    blue.seconds = 2.0;
    QString error;
    ASSERT_TRUE(media_fixtures::makeMedia(clip, media_fixtures::Media::MpegTs, blue, &error))
        << error.toStdString();
    testing_support::HttpFileServer server(clip);
    ASSERT_TRUE(server.listening());

    processValues().OutputFrameWidth = 0;
    processValues().OutputFrameHeight = 0;
    // Declared after the server and the folder, so it is destroyed first, while both are still
    // there.
    Pexor pexor;
    pexor.setFrameSize(360);
    int completes = 0;
    QObject::connect(&pexor, &Pexor::Complete, [&](int) { ++completes; });
    const QString address = server.url("blue.ts");
    EXPECT_EQ(pexor.OpenFile(address, 0, 0, 0), 0);
    // Checked straight after the open: OpenFile has already contacted the server when it returns.
    EXPECT_GT(server.requests(), 0);
    EXPECT_TRUE(pexor.FilterString().contains("%" + address + "%"))
        << pexor.FilterString().toStdString();
    EXPECT_EQ(pexor.VideoWidth(), 160);
    pexor.Start();
    bool shown = false;
    // The first frames need not show the clip yet, so up to 200 pulls are made, with pending
    // events handled before each one.
    for (int i = 0; i < 200 && !shown; ++i) {
        QCoreApplication::processEvents();
        if (std::optional<TapFrame> f = pexor.outputGraph()->pullTapFrame(200))
            shown = centreIsBlue(*f);
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return completes > 0; }, 20000));

    // An address nobody answers fails like a missing file.
    testing_support::HttpFileServer gone(dir.filePath("none.ts"));
    // A failed open is told by an exception and not by the return value.
    EXPECT_THROW(pexor.OpenFile(gone.url("none.ts"), 0, 0, 0), AutomationError);
}
