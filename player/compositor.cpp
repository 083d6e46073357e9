#include "player/compositor.h"

#include "player/blend.h"
#include "player/frame_memory.h"
#include "player/mirror_painter.h"
#include "player/output_format.h"
#include "player/process_values.h"
#include "platform/handles.h"
#include "platform/text_picture.h"
#include "platform/units.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pexorin {

struct Compositor::DrawCache {
    QImage scaled;
    qint64 key = 0;
    QRect source;
    qint64 made = 0; // counts the scalings, so a frame can tell a new one from the last
    // The block drawn at a constant alpha, scaled by it once: a steady translucent bar then
    // blends as a picture of its own alpha, without the second multiply per pixel each frame.
    QImage faded;
    qint64 fadedFrom = 0;
    QRect fadedRect;
    uint32_t fadedAlpha = 0;
    // Rows [inkTop, inkBottom) of the picture inkOf holding a pixel that is not all zero.
    qint64 inkOf = 0;
    int inkTop = 0, inkBottom = 0;
};

namespace {

bool clearRow(const QImage &picture, int y)
{
    const auto *row = reinterpret_cast<const uint32_t *>(picture.constScanLine(y));
    return std::all_of(row, row + picture.width(), [](uint32_t p) { return p == 0; });
}

// A band of this many rows stays in the core's cache from the base to the copy out, so each
// output pixel travels to memory once.
constexpr int kBandRows = 48;

std::atomic<int> liveWindowCounter{0};

int slotIndex(int32_t index, int count)
{
    return index < 0 ? -1 : int(index % count);
}

// Scales part of a picture into a kept buffer; allocates only when the drawn size changes.
void scaleInto(QImage &target, const QImage &picture, const QRect &source, const QSize &size)
{
    if (target.size() != size || target.format() != QImage::Format_ARGB32_Premultiplied)
        target = QImage(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), picture, source);
}

// A font too large for the glyph cache has a whole string's outlines filled as one path, at a
// cost that grows with the square of its length: a longer text is drawn a few glyphs at a time,
// each where the line laid out whole puts it. A short one is drawn whole.
constexpr qsizetype kWholeText = 64;
constexpr qsizetype kPieceGlyphs = 8;

void drawLine(QPainter &painter, const QFont &font, const QString &text, qreal ascent)
{
    if (text.size() <= kWholeText) {
        painter.drawText(QPointF(0, ascent), text);
        return;
    }
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // The line's own ascent takes in fallback fonts; the baseline stays where the font puts it.
    const QPointF origin(0, ascent - line.ascent());
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QGlyphRun piece = run;
        for (qsizetype i = 0; i < glyphs.size(); i += kPieceGlyphs) {
            piece.setGlyphIndexes(glyphs.mid(i, kPieceGlyphs));
            piece.setPositions(positions.mid(i, kPieceGlyphs));
            painter.drawGlyphRun(origin, piece);
        }
    }
}

// The caption at 96 dots per inch, on its background box when it has one. The host cuts a
// longer caption and says so; the cut here holds for every other caller.
void renderText(TextSlot &slot)
{
    slot.sprite = QImage();
    slot.TextWidth = slot.TextHeight = 0;
    if (slot.Caption.isEmpty())
        return;
    const QFont font = platform::text_picture::layerFont(
        slot.FontName, slot.FontSize, slot.Bold == 1, slot.Italic != 0);

    const QFontMetricsF metrics = platform::text_picture::metricsAt96(font);
    slot.TextHeight = int(std::ceil(metrics.height()));
    slot.Caption = platform::text_picture::start(slot.Caption, slot.TextHeight);
    slot.TextWidth = int(std::ceil(metrics.horizontalAdvance(slot.Caption)));
    const QRect cell(0, 0, slot.TextWidth, slot.TextHeight);
    // The picture holds the cell and any ink outside it, such as an italic's overhang.
    QRect box = platform::text_picture::lineBox(metrics, slot.Caption);
    if (box.isEmpty())
        return;
    box.setSize(platform::text_picture::within(box.size()));
    // A cut picture scrolls out when its last column does.
    slot.TextWidth = std::min(slot.TextWidth, box.right() + 1);
    QImage sprite(box.size(), QImage::Format_ARGB32_Premultiplied);
    sprite.setDotsPerMeterX(3780);
    sprite.setDotsPerMeterY(3780);
    sprite.fill(0);
    QPainter painter(&sprite);
    painter.translate(-box.topLeft());
    if (slot.BackColor != -1)
        painter.fillRect(cell, platform::fromWinColor(uint32_t(slot.BackColor)));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(platform::fromWinColor(uint32_t(slot.TextColor)));
    drawLine(painter, font, slot.Caption, metrics.ascent());
    painter.end();
    slot.sprite = sprite;
    slot.spriteOrigin = box.topLeft();
}

// Stops a layer's scrolling; tells whether it was scrolling.
template <typename Slot>
bool stopScroll(Slot &slot)
{
    const bool wasScrolling = slot.ScrollXStep != 0 || slot.ScrollYStep != 0;
    slot.ScrollXStep = slot.ScrollYStep = 0;
    return wasScrolling;
}

} // namespace

Compositor::Compositor()
    : m_caches(new DrawCache[kSlots]), m_painter(std::make_unique<MirrorPainter>())
{
}

Compositor::~Compositor() = default;

void Compositor::setFrameSize(int width, int height)
{
    std::lock_guard frameGuard(m_frameLock);
    std::lock_guard mirrorGuard(m_mirrorLock);
    if (width <= 0 || height <= 0) {
        m_frame = m_lastFrame = m_cloneFrame = m_band = QImage();
    } else {
        // Whole frames in huge-page memory; pages of one never used are never touched.
        m_frame = framePicture(width, height);
        m_lastFrame = framePicture(width, height);
        m_cloneFrame = framePicture(width, height);
        m_band = QImage(width, kBandRows, QImage::Format_ARGB32_Premultiplied);
        m_videoRow.assign(size_t(width) * 4, 0);
        if (m_frame.isNull() || m_lastFrame.isNull() || m_cloneFrame.isNull() || m_band.isNull())
            m_frame = m_lastFrame = m_cloneFrame = m_band = QImage();
    }
    m_lastFrameValid = m_cloneFrameValid = m_frameKept = false;
    m_lastOut = nullptr;
    m_underRows.clear();
    m_builtWidth = m_frame.width();
    m_builtHeight = m_frame.height();
    // A layer laid before the build was placed in this frame's pixels, whatever size another
    // control of the process had opened at.
    if (m_frame.isNull())
        return;
    for (int i = 0; i < kSlots; ++i) {
        BitmapSlot &slot = m_bitmaps[i];
        if (!slot.referenceBeforeBuild)
            continue;
        slot.ReferenceWidth = m_frame.width();
        slot.ReferenceHeight = m_frame.height();
        slot.referenceBeforeBuild = false;
    }
}

