#pragma once

// TGA files written byte by byte from a picture, in each layout a painting program may choose:
// 24 or 32 bits, plain or run-length, rows from the bottom (the format's usual order) or from
// the top, columns from the left or from the right.

#include <QByteArray>
#include <QImage>

namespace testing_support {

struct TgaLayout {
    int depth = 32;
    bool runLength = false;
    bool topOrigin = false;
    bool rightOrigin = false;
};

inline QByteArray tgaFile(const QImage &source, const TgaLayout &layout)
{
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    const auto le16 = [](QByteArray &out, int v) {
        out += char(v & 0xff);
        out += char((v >> 8) & 0xff);
    };
    QByteArray out;
    out += char(0); // no image id
    out += char(0); // no colour map
    out += char(layout.runLength ? 10 : 2);
    out += QByteArray(5, '\0');
    le16(out, 0);
    le16(out, 0);
    le16(out, picture.width());
    le16(out, picture.height());
    out += char(layout.depth);
    out += char((layout.depth == 32 ? 8 : 0) | (layout.topOrigin ? 0x20 : 0)
        | (layout.rightOrigin ? 0x10 : 0));

    const auto pixel = [&](int i) {
        const int w = picture.width();
        const int row = i / w;
        const int column = i % w;
        const int y = layout.topOrigin ? row : picture.height() - 1 - row;
        const int x = layout.rightOrigin ? w - 1 - column : column;
        const QRgb c = picture.pixel(x, y);
        QByteArray bytes;
        bytes += char(qBlue(c));
        bytes += char(qGreen(c));
        bytes += char(qRed(c));
        if (layout.depth == 32)
            bytes += char(qAlpha(c));
        return bytes;
    };
    const int total = picture.width() * picture.height();
    if (!layout.runLength) {
        for (int i = 0; i < total; ++i)
            out += pixel(i);
        return out;
    }
    // Runs of one colour as run packets, the rest as raw packets; both cross row ends.
    int i = 0;
    while (i < total) {
        int run = 1;
        while (i + run < total && run < 128 && pixel(i + run) == pixel(i))
            ++run;
        if (run > 1) {
            out += char(0x80 | (run - 1));
            out += pixel(i);
            i += run;
            continue;
        }
        int raw = 1;
        while (i + raw < total && raw < 128
            && (i + raw + 1 >= total || pixel(i + raw) != pixel(i + raw + 1)))
            ++raw;
        out += char(raw - 1);
        for (int k = 0; k < raw; ++k)
            out += pixel(i + k);
        i += raw;
    }
    return out;
}

} // namespace testing_support
