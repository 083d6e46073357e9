#include "player/frame_renderer.h"

#include "player/blend.h"
#include "player/compositor.h"
#include "player/frame_memory.h"
#include "player/process_values.h"

#include <QPainter>

#include <chrono>
#include <cstring>

namespace pexorin {

namespace {

// The output's own frame: a preview control of the process may have opened at another size.
QSize outputSize(const Compositor &c)
{
    const QSize built = c.builtSize();
    if (!built.isEmpty())
        return built;
    const ProcessValues &pv = processValues();
    return { pv.OutputFrameWidth.load(), pv.OutputFrameHeight.load() };
}

} // namespace

FrameRenderer::FrameRenderer(RendererContext &context, int serial)
    : m_context(context)
    , m_serial(serial)
{
}

FrameRenderer::~FrameRenderer()
{
    for (const QImage &picture : m_pictures) {
        if (!picture.isNull())
            m_context.compositor.withdrawMainVideo(picture.constBits());
    }
    if (m_held.pixels)
        m_context.compositor.withdrawMainVideo(m_held.pixels);
}

void FrameRenderer::setFormat(int width, int height, int fieldOrder, int64_t avgTimePerFrame,
                              bool opaque)
{
    std::lock_guard guard(m_renderLock);
    m_opaque = opaque;
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_fieldOrder = fieldOrder == 1 || fieldOrder == 2 ? fieldOrder : 0;
    const double rate = m_context.compositorRate.load();
    m_rateMatch = avgTimePerFrame > 0 && rate > 0.0
        && static_cast<double>(10000000 / avgTimePerFrame) == rate;
}

QImage FrameRenderer::outputPicture() const
{
    std::lock_guard guard(m_context.compositor.frameLock());
    if (!m_handedOver)
        return QImage();
    if (!m_heldOnAir)
        return m_pictures[m_shown].copy();
    // The held frame as the compositor draws it.
    QImage picture(m_width, m_height, QImage::Format_ARGB32_Premultiplied);
    if (m_held.lineBlend) {
        lineBlend(m_held.pixels, m_held.stride, picture.bits(), int(picture.bytesPerLine()),
            m_width * 4, m_height);
        for (int y = 0; m_held.opaque && y < m_height; ++y)
            blend::opaqueRow(reinterpret_cast<uint32_t *>(picture.scanLine(y)),
                reinterpret_cast<const uint32_t *>(picture.constScanLine(y)), m_width);
    } else
        blend::copyRect(picture.bits(), int(picture.bytesPerLine()), m_held.pixels,
            m_held.stride, m_width, m_height);
    return picture;
}

bool FrameRenderer::blendsWhileConverting(bool &opaque)
{
    if (m_context.deinterlaceInput.load() == 0)
        return false;
    Compositor &c = m_context.compositor;
    const QSize outSize = outputSize(c);
    const QRect dest = c.destRect();
    std::lock_guard guard(m_renderLock);
    if (!handedOverAsDecoded(outSize, dest))
        return false;
    opaque = keyIsEmpty();
    return true;
}

void FrameRenderer::render(const uint8_t *pixels, int stride, bool pace,
    std::shared_ptr<const void> keep, bool shareable, bool blended,
    std::function<void(uint8_t *, int)> redraw)
{
    std::lock_guard renderGuard(m_renderLock);
    const int w = m_width;
    const int h = m_height;
    if (!pixels || w <= 0 || h <= 0 || stride < w * 4)
        return;
    Compositor &c = m_context.compositor;

    // Pacing happens before the frame lock: at the compositor's own rate, one frame per
    // composed frame, waiting at most 100 ms.
    // A graph's first picture waits until the previous graph's last one is composed, so that
    // one goes on air even when this graph starts as soon as the other told its end.
    if (pace && !m_handedOver)
        m_lastComposed = m_context.lastHandOverAt.load();
    if (pace && (m_rateMatch || !m_handedOver))
        c.waitForFrameAfter(m_lastComposed, std::chrono::milliseconds(100));
    m_lastComposed = c.frameCounter();

    const QSize outSize = outputSize(c);
    const int outW = outSize.width();
    const int outH = outSize.height();
    if (outW <= 0 || outH <= 0)
        return;
    // Read before the frame lock, which the compositor takes to answer.
    const QRect dest = c.destRect();
    if (m_serial < m_context.onAirSerial.load())
        return; // a newer graph is on air; this one is about to be deleted

    const int32_t low = c.mainKeyLow();
    const bool sameSize = fillsFrame(w, h, outW, outH, dest);
    const bool deinterlace = !blended && m_context.deinterlaceInput.load() != 0;
    const bool emptyKey = keyIsEmpty();
    if (keep && handedOverAsDecoded(outSize, dest)) {
        // Shown as it is; the frame held before is let go once the compositor has this one.
        handOver(pixels, stride, w, h,
            Held { std::move(keep), pixels, stride, deinterlace, deinterlace && emptyKey,
                shareable, shareable ? std::move(redraw) : nullptr });
        return;
    }

    // The frame is made in the picture the compositor does not hold, outside the frame lock;
    // the hand-over under the lock only swaps the two.
    const QImage &shown = m_pictures[m_shown];
    QImage &output = m_pictures[1 - m_shown];
    if (output.size() != QSize(outW, outH)) {
        output = framePicture(outW, outH);
        if (output.isNull())
            return; // no memory for the picture: the one on air stays
    }

    const int rowBytes = w * 4;
    const size_t bytes = size_t(rowBytes) * size_t(h);
    const uint8_t *p = pixels;
    int pStride = stride;
    uint8_t *out = output.bits();
    const int outStride = int(output.bytesPerLine());
    if (deinterlace) {
        // Straight into the picture when nothing else changes the frame: one pass, no copy.
        if (sameSize && m_fieldOrder == 0 && low == -1) {
            lineBlend(pixels, stride, out, outStride, rowBytes, h);
            handOverMade(output);
            return;
        }
        m_work.resize(bytes);
        lineBlend(pixels, stride, m_work.data(), rowBytes, rowBytes, h);
        p = m_work.data();
        pStride = rowBytes;
    }
    if (low != -1) {
        // Keyed from the frame (or its blend) into the work buffer in one pass.
        m_work.resize(bytes);
        m_mask.resize(size_t(w) * h);
        m_soft.resize(size_t(w));
        blend::rangeKeyFrame(p, pStride, m_work.data(), rowBytes, w, h, low, c.mainKeyHigh(),
            m_mask.data(), m_soft.data());
        p = m_work.data();
        pStride = rowBytes;
    }

    if (sameSize) {
        if (m_fieldOrder == 0) {
            blend::copyRect(out, outStride, p, pStride, w, h);
        } else {
            // One field per sample: its lines go on the parity it names, the other field stays
            // as shown, then the other field is due.
            const int other = 2 - m_fieldOrder;
            for (int y = m_fieldOrder - 1; y < h; y += 2)
                std::memcpy(out + size_t(y) * outStride, p + size_t(y) * pStride, rowBytes);
            if (shown.size() == output.size()) {
                for (int y = other; y < h; y += 2)
                    std::memcpy(out + size_t(y) * outStride, shown.constScanLine(y), rowBytes);
            }
            m_fieldOrder = 3 - m_fieldOrder;
        }
    } else {
        const QImage source(p, w, h, pStride, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&output);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (dest.width() > 0) {
            painter.fillRect(output.rect(), Qt::transparent);
            painter.drawImage(dest, source);
        } else {
            painter.drawImage(output.rect(), source);
        }
    }

    handOverMade(output);
}

bool FrameRenderer::keyIsEmpty() const
{
    // The play loop switches the key off between items with an empty range: its pass keeps
    // every colour and makes alpha 255, which frames converted from YUV already have.
    const Compositor &c = m_context.compositor;
    const int32_t low = c.mainKeyLow();
    return low != -1 && m_opaque && blend::rangeKeysNothing(low, c.mainKeyHigh());
}

bool FrameRenderer::handedOverAsDecoded(const QSize &out, const QRect &dest) const
{
    const int32_t low = m_context.compositor.mainKeyLow();
    return fillsFrame(m_width, m_height, out.width(), out.height(), dest) && m_fieldOrder == 0
        && (low == -1 || keyIsEmpty());
}

bool FrameRenderer::fillsFrame(int w, int h, int outW, int outH, const QRect &dest)
{
    // A destination covering the whole frame is no destination: the picture needs no scaling.
    return w == outW && h == outH && (dest.width() <= 0 || dest == QRect(0, 0, outW, outH));
}

void FrameRenderer::preparePictures()
{
    const QRect dest = m_context.compositor.destRect();
    std::lock_guard guard(m_renderLock);
    const QSize outSize = outputSize(m_context.compositor);
    const int outW = outSize.width();
    const int outH = outSize.height();
    if (m_width <= 0 || m_height <= 0 || outW <= 0 || outH <= 0)
        return;
    if (handedOverAsDecoded(outSize, dest))
        return;
    const int32_t low = m_context.compositor.mainKeyLow();
    // Written once here, so the first frame does not wait for fresh pages.
    for (QImage &picture : m_pictures) {
        if (picture.size() != QSize(outW, outH)) {
            picture = framePicture(outW, outH);
            if (!picture.isNull())
                std::memset(picture.bits(), 0, size_t(picture.sizeInBytes()));
        }
    }
    if (low != -1 || m_context.deinterlaceInput.load() != 0)
        m_work.resize(size_t(m_width) * 4 * size_t(m_height));
}

void FrameRenderer::handOverMade(const QImage &output)
{
    if (handOver(output.constBits(), int(output.bytesPerLine()), output.width(), output.height(),
            Held()))
        m_shown = 1 - m_shown;
}

bool FrameRenderer::handOver(const uint8_t *pixels, int stride, int w, int h, Held held)
{
    Compositor &c = m_context.compositor;
    std::lock_guard frameGuard(c.frameLock());
    if (m_serial < m_context.onAirSerial.load())
        return false;
    if (!m_handedOver && m_context.post)
        m_context.post(messages::FirstFrame, 0, m_serial);
    ++m_frames;

    MainVideo video;
    video.pixels = pixels;
    video.stride = stride;
    video.width = w;
    video.height = h;
    video.lineShift = m_lineShift.load();
    video.lineBlend = held.lineBlend;
    video.opaque = held.opaque;
    if (held.shareable) {
        video.keep = held.keep;
        video.redraw = held.redraw;
    }
    const bool replaced = c.handOverMainVideoLocked(video);
    m_handedOver = true;
    m_handedOverAt = c.frameCounter();
    // The next frame waits for the frame this one is composed into, counted under the lock: a
    // frame composed while this one waited for the lock does not show it.
    m_lastComposed = m_handedOverAt;
    m_context.lastHandOverAt = m_handedOverAt;
    // The frame held before goes with the argument, after the lock.
    m_heldOnAir = held.pixels != nullptr;
    std::swap(m_held, held);
    if (m_serial > m_context.onAirSerial.load())
        m_context.onAirSerial = m_serial;
    if (replaced && !m_startedPosted) {
        m_startedPosted = true;
        if (m_context.post)
            m_context.post(messages::Started, 0, m_serial);
    }
    return true;
}

void FrameRenderer::lineBlend(
    const uint8_t *src, int srcStride, uint8_t *dst, int dstStride, int rowBytes, int rows)
{
    if (rows <= 0)
        return;
    if (rows < 3) {
        for (int y = 0; y < rows; ++y)
            std::memcpy(dst + size_t(y) * dstStride, src + size_t(y) * srcStride, rowBytes);
        return;
    }
    std::memcpy(dst, src, rowBytes);
    for (int y = 1; y < rows - 1; ++y) {
        const uint8_t *a = src + size_t(y - 1) * srcStride;
        blend::lineBlendRow(
            a, a + srcStride, a + 2 * size_t(srcStride), dst + size_t(y) * dstStride, rowBytes);
    }
    std::memcpy(dst + size_t(rows - 1) * dstStride, src + size_t(rows - 1) * srcStride, rowBytes);
}

void FrameRenderer::keyMask(const uint8_t *pixels, int stride, int width, int height, int32_t low,
    int32_t high, uint8_t *mask)
{
    for (int y = 0; y < height; ++y)
        blend::keyMaskRow(reinterpret_cast<const uint32_t *>(pixels + size_t(y) * stride),
            mask + size_t(y) * width, width, low, high);
}

void FrameRenderer::softMask(const uint8_t *mask, int width, int height, uint8_t *soft)
{
    const size_t n = size_t(width) * height;
    if (height < 3) {
        std::memcpy(soft, mask, n);
        return;
    }
    const size_t w = size_t(width);
    // The neighbourhood wraps at the row ends; the first pixel of row 1 would read before the
    // mask, so it keeps its raw value, as do the rows after h - 3.
    const size_t first = w + 1, end = w * size_t(height - 2);
    std::memcpy(soft, mask, std::min(first, n));
    if (end > first)
        blend::softMaskRow(mask + first, width, soft + first, int(end - first));
    const size_t tail = std::max(first, end);
    if (n > tail)
        std::memcpy(soft + tail, mask + tail, n - tail);
}

} // namespace pexorin
