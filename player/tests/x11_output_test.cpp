// The output's window on an X11 display, on an X server of the test's own: what the window shows
// is the composed frame, put by the server from the frame memory, with what lies over it.
#include "player/tests/output_window/pattern.h"
#include "testing/wait_for.h"
#include "testing/xvfb_server.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <variant>
#include <vector>

namespace {

using testing_support::waitFor;
using testing_support::XvfbServer;
using namespace output_window;

class X11OutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (XvfbServer::program().isEmpty())
            GTEST_SKIP() << "Xvfb is missing: scripts/setup-deps installs it";
        display = server.start(QStringLiteral("640x480x24"));
        ASSERT_FALSE(display.isEmpty());
        connection = xcb_connect(display.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.closeWriteChannel();
            if (!program.waitForFinished(10000))
                program.kill();
            program.waitForFinished(5000);
        }
        if (connection)
            xcb_disconnect(connection);
        server.stop();
    }

    // The window's pixels, one 0xRRGGBB a pixel row by row, or why they could not be read.
    std::variant<std::vector<uint32_t>, QString> pixelsOf(xcb_window_t window)
    {
        xcb_get_image_reply_t *image = xcb_get_image_reply(connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, kWidth, kHeight,
                ~0u),
            nullptr);
        if (!image)
            return QStringLiteral("no image");
        std::variant<std::vector<uint32_t>, QString> read = QStringLiteral("a short image");
        if (xcb_get_image_data_length(image) >= kWidth * kHeight * 4) {
            const auto *shown = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
            std::vector<uint32_t> pixels(shown, shown + kWidth * kHeight);
            for (uint32_t &p : pixels)
                p &= 0xffffffu;
            read = std::move(pixels);
        }
        std::free(image);
        return read;
    }

    // The window's pixels where they differ from phase's frame with the box over it, "" when
    // none does; outside the band, from the frame of around when that is given.
    QString difference(xcb_window_t window, int phase, int around = -1)
    {
        const auto read = pixelsOf(window);
        if (const auto *why = std::get_if<QString>(&read))
            return *why;
        const auto &shown = std::get<std::vector<uint32_t>>(read);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int of = around >= 0 && !kBand.contains(x, y) ? around : phase;
                const QRgb want = kBox.contains(x, y) ? kBoxColour : pixel(x, y, of);
                const uint32_t got = shown[size_t(y * kWidth + x)];
                if (got != (want & 0xffffffu))
                    return QStringLiteral("%1,%2: %3 instead of %4")
                        .arg(x)
                        .arg(y)
                        .arg(got, 6, 16, QLatin1Char('0'))
                        .arg(want & 0xffffffu, 6, 16, QLatin1Char('0'));
            }
        }
        return {};
    }

    // Where the window's pixels inside area show neither of phases' frames (nor the box), "" when
    // all do.
    QString strayIn(xcb_window_t window, QRect area, std::initializer_list<int> phases)
    {
        const auto read = pixelsOf(window);
        if (const auto *why = std::get_if<QString>(&read))
            return *why;
        const auto &shown = std::get<std::vector<uint32_t>>(read);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const uint32_t got = shown[size_t(y * kWidth + x)];
                bool framed = kBox.contains(x, y) && got == (kBoxColour & 0xffffffu);
                for (int phase : phases)
                    framed = framed || got == (pixel(x, y, phase) & 0xffffffu);
                if (!framed)
                    return QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(
                        got, 6, 16, QLatin1Char('0'));
            }
        }
        return {};
    }

    XvfbServer server;
    QProcess program;
    QByteArray display;
    xcb_connection_t *connection = nullptr;
};

TEST_F(X11OutputTest, TheWindowShowsTheComposedFrameUnderWhatLiesOverIt)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(OUTPUT_WINDOW_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray said;
    auto told = [&](const QByteArray &what) {
        return waitFor([&] {
            said += program.readAllStandardOutput();
            return said.contains(what) || program.state() == QProcess::NotRunning;
        }) && said.contains(what);
    };
    ASSERT_TRUE(told("window ")) << said.constData();
    const int at = int(said.indexOf("window ")) + 7;
    const auto window = xcb_window_t(said.mid(at, said.indexOf('\n', at) - at).toULongLong());
    ASSERT_TRUE(told("server\n")) << "no frame was put by the display server";

    QString last;
    EXPECT_TRUE(waitFor([&] { return (last = difference(window, 0)).isEmpty(); }, 10000))
        << last.toStdString();
    program.write("next\n");
    EXPECT_TRUE(waitFor([&] { return (last = difference(window, 1)).isEmpty(); }, 10000))
        << last.toStdString();
    // Frames told to differ only in a band are put there alone.
    program.write("next\n");
    EXPECT_TRUE(waitFor([&] { return (last = difference(window, 2, 1)).isEmpty(); }, 10000))
        << last.toStdString();

    // A window laid over the output's window and taken away again, outside the band that
    // changes: the window shows a frame there again, not Qt's stale picture of it (black).
    const QRect covered(150, 20, 160, 120);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(connection,
        xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
    ASSERT_NE(origin, nullptr);
    const xcb_window_t cover = xcb_generate_id(connection);
    const uint32_t values[] = { 0xff00ffu, 1u };
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, screen->root,
        int16_t(origin->dst_x + covered.x()), int16_t(origin->dst_y + covered.y()),
        uint16_t(covered.width()), uint16_t(covered.height()), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    std::free(origin);
    xcb_map_window(connection, cover);
    xcb_flush(connection);
    // The cover is on the screen: the window's pixels under it are the cover's.
    ASSERT_TRUE(waitFor([&] { return !strayIn(window, covered, { 1, 2 }).isEmpty(); }, 10000));
    xcb_unmap_window(connection, cover);
    xcb_destroy_window(connection, cover);
    xcb_flush(connection);
    EXPECT_TRUE(waitFor([&] { return (last = strayIn(window, covered, { 1, 2 })).isEmpty(); },
        3000))
        << last.toStdString();
}

} // namespace
