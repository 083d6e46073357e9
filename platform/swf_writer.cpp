/*
 * Serialises a movie into SWF bytes held in memory. Small helpers append little-endian integers,
 * NUL-terminated strings and bit-packed rectangles and matrices to a byte array; the definition
 * and placement methods build a tag body with them and hand it to addTag, which appends it to the
 * timeline's tag stream. A sprite is built as a separate SwfTimeline and embedded whole in the
 * movie's stream. Tags come out in call order, so a character should be defined before it is
 * placed. bytes() finally puts the header in front of the finished stream, leaving the writer
 * unchanged.
 */
#include "platform/swf_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// SWF coordinates are in twips, twenty to a pixel, so 3 pixels are written as 60.
constexpr int kTwips = 20;

enum Tag {
    End = 0,
    ShowFrame = 1,
    SetBackgroundColor = 9,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineEditText = 37,
    DefineSprite = 39,
    DefineFont2 = 48,
    FileAttributes = 69,
};

void u8(QByteArray &out, int v)
{
    out.append(char(v & 0xff));
}

// Low byte first, as SWF integers are stored: 0x094A becomes 4A 09.
void u16(QByteArray &out, int v)
{
    u8(out, v);
    u8(out, v >> 8);
}

void u32(QByteArray &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        u8(out, int(v >> (8 * i)));
}

void string(QByteArray &out, const QString &s)
{
    // A NUL inside would end the string early on reading.
    QByteArray utf8 = s.toUtf8();
    utf8.replace('\0', "");
    out.append(utf8).append('\0');
}

// Packs values most significant bit first. The destructor writes the last partial byte, so a
// writer must go out of scope before anything else is appended to the same array.
class BitWriter {
public:
    explicit BitWriter(QByteArray &out)
        : m_out(out)
    {
    }
    ~BitWriter() { flush(); }

    void bits(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_acc = uint8_t((m_acc << 1) | ((value >> i) & 1u));
            if (++m_used == 8)
                push();
        }
    }

    void flush()
    {
        if (m_used > 0) {
            // Pads with zeros at the low end: the three bits 101 become 10100000. The next field
            // then starts on a byte boundary.
            m_acc = uint8_t(m_acc << (8 - m_used));
            push();
        }
    }

private:
    void push()
    {
        m_out.append(char(m_acc));
        m_acc = 0;
        m_used = 0;
    }

    QByteArray &m_out;
    uint8_t m_acc = 0;
    int m_used = 0;
};

// Bits a signed value needs, sign included.
int signedWidth(int64_t v)
{
    // Grows n until v fits in two's complement: 127 takes 8 bits, 128 takes 9 and -128 takes 8.
    // The result stops at 32.
    int n = 1;
    while (n < 32 && (v < -(int64_t(1) << (n - 1)) || v >= (int64_t(1) << (n - 1))))
        ++n;
    return n;
}

void rect(QByteArray &out, int64_t xmin, int64_t xmax, int64_t ymin, int64_t ymax)
{
    // All four edges share one width, so the widest decides. A stage 100 pixels wide has an edge
    // of 2000 twips, which needs 12 bits.
    int n = 1;
    for (int64_t v : { xmin, xmax, ymin, ymax })
        n = std::max(n, signedWidth(v));
    BitWriter w(out);
    w.bits(uint32_t(n), 5);
    // The cast keeps the two's complement pattern, so the low n bits still carry the sign of a
    // negative edge.
    for (int64_t v : { xmin, xmax, ymin, ymax })
        w.bits(uint32_t(v), n);
}

void pixelRect(QByteArray &out, const QRect &r)
{
    // The far edges are left plus width and top plus height, because QRect::right() and bottom()
    // lie one pixel short of them. Widening to 64 bits first keeps the products from overflowing.
    rect(out, int64_t(r.left()) * kTwips, (int64_t(r.left()) + r.width()) * kTwips,
        int64_t(r.top()) * kTwips, (int64_t(r.top()) + r.height()) * kTwips);
}

