#pragma once

#include <cstdint>
#include <functional>

namespace pexorin {

// A numbered window message posted to the control from any thread; the control handles it on
// its own (the user-interface) thread.
using PostMessageFn = std::function<void(int message, int64_t wParam, int64_t lParam)>;

// The frame source the output graph pulls from its own thread: compose frame n into a
// premultiplied BGRA picture with top-down rows.
using FrameSourceFn = std::function<void(uint8_t *bgra, int stride, int width, int height,
                                         int64_t frameNumber)>;

} // namespace pexorin
