#pragma once

#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>

namespace pexorin {

// Numbered messages of the control's window.
namespace messages {
constexpr int Timer = 275;               // WM_TIMER; wParam = timer id
constexpr int GraphEvent = 1025;
constexpr int FirstFrame = 1026;         // the new playback graph shows: drop the previous one
constexpr int BitmapScrolledOut = 1027;  // wParam = bitmap slot
constexpr int Complete = 1028;          // lParam = graph serial, as for 1026, 1034, 1043
constexpr int TextScrolledOut = 1029;    // wParam = text slot
constexpr int LayerComplete = 1030;      // wParam = layer
constexpr int FrameComplete = 1031;      // wParam = layer, lParam = frames delivered
constexpr int Started = 1034;
constexpr int LayerVideoComplete = 1042; // wParam = layer
constexpr int OpenComplete = 1043;
constexpr int MirrorFrameReady = 0x8001; // our own: paint the mirror windows
constexpr int EndTimeTimerId = 1;
} // namespace messages

// A numbered window message posted to the control from any thread; the control handles it on
// its own (the user-interface) thread.
using PostMessageFn = std::function<void(int message, int64_t wParam, int64_t lParam)>;

// The frame source the output graph pulls from its own thread: compose frame n into a
// premultiplied BGRA picture with top-down rows. previous is the frame delivered before it
// (same size and stride), null for the first.
using FrameSourceFn = std::function<void(uint8_t *bgra, int stride, int width, int height,
                                         int64_t frameNumber, const uint8_t *previous)>;

// A smaller picture of the output frame (the output window's, at the size it is shown): opaque
// RGB32, nearest pixel.
struct FrameView {
    uint8_t *bits = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

// A frame that is a picture made elsewhere, unchanged (the main video and nothing over it): the
// output sends those pixels on instead of a copy, holding keep while they are in use.
// Whatever the frame is, the source may also tell where it can differ from the frame it made
// before: a window showing that one whole need only show those parts again.
struct SharedPicture {
    const uint8_t *pixels = nullptr;
    std::shared_ptr<const void> keep;
    QRegion changed; // empty: anywhere
};

// The same source, also drawing the frame into view when one is given (null: none wanted).
// It returns false when frame n is the frame before, which previous holds: it wrote nothing.
// shared, when given, may receive the frame as a picture to send on; bgra is then unwritten.
using ViewedFrameSourceFn
    = std::function<bool(uint8_t *bgra, int stride, int width, int height, int64_t frameNumber,
                         const uint8_t *previous, const FrameView *view, SharedPicture *shared)>;

} // namespace pexorin