void Compositor::takeReferenceInForce(BitmapSlot &slot) const
{
    const QSize out = sizeInForce();
    slot.ReferenceWidth = out.width();
    slot.ReferenceHeight = out.height();
    slot.referenceBeforeBuild = builtSize().isEmpty();
}

QSize Compositor::sizeInForce() const
{
    const QSize built = builtSize();
    return built.isEmpty() ? outputFrameSizeInForce() : built;
}

QSize Compositor::frameSize() const
{
    std::lock_guard guard(m_frameLock);
    return m_frame.size();
}

void Compositor::setPostMessage(PostMessageFn post)
{
    std::lock_guard guard(m_frameLock);
    m_post = std::move(post);
}

void Compositor::setMirrorFrameReady(std::function<void()> ready)
{
    std::lock_guard guard(m_frameLock);
    m_mirrorReady = std::move(ready);
}

bool Compositor::composeFrame(uint8_t *bgra, int stride, int width, int height,
                              int64_t frameNumber, const uint8_t *previous, const FrameView *view,
                              SharedPicture *shared)
{
    bool made = true;
    bool mirrorReady = false;
    PostMessageFn post;
    {
        std::lock_guard guard(m_frameLock);
        m_pendingCount = 0;
        if (!m_frame.isNull()) {
            // Kept frames: the clone window's after the base, the preview windows' whole.
            bool keepClone = false, keepPreview = false;
            if (m_mirrorWanted.load()) {
                bool anyPreview = false;
                for (const auto &h : m_previewWindows)
                    anyPreview = anyPreview || h.load() != 0;
                const bool anyClone = m_cloneWindows[0].load() != 0;
                if ((anyPreview || anyClone) && m_mirrorLock.try_lock()) {
                    keepClone = anyClone;
                    keepPreview = anyPreview;
                }
            }
            Target out;
            out.bits = bgra;
            out.stride = stride;
            out.width = bgra ? std::min(width, m_frame.width()) : 0;
            out.height = bgra ? std::min(height, m_frame.height()) : 0;
            made = composeLocked(out, previous, keepClone, keepPreview,
                          view && view->bits && view->width > 0 && view->height > 0 ? view
                                                                                    : nullptr,
                          shared);
            if (keepClone || keepPreview) {
                m_cloneFrameValid = m_cloneFrameValid || keepClone;
                m_lastFrameValid = m_lastFrameValid || keepPreview;
                m_mirrorLock.unlock();
                // One kept frame at a time: the next waits until the user-interface thread took it.
                m_mirrorWanted = false;
                mirrorReady = true;
            }
        } else if (view && view->bits) {
            m_lastOut = nullptr;
            for (int y = 0; y < view->height; ++y)
                std::fill_n(reinterpret_cast<uint32_t *>(view->bits + ptrdiff_t(y) * view->stride),
                            view->width, 0xff000000u);
        }
        if (m_pendingCount > 0)
            post = m_post;
        // Counted under the frame lock: a picture handed over at count n is in the frame that
        // makes the count n + 1.
        m_frameCounter = frameNumber + 1;
    }

    int count = liveWindowCounter.load();
    while (!liveWindowCounter.compare_exchange_weak(count, count + 1 >= 4 ? 0 : count + 1)) {
    }
    if (count + 1 >= 4) {
        bool any = false;
        for (const auto &h : m_liveWindows)
            any = any || h.load() != 0;
        if (any) {
            m_liveDue = true;
            mirrorReady = true;
        }
    }

    if (post) {
        for (int i = 0; i < m_pendingCount; ++i) {
            const int message = m_pending[i] >= kSlots ? messages::TextScrolledOut
                                                        : messages::BitmapScrolledOut;
            const int slot = m_pending[i] % kSlots;
            post(message, slot, slot);
        }
    }
    if (m_frameWaiters.load() > 0) {
        // Under the wait lock, so a waiter between its test and its sleep is not missed.
        { std::lock_guard guard(m_frameWaitLock); }
        m_frameComposed.notify_all();
    }
    if (mirrorReady) {
        std::function<void()> ready;
        {
            std::lock_guard guard(m_frameLock);
            ready = m_mirrorReady;
        }
        if (ready)
            ready();
    }
    return made;
}

int64_t Compositor::waitForFrameAfter(int64_t seen, std::chrono::milliseconds cap)
{
    if (m_frameCounter.load() != seen)
        return m_frameCounter.load();
    std::unique_lock lock(m_frameWaitLock);
    ++m_frameWaiters;
    m_frameComposed.wait_for(lock, cap, [&] { return m_frameCounter.load() != seen; });
    --m_frameWaiters;
    return m_frameCounter.load();
}

bool Compositor::sameAsBefore(const Target &out, const uint8_t *previous, const FrameView *view)
{
    FrameInputs &now = m_inputs;
    now.video = m_mainVideoHandOvers;
    now.under = m_base.under.isNull() ? 0 : m_base.underKey;
    now.hasVideo = m_base.hasVideo;
    now.viewWidth = view ? view->width : 0;
    now.viewHeight = view ? view->height : 0;
    now.ops.clear();
    for (const DrawOp &op : m_ops)
        now.ops.push_back({op.source, op.sx, op.sy, op.w, op.h, op.x, op.y, op.alpha});
    const bool same = out.bits && previous && previous == m_lastOut && now == m_lastInputs;
    if (!same)
        std::swap(m_lastInputs, now);
    return same;
}

QRegion Compositor::changedBetween(const FrameInputs &before, const FrameInputs &now) const
{
    if (before.video != now.video || before.under != now.under || before.hasVideo != now.hasVideo)
        return {};
    const QRect frame(0, 0, m_frame.width(), m_frame.height());
    const auto place = [&](const OpInputs &op) { return QRect(op.x, op.y, op.w, op.h) & frame; };
    // Blocks are compared by their place in the list: one put in or taken out counts every
    // block after it, which only widens the region.
    QRegion changed;
    for (size_t i = 0; i < std::max(before.ops.size(), now.ops.size()); ++i) {
        const OpInputs *was = i < before.ops.size() ? &before.ops[i] : nullptr;
        const OpInputs *is = i < now.ops.size() ? &now.ops[i] : nullptr;
        if (was && is && *was == *is)
            continue;
        if (was)
            changed += place(*was);
        if (is)
            changed += place(*is);
    }
    return changed;
}

