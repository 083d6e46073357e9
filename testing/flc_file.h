#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QtEndian>

namespace testing_support {

// A small FLC animation: each frame a 256-colour palette and a byte-run picture of
// horizontal bands of equal height (top first), speed in milliseconds per frame. Width at most
// 127; at most 255 bands in all. With coloursHeld under 256 the file is damaged: each palette
// still claims 256 colours but holds only that many.
inline QByteArray flcBandsFile(
    int width, int height, const QList<QList<QColor>> &frames, int speedMs, int coloursHeld = 256)
{
    const auto u16 = [](QByteArray &b, int v) {
        char d[2];
        qToLittleEndian<quint16>(quint16(v), d);
        b.append(d, 2);
    };
    const auto u32 = [](QByteArray &b, qint64 v) {
        char d[4];
        qToLittleEndian<quint32>(quint32(v), d);
        b.append(d, 4);
    };
    const auto chunk = [&](int type, const QByteArray &data) {
        QByteArray c;
        u32(c, 6 + data.size());
        u16(c, type);
        return c + data;
    };
    QByteArray palette;
    u16(palette, 1);
    palette.append('\0').append('\0');
    QByteArray colours(768, '\0');
    QList<int> firstIndex;
    int next = 1;
    for (const QList<QColor> &bands : frames) {
        firstIndex << next;
        for (const QColor &c : bands) {
            colours[next * 3] = char(c.red());
            colours[next * 3 + 1] = char(c.green());
            colours[next * 3 + 2] = char(c.blue());
            ++next;
        }
    }
    palette += colours.left(3 * coloursHeld);
    QByteArray body;
    for (int i = 0; i < frames.size(); ++i) {
        const int bands = int(frames[i].size());
        QByteArray picture;
        for (int y = 0; y < height; ++y)
            picture.append(char(1)).append(char(width)).append(
                char(firstIndex[i] + y * bands / height));
        const QByteArray sub = chunk(4, palette) + chunk(15, picture);
        QByteArray frame;
        u32(frame, 16 + sub.size());
        u16(frame, 0xF1FA);
        u16(frame, 2);
        frame.append(QByteArray(8, '\0'));
        body += frame + sub;
    }
    QByteArray header;
    u32(header, 128 + body.size());
    u16(header, 0xAF12);
    u16(header, int(frames.size()));
    u16(header, width);
    u16(header, height);
    u16(header, 8);
    u16(header, 3);
    u32(header, speedMs);
    header.append(QByteArray(128 - header.size(), '\0'));
    qToLittleEndian<quint32>(128, header.data() + 80);
    return header + body;
}

// One solid colour per frame.
inline QByteArray flcFile(
    int width, int height, const QList<QColor> &frames, int speedMs, int coloursHeld = 256)
{
    QList<QList<QColor>> bands;
    for (const QColor &c : frames)
        bands.append({ c });
    return flcBandsFile(width, height, bands, speedMs, coloursHeld);
}

} // namespace testing_support
