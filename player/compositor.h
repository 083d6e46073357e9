#pragma once

#include "player/window_messages.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace pexorin {

class MirrorPainter;

// One picture layer. Pictures are premultiplied BGRA with top-down rows.
struct BitmapSlot {
    QImage picture;                  // null = empty layer
    int32_t TransparentColor = -1;   // -1 no key, -2 own alpha, else 0x00RRGGBB
    int32_t X = 0, Y = 0;
    int32_t Width = 0, Height = 0;
    int32_t DrawnWidth = 0, DrawnHeight = 0;
    int32_t ReferenceWidth = 0, ReferenceHeight = 0;
    // The reference is the process's size in force, taken before this control built its frame;
    // the build makes it the frame's own size.
    bool referenceBeforeBuild = false;
    int32_t ScrollXStep = 0, ScrollYStep = 0;
    uint8_t Alpha = 255;
    // Range key: a video or live layer's renderer applies it per frame; a picture set by the
    // overlay members is keyed once per picture change. Written without a lock.
    std::atomic<int32_t> KeyLow{-1};
    std::atomic<int32_t> KeyHigh{-1};
    // A picture the overlay members set, before its range key, and the cache key of the picture
    // made from it; while the slot holds another picture (a layer graph's) it is not rekeyed.
    QImage unkeyed;
    qint64 keyedFrom = 0;
    std::mutex lock;                 // taken inside the frame lock
    bool scrollOutPosted = false;    // one report per scroll-out
};

// One text layer, drawn from a sprite made once per setting.
struct TextSlot {
    QString Caption;                 // empty = empty layer
    QString FontName;
    int32_t X = 0, Y = 0;
    int32_t FontSize = 0;
    int32_t TextColor = 0;           // 0x00BBGGRR
    int32_t BackColor = -1;          // 0x00BBGGRR, -1 transparent
    int32_t ScrollXStep = 0, ScrollYStep = 0;
    int32_t Bold = 0, Italic = 0;
    int32_t TextWidth = 0, TextHeight = 0;
    QImage sprite;                   // caption drawn once per setting
    QPoint spriteOrigin;             // sprite's top-left relative to (X, Y)
    bool scrollOutPosted = false;
};

// The picture the playback renderer hands over; the renderer owns the pixels and withdraws them
// before freeing them.
struct MainVideo {
    const uint8_t *pixels = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    bool lineShift = false;          // the source is DV: its lines sit one lower
    // The renderer left the line-blend deinterlace to the compositor: each row is blended with
    // the rows above and below as it is drawn, so the picture is never copied to be changed.
    bool lineBlend = false;
    // Each blended row is then made opaque, as the pass of a key switched off (an empty range)
    // leaves it.
    bool opaque = false;
    // Set when the output may send these pixels on as its frame, holding them while it does.
    std::shared_ptr<const void> keep = nullptr;
    // Set with keep when the pixels may also be written: the graphics are then blended on them
    // in place and they go out as the frame. It draws the picture again as it was handed over,
    // into a buffer of its size, for a frame that needs it once the graphics are on it.
    std::function<void(uint8_t *bits, int stride)> redraw = nullptr;
};

// Holds the control's layer slots and composes the output frame: base picture (background slot
// 49 and the main video), bitmap layers 0..48, text layers 0..48, scrolling, scroll-out reports
// and the mirror windows. The overlay members keep the contract's names and argument order.
class Compositor {
public:
    static constexpr int kSlots = 50;
    static constexpr int kWindows = 10;
    static constexpr int kBackgroundSlot = 49;

    Compositor();
    ~Compositor();
    Compositor(const Compositor &) = delete;
    Compositor &operator=(const Compositor &) = delete;

    // Output frame size, fixed when the output graph is built; allocates the frame (cleared) and
    // every buffer composition needs.
    void setFrameSize(int width, int height);
    QSize frameSize() const;
    // What layer crops and places are measured against: this control's own output frame once it
    // has one (another control of the process may open at another size), else the process's size.
    QSize sizeInForce() const;
    // This control's own output frame size; empty before its output graph is built.
    QSize builtSize() const { return { m_builtWidth.load(), m_builtHeight.load() }; }
    // A layer laid now is measured against the size in force; one laid before the output is
    // built takes the built size once it is.
    void takeReferenceInForce(BitmapSlot &slot) const;