bool Compositor::framesMainVideo(const Target &out) const
{
    const MainVideo &video = m_mainVideo;
    const int W = m_frame.width();
    const int H = m_frame.height();
    return video.keep && m_videoUse != VideoUse::Blended && m_base.hasVideo
           && m_base.under.isNull() && m_ops.empty() && !video.lineBlend && !video.lineShift
           && video.width == W && video.height == H && video.stride == W * 4 && out.bits
           && out.width == W && out.height == H && out.stride == W * 4 && !m_keepFrames.load();
}

bool Compositor::blendsOnMainVideo(const Target &out) const
{
    const MainVideo &video = m_mainVideo;
    const int W = m_frame.width();
    const int H = m_frame.height();
    // Once sent, the pixels are read by the output's holders; once blended, they are no longer
    // the picture handed over.
    return video.keep && video.redraw && m_videoUse == VideoUse::Fresh
           && m_framesOfVideo >= m_framesOfVideoBefore && m_base.hasVideo
           && m_base.under.isNull() && !video.lineBlend && !video.lineShift && video.width == W
           && video.height == H && video.stride == W * 4 && out.bits && out.width == W
           && out.height == H && out.stride == W * 4 && !m_keepFrames.load();
}

bool Compositor::redrawMainVideo(const Target &out, bool inOut)
{
    const MainVideo &video = m_mainVideo;
    if (!video.redraw)
        return false;
    const int W = m_frame.width();
    const int H = m_frame.height();
    // The picture is the whole base: drawn straight where the frame is made.
    if (inOut && m_base.under.isNull() && !video.lineShift && !video.lineBlend
        && video.width == W && video.height == H) {
        video.redraw(out.bits, out.stride);
        m_base.drawn = true;
        return true;
    }
    if (m_redrawnFor != m_mainVideoHandOvers) {
        if (m_redrawn.size() != QSize(video.width, video.height))
            m_redrawn = framePicture(video.width, video.height);
        if (m_redrawn.isNull())
            return false;
        video.redraw(m_redrawn.bits(), int(m_redrawn.bytesPerLine()));
        m_redrawnFor = m_mainVideoHandOvers;
    }
    m_base.video = m_redrawn.constBits();
    m_base.videoStride = int(m_redrawn.bytesPerLine());
    return true;
}

bool Compositor::composeLocked(const Target &out, const uint8_t *previous, bool keepClone,
                               bool keepPreview, const FrameView *view, SharedPicture *shared)
{
    prepareBase();
    m_ops.clear();
    const QSize inForce = sizeInForce();
    for (int i = 0; i < kBackgroundSlot; ++i) {
        if (!m_bitmaps[i].picture.isNull())
            collectBitmapSlot(i, m_bitmaps[i], inForce);
        else
            dropFaded(m_caches[i]);
    }
    for (int i = 0; i < kSlots - 1; ++i) {
        if (!m_texts[i].Caption.isEmpty())
            collectTextSlot(i, m_texts[i], inForce);
    }

    // The mirror windows want the frame made.
    if (sameAsBefore(out, previous, view) && !keepClone && !keepPreview) {
        m_ops.clear();
        m_base = Base();
        return false;
    }
    m_lastOut = out.bits;
    ++m_framesOfVideo;
    // m_inputs now holds what the frame before was made of; when only the mirror windows asked
    // for this frame it holds this frame's own, and nothing changed comes out as anywhere.
    if (shared)
        shared->changed = changedBetween(m_inputs, m_lastInputs);
    // The picture itself goes out: copying it would be the frame's whole cost.
    if (shared && !keepClone && !keepPreview && !view && framesMainVideo(out)) {
        shared->pixels = m_mainVideo.pixels;
        shared->keep = m_mainVideo.keep;
        m_lastOut = m_mainVideo.pixels;
        m_videoUse = VideoUse::Sent;
        m_ops.clear();
        m_base = Base();
        m_frameKept = false;
        return true;
    }
    // The graphics go onto the picture itself, which then goes out: the frame is written once,
    // by its conversion.
    const bool inPlace = shared && blendsOnMainVideo(out);

    const int W = m_frame.width();
    const int H = m_frame.height();
    // A kept frame is made in its own rows; otherwise every band reuses the one small buffer,
    // so no whole frame is written to memory besides the copies out. Pixels the base leaves
    // undrawn keep what the frame before held: then the frame is kept, starting from the
    // picture the frame before went to when it was made in bands.
    const bool keep = m_keepFrames.load() || !out.bits || !baseCoversFrame();
    if (keep && !m_frameKept && previous && out.bits)
        blend::copyRect(m_frame.bits(), int(m_frame.bytesPerLine()), previous, out.stride,
                        out.width, out.height);
    QImage &madeIn = keep ? m_frame : m_band;
    m_bandBits = madeIn.bits();
    m_bandStride = int(madeIn.bytesPerLine());
    m_bandTop = 0;
    // A frame the output's buffer can hold whole is made in it: the band's copy out would
    // cost more than the cache it saves.
    const bool inOut = !keep && out.width == W && out.height >= H;
    if (inPlace) {
        m_bandBits = const_cast<uint8_t *>(m_mainVideo.pixels);
        m_bandStride = m_mainVideo.stride;
    } else if (inOut) {
        m_bandBits = out.bits;
        m_bandStride = out.stride;
    }
    if (m_base.hasVideo && m_videoUse == VideoUse::Blended)
        m_base.hasVideo = redrawMainVideo(out, inOut);
    planUnderRows(inPlace);
    // Rows of the frame copied elsewhere, bypassing the cache: the copies are read by other
    // threads, and the band stays cached for the next one.
    auto copyOut = [&](uint8_t *to, int toStride, int y0, int rows, int w) {
        blend::streamRect(to + ptrdiff_t(y0) * toStride, toStride, bandRow(y0), m_bandStride, w,
                          rows);
    };
    for (int y0 = 0; y0 < H; y0 += kBandRows) {
        const int y1 = std::min(H, y0 + kBandRows);
        if (!keep && !inOut && !inPlace)
            m_bandTop = y0;
        // A band of the output's buffer that nothing reads back here goes past the cache.
        const bool stream = inOut && !keepClone && !keepPreview && !view
                            && std::none_of(m_ops.begin(), m_ops.end(), [&](const DrawOp &op) {
                                   return op.y < y1 && op.y + op.h > y0;
                               });
        if (!inPlace)
            drawBaseRows(y0, y1, stream);
        if (keepClone)
            copyOut(m_cloneFrame.bits(), int(m_cloneFrame.bytesPerLine()), y0, y1 - y0, W);
        for (size_t i = 0; i < m_ops.size(); ++i)
            drawOpRowsOverKept(i, y0, y1);
        if (keepPreview)
            copyOut(m_lastFrame.bits(), int(m_lastFrame.bytesPerLine()), y0, y1 - y0, W);
        if (view)
            drawViewRows(*view, y0, y1);
        const int outEnd = std::min(y1, out.height);
        if (outEnd > y0 && !inOut && !inPlace)
            copyOut(out.bits, out.stride, y0, outEnd - y0, out.width);
    }
    for (UnderRows &kept : m_underRows) {
        if (kept.use == UnderRows::Use::Save)
            kept.valid = true;
    }
    if (inPlace) {
        shared->pixels = m_mainVideo.pixels;
        shared->keep = m_mainVideo.keep;
        m_lastOut = m_mainVideo.pixels;
        m_videoUse = m_ops.empty() ? VideoUse::Sent : VideoUse::Blended;
    }
    m_ops.clear();
    m_base = Base();
    m_frameKept = keep;
    return true;
}

