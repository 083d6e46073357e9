// The colour-range key of pictures set by the overlay members. A layer graph's renderer keys each
// frame it writes; a still picture changes only when a member sets it, so it is keyed then.
#include "player/compositor.h"

#include "player/frame_renderer.h"

#include <algorithm>
#include <vector>

namespace pexorin {

QImage Compositor::rangeKeyed(const QImage &picture, int32_t low, int32_t high,
                              const QImage &before, const QImage &keyedBefore)
{
    if (picture.isNull() || low == -1 || high == -1)
        return picture;
    if (!keyedBefore.isNull() && before == picture)
        return keyedBefore;
    // A range empty in one channel (as a colour of -1 with tolerance -1 gives) keys nothing.
    for (const int shift : {0, 8, 16}) {
        if (((low >> shift) & 0xff) > ((high >> shift) & 0xff))
            return picture;
    }
    const int w = picture.width();
    const int h = picture.height();
    std::vector<uint8_t> mask(size_t(w) * size_t(h));
    FrameRenderer::keyMask(picture.constBits(), int(picture.bytesPerLine()), w, h, low, high,
                           mask.data());
    if (std::find(mask.begin(), mask.end(), uint8_t(0)) == mask.end())
        return picture;
    std::vector<uint8_t> soft(mask.size());
    FrameRenderer::softMask(mask.data(), w, h, soft.data());

    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    keyed.detach();
    for (int y = 0; y < h; ++y) {
        uint8_t *px = keyed.scanLine(y);
        const uint8_t *s = soft.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x, px += 4) {
            // Premultiplied: scaling all four bytes keeps what the colour key or the picture's
            // own alpha made transparent; an opaque pixel gets alpha v as a keyed frame does.
            const unsigned v = s[x];
            if (v == 255)
                continue;
            for (int c = 0; c < 4; ++c)
                px[c] = uint8_t(px[c] * v / 255);
        }
    }
    return keyed;
}

void Compositor::overlayPictureOf(const BitmapSlot &slot, QImage &before, QImage &keyedBefore)
{
    const bool own = !slot.unkeyed.isNull() && slot.picture.cacheKey() == slot.keyedFrom;
    before = own ? slot.unkeyed : QImage();
    keyedBefore = own ? slot.picture : QImage();
}

void Compositor::setOverlayPicture(BitmapSlot &slot, const QImage &picture, const QImage &keyed)
{
    std::lock_guard slotGuard(slot.lock);
    slot.unkeyed = picture;
    slot.picture = keyed;
    slot.keyedFrom = keyed.cacheKey();
}

void Compositor::rekeyOverlayPicture(BitmapSlot &slot)
{
    QImage unkeyed;
    {
        std::lock_guard guard(m_frameLock);
        if (slot.unkeyed.isNull() || slot.picture.cacheKey() != slot.keyedFrom)
            return;
        unkeyed = slot.unkeyed;
    }
    // Keyed outside the frame lock, so no frame waits for it.
    const QImage keyed = rangeKeyed(unkeyed, slot.KeyLow.load(), slot.KeyHigh.load());
    std::lock_guard guard(m_frameLock);
    if (slot.unkeyed.cacheKey() != unkeyed.cacheKey() || slot.picture.cacheKey() != slot.keyedFrom)
        return; // replaced meanwhile, and keyed by whoever replaced it
    setOverlayPicture(slot, unkeyed, keyed);
}

} // namespace pexorin
