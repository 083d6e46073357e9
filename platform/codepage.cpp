/*
 * Converts text between Windows-1252 bytes and UTF-16 units through one table, indexed when
 * decoding and searched by value when encoding.
 */
#include "platform/codepage.h"

#include <array>

namespace platform {

namespace {

// 0x80..0x9F; the five holes hold their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // U+0081 is found at index 1 and goes back to byte 0x81, while U+0080, which has no entry,
    // falls through to '?'.
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

QString fromCodePage(const char *data, qsizetype size)
{
    // Each byte gives exactly one UTF-16 unit, so the loop fills every position left uninitialized
    // here.
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        // Where char is signed, byte 0x80 would be negative and miss the table range.
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

QString fromCodePage(const QByteArray &bytes)
{
    return fromCodePage(bytes.constData(), bytes.size());
}

QByteArray toCodePage(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character that the code page cannot hold.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // For a pair, c is still the high half, which matches no entry, so one '?' results.
        out.append(encodeOne(c.unicode()));
    }
    return out;
}

} // namespace platform