void Compositor::drawViewRows(const FrameView &view, int y0, int y1)
{
    const int W = m_frame.width();
    const int H = m_frame.height();
    // Pixel centres: view pixel v shows frame pixel (2v + 1) * size / (2 * view size).
    const auto source = [](int v, int size, int viewSize) {
        return int(int64_t(2 * v + 1) * size / (2 * int64_t(viewSize)));
    };
    if (y0 == 0) {
        m_viewColumns.resize(size_t(view.width));
        for (int v = 0; v < view.width; ++v)
            m_viewColumns[size_t(v)] = source(v, W, view.width);
    }
    const int *columns = m_viewColumns.data();
    // The first view row at or after the band's top; rows grow with v.
    int v = int(int64_t(y0) * view.height / H);
    while (v > 0 && source(v - 1, H, view.height) >= y0)
        --v;
    while (v < view.height && source(v, H, view.height) < y0)
        ++v;
    for (; v < view.height; ++v) {
        const int r = source(v, H, view.height);
        if (r >= y1)
            break;
        blend::pickRow(reinterpret_cast<uint32_t *>(view.bits + ptrdiff_t(v) * view.stride),
                       reinterpret_cast<const uint32_t *>(bandRow(r)), columns, view.width);
    }
}

void Compositor::prepareBase()
{
    m_base = Base();
    const MainVideo &video = m_mainVideo;
    m_base.hasVideo = video.pixels && video.width > 0 && video.height > 0;
    m_base.video = video.pixels;
    m_base.videoStride = video.stride;
    BitmapSlot &background = m_bitmaps[kBackgroundSlot];
    std::lock_guard slotGuard(background.lock);
    if (background.picture.isNull())
        return;
    if (background.picture.size() == m_frame.size()) {
        m_base.under = background.picture;
        m_base.underKey = background.picture.cacheKey();
        return;
    }
    DrawCache &cache = m_caches[kBackgroundSlot];
    if (cache.key != background.picture.cacheKey() || cache.scaled.size() != m_frame.size()) {
        scaleInto(cache.scaled, background.picture, background.picture.rect(), m_frame.size());
        cache.key = background.picture.cacheKey();
        ++cache.made;
    }
    m_base.under = cache.scaled;
    m_base.underKey = -(cache.made * kSlots + kBackgroundSlot);
}

bool Compositor::baseCoversFrame() const
{
    if (!m_base.under.isNull())
        return true;
    const MainVideo &video = m_mainVideo;
    return m_base.hasVideo && !video.lineShift && video.width >= m_frame.width()
           && video.height >= m_frame.height();
}

const uint8_t *Compositor::videoRow(int vr, int w, uint8_t *scratch, bool stream) const
{
    const MainVideo &video = m_mainVideo;
    const int stride = m_base.videoStride;
    const uint8_t *row = m_base.video + ptrdiff_t(vr) * stride;
    // The first and the last row stay as they are.
    if (!video.lineBlend || vr <= 0 || vr >= video.height - 1)
        return row;
    if (video.opaque) {
        blend::lineBlendOpaqueRow(row - stride, row, row + stride, scratch, w, stream);
        return scratch;
    }
    blend::lineBlendRow(row - stride, row, row + stride, scratch, w * 4);
    return scratch;
}

void Compositor::drawBaseRows(int y0, int y1, bool stream)
{
    const int W = m_frame.width();
    const int H = m_frame.height();
    const MainVideo &video = m_mainVideo;
    const int s = video.lineShift ? 1 : 0;
    const int w = std::min(W, video.width);
    // Runs fn(first, count) over the part of frame rows [top, bottom) inside the band.
    auto inBand = [y0, y1](int top, int bottom, auto &&fn) {
        const int a = std::max(top, y0), b = std::min(bottom, y1);
        if (b > a)
            fn(a, b - a);
    };

    if (!m_base.under.isNull()) {
        const uint8_t *bg = m_base.under.constBits();
        const int bgStride = int(m_base.under.bytesPerLine());
        auto bgRow = [&](int r) { return bg + ptrdiff_t(r) * bgStride; };
        auto copyBackground = [&](int r, int n) {
            blend::copyRect(bandRow(r), m_bandStride, bgRow(r), bgStride, W, n);
        };
        // The main video over it in the same pass; a DV source sits one line lower and the top
        // line shows the background.
        const int rows = m_base.hasVideo ? std::max(0, std::min(H - s, video.height - s)) : 0;
        if (rows == 0) {
            inBand(0, H, copyBackground);
            return;
        }
        inBand(0, s, copyBackground);
        inBand(s, s + rows, [&](int r, int n) {
            if (video.lineBlend) {
                for (int i = r; i < r + n; ++i)
                    blend::overRectOnto(bandRow(i), m_bandStride, bgRow(i), bgStride,
                                        videoRow(i - s, w, m_videoRow.data()), 0, w, 1);
            } else {
                blend::overRectOnto(bandRow(r), m_bandStride, bgRow(r), bgStride,
                                    m_base.video + ptrdiff_t(r - s) * m_base.videoStride,
                                    m_base.videoStride, w, n);
            }
            blend::copyRect(bandRow(r) + ptrdiff_t(w) * 4, m_bandStride,
                            bgRow(r) + ptrdiff_t(w) * 4, bgStride, W - w, n);
        });
        inBand(s + rows, H, copyBackground);
    } else if (m_base.hasVideo && !m_base.drawn) {
        // Straight copy; a DV source moves one line up and the bottom line keeps what it held.
        const int rows = std::min(H - s, video.height - s);
        inBand(0, rows, [&](int r, int n) {
            if (!video.lineBlend) {
                (stream ? blend::streamRect : blend::copyRect)(
                    bandRow(r), m_bandStride, m_base.video + ptrdiff_t(r + s) * m_base.videoStride,
                    m_base.videoStride, w, n);
                return;
            }
            // Blended straight into the band.
            for (int i = r; i < r + n; ++i) {
                uint8_t *to = bandRow(i);
                if (videoRow(i + s, w, to, stream) != to)
                    std::memcpy(to, m_base.video + ptrdiff_t(i + s) * m_base.videoStride,
                                size_t(w) * 4);
            }
        });
    }
}

