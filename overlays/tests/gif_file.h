#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>

#include <array>
#include <cstdint>

namespace gif_file {

// A looping GIF of whole frames over a four-colour palette, each frame its pixels' palette
// indexes row by row: Qt reads GIFs but does not write them. Every code follows a clear code, so
// the codes keep three bits and the decoder's table never grows.
inline QByteArray make(int width, int height, const std::array<QRgb, 4> &palette,
    const QList<QList<uint8_t>> &frames, int delayCentiseconds = 10, int transparentIndex = -1)
{
    QByteArray out("GIF89a");
    const auto word = [&out](int v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    word(width);
    word(height);
    out.append(char(0x91)); // a global table of four colours
    out.append('\0');
    out.append('\0');
    for (QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const QList<uint8_t> &pixels : frames) {
        out.append("\x21\xf9\x04", 3);
        // Each frame is cleared before the next, so transparent pixels show the back colour.
        out.append(char(0x08 | (transparentIndex >= 0 ? 1 : 0)));
        word(delayCentiseconds);
        out.append(char(transparentIndex >= 0 ? transparentIndex : 0));
        out.append('\0');
        out.append('\x2c');
        word(0);
        word(0);
        word(width);
        word(height);
        out.append('\0');
        out.append('\x02'); // minimum code size
        QByteArray data;
        uint32_t bits = 0;
        int count = 0;
        const auto code = [&](int c) {
            bits |= uint32_t(c) << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xff));
                bits >>= 8;
                count -= 8;
            }
        };
        for (uint8_t index : pixels) {
            code(4);
            code(index & 3);
        }
        code(5);
        if (count > 0)
            data.append(char(bits & 0xff));
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append('\0');
    }
    out.append('\x3b');
    return out;
}

// A frame of one colour index.
inline QList<uint8_t> solid(int width, int height, uint8_t index)
{
    return QList<uint8_t>(qsizetype(width) * height, index);
}

} // namespace gif_file