// A matrix with a translation only.
void translation(QByteArray &out, QPoint at)
{
    const int64_t x = int64_t(at.x()) * kTwips, y = int64_t(at.y()) * kTwips;
    const int n = std::max(signedWidth(x), signedWidth(y));
    BitWriter w(out);
    w.bits(0, 1); // no scale
    w.bits(0, 1); // no rotation
    w.bits(uint32_t(n), 5);
    w.bits(uint32_t(x), n);
    w.bits(uint32_t(y), n);
}

} // namespace

QByteArray swf::tag(int code, const QByteArray &body)
{
    QByteArray out;
    // Long form from 63 bytes on; some players also want it for a few bitmap tags, never ours.
    if (body.size() < 0x3f) {
        // The code sits above six bits of length: code 37 with a 10-byte body gives 0x094A. A
        // length field of 0x3f announces the 32-bit length instead, which is why 63 itself needs
        // the long form.
        u16(out, (code << 6) | int(body.size()));
    } else {
        u16(out, (code << 6) | 0x3f);
        u32(out, uint32_t(body.size()));
    }
    return out + body;
}

void SwfTimeline::place(int depth, int characterId, QPoint at)
{
    QByteArray body;
    u8(body, 0x02 | 0x04); // has character, has matrix
    u16(body, depth);
    u16(body, characterId);
    translation(body, at);
    addTag(PlaceObject2, body);
}

void SwfTimeline::move(int depth, QPoint at)
{
    QByteArray body;
    // Without the character flag no id is written, and the player keeps the character already at
    // this depth.
    u8(body, 0x01 | 0x04); // move, has matrix
    u16(body, depth);
    translation(body, at);
    addTag(PlaceObject2, body);
}

void SwfTimeline::remove(int depth)
{
    QByteArray body;
    u16(body, depth);
    addTag(RemoveObject2, body);
}

void SwfTimeline::showFrame()
{
    m_tags += swf::tag(ShowFrame, {});
    ++m_frames;
    m_open = false;
}

void SwfTimeline::addTag(int code, const QByteArray &body)
{
    m_tags += swf::tag(code, body);
    m_open = true;
}

QByteArray SwfTimeline::finished() const
{
    QByteArray out = m_tags;
    // Closes a frame left open: place, showFrame, place yields two ShowFrame tags. It works on a
    // copy, so the timeline can still be extended afterwards.
    if (m_open || m_frames == 0)
        out += swf::tag(ShowFrame, {});
    return out + swf::tag(End, {});
}

SwfWriter::SwfWriter(QSize stage, double frameRate, int version)
    : m_stage(stage)
    , m_rate(frameRate)
    , m_version(std::clamp(version, 6, 255))
{
    // From version 8 on, FileAttributes has to be the first tag, so it is added before any caller
    // can add one.
    if (m_version >= 8) {
        // Local file access only; no metadata, no scripts of the newer kind.
        QByteArray flags;
        u32(flags, 0);
        m_tags += swf::tag(FileAttributes, flags);
    }
}

void SwfWriter::setBackground(const QColor &color)
{
    QByteArray body;
    u8(body, color.red());
    u8(body, color.green());
    u8(body, color.blue());
    addTag(SetBackgroundColor, body);
}

void SwfWriter::defineFont(int id, const QString &name, bool bold, bool italic)
{
    QByteArray body;
    u16(body, id);
    u8(body, (italic ? 0x02 : 0) | (bold ? 0x01 : 0));
    u8(body, 0); // no language
    // The length is stored in one byte, so the name is cut to 255 bytes of UTF-8.
    QByteArray utf8 = name.toUtf8().left(255);
    u8(body, int(utf8.size()));
    body.append(utf8);
    u16(body, 0); // no glyphs: the player uses the device font of that name
    u16(body, 2); // the code table starts right after this offset, and is empty
    addTag(DefineFont2, body);
}

