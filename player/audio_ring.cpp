/*
 * Keeps the queued sound at the front of one flat buffer: push() appends at the fill mark, and
 * takeBlock() copies from byte 0 and moves the rest down. allocate() has to run before anything
 * can be queued. The generation number decides which writer is heard, while stream time advances
 * with each block taken, silent or not.
 */
#include "player/audio_ring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pexorin {

namespace {

// Linear gain of a volume in hundredths of a decibel: -5000 is half amplitude. Outside
// -10000..0 it would turn the phase over or amplify with wrap-around, so it is held to 0..1.
float gainOf(int32_t volume)
{
    // For -2500 this gives 1 - 0.25 = 0.75.
    const double factor = 1.0 - double(volume) / -10000.0;
    return float(std::clamp(factor, 0.0, 1.0));
}

} // namespace

AudioRing::AudioRing() = default;

void AudioRing::allocate()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_ring.assign(Capacity, 0);
    m_fill = 0;
    m_streamEnd = 0;
    m_peakLeft = 0.0f;
    m_peakRight = 0.0f;
}

void AudioRing::release()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Swapping with an empty vector gives the memory back, where clear() would keep its capacity.
    // The zero fill then makes takeBlock() return silence without touching the buffer.
    std::vector<uint8_t>().swap(m_ring);
    m_fill = 0;
}

bool AudioRing::isAllocated() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return !m_ring.empty();
}

int AudioRing::takeOver()
{
    // fetch_add returns the old value, so one is added to get the caller's own number; two writers
    // calling at once still get different ones.
    return m_generation.fetch_add(1) + 1;
}

bool AudioRing::push(const int16_t *interleaved, int frames, int generation, int32_t volume)
{
    if (!interleaved || frames <= 0 || generation != m_generation.load())
        return false;
    // More than the whole ring can never be queued; keep its newest part.
    if (frames > Capacity / BytesPerFrame) {
        // The ring holds 240000 frames, so a push of 250000 skips its first 10000 frames, or 20000
        // values.
        interleaved += std::ptrdiff_t(frames - Capacity / BytesPerFrame) * Channels;
        frames = Capacity / BytesPerFrame;
    }
    const int bytes = frames * BytesPerFrame;
    const int values = frames * Channels;

    std::lock_guard<std::mutex> guard(m_lock);
    if (m_ring.empty())
        return false;
    // Older sound gives way to the new: with 959000 bytes queued, a push of 4096 starts again at
    // byte 0. It fits there because of the trim above.
    if (m_fill + bytes > Capacity)
        m_fill = 0;
    int16_t *out = reinterpret_cast<int16_t *>(m_ring.data() + m_fill);
    if (volume == 0) {
        std::memcpy(out, interleaved, size_t(bytes));
    } else {
        const float gain = gainOf(volume);
        // Rounds towards zero, so at half gain -3 becomes -1. The gain is at most 1, so the result
        // stays within 16 bits.
        for (int i = 0; i < values; ++i)
            out[i] = int16_t(std::trunc(float(interleaved[i]) * gain));
    }
    m_fill += bytes;
    return true;
}

void AudioRing::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_fill = 0;
}

void AudioRing::drop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Unlike clear(), this counts the discarded bytes; the total carries on through allocate() and
    // release().
    m_droppedTotal += m_fill;
    m_fill = 0;
}

int64_t AudioRing::droppedBytes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_droppedTotal;
}

int AudioRing::queuedBytes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_fill;
}

AudioRing::Block AudioRing::takeBlock()
{
    Block block;
    std::lock_guard<std::mutex> guard(m_lock);
    const int available = m_fill;
    if (available == 0) {
        block.samples.assign(BlockBytes / 2, 0);
        block.bytes = BlockBytes;
        block.silent = true;
        m_peakLeft = 0.0f;
        m_peakRight = 0.0f;
    } else {
        // The fill is always whole frames, so a block is too.
        const int bytes = std::min(available, BlockBytes);
        block.samples.resize(size_t(bytes) / 2);
        std::memcpy(block.samples.data(), m_ring.data(), size_t(bytes));
        m_fill -= bytes;
        // The fill is lowered first, so only the remaining bytes move; source and target can
        // overlap, which memmove allows.
        std::memmove(m_ring.data(), m_ring.data() + bytes, size_t(m_fill));
        block.bytes = bytes;

        float left = 0.0f;
        float right = 0.0f;
        for (size_t i = 0; i + 1 < block.samples.size(); i += 2) {
            left = std::max(left, block.samples[i] / 32767.0f);
            right = std::max(right, block.samples[i + 1] / 32767.0f);
        }
        m_peakLeft = std::min(left, 1.0f);
        m_peakRight = std::min(right, 1.0f);
    }
    block.start = m_streamEnd;
    // One byte lasts 10000 / 192 units at 192000 bytes per second, so a full block of 7680 bytes
    // adds 400000 units, which is 40 ms.
    block.end = block.start + int64_t(block.bytes) * 10000 / 192;
    m_streamEnd = block.end;
    return block;
}

int64_t AudioRing::streamEndTime() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_streamEnd;
}

} // namespace pexorin
