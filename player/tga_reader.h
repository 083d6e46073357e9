#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

namespace pexorin {

// The 18-byte header of a TGA file (little-endian fields).
struct TgaHeader {
    static constexpr int kSize = 18;

    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint8_t imageType = 0;
    uint16_t firstEntry = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntrySize = 0;
    uint16_t xOrigin = 0, yOrigin = 0;
    uint16_t width = 0, height = 0;
    uint8_t depth = 0;
    uint8_t descriptor = 0;

    // The accepted header: types 1, 2, 3, 9, 10, 11; non-zero size; at most 256 map entries;
    // depth 8, 15, 16, 24 or 32.
    static std::optional<TgaHeader> parse(QByteArrayView bytes);

    bool runLength() const { return imageType >= 9; }
    // Where the first stored pixel lies: bit 5 of the descriptor, top (else bottom) row first;
    // bit 4, right (else left) column first.
    bool topRowFirst() const { return descriptor & 0x20; }
    bool rightColumnFirst() const { return descriptor & 0x10; }
    // Bits of the frame a sequence starting with this picture gets.
    int frameBits() const { return depth > 24 ? 32 : 24; }
};

enum class TgaStatus {
    Ok,
    CannotOpen,
    BadHeader,
    WrongSize, // not the size of the frame it was meant for
    Unsupported, // accepted header, but no way to read its pixels (8-bit true colour, bad map)
    Truncated, // the pixels read so far stay in the frame
};

// Reads only the header of a file.
std::optional<TgaHeader> readTgaHeader(const QString &nativePath);

// Decodes a whole TGA file into frame, a premultiplied BGRA picture with top-down rows of the
// file's size, the picture standing as drawn whichever corner the file starts from. With keepAlpha off (a 24-bit sequence) every pixel is opaque.
TgaStatus decodeTga(QByteArrayView file, QImage &frame, bool keepAlpha);
TgaStatus readTga(const QString &nativePath, QImage &frame, bool keepAlpha);

} // namespace pexorin