void Compositor::drawOpRows(const DrawOp &op, int y0, int y1)
{
    // Clipped to the frame, then to the band.
    int sx = op.sx, sy = op.sy, w = op.w, x = op.x, y = op.y;
    if (x < 0) {
        sx -= x;
        w += x;
        x = 0;
    }
    w = std::min(w, m_frame.width() - x);
    const int top = std::max({y, 0, y0});
    const int bottom = std::min({y + op.h, m_frame.height(), y1});
    if (w <= 0 || bottom <= top)
        return;
    sy += top - y;
    const int stride = m_bandStride;
    uint8_t *d = bandRow(top) + ptrdiff_t(x) * 4;
    // A faded block holds just the block's pixels, already at the layer's alpha.
    const bool faded = !op.faded.isNull();
    const QImage &from = faded ? op.faded : op.picture;
    if (faded) {
        sx -= op.sx;
        sy -= op.sy;
    }
    const uint8_t *s = from.constBits() + ptrdiff_t(sy) * from.bytesPerLine() + ptrdiff_t(sx) * 4;
    blend::blendRect(d, stride, s, int(from.bytesPerLine()), w, bottom - top,
                     faded ? 255 : op.alpha);
}

QRect Compositor::drawnRect(const DrawOp &op) const
{
    const int x = std::max(op.x, 0);
    const int right = std::min(op.x + op.w, m_frame.width());
    const int top = std::max(op.y, 0);
    const int bottom = std::min(op.y + op.h, m_frame.height());
    if (right <= x || bottom <= top)
        return {};
    return QRect(x, top, right - x, bottom - top);
}

std::vector<std::pair<size_t, Compositor::OpInputs>> Compositor::blocksUnder(
    size_t i, int top, int bottom) const
{
    std::vector<std::pair<size_t, OpInputs>> under;
    for (size_t j = 0; j < i && j < m_ops.size(); ++j) {
        const QRect r = drawnRect(m_ops[j]);
        if (!r.isEmpty() && r.top() < bottom && r.bottom() >= top) {
            const DrawOp &op = m_ops[j];
            under.push_back({j, {op.source, op.sx, op.sy, op.w, op.h, op.x, op.y, op.alpha}});
        }
    }
    return under;
}

void Compositor::planUnderRows(bool inPlace)
{
    using Use = UnderRows::Use;
    const uint64_t video = m_mainVideoHandOvers;
    const qint64 under = m_base.under.isNull() ? 0 : m_base.underKey;
    const bool covers = baseCoversFrame();
    // Rows kept on this very base, under the same blocks, are this frame's rows there.
    for (UnderRows &kept : m_underRows) {
        kept.use = Use::None;
        kept.valid = kept.valid && covers && kept.video == video && kept.under == under
                     && kept.hasVideo == m_base.hasVideo && kept.op < m_ops.size()
                     && kept.below == blocksUnder(kept.op, kept.top, kept.bottom);
        if (kept.valid)
            kept.use = Use::Restore;
    }
    // The same base is due again: the first frame of a picture shown in two frames before,
    // or a still background. Kept under each block that moved since the frame before, in
    // its rows, when blocks under it cover at least half of them.
    const bool again = covers && !inPlace
                       && (m_base.hasVideo ? m_framesOfVideo == 1 && m_framesOfVideoBefore >= 2
                                           : true);
    const std::vector<OpInputs> &before = m_inputs.ops, &now = m_lastInputs.ops;
    const int W = m_frame.width();
    qint64 budget = qint64(W) * m_frame.height();
    for (const UnderRows &kept : m_underRows) {
        if (kept.use == Use::Restore)
            budget -= qint64(W) * (kept.bottom - kept.top);
    }
    if (again && before.size() == now.size() && now.size() == m_ops.size()) {
        for (size_t i = 0; i < m_ops.size(); ++i) {
            if (before[i] == now[i])
                continue;
            const QRect r = drawnRect(m_ops[i]);
            if (r.isEmpty()
                || std::any_of(m_underRows.begin(), m_underRows.end(), [&](const UnderRows &k) {
                       return k.use == Use::Restore && k.op == i;
                   }))
                continue;
            const int top = r.top(), bottom = r.bottom() + 1;
            std::vector<std::pair<size_t, OpInputs>> below = blocksUnder(i, top, bottom);
            qint64 covered = 0;
            for (const auto &[j, inputs] : below) {
                const QRect b = drawnRect(m_ops[j]);
                covered += qint64(b.width()) * (std::min(b.bottom() + 1, bottom)
                                                - std::max(b.top(), top));
            }
            const qint64 pixels = qint64(W) * (bottom - top);
            if (2 * covered < pixels || pixels > budget)
                continue;
            auto kept = std::find_if(m_underRows.begin(), m_underRows.end(),
                                     [&](const UnderRows &k) { return k.use == Use::None && k.op == i; });
            if (kept == m_underRows.end()) {
                kept = std::find_if(m_underRows.begin(), m_underRows.end(),
                                    [](const UnderRows &k) { return k.use == Use::None; });
                if (kept == m_underRows.end())
                    kept = m_underRows.insert(m_underRows.end(), UnderRows());
            }
            if (kept->rows.size() != QSize(W, bottom - top))
                kept->rows = QImage(W, bottom - top, QImage::Format_ARGB32_Premultiplied);
            if (kept->rows.isNull())
                continue;
            budget -= pixels;
            kept->op = i;
            kept->top = top;
            kept->bottom = bottom;
            kept->video = video;
            kept->under = under;
            kept->hasVideo = m_base.hasVideo;
            kept->below = std::move(below);
            kept->valid = false;
            kept->use = Use::Save;
        }
    }
    // Rows neither used nor kept now are let go.
    std::erase_if(m_underRows, [](const UnderRows &k) { return k.use == Use::None; });
}