void SwfWriter::defineEditText(const SwfEditText &f)
{
    QByteArray body;
    u16(body, f.id);
    pixelRect(body, f.bounds);
    const bool hasFont = f.fontId != 0;
    // These two flag bytes tell the reader which optional parts follow. Each part below must be
    // written under the same condition as its flag and in this order, or everything after it is
    // misread.
    u8(body,
        (f.hasText ? 0x80 : 0) | (f.wordWrap ? 0x40 : 0) | (f.multiline ? 0x20 : 0)
            | (f.readOnly ? 0x08 : 0) | (f.hasColor ? 0x04 : 0) | (hasFont ? 0x01 : 0));
    u8(body,
        (f.hasLayout ? 0x20 : 0) | (f.noSelect ? 0x10 : 0) | (f.border ? 0x08 : 0)
            | (f.html ? 0x02 : 0));
    if (hasFont) {
        u16(body, f.fontId);
        u16(body, std::clamp(f.fontHeight * kTwips, 0, 0xffff));
    }
    if (f.hasColor) {
        u8(body, f.color.red());
        u8(body, f.color.green());
        u8(body, f.color.blue());
        u8(body, f.color.alpha());
    }
    if (f.hasLayout) {
        u8(body, int(f.align));
        u16(body, 0); // margins, indent, leading
        u16(body, 0);
        u16(body, 0);
        u16(body, 0);
    }
    // Written even when empty, as a lone terminator, since no flag covers it.
    string(body, f.variable);
    if (f.hasText)
        string(body, f.initialText);
    addTag(DefineEditText, body);
}

void SwfWriter::defineSprite(int id, const SwfTimeline &timeline)
{
    QByteArray body;
    u16(body, id);
    u16(body, std::max(timeline.frames(), 1));
    // The sprite's tags, with their own End, are copied here, so later changes to the timeline
    // don't reach the movie.
    addTag(DefineSprite, body + timeline.finished());
}

QByteArray SwfWriter::bytes(bool compressed) const
{
    QByteArray body;
    rect(body, 0, int64_t(std::max(0, m_stage.width())) * kTwips, 0,
        int64_t(std::max(0, m_stage.height())) * kTwips);
    // The rate is 8.8 fixed point: 25 becomes 6400. The lower bound keeps it from being written as
    // zero.
    const int rate = std::clamp(int(std::lround(m_rate * 256)), 1, 0xffff);
    u16(body, rate);
    const QByteArray tags = finished();
    // Counts the extra frame under the same condition as finished(), so the header agrees with the
    // tags; the two must change together.
    u16(body, std::min(m_frames + ((m_open || m_frames == 0) ? 1 : 0), 0xffff));
    body += tags;

    QByteArray out(compressed ? "CWS" : "FWS");
    u8(out, m_version);
    // The length covers the 8 header bytes plus the uncompressed body, even for CWS, where only
    // the body is packed.
    u32(out, uint32_t(8 + body.size()));
    if (!compressed)
        return out + body;
    uLongf size = compressBound(uLong(body.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
        reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()), Z_BEST_COMPRESSION);
    // The buffer was sized for the worst case; compress2 put the length actually used in size.
    packed.truncate(qsizetype(size));
    return out + packed;
}

SwfEditText swfTextField(int id, QSize size, int fontId, int fontHeight, const QColor &colour,
    const QString &variable, const QString &text)
{
    // What isn't set here keeps the SwfEditText defaults, so the field is read-only, not
    // selectable and left-aligned.
    SwfEditText f;
    f.id = id;
    f.bounds = QRect(QPoint(0, 0), size);
    f.fontId = fontId;
    f.fontHeight = fontHeight;
    f.color = colour;
    f.variable = variable;
    f.hasText = !text.isEmpty();
    f.initialText = text;
    return f;
}

} // namespace platform