    void setPostMessage(PostMessageFn post);
    // Called on the composing thread after a frame was kept for the mirror windows; the control
    // queues paintMirrorWindows() onto its own thread.
    void setMirrorFrameReady(std::function<void()> ready);

    // Frame source of the output graph (FrameSourceFn): composes frame n and copies the common
    // part of the output frame into the given picture. previous, when given, is the picture the
    // frame before was copied into; a frame whose base leaves pixels undrawn starts from it.
    // view, when given, gets the frame at its size, drawn from each band while it is in cache,
    // so the window never reads the whole frame back.
    // Returns false when the frame would be the one before, which previous holds: nothing is
    // written then, neither to bgra nor to view.
    // shared, when given, receives the main video's picture when the frame is that picture
    // unchanged and the renderer lets it be passed on; nothing is written to bgra then.
    bool composeFrame(uint8_t *bgra, int stride, int width, int height, int64_t frameNumber,
                      const uint8_t *previous = nullptr, const FrameView *view = nullptr,
                      SharedPicture *shared = nullptr);
    // Frames composed since the output graph started; the playback renderer paces on it.
    int64_t frameCounter() const { return m_frameCounter.load(); }
    // Waits until the frame counter differs from seen, at most cap; returns the counter. The
    // composing thread wakes the waiter, so the wait costs no polling.
    int64_t waitForFrameAfter(int64_t seen, std::chrono::milliseconds cap);
    // Keeps each composed frame whole for lastFrame() (frame grabs). Otherwise a frame is made
    // band by band in a small buffer and exists only where it is copied out; a frame composed
    // with no picture to copy into is always kept.
    void keepFrames(bool on) { m_keepFrames = on; }
    // The output frame as last composed (copy), null when that frame was not kept.
    QImage lastFrame() const;

    // Main-video hand-over. Returns true when it replaces another renderer's picture.
    std::mutex &frameLock() { return m_frameLock; }
    bool handOverMainVideo(const MainVideo &video);           // takes the frame lock
    bool handOverMainVideoLocked(const MainVideo &video);     // caller holds the frame lock
    void withdrawMainVideo(const uint8_t *pixels);            // only when those pixels are held

    // Read by the control and the frame renderer.
    QRect destRect() const;
    int32_t mainKeyLow() const { return m_mainKeyLow.load(); }
    int32_t mainKeyHigh() const { return m_mainKeyHigh.load(); }
    // Slot access for the layer renderers; hold frameLock() while touching a slot.
    BitmapSlot &bitmapSlot(int index) { return m_bitmaps[index]; }
    TextSlot &textSlot(int index) { return m_texts[index]; }

    // Control values the bitmap conversion reads.
    void setInterlace(bool on) { m_interlace = on; }
    void setOutputGraphExists(bool exists) { m_outputGraphExists = exists; }

    // Message 1027 / 1029 on the control's thread: stops the slot's scrolling and tells whether
    // a step was still set (then the control raises ScrollOver).
    bool endBitmapScroll(int slot);
    bool endTextScroll(int slot);