void Compositor::drawOpRowsOverKept(size_t i, int y0, int y1)
{
    using Use = UnderRows::Use;
    const int W = m_frame.width();
    bool skips = false;
    for (UnderRows &kept : m_underRows) {
        skips = skips || (kept.use == Use::Restore && i < kept.op);
        if (kept.op != i)
            continue;
        const int a = std::max(kept.top, y0), b = std::min(kept.bottom, y1);
        if (b <= a)
            continue;
        const int stride = int(kept.rows.bytesPerLine());
        if (kept.use == Use::Restore)
            blend::copyRect(bandRow(a), m_bandStride,
                            kept.rows.constBits() + ptrdiff_t(a - kept.top) * stride, stride, W,
                            b - a);
        else if (kept.use == Use::Save) // read a frame later: past the cache
            blend::streamRect(kept.rows.bits() + ptrdiff_t(a - kept.top) * stride, stride,
                              bandRow(a), m_bandStride, W, b - a);
    }
    if (!skips)
        return drawOpRows(m_ops[i], y0, y1);
    // The rows put back under a later block already hold this one.
    for (int from = y0; from < y1;) {
        int next = y1;
        bool inside = true;
        while (inside) {
            inside = false;
            for (const UnderRows &kept : m_underRows) {
                if (kept.use == Use::Restore && i < kept.op && kept.top <= from
                    && kept.bottom > from) {
                    from = kept.bottom;
                    inside = true;
                }
            }
        }
        if (from >= y1)
            break;
        for (const UnderRows &kept : m_underRows) {
            if (kept.use == Use::Restore && i < kept.op && kept.top > from)
                next = std::min(next, kept.top);
        }
        next = std::min(next, y1);
        drawOpRows(m_ops[i], from, next);
        from = next;
    }
}

void Compositor::collectBitmapSlot(int index, BitmapSlot &slot, const QSize &out)
{
    std::lock_guard slotGuard(slot.lock);
    const QImage &picture = slot.picture;
    const int cropX = out.width() - slot.ReferenceWidth;
    const int cropY = out.height() - slot.ReferenceHeight;
    const QRect source(cropX / 2, cropY / 2, slot.Width - cropX, slot.Height - cropY);
    const bool fits = source.x() >= 0 && source.y() >= 0 && source.width() > 0
                      && source.height() > 0 && source.right() < picture.width()
                      && source.bottom() < picture.height();
    if (fits && slot.Alpha != 0 && slot.DrawnWidth > 0 && slot.DrawnHeight > 0) {
        const QSize drawn(slot.DrawnWidth, slot.DrawnHeight);
        if (drawn == source.size()) {
            // Rows of all-zero pixels draw nothing at any alpha: a line of text in a taller
            // picture is blended, and its rows kept, only where it has ink.
            DrawCache &cache = m_caches[index];
            if (cache.inkOf != picture.cacheKey()) {
                int top = 0, bottom = picture.height();
                while (top < bottom && clearRow(picture, top))
                    ++top;
                while (bottom > top && clearRow(picture, bottom - 1))
                    --bottom;
                cache.inkOf = picture.cacheKey();
                cache.inkTop = top;
                cache.inkBottom = bottom;
            }
            const int top = std::max(source.y(), cache.inkTop);
            const int bottom = std::min(source.y() + drawn.height(), cache.inkBottom);
            if (bottom > top) {
                m_ops.push_back({picture, source.x(), top, drawn.width(), bottom - top, slot.X,
                                 slot.Y + (top - source.y()), uint32_t(slot.Alpha),
                                 picture.cacheKey()});
                fadeOp(cache, m_ops.back());
            } else {
                dropFaded(cache);
            }
        } else {
            DrawCache &cache = m_caches[index];
            if (cache.key != picture.cacheKey() || cache.source != source
                || cache.scaled.size() != drawn) {
                scaleInto(cache.scaled, picture, source, drawn);
                cache.key = picture.cacheKey();
                cache.source = source;
                ++cache.made;
            }
            // Negative, apart from every picture's own key.
            m_ops.push_back({cache.scaled, 0, 0, drawn.width(), drawn.height(), slot.X, slot.Y,
                             uint32_t(slot.Alpha), -(cache.made * kSlots + index)});
            fadeOp(cache, m_ops.back());
        }
    } else {
        dropFaded(m_caches[index]);
    }

    bool out1 = false;
    if (slot.ScrollXStep != 0) {
        slot.X += slot.ScrollXStep * processValues().ScrollStepFactor.load();
        auto &endPoint = processValues().ScrollEndPoint[index];
        if (endPoint.load() == 0)
            endPoint = out.width();
        out1 = slot.X > 0 || slot.X + slot.Width < endPoint.load();
    }
    if (slot.ScrollYStep != 0) {
        slot.Y += slot.ScrollYStep;
        out1 = out1 || slot.Y > out.height() || slot.Y + slot.Height < 0;
    }
    if (out1 && !slot.scrollOutPosted) {
        slot.scrollOutPosted = true;
        queuePost(messages::BitmapScrolledOut, index);
    }
}

void Compositor::fadeOp(DrawCache &cache, DrawOp &op)
{
    if (op.alpha >= 255)
        return dropFaded(cache);
    const QRect rect(op.sx, op.sy, op.w, op.h);
    // A fade changes the alpha every frame: the block is scaled only once the same picture, part
    // and alpha come a second frame running.
    if (cache.fadedFrom != op.source || cache.fadedRect != rect || cache.fadedAlpha != op.alpha) {
        dropFaded(cache);
        cache.fadedFrom = op.source;
        cache.fadedRect = rect;
        cache.fadedAlpha = op.alpha;
        return;
    }
    if (cache.faded.isNull()) {
        // The copies together stay within two frames' memory, whatever the layers hold.
        qint64 pixels = qint64(op.w) * op.h;
        for (int i = 0; i < kSlots; ++i)
            pixels += qint64(m_caches[i].faded.width()) * m_caches[i].faded.height();
        if (pixels > 2 * qint64(m_frame.width()) * m_frame.height())
            return;
        QImage faded(op.w, op.h, QImage::Format_ARGB32_Premultiplied);
        if (faded.isNull())
            return;
        blend::scaleRect(faded.bits(), int(faded.bytesPerLine()),
                         op.picture.constBits() + ptrdiff_t(op.sy) * op.picture.bytesPerLine()
                             + ptrdiff_t(op.sx) * 4,
                         int(op.picture.bytesPerLine()), op.w, op.h, op.alpha);
        cache.faded = faded;
    }
    op.faded = cache.faded;
}

void Compositor::dropFaded(DrawCache &cache)
{
    cache.faded = QImage();
    cache.fadedFrom = 0;
}

void Compositor::collectTextSlot(int index, TextSlot &slot, const QSize &out)
{
    if (!slot.sprite.isNull()) {
        m_ops.push_back({slot.sprite, 0, 0, slot.sprite.width(), slot.sprite.height(),
                         slot.X + slot.spriteOrigin.x(), slot.Y + slot.spriteOrigin.y(), 255,
                         slot.sprite.cacheKey()});
    }
    bool gone = false;
    // Only one direction moves per frame.
    if (slot.ScrollXStep != 0) {
        slot.X += slot.ScrollXStep;
        gone = slot.X > out.width() || slot.X + slot.TextWidth < 0;
    } else if (slot.ScrollYStep != 0) {
        slot.Y += slot.ScrollYStep;
        gone = slot.Y > out.height() || slot.Y + slot.TextHeight < 0;
    }
    if (gone && !slot.scrollOutPosted) {
        slot.scrollOutPosted = true;
        queuePost(messages::TextScrolledOut, index);
    }
}

