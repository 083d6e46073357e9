/*
 * Shows frames on an X11 window by having the display server read them from memory it maps itself.
 * open() succeeds only where prepare() found such a server. put() then looks up the shared block a
 * frame lies in, has segmentOf() attach that block to the server if it is not attached yet, and
 * sends one request per rectangle of the clip. The frame stays in m_inFlight until settle() gets
 * the answer to a request sent after those puts. A false from put() means nothing was sent to be
 * drawn.
 */
#include "player/x11_frame_output.h"

#include "player/shared_frame_memory.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace pexorin {

namespace {

xcb_connection_t *x11Connection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the server maps memory handed over by descriptor (the extension's version 1.2).
// Descriptors pass over a local socket only: a display reached over the network never gets one.
bool takesDescriptors(xcb_connection_t *connection)
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr *>(&address),
            &length) != 0
        || address.ss_family != AF_UNIX)
        return false;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return false;
    // A missing reply counts as no. The major number is tested first, so 2.0 passes despite its
    // minor 0, while 1.1 fails.
    xcb_shm_query_version_reply_t *version
        = xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    const bool fits = version
        && (version->major_version > 1
            || (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    return fits;
}

} // namespace

bool X11FrameOutput::prepare()
{
    // -1 until the first call, then 0 or 1 for the life of the process: the server is asked once,
    // and a no is kept as well.
    static int known = -1; // the user-interface thread only
    if (known < 0) {
        xcb_connection_t *connection = x11Connection();
        known = connection && takesDescriptors(connection) ? 1 : 0;
    }
    if (known)
        shareFrameMemory();
    return known;
}

std::unique_ptr<X11FrameOutput> X11FrameOutput::open()
{
    if (!prepare())
        return nullptr;
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<X11FrameOutput>(new X11FrameOutput(x11Connection()));
}

X11FrameOutput::X11FrameOutput(xcb_connection_t *connection)
    : m_connection(connection)
{
}

X11FrameOutput::~X11FrameOutput()
{
    // Every answer is waited for first, so no frame is let go of while the server may still read
    // it.
    settle(0);
    for (const auto &[block, segment] : m_segments)
        xcb_shm_detach(m_connection, segment);
    if (m_gc)
        xcb_free_gc(m_connection, m_gc);
    // xcb only queues requests; without the flush the detaches could stay in its buffer.
    xcb_flush(m_connection);
}

// Waits for the oldest answers while more than `waiting` frames are held, then takes further ones
// only if they have already come. With three held and waiting = 1, two are waited for and the
// third is polled. An error in place of a reply lets the frame go too.
void X11FrameOutput::settle(size_t waiting)
{
    while (!m_inFlight.empty()) {
        void *reply = nullptr;
        xcb_generic_error_t *error = nullptr;
        if (m_inFlight.size() > waiting) {
            reply = xcb_wait_for_reply(m_connection, m_inFlight.front().sequence, &error);
        } else if (!xcb_poll_for_reply(
                       m_connection, m_inFlight.front().sequence, &reply, &error)) {
            return;
        }
        std::free(reply);
        std::free(error);
        m_inFlight.pop_front();
    }
}

void X11FrameOutput::forgetGoneBlocks()
{
    for (auto it = m_segments.begin(); it != m_segments.end();) {
        if (sharedFrameBlockLive(it->first)) {
            ++it;
        } else {
            xcb_shm_detach(m_connection, it->second);
            it = m_segments.erase(it);
        }
    }
}

uint32_t X11FrameOutput::segmentOf(uint64_t block, const QImage &frame)
{
    if (const auto it = m_segments.find(block); it != m_segments.end())
        return it->second;
    const SharedFrameBlock found
        = sharedFrameBlockOf(frame.constBits(), size_t(frame.sizeInBytes()), true);
    if (found.id != block)
        return 0;
    // The checked request below waits for the server, a round trip paid once per new block; its
    // last argument asks for a read-only mapping.
    const uint32_t segment = xcb_generate_id(m_connection);
    // The connection sends the descriptor and closes it. A server that cannot map it leaves
    // the window to Qt's own painting from then on.
    xcb_generic_error_t *error = xcb_request_check(
        m_connection, xcb_shm_attach_fd_checked(m_connection, segment, found.fd, 1));
    if (error) {
        std::free(error);
        m_refused = true;
        return 0;
    }
    m_segments.emplace(block, segment);
    return segment;
}

bool X11FrameOutput::put(const QImage &frame, uint32_t window, QPoint at, const QRegion &clip)
{
    // The stride must be whole pixels, because the server is told the row length in pixels.
    if (m_refused || frame.isNull() || frame.depth() != 32 || frame.bytesPerLine() % 4 != 0
        || !window)
        return false;
    const SharedFrameBlock block
        = sharedFrameBlockOf(frame.constBits(), size_t(frame.sizeInBytes()), false);
    if (!block.id)
        return false;
    if (window != m_window) {
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
            m_connection, xcb_get_geometry(m_connection, window), nullptr);
        m_windowFits = geometry && geometry->depth == 24;
        std::free(geometry);
        if (m_gc)
            xcb_free_gc(m_connection, m_gc);
        m_gc = xcb_generate_id(m_connection);
        const uint32_t noExposures = 0;
        xcb_create_gc(m_connection, m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        // Noted even when the depth does not fit, so later puts to this window fail without asking
        // the server again.
        m_window = window;
    }
    if (!m_windowFits)
        return false;
    // Blocks freed since are let go of by the server too, now and then.
    if (++m_puts % 25 == 0)
        forgetGoneBlocks();
    const uint32_t segment = segmentOf(block.id, frame);
    if (!segment)
        return false;
    // The frame must not be written again until the server has read it: it is held until
    // a request sent after the puts is answered. A server two frames behind is waited for.
    settle(1);
    const uint32_t offset = uint32_t(frame.constBits() - block.start);
    const QRect onWindow = QRect(at, frame.size());
    for (const QRect &part : clip & onWindow) {
        // The part's place inside the frame: with the frame at (10, 20), a part starting at (15,
        // 20) is read from (5, 0).
        const QPoint from = part.topLeft() - at;
        xcb_shm_put_image(m_connection, window, m_gc, uint16_t(frame.bytesPerLine() / 4),
            uint16_t(frame.height()), uint16_t(from.x()), uint16_t(from.y()),
            uint16_t(part.width()), uint16_t(part.height()), int16_t(part.x()),
            int16_t(part.y()), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, offset);
    }
    // The server handles requests in order, so the answer to this small one shows that the puts
    // before it are done. The QImage copy shares the pixels and keeps them held until then.
    m_inFlight.push_back({ xcb_get_input_focus(m_connection).sequence, frame });
    xcb_flush(m_connection);
    return true;
}

} // namespace pexorin
