/*
 * Decodes TGA pictures, plain or run-length packed, into a 32-bit image that the caller has
 * already created at the right size. readTgaHeader gives a caller that size; readTga then loads
 * the bytes and hands them to decodeTga, which walks them with one Cursor in file order: header,
 * id, colour map, pixels. Because the parts follow each other without markers, each must be taken
 * even when its content is not used. Decoding writes straight into the frame, so a failure midway
 * leaves the pixels already decoded there.
 */
#include "player/tga_reader.h"

#include <QFile>
#include <QRgb>

#include <array>

namespace pexorin {

namespace {

uint16_t le16(const uint8_t *p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// Rounds up to whole bytes, so 15 bits take (15 + 7) / 8 = 2 bytes, the same as 16.
int bytesPerPixel(int depth)
{
    return (depth + 7) / 8;
}

// A 15- or 16-bit pixel: five bits a channel, scaled by 8; the top bit is not alpha.
QRgb from555(uint16_t v)
{
    // Full intensity comes out as 248, not 255: 0x7c00 gives red 31 * 8 and no green or blue.
    return qRgb(((v >> 10) & 31) * 8, ((v >> 5) & 31) * 8, (v & 31) * 8);
}

// Straight colour of one stored pixel of the given depth (8 = grey).
QRgb storedPixel(const uint8_t *p, int depth)
{
    switch (depth) {
    case 8:
        return qRgb(p[0], p[0], p[0]);
    case 15:
    case 16:
        return from555(le16(p));
    case 24:
        return qRgb(p[2], p[1], p[0]);
    // Only 32 bits arrive here: the header parser limits pixel depths and decodeTga limits map
    // entry sizes before calling.
    default:
        return qRgba(p[2], p[1], p[0], p[3]);
    }
}

// Every read is checked against the end of the file.
class Cursor {
public:
    explicit Cursor(QByteArrayView bytes)
        : m_data(reinterpret_cast<const uint8_t *>(bytes.data()))
        , m_size(bytes.size())
    {
    }
    const uint8_t *take(qsizetype count)
    {
        // Comparing with what is left, rather than adding count to the position, cannot overflow.
        // A failed take does not move the position.
        if (count < 0 || m_size - m_pos < count)
            return nullptr;
        const uint8_t *p = m_data + m_pos;
        m_pos += count;
        return p;
    }

private:
    const uint8_t *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<TgaHeader> TgaHeader::parse(QByteArrayView bytes)
{
    if (bytes.size() < kSize)
        return std::nullopt;
    const auto *p = reinterpret_cast<const uint8_t *>(bytes.data());
    TgaHeader h;
    h.idLength = p[0];
    h.colorMapType = p[1];
    h.imageType = p[2];
    h.firstEntry = le16(p + 3);
    h.colorMapLength = le16(p + 5);
    h.colorMapEntrySize = p[7];
    h.xOrigin = le16(p + 8);
    h.yOrigin = le16(p + 10);
    h.width = le16(p + 12);
    h.height = le16(p + 14);
    h.depth = p[16];
    h.descriptor = p[17];

    switch (h.imageType) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
        break;
    default:
        return std::nullopt;
    }
    switch (h.depth) {
    case 8:
    case 15:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return std::nullopt;
    }
    // The limit of 256 entries is what lets decodeTga fill its fixed-size map without a further
    // bounds check.
    if (h.width == 0 || h.height == 0 || h.colorMapLength > 256)
        return std::nullopt;
    return h;
}

std::optional<TgaHeader> readTgaHeader(const QString &nativePath)
{
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file shorter than a header gives a short array, which parse turns into nullopt, the same
    // result as a file that does not open.
    return TgaHeader::parse(file.read(TgaHeader::kSize));
}

TgaStatus decodeTga(QByteArrayView bytes, QImage &frame, bool keepAlpha)
{
    Cursor in(bytes);
    const uint8_t *head = in.take(TgaHeader::kSize);
    const auto header = head ? TgaHeader::parse(bytes) : std::nullopt;
    if (!header)
        return TgaStatus::BadHeader;
    const TgaHeader &h = *header;
    // Pixels are stored below as premultiplied 32-bit words at positions computed from the header,
    // so a frame of another size or format must be refused before any write.
    if (frame.width() != h.width || frame.height() != h.height
        || frame.format() != QImage::Format_ARGB32_Premultiplied)
        return TgaStatus::WrongSize;

    // The run-length types are the plain ones plus 8, so the low three bits give the kind: 10 & 7
    // = 2.
    const int type = h.imageType & 7;
    const bool mapped = type == 1;
    const bool hasMap = h.colorMapType == 1;
    // 8-bit pixels are grey for the grey types and map indexes for the mapped ones; a mapped
    // picture must have its map and 8-bit indexes.
    if ((mapped && (!hasMap || h.depth != 8)) || (type == 2 && h.depth == 8))
        return TgaStatus::Unsupported;

    if (!in.take(h.idLength))
        return TgaStatus::Truncated;
    std::array<QRgb, 256> map{};
    if (hasMap) {
        const int entrySize = h.colorMapEntrySize;
        const uint8_t *entries = in.take(qsizetype(h.colorMapLength) * bytesPerPixel(entrySize));
        if (!entries)
            return TgaStatus::Truncated;
        // A picture that is not mapped may still carry a map: its bytes are passed over to reach
        // the pixels, and its entry size is not checked.
        if (mapped) {
            if (entrySize != 15 && entrySize != 16 && entrySize != 24 && entrySize != 32)
                return TgaStatus::Unsupported;
            for (int i = 0; i < h.colorMapLength; ++i)
                map[i] = storedPixel(entries + i * bytesPerPixel(entrySize), entrySize);
        }
    }

    const int bpp = bytesPerPixel(h.depth);
    const int width = h.width;
    const int height = h.height;
    // Widened before multiplying, since 65535 * 65535 does not fit in an int.
    const qsizetype total = qsizetype(width) * height;
    // Fails on a map index outside the map.
    auto toPixel = [&](const uint8_t *p, uint32_t &out) {
        QRgb rgba;
        if (mapped) {
            // The map array starts at the file's first entry: with firstEntry 10, a stored 12
            // reads map[2], and a stored 9 is refused.
            const int index = int(p[0]) - h.firstEntry;
            if (index < 0 || index >= h.colorMapLength)
                return false;
            rgba = map[index];
        } else {
            rgba = storedPixel(p, h.depth);
        }
        // Without keepAlpha the stored alpha is dropped and the colour stays unscaled, as an
        // opaque pixel needs no premultiplying.
        out = keepAlpha ? qPremultiply(rgba) : (rgba | 0xff000000u);
        return true;
    };
    uint8_t *const bits = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    const bool topFirst = h.topRowFirst();
    const bool rightFirst = h.rightColumnFirst();
    // Turns a position in file order into a frame address. In a picture 4 wide and 3 high stored
    // bottom row first, index 5 is row 1, column 1; index 1 lands on y = 2, x = 1, or x = 2 when
    // the right column comes first.
    auto at = [&](qsizetype index) {
        const int row = int(index / width);
        const int column = int(index % width);
        const int y = topFirst ? row : height - 1 - row;
        const int x = rightFirst ? width - 1 - column : column;
        return reinterpret_cast<uint32_t *>(bits + y * stride) + x;
    };

    auto readPixel = [&](uint32_t &out) {
        const uint8_t *p = in.take(bpp);
        if (!p)
            return TgaStatus::Truncated;
        return toPixel(p, out) ? TgaStatus::Ok : TgaStatus::Unsupported;
    };

    // Run-length packets run on across row ends, so pixels are counted over the whole picture.
    qsizetype index = 0;
    while (index < total) {
        if (!h.runLength()) {
            if (const TgaStatus status = readPixel(*at(index)); status != TgaStatus::Ok)
                return status;
            ++index;
            continue;
        }
        const uint8_t *packet = in.take(1);
        if (!packet)
            return TgaStatus::Truncated;
        // The low seven bits hold the count less one: 0x82 repeats one pixel 3 times, 0x02 is
        // followed by 3 separate pixels.
        const int count = (*packet & 0x7f) + 1;
        if (*packet & 0x80) {
            uint32_t value = 0;
            if (const TgaStatus status = readPixel(value); status != TgaStatus::Ok)
                return status;
            // A packet may claim more pixels than remain; the surplus is dropped so that nothing
            // is written past the frame.
            for (int i = 0; i < count && index < total; ++i)
                *at(index++) = value;
        } else {
            for (int i = 0; i < count && index < total; ++i) {
                if (const TgaStatus status = readPixel(*at(index)); status != TgaStatus::Ok)
                    return status;
                ++index;
            }
        }
    }
    return TgaStatus::Ok;
}

TgaStatus readTga(const QString &nativePath, QImage &frame, bool keepAlpha)
{
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly))
        return TgaStatus::CannotOpen;
    QByteArray bytes = file.read(TgaHeader::kSize);
    const auto h = TgaHeader::parse(bytes);
    if (!h)
        return TgaStatus::BadHeader;
    // Checked before the body is read, so a mismatch costs only the header; the frame's format is
    // left to decodeTga.
    if (frame.width() != h->width || frame.height() != h->height)
        return TgaStatus::WrongSize;
    // Never more than the largest picture of this header can use, whatever the file's length.
    const qsizetype pixelBytes = bytesPerPixel(h->depth) + (h->runLength() ? 1 : 0);
    // The worst run-length case is a packet byte for every pixel: 2x2 at 24 bits needs at most 4 *
    // (3 + 1) = 16 pixel bytes. A file with less is caught in decodeTga as Truncated.
    const qsizetype most = h->idLength
        + qsizetype(h->colorMapLength) * bytesPerPixel(h->colorMapEntrySize)
        + qsizetype(h->width) * h->height * pixelBytes;
    bytes += file.read(most);
    return decodeTga(bytes, frame, keepAlpha);
}

} // namespace pexorin