    // Overlay members.
    void SetTextOverlay(int32_t Index, const QString &Caption, int32_t X, int32_t Y,
                        const QString &FontName, int32_t FontSize, int32_t fbold, int32_t fitalic,
                        int32_t FColor, int32_t BColor, int32_t ScrollX, int32_t ScrollY);
    void SetBitmapOverlay(int32_t Index, int32_t hBmp, int32_t X, int32_t Y,
                          int32_t TransparentColor, int32_t Alpha, int32_t ScrollX, int32_t ScrollY);
    // The same from a picture (a null picture empties the slot).
    void SetBitmapOverlay(int32_t Index, const QImage &bitmap, int32_t X, int32_t Y,
                          int32_t TransparentColor, int32_t Alpha, int32_t ScrollX, int32_t ScrollY);
    void MoveOverlay(int32_t Index, int32_t NewX, int32_t NewY, int32_t NewW, int32_t NewH,
                     int32_t L, int32_t V);
    int32_t SetImgSeqOverlay(int32_t Index, const QString &ImagePath, int32_t StartFrame,
                             int32_t EndFrame, int32_t X, int32_t Y, int32_t TransparentColor,
                             int32_t Alpha);
    void SetOverlayAlpha(int32_t Index, int32_t NewAlpha);
    int32_t UpdateBitmapOverlayFromWindow(int32_t Index, int32_t hWnd);
    int32_t SetRTFOverlay(int32_t Index, const QString &txtRTF, int32_t Left, int32_t Top,
                          int32_t Height, int32_t ScrollX, int32_t ScrollY, int32_t BackColor,
                          int32_t OutlineWidth, int32_t OutlineColor, int32_t Alpha);
    int32_t FsCommand(int32_t Index, const QString &Command, const QString &Args);
    int32_t SetZorder(int32_t Index, int32_t hWnd);
    int32_t SetEndPoint(int32_t Index, const QString &txtRTF, int32_t Left, int32_t Top,
                        int32_t Height, int32_t ScrollX, int32_t ScrollY, int32_t BackColor,
                        int32_t OutlineWidth, int32_t OutlineColor, int32_t Alpha);
    int32_t SetChromaKey(int32_t Index, int32_t TransparentColor, int32_t Tolerance);
    void SetDestRect(int32_t X, int32_t Y, int32_t W, int32_t H);

    // Mirror windows (window handles; 0 removes).
    int32_t SetPreviewWindow(int32_t Index, int32_t hWnd);
    int32_t SetPreviewWindowLIVE(int32_t Index, int32_t hWnd);
    int32_t SetCloneWindow(int32_t Index, int32_t hWnd);
    uint32_t previewWindow(int index) const { return m_previewWindows[index].load(); }
    uint32_t liveWindow(int index) const { return m_liveWindows[index].load(); }
    uint32_t cloneWindow(int index) const { return m_cloneWindows[index].load(); }

    // User-interface thread: paints the preview and clone windows from the last kept frames and,
    // every 4th composed frame of the process, the live windows from their slots.
    void paintMirrorWindows();
    // The live-window frame count is shared by every compositor of the process.
    static void resetLiveWindowCounter();

private:
    struct DrawCache;

    // Where composed rows are copied out to (width 0: nowhere).
    struct Target {
        uint8_t *bits = nullptr;
        int stride = 0, width = 0, height = 0;
    };
    // A block of a layer's picture at its place on the frame, for this frame.
    struct DrawOp {
        QImage picture;              // shared copy: the slot may change while the frame is made
        int sx, sy, w, h, x, y;
        uint32_t alpha;
        qint64 source;               // cache key of the pixels the block was made from
        QImage faded = {};           // the block already scaled by alpha (w x h), when made
    };
    // What a frame is made of. A frame made of the same as the frame before is that frame
    // again (a 25 frames/s clip on a 50 frames/s output): it is not made a second time.
    struct OpInputs {
        qint64 source;
        int sx, sy, w, h, x, y;
        uint32_t alpha;
        bool operator==(const OpInputs &) const = default;
    };
    struct FrameInputs {
        uint64_t video = 0; // hand-overs of the main video
        qint64 under = 0;
        bool hasVideo = false;
        int viewWidth = 0, viewHeight = 0;
        std::vector<OpInputs> ops;
        bool operator==(const FrameInputs &) const = default;
    };
    // The frame's base: the background picture at frame size, if any, and whether video is there.
    struct Base {
        QImage under;
        qint64 underKey = 0; // as DrawOp::source
        bool hasVideo = false;
        // Where the main video's rows are read: its own pixels, or the picture drawn again.
        const uint8_t *video = nullptr;
        int videoStride = 0;
        bool drawn = false; // the main video is already in the output's buffer
    };
    // What became of the main video's pixels since its hand-over.
    enum class VideoUse { Fresh, Sent, Blended };
    // Whole rows of the frame under a block that moves over still ones (an info line over its
    // bar), as they were before that block was drawn: a frame on the same base with the same
    // blocks under it there (the second frame of a picture on an output of twice its rate)
    // starts those rows from them instead of blending the blocks under it again.
    struct UnderRows {
        enum class Use { None, Restore, Save };
        size_t op = 0; // the block drawn over them, by its place in the frame's list
        int top = 0, bottom = 0;
        uint64_t video = 0;
        qint64 under = 0;
        bool hasVideo = false;
        std::vector<std::pair<size_t, OpInputs>> below; // the blocks under it in those rows
        QImage rows;
        bool valid = false; // rows hold what the fields above say
        Use use = Use::None; // in the frame being made
    };