void Compositor::queuePost(int message, int slot)
{
    if (m_pendingCount < int(m_pending.size()))
        m_pending[m_pendingCount++] = message == messages::TextScrolledOut ? slot + kSlots : slot;
}

QImage Compositor::lastFrame() const
{
    std::lock_guard guard(m_frameLock);
    return m_frameKept ? m_frame.copy() : QImage();
}

bool Compositor::handOverMainVideo(const MainVideo &video)
{
    std::lock_guard guard(m_frameLock);
    return handOverMainVideoLocked(video);
}

bool Compositor::handOverMainVideoLocked(const MainVideo &video)
{
    const bool replaced = m_mainVideo.pixels != video.pixels;
    m_mainVideo = video;
    m_videoUse = VideoUse::Fresh;
    m_framesOfVideoBefore = m_framesOfVideo;
    m_framesOfVideo = 0;
    ++m_mainVideoHandOvers;
    return replaced;
}

void Compositor::withdrawMainVideo(const uint8_t *pixels)
{
    std::lock_guard guard(m_frameLock);
    if (m_mainVideo.pixels == pixels) {
        m_mainVideo = MainVideo();
        m_videoUse = VideoUse::Fresh;
        ++m_mainVideoHandOvers;
    }
}

QRect Compositor::destRect() const
{
    std::lock_guard guard(m_frameLock);
    return m_destRect;
}

bool Compositor::endBitmapScroll(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return false;
    std::lock_guard guard(m_frameLock);
    return stopScroll(m_bitmaps[slot]);
}

bool Compositor::endTextScroll(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return false;
    std::lock_guard guard(m_frameLock);
    return stopScroll(m_texts[slot]);
}

void Compositor::SetTextOverlay(int32_t Index, const QString &Caption, int32_t X, int32_t Y,
                                const QString &FontName, int32_t FontSize, int32_t fbold,
                                int32_t fitalic, int32_t FColor, int32_t BColor, int32_t ScrollX,
                                int32_t ScrollY)
{
    const int j = slotIndex(Index, kSlots);
    if (j < 0)
        return;
    // Drawn here, once, outside the frame lock; the frame only blends it.
    TextSlot made;
    made.Caption = Caption;
    made.FontName = FontName;
    made.X = X;
    made.Y = Y;
    made.FontSize = FontSize;
    made.TextColor = FColor;
    made.BackColor = BColor;
    made.ScrollXStep = ScrollX;
    made.ScrollYStep = ScrollY;
    made.Bold = fbold;
    made.Italic = fitalic;
    renderText(made);

    std::lock_guard guard(m_frameLock);
    TextSlot &slot = m_texts[j];
    std::swap(slot, made);
    slot.scrollOutPosted = false;
}

void Compositor::SetBitmapOverlay(int32_t Index, int32_t hBmp, int32_t X, int32_t Y,
                                  int32_t TransparentColor, int32_t Alpha, int32_t ScrollX,
                                  int32_t ScrollY)
{
    // A handle that names no picture leaves the bitmap null: the old layer goes and the slot
    // stays empty.
    QImage bitmap;
    if (hBmp != 0) {
        if (const auto picture = platform::handles::bitmap(uint32_t(hBmp)))
            bitmap = *picture;
    }
    SetBitmapOverlay(Index, bitmap, X, Y, TransparentColor, Alpha, ScrollX, ScrollY);
}

void Compositor::SetBitmapOverlay(int32_t Index, const QImage &bitmap, int32_t X, int32_t Y,
                                  int32_t TransparentColor, int32_t Alpha, int32_t ScrollX,
                                  int32_t ScrollY)
{
    const int i = slotIndex(Index, kSlots);
    if (i < 0)
        return;
    // Converted before the lock: a copy the caller's picture no longer touches.
    QImage picture = blend::overlayPicture(bitmap, TransparentColor);
    if (!picture.isNull() && m_interlace && m_outputGraphExists)
        blend::fieldShift(picture, Y, ScrollX);
    QImage before, keyedBefore;
    {
        std::lock_guard guard(m_frameLock);
        overlayPictureOf(m_bitmaps[i], before, keyedBefore);
    }
    const QImage keyed = rangeKeyed(picture, m_bitmaps[i].KeyLow.load(),
                                    m_bitmaps[i].KeyHigh.load(), before, keyedBefore);

    std::lock_guard guard(m_frameLock);
    BitmapSlot &slot = m_bitmaps[i];
    slot.picture = slot.unkeyed = QImage();
    slot.scrollOutPosted = false;
    if (bitmap.isNull())
        return;
    slot.X = X;
    slot.Y = Y;
    slot.ScrollXStep = ScrollX;
    slot.ScrollYStep = ScrollY;
    if (picture.isNull())
        return;
    slot.Width = slot.DrawnWidth = picture.width();
    slot.Height = slot.DrawnHeight = picture.height();
    takeReferenceInForce(slot);
    slot.Alpha = uint8_t(Alpha & 0xff);
    slot.TransparentColor = TransparentColor;
    setOverlayPicture(slot, picture, keyed);
}

void Compositor::MoveOverlay(int32_t Index, int32_t NewX, int32_t NewY, int32_t NewW,
                             int32_t NewH, int32_t L, int32_t V)
{
    const int i = slotIndex(Index, kSlots);
    if (i < 0)
        return;
    std::lock_guard guard(m_frameLock);
    BitmapSlot &slot = m_bitmaps[i];
    slot.X = NewX;
    slot.Y = NewY;
    if (NewW >= 0)
        slot.DrawnWidth = NewW;
    if (NewH >= 0)
        slot.DrawnHeight = NewH;
    slot.ReferenceWidth = L;
    slot.ReferenceHeight = V;
    slot.referenceBeforeBuild = false;
    slot.scrollOutPosted = false;
}

int32_t Compositor::SetImgSeqOverlay(int32_t Index, const QString &, int32_t, int32_t, int32_t,
                                     int32_t, int32_t, int32_t)
{
    const int i = slotIndex(Index, kSlots);
    if (i < 0)
        return 0;
    std::lock_guard guard(m_frameLock);
    m_bitmaps[i].picture = m_bitmaps[i].unkeyed = QImage();
    return 0;
}

