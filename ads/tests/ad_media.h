#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// Small media files for the designer and picker tests.

// A 1 x 1 red GIF.
inline const QByteArray kGif = QByteArray::fromHex(
    "47494638396101000100800000ff000000000021f90400000000002c00000000010001000002024401003b");

// A plain SWF header: 720 x 90 stage, 25 frames a second, `frames` frames.
inline QByteArray swfMovie(int frames)
{
    // RECT of 15-bit fields: 0, 14400, 0, 1800 twips.
    QByteArray body(9, '\0');
    int bit = 0;
    const auto put = [&](uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i, ++bit)
            if ((v >> i) & 1u)
                body[bit / 8] = char(body[bit / 8] | (0x80 >> (bit % 8)));
    };
    put(15, 5);
    for (uint32_t v : { 0u, 14400u, 0u, 1800u })
        put(v, 15);
    body.append(char(0)).append(char(25)).append(char(frames & 0xff)).append(char(frames >> 8));
    QByteArray out("FWS\x09", 4);
    out.append(QByteArray(4, '\0'));
    return out + body + QByteArray(16, '\0');
}

inline QByteArray picture(const char *format, QColor colour, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