    // The frame is made band by band, each band from base to copy-out while it is in cache.
    // False when the frame is the one before, left where previous holds it.
    bool composeLocked(const Target &out, const uint8_t *previous, bool keepClone,
                       bool keepPreview, const FrameView *view, SharedPicture *shared);
    // Whether the frame is the main video's picture as it is and may be sent on as that.
    bool framesMainVideo(const Target &out) const;
    // Whether the main video's picture may be sent on as the frame with the graphics blended
    // on it in place.
    bool blendsOnMainVideo(const Target &out) const;
    // The main video's picture as handed over, drawn again where its pixels carry graphics
    // (into out when it holds the frame whole); false when it cannot be.
    bool redrawMainVideo(const Target &out, bool inOut);
    // After the blocks are collected: whether this frame is made of what the frame written to
    // previous was made of.
    bool sameAsBefore(const Target &out, const uint8_t *previous, const FrameView *view);
    // Where a frame made of now can differ from one made of before: every pixel outside the
    // blocks that changed (where they were and where they are) has the same base and the same
    // blocks over it. Empty when the base changed.
    QRegion changedBetween(const FrameInputs &before, const FrameInputs &now) const;
    // The view's rows whose frame rows lie in the band [y0, y1).
    void drawViewRows(const FrameView &view, int y0, int y1);
    // Whether the base draws every pixel of the frame, so nothing of the frame before shows.
    bool baseCoversFrame() const;
    void prepareBase();
    // Streamed: the band lies in the output's buffer and nothing draws over or reads it here,
    // so the main video's rows go to memory past the cache.
    void drawBaseRows(int y0, int y1, bool stream);
    void drawOpRows(const DrawOp &op, int y0, int y1);
    // The block's part on the frame, clipped as drawOpRows clips it.
    QRect drawnRect(const DrawOp &op) const;
    // The blocks before block i of the frame's list that draw in rows [top, bottom).
    std::vector<std::pair<size_t, OpInputs>> blocksUnder(size_t i, int top, int bottom) const;
    // Which kept rows this frame starts from and which it keeps; inPlace: the frame is made on
    // the main video's own pixels.
    void planUnderRows(bool inPlace);
    // Block i in the band [y0, y1), after the rows kept under it are put back or kept; it is
    // not drawn in rows put back under a later block.
    void drawOpRowsOverKept(size_t i, int y0, int y1);
    // Row vr of the main video as drawn (w pixels): its own row, or the blended one made in
    // scratch.
    // Streamed: the blended row is written past the cache (see drawBaseRows).
    const uint8_t *videoRow(int vr, int w, uint8_t *scratch, bool stream = false) const;
    // Row r of the frame, inside the band being made.
    uint8_t *bandRow(int r) const { return m_bandBits + ptrdiff_t(r - m_bandTop) * m_bandStride; }
    // Record this frame's block of the slot and move it by its scroll step; out is the output
    // frame size in force.
    void collectBitmapSlot(int index, BitmapSlot &slot, const QSize &out);
    void collectTextSlot(int index, TextSlot &slot, const QSize &out);
    // A block drawn at the same constant alpha as the frame before is drawn from its picture
    // scaled by that alpha once.
    void fadeOp(DrawCache &cache, DrawOp &op);
    void dropFaded(DrawCache &cache);
    void queuePost(int message, int slot);
    // The range key of a picture set by the overlay members: cleared where the soft mask is 0,
    // scaled by it where partial, so the picture's own transparency stays. Returns the picture
    // itself when there is no key or the range is empty, and keyedBefore when the picture has
    // the pixels of before (a fade step, a window refresh that painted the same).
    static QImage rangeKeyed(const QImage &picture, int32_t low, int32_t high,
                             const QImage &before = {}, const QImage &keyedBefore = {});
    // Under the frame lock: the slot's picture of the overlay members and its keyed form, both
    // null while the slot holds another picture.
    static void overlayPictureOf(const BitmapSlot &slot, QImage &before, QImage &keyedBefore);
    // Under the frame lock: the slot shows picture, keyed by the slot's range.
    void setOverlayPicture(BitmapSlot &slot, const QImage &picture, const QImage &keyed);
    // A new range on a slot holding a picture of the overlay members keys that picture again.
    void rekeyOverlayPicture(BitmapSlot &slot);