void Compositor::SetOverlayAlpha(int32_t Index, int32_t NewAlpha)
{
    const int i = slotIndex(Index, kSlots);
    if (i < 0)
        return;
    std::lock_guard guard(m_frameLock);
    m_bitmaps[i].Alpha = uint8_t(NewAlpha & 0xff);
}

int32_t Compositor::UpdateBitmapOverlayFromWindow(int32_t Index, int32_t hWnd)
{
    const int i = slotIndex(Index, kSlots);
    if (i < 0)
        return -1;
    std::lock_guard guard(m_frameLock);
    BitmapSlot &slot = m_bitmaps[i];
    if (slot.picture.isNull())
        return -1;
    // The window paints over the layer's picture as the caller sees it (its own painting, not
    // its background); a window that paints nothing leaves it and the alpha is rebuilt from it.
    // A keyed picture is painted over as it was before its key.
    QImage before, keyedBefore;
    overlayPictureOf(slot, before, keyedBefore);
    QImage canvas = (before.isNull() ? slot.picture : before).convertToFormat(QImage::Format_ARGB32);
    if (QWidget *window = platform::handles::window(uint32_t(hWnd)))
        window->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage picture = blend::overlayPicture(canvas, slot.TransparentColor);
    if (m_interlace && m_outputGraphExists)
        blend::fieldShift(picture, slot.Y, slot.ScrollXStep);
    setOverlayPicture(slot, picture,
                      rangeKeyed(picture, slot.KeyLow.load(), slot.KeyHigh.load(), before,
                                 keyedBefore));
    return 0;
}

int32_t Compositor::SetRTFOverlay(int32_t, const QString &, int32_t, int32_t, int32_t, int32_t,
                                  int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return 0;
}

int32_t Compositor::FsCommand(int32_t, const QString &, const QString &)
{
    return -1;
}

int32_t Compositor::SetZorder(int32_t Index, int32_t hWnd)
{
    // Slot numbers taken as they are; the target gets its own copy of the picture.
    if (Index < 0 || Index >= kSlots || hWnd < 0 || hWnd >= kSlots || Index == hWnd)
        return 0;
    std::lock_guard guard(m_frameLock);
    BitmapSlot &to = m_bitmaps[Index];
    const BitmapSlot &from = m_bitmaps[hWnd];
    to.picture = from.picture;
    to.X = from.X;
    to.Y = from.Y;
    to.Width = from.Width;
    to.Height = from.Height;
    to.DrawnWidth = from.DrawnWidth;
    to.DrawnHeight = from.DrawnHeight;
    to.ReferenceWidth = from.ReferenceWidth;
    to.ReferenceHeight = from.ReferenceHeight;
    to.referenceBeforeBuild = from.referenceBeforeBuild;
    to.ScrollXStep = from.ScrollXStep;
    to.ScrollYStep = from.ScrollYStep;
    to.scrollOutPosted = false;
    return 0;
}

int32_t Compositor::SetEndPoint(int32_t Index, const QString &, int32_t Left, int32_t, int32_t,
                                int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    const int i = slotIndex(Index, kSlots);
    if (i >= 0)
        processValues().ScrollEndPoint[i] = Left;
    return 0;
}

int32_t Compositor::SetChromaKey(int32_t Index, int32_t TransparentColor, int32_t Tolerance)
{
    const auto channel = [&](int shift, int offset) {
        const int v = int((uint32_t(TransparentColor) >> shift) & 0xff) + offset;
        return uint32_t(std::clamp(v, 0, 255));
    };
    // Colour in 0x00BBGGRR, range in the frame's layout 0x00RRGGBB.
    const auto bound = [&](int offset) {
        return int32_t((channel(0, offset) << 16) | (channel(8, offset) << 8)
                       | channel(16, offset));
    };
    const int32_t low = bound(-Tolerance);
    const int32_t high = bound(Tolerance);
    if (Index == -1) {
        m_mainKeyLow = low;
        m_mainKeyHigh = high;
    } else if (Index >= 0) {
        BitmapSlot &slot = m_bitmaps[Index % kSlots];
        slot.KeyLow = low;
        slot.KeyHigh = high;
        rekeyOverlayPicture(slot);
    }
    return 0;
}

void Compositor::SetDestRect(int32_t X, int32_t Y, int32_t W, int32_t H)
{
    const QSize out = sizeInForce();
    const int x = std::clamp(X, 0, out.width() - 1);
    const int y = std::clamp(Y, 0, out.height() - 1);
    const int w = std::clamp(W, 1, out.width() - x);
    const int h = std::clamp(H, 1, out.height() - y);
    std::lock_guard guard(m_frameLock);
    m_destRect = QRect(x, y, w, h);
}

int32_t Compositor::SetPreviewWindow(int32_t Index, int32_t hWnd)
{
    if (const int i = slotIndex(Index, kWindows); i >= 0)
        m_previewWindows[i] = uint32_t(hWnd);
    return 0;
}

int32_t Compositor::SetPreviewWindowLIVE(int32_t Index, int32_t hWnd)
{
    if (const int i = slotIndex(Index, kWindows); i >= 0)
        m_liveWindows[i] = uint32_t(hWnd);
    return 0;
}

int32_t Compositor::SetCloneWindow(int32_t Index, int32_t hWnd)
{
    if (const int i = slotIndex(Index, kWindows); i >= 0)
        m_cloneWindows[i] = uint32_t(hWnd);
    return 0;
}

void Compositor::paintMirrorWindows()
{
    {
        std::lock_guard guard(m_mirrorLock);
        if (m_lastFrameValid) {
            for (const auto &h : m_previewWindows) {
                if (QWidget *window = platform::handles::window(h.load()))
                    m_painter->show(window, m_lastFrame);
            }
        }
        if (m_cloneFrameValid) {
            if (QWidget *window = platform::handles::window(m_cloneWindows[0].load()))
                m_painter->show(window, m_cloneFrame);
        }
        m_lastFrameValid = m_cloneFrameValid = false;
    }
    m_mirrorWanted = true;

    if (!m_liveDue.exchange(false))
        return;
    std::array<QImage, kWindows> pictures;
    QSize frame;
    {
        std::lock_guard guard(m_frameLock);
        frame = m_frame.size();
        for (int k = 0; k < kWindows; ++k) {
            if (m_liveWindows[k].load() != 0)
                pictures[k] = m_bitmaps[k].picture;
        }
    }
    for (int k = 0; k < kWindows; ++k) {
        QWidget *window = platform::handles::window(m_liveWindows[k].load());
        if (window && !pictures[k].isNull())
            m_painter->show(window, pictures[k].copy(QRect(QPoint(0, 0), frame)));
    }
}

void Compositor::resetLiveWindowCounter()
{
    liveWindowCounter = 0;
}

} // namespace pexorin
