/*
 * Reads packed values from a byte view it does not own, so the bytes must outlive the reader. One
 * cursor, m_bit, counts bits from the start: bits() and signedBits() go on from any bit, while the
 * number, string and byte readers first align to a whole byte. Calls must follow the order in
 * which the data was laid out.
 */
#pragma once

#include <QByteArrayView>

#include <cstdint>

namespace platform::swf {

// Reads a movie's bit fields (most significant bit first) and little-endian numbers. Every read
// past the end fails and leaves the reader at the end.
class BitReader {
public:
    explicit BitReader(QByteArrayView bytes, qsizetype bytePosition = 0)
        : m_bytes(bytes)
        , m_bit(bytePosition * 8)
    {
    }

    // A count of 0 succeeds with 0, so zero-width fields need no special case.
    bool bits(int count, uint32_t &value)
    {
        value = 0;
        if (count < 0 || count > 32)
            return false;
        for (int i = 0; i < count; ++i) {
            const qsizetype byte = m_bit / 8;
            if (byte >= m_bytes.size()) {
                m_bit = m_bytes.size() * 8;
                return false;
            }
            const int bit = 7 - int(m_bit % 8);
            value = (value << 1) | ((uint8_t(m_bytes[byte]) >> bit) & 1u);
            ++m_bit;
        }
        return true;
    }

    bool signedBits(int count, int32_t &value)
    {
        uint32_t raw = 0;
        if (!bits(count, raw))
            return false;
        // Copies the sign bit upwards: with count 5, raw 30 (11110) has bit 4 set and becomes -2.
        if (count > 0 && (raw & (1u << (count - 1))))
            raw |= ~((count >= 32) ? 0u : ((1u << count) - 1u));
        value = int32_t(raw);
        return true;
    }

    // Further bit fields start on the next whole byte.
    void align() { m_bit = bytePosition() * 8; }
    // Rounds a partly read byte up: at bit 13 the position is byte 2.
    qsizetype bytePosition() const { return (m_bit + 7) / 8; }
    qsizetype remaining() const { return m_bytes.size() - bytePosition(); }

    bool u8(int &value)
    {
        align();
        uint32_t v = 0;
        if (remaining() < 1 || !bits(8, v))
            return false;
        value = int(v);
        return true;
    }

    bool u16(int &value)
    {
        int lo = 0, hi = 0;
        // Checks for both bytes first, so a short number is not half consumed.
        if (remaining() < 2 || !u8(lo) || !u8(hi))
            return false;
        value = lo | (hi << 8);
        return true;
    }

    bool u32(uint32_t &value)
    {
        int a = 0, b = 0;
        if (remaining() < 4 || !u16(a) || !u16(b))
            return false;
        // Widened before the shift: a high half of 0x8000 or more would overflow int.
        value = uint32_t(a) | (uint32_t(b) << 16);
        return true;
    }

    // A NUL-terminated string; fails without a NUL before the end.
    bool cstring(QByteArrayView &value)
    {
        align();
        const qsizetype from = bytePosition();
        const qsizetype nul = m_bytes.sliced(from).indexOf('\0');
        if (nul < 0)
            return false;
        // The view leaves the NUL out; the reader moves past it.
        value = m_bytes.sliced(from, nul);
        m_bit = (from + nul + 1) * 8;
        return true;
    }

    bool bytes(qsizetype count, QByteArrayView &value)
    {
        align();
        if (count < 0 || remaining() < count)
            return false;
        value = m_bytes.sliced(bytePosition(), count);
        m_bit += count * 8;
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_bit = 0;
};

} // namespace platform::swf
