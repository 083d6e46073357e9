#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

struct xcb_connection_t;

namespace pexorin {

// Puts frames on an X11 window straight from the frame memory, which the display server maps
// too (its shared-memory extension, blocks handed over by descriptor): the window's frame is
// then never copied in this process. Used on the user-interface thread only.
class X11FrameOutput {
public:
    // On an X11 display whose server maps memory by descriptor, frame memory is shared from now
    // on; false elsewhere. Safe to call again.
    static bool prepare();
    // Null when prepare() is false.
    static std::unique_ptr<X11FrameOutput> open();
    ~X11FrameOutput();

    // Puts the frame's pixels on the window (of depth 24) with the frame's top left at `at`,
    // within `clip` (window coordinates). False when the frame lies outside shared frame
    // memory, or the window cannot take it: the caller paints it another way.
    bool put(const QImage &frame, uint32_t window, QPoint at, const QRegion &clip);

private:
    explicit X11FrameOutput(xcb_connection_t *connection);
    uint32_t segmentOf(uint64_t block, const QImage &frame);
    void forgetGoneBlocks();
    // Lets go of frames the server has read; at most `waiting` stay in its hands.
    void settle(size_t waiting);

    xcb_connection_t *m_connection;
    uint32_t m_window = 0;
    uint32_t m_gc = 0;
    bool m_windowFits = false;
    bool m_refused = false;
    std::map<uint64_t, uint32_t> m_segments; // block id -> the server's segment
    struct InFlight {
        unsigned sequence;
        QImage frame;
    };
    std::deque<InFlight> m_inFlight;
    int m_puts = 0;
};

} // namespace pexorin
