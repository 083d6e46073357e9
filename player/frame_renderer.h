#pragma once

#include "player/window_messages.h"

#include <QImage>

#include <QRect>
#include <array>
#include <chrono>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pexorin {

class Compositor;

// What every playback renderer of one control shares; the control owns it and it outlives the
// control's graphs.
struct RendererContext {
    explicit RendererContext(Compositor &compositor)
        : compositor(compositor)
    {
    }

    Compositor &compositor;
    PostMessageFn post;
    std::atomic<int> deinterlaceInput { 0 };
    // Rate of the output graph, 0 while there is none.
    std::atomic<double> compositorRate { 0.0 };
    // Serial of the newest graph whose picture reached the compositor: an older renderer still
    // streaming until its graph is deleted never takes the main video back.
    std::atomic<int> onAirSerial { 0 };
    // The compositor's frame count at the newest hand-over of any renderer: a new graph's first
    // picture waits for the frame that shows the picture before it.
    std::atomic<int64_t> lastHandOverAt { -1 };
};

// The video renderer of a playback graph: takes each decoded BGRA frame, deinterlaces it when
// asked, cuts out the main video's key with a soft edge, brings it to the output frame size
// (into the destination rectangle when one is set) and hands it to the compositor as the main
// video. Its first frame asks the control to drop the previous graph (1026); its first hand-over
// that replaces another picture raises Started (1034). Both carry the graph's serial in lParam.
class FrameRenderer {
public:
    FrameRenderer(RendererContext &context, int serial);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer &) = delete;
    FrameRenderer &operator=(const FrameRenderer &) = delete;

    // The format of the frames to come. fieldOrder 0 = frames, 1 or 2 = one field per sample,
    // that field next. avgTimePerFrame in 100 ns units, 0 when unknown. opaque: every pixel's
    // alpha is 255 (pictures converted from YUV).
    void setFormat(int width, int height, int fieldOrder, int64_t avgTimePerFrame,
                   bool opaque = false);
    bool hasFormat() const { return m_width > 0; }
    int videoWidth() const { return m_width; }
    int videoHeight() const { return m_height; }
    bool rateMatch() const { return m_rateMatch; }
    int fieldOrder() const { return m_fieldOrder; }

    // The source delivers DV: the compositor draws it one line lower.
    void setLineShift(bool on) { m_lineShift = on; }
    bool lineShift() const { return m_lineShift; }

    // Processes one frame of the current format and hands it over; pixels are BGRA, top-down.
    // pace waits for the compositor when the rates match (not for a paused graph's frame).
    // keep, when given, holds the pixels valid for as long as it lives: a frame that needs no
    // change but the line-blend deinterlace is then handed over as it is, without a copy, and
    // the compositor blends its rows as it draws them.
    // shareable: the pixels are the renderer's own to pass on (a converted picture, not a
    // decoder's buffer), so the output may send them on as its frame while keep lives.
    // blended: the line blend was done as they were made (see blendsWhileConverting).
    // redraw, with shareable: the pixels may be written too, and it makes them again as they
    // are now (see MainVideo::redraw).
    void render(const uint8_t *pixels, int stride, bool pace = true,
        std::shared_ptr<const void> keep = {}, bool shareable = false, bool blended = false,
        std::function<void(uint8_t *, int)> redraw = {});
    // Whether a frame made now goes on air as it is but for the line blend, which its conversion
    // can then do as it writes the rows; opaque: the blended pixels are made opaque too.
    bool blendsWhileConverting(bool &opaque);
    // Makes the pictures the first frame will be processed in, before the graph starts.
    void preparePictures();
    // Frames rendered so far.
    int64_t framesRendered() const { return m_frames.load(); }
    // The picture handed over last (copy), for tests.
    QImage outputPicture() const;

    // Line-blend deinterlace (a vertical 1-2-1 filter): rows 0 and rows-1 are copied, each
    // byte in between is ((A >> 1) + (C >> 1) + (A & B & 1)) >> 1 plus B >> 1, with A the byte
    // above and C the byte below. Fewer than 3 rows are copied unchanged.
    static void lineBlend(
        const uint8_t *src, int srcStride, uint8_t *dst, int dstStride, int rowBytes, int rows);
    // Key: 0 where blue, green and red all lie within [low, high], else 255.
    static void keyMask(const uint8_t *pixels, int stride, int width, int height, int32_t low,
        int32_t high, uint8_t *mask);
    // 3 x 3 box average of the mask on the linear index, for rows 1 to height - 3; the other
    // rows keep the raw mask.
    static void softMask(const uint8_t *mask, int width, int height, uint8_t *soft);

private:
    // Whether the main video's key is an empty range, which on these frames changes nothing
    // but the line blend's alpha.
    bool keyIsEmpty() const;
    // Whether a frame of the current format goes to the compositor as decoded (the line blend
    // aside), for an output of size out with destination dest. Under the render lock.
    bool handedOverAsDecoded(const QSize &out, const QRect &dest) const;
    // The video fills the output frame as it is, without scaling.
    static bool fillsFrame(int w, int h, int outW, int outH, const QRect &dest);
    // A decoded frame handed over as it is; it stays held while the compositor may read it.
    struct Held {
        std::shared_ptr<const void> keep;
        const uint8_t *pixels = nullptr;
        int stride = 0;
        bool lineBlend = false;
        bool opaque = false; // as MainVideo::opaque
        bool shareable = false;
        std::function<void(uint8_t *, int)> redraw = nullptr;
    };
    // Gives the compositor the picture in place of the one it shows: a held frame, or (held
    // empty) a picture of the renderer's own. False when a newer graph is on air.
    bool handOver(const uint8_t *pixels, int stride, int w, int h, Held held);
    // The same for the picture just made in the one of the two not on air.
    void handOverMade(const QImage &output);
    RendererContext &m_context;
    const int m_serial;
    std::mutex m_renderLock; // one frame at a time (streaming thread, or the paused frame)

    int m_width = 0;
    int m_height = 0;
    int m_fieldOrder = 0;
    bool m_rateMatch = false;
    bool m_opaque = false;
    std::atomic<bool> m_lineShift { false };
    int64_t m_lastComposed = -1;
    bool m_startedPosted = false;
    std::atomic<int64_t> m_frames { 0 };

    // Two output-size pictures: the one handed to the compositor, and the one the next frame is
    // made in.
    std::array<QImage, 2> m_pictures;
    int m_shown = 0;
    bool m_handedOver = false;
    int64_t m_handedOverAt = 0; // the compositor's frame count at the last hand-over
    Held m_held;
    bool m_heldOnAir = false; // the last hand-over was m_held, not a picture
    std::vector<uint8_t> m_work; // the frame when it has to be changed in place
    std::vector<uint8_t> m_mask;
    std::vector<uint8_t> m_soft;
};

} // namespace pexorin