    mutable std::mutex m_frameLock;
    std::array<BitmapSlot, kSlots> m_bitmaps;
    std::array<TextSlot, kSlots> m_texts;
    MainVideo m_mainVideo;
    uint64_t m_mainVideoHandOvers = 0;
    VideoUse m_videoUse = VideoUse::Fresh;
    // Frames made from the main video since its hand-over, and from the one before it: a
    // picture shown in more than one frame (a 25 frames/s clip on a 50 frames/s output) takes
    // the graphics in place only in the frame that is likely its last.
    int m_framesOfVideo = 0;
    int m_framesOfVideoBefore = 0;
    QImage m_redrawn;                // the main video drawn again, when not into the output
    uint64_t m_redrawnFor = 0;       // the hand-over m_redrawn shows, 0 none
    FrameInputs m_inputs, m_lastInputs; // composing thread only
    const uint8_t *m_lastOut = nullptr; // where the last frame made was written
    QRect m_destRect;
    std::atomic<int32_t> m_mainKeyLow{-1};
    std::atomic<int32_t> m_mainKeyHigh{-1};
    std::atomic<bool> m_interlace{false};
    std::atomic<bool> m_outputGraphExists{false};

    QImage m_frame;                  // the output frame, when kept
    std::atomic<int> m_builtWidth{0}, m_builtHeight{0}; // m_frame's size, read without the lock
    QImage m_band;                   // the rows being made, when the frame is not kept
    uint8_t *m_bandBits = nullptr;   // where row m_bandTop is made
    int m_bandTop = 0;
    int m_bandStride = 0;
    std::atomic<bool> m_keepFrames{false};
    bool m_frameKept = false;
    std::unique_ptr<DrawCache[]> m_caches; // scaled pictures per slot, composing thread only
    std::vector<DrawOp> m_ops;       // composing thread only
    std::vector<UnderRows> m_underRows; // composing thread only
    std::vector<uint8_t> m_videoRow; // a blended row of the main video, composing thread only
    std::vector<int> m_viewColumns;  // frame column of each view column, composing thread only
    Base m_base;
    std::atomic<int64_t> m_frameCounter{0};
    std::mutex m_frameWaitLock;
    std::condition_variable m_frameComposed;
    std::atomic<int> m_frameWaiters{0};

    PostMessageFn m_post;
    std::function<void()> m_mirrorReady;
    std::array<int, 2 * kSlots> m_pending{}; // scroll-out reports of one frame
    int m_pendingCount = 0;

    std::array<std::atomic<uint32_t>, kWindows> m_previewWindows{};
    std::array<std::atomic<uint32_t>, kWindows> m_liveWindows{};
    std::array<std::atomic<uint32_t>, kWindows> m_cloneWindows{};

    // Frames kept for the mirror windows, guarded by m_mirrorLock.
    mutable std::mutex m_mirrorLock;
    QImage m_lastFrame;
    QImage m_cloneFrame;
    bool m_lastFrameValid = false;
    bool m_cloneFrameValid = false;
    std::atomic<bool> m_mirrorWanted{true}; // the user-interface thread took the last one
    std::atomic<bool> m_liveDue{false};
    std::unique_ptr<MirrorPainter> m_painter;
};

} // namespace pexorin
