/*
 * Turns the bytes of an SWF file into a SwfMovie, and the HTML of its text fields into paragraphs
 * of formatted runs. readSwfMovie() has the header checked, inflates a compressed body and lets a
 * TagWalker go through the tags once, filing display steps, sprites, fonts and text fields in the
 * movie. displayAt() later replays those steps to tell what is on show in a given frame. The HTML
 * half stands apart from the walk: htmlParagraphs() does the parsing, and plainTextOfHtml() is
 * built on its result.
 */
#include "platform/swf_movie.h"

#include "platform/swf_bits.h"

#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// An inflated body larger than this is cut there; our movies are a few kilobytes.
constexpr qsizetype kInflateBound = 16 * 1024 * 1024;
// Lengths are stored in twentieths of a pixel: a font height of 240 is 12 pixels.
constexpr double kTwips = 20.0;

// The tag codes acted on here; a tag with another code is stepped over by its length.
enum Tag {
    End = 0,
    ShowFrame = 1,
    PlaceObject = 4,
    RemoveObject = 5,
    SetBackgroundColor = 9,
    DefineFontInfo = 13,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineEditText = 37,
    DefineSprite = 39,
    DefineFont2 = 48,
    DefineFontInfo2 = 62,
    PlaceObject3 = 70,
    DefineFont3 = 75,
};

// The body after the 8-byte file header, at most limit bytes; ok is false when the zlib data
// is damaged before anything could be read.
QByteArray inflateBody(QByteArrayView packed, qsizetype limit, bool &cut)
{
    QByteArray out;
    z_stream z {};
    cut = false;
    if (inflateInit(&z) != Z_OK)
        return out;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    // avail_in is narrower than qsizetype on 64-bit systems, so the size is capped rather than
    // wrapped.
    z.avail_in = uInt(std::min<qsizetype>(packed.size(), std::numeric_limits<uInt>::max()));
    char chunk[16384];
    for (;;) {
        z.next_out = reinterpret_cast<Bytef *>(chunk);
        z.avail_out = sizeof chunk;
        const int rc = inflate(&z, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof chunk - z.avail_out);
        // Takes no more than the room left, so out never grows past limit. With a limit of 0
        // nothing is appended and the loop ends after one round.
        out.append(chunk, std::min(produced, limit - out.size()));
        if (out.size() >= limit) {
            cut = rc != Z_STREAM_END;
            break;
        }
        if (rc == Z_STREAM_END)
            break;
        // Damaged data and input that runs out both end here; what was inflated so far is kept for
        // the caller.
        if (rc != Z_OK) {
            cut = true;
            break;
        }
    }
    inflateEnd(&z);
    return out;
}

// Goes through one body and writes what it finds straight into the movie, which must outlive the
// walker, as must the body's bytes. Positions are offsets into the whole body, also inside a
// sprite, so walk() can call itself through sprite() without a second view.
class TagWalker {
public:
    TagWalker(SwfMovie &movie, QByteArrayView body)
        : m_movie(movie)
        , m_body(body)
    {
    }

    // Walks tags from a position up to End or the end of the bytes; false when the list is
    // damaged. Sprites walk their own list (one level deep) with the same reader.
    bool walk(qsizetype from, qsizetype to, SwfTimelineSteps &timeline, bool topLevel)
    {
        qsizetype at = from;
        while (at < to) {
            // Bounded by to, so a tag header at the end of a sprite cannot take bytes from the tag
            // after the sprite.
            swf::BitReader header(m_body.first(to), at);
            int codeAndLength = 0;
            if (!header.u16(codeAndLength))
                return fail(QStringLiteral("tag header cut short"));
            // The upper 10 bits are the code and the lower 6 the length: 0x0243 is code 9 with 3
            // bytes, a SetBackgroundColor.
            const int code = codeAndLength >> 6;
            qsizetype length = codeAndLength & 0x3f;
            // A length of 63 is a marker: the real length follows in 32 bits.
            if (length == 0x3f) {
                uint32_t longLength = 0;
                if (!header.u32(longLength))
                    return fail(QStringLiteral("tag length cut short"));
                length = qsizetype(longLength);
            }
            const qsizetype start = header.bytePosition();
            // Compared with the bytes left instead of adding to start, so a huge length cannot
            // overflow the sum.
            if (length > to - start)
                return fail(QStringLiteral("tag %1 longer than the movie").arg(code));
            const QByteArrayView tag = m_body.sliced(start, length);
            // Moved on before the tag is handled: a tag that is ignored or fails to parse does not
            // disturb where the next one begins.
            at = start + length;
            if (code == End)
                return true;
            if (code == ShowFrame) {
                ++timeline.frames;
                continue;
            }
            if (control(code, tag, timeline))
                continue;
            // Inside a sprite just the display list matters. Definitions are skipped there, nested
            // sprites too, which keeps the recursion to one level.
            if (!topLevel)
                continue;
            if (code == DefineSprite) {
                sprite(tag, start);
                continue;
            }
            definition(code, tag);
        }
        // Running out of bytes without End keeps what was read.
        return topLevel ? fail(QStringLiteral("no End tag")) : true;
    }

private:
    bool fail(const QString &problem)
    {
        // The first problem is kept, as later ones may merely follow from it.
        if (m_movie.problem.isEmpty())
            m_movie.problem = problem;
        return false;
    }

    QString text(QByteArrayView bytes) const
    {
        // Strings are UTF-8 from SWF version 6 on; older movies used the author's local code page,
        // read here as Latin-1.
        return m_movie.header.version >= 6 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    }

    static bool matrix(swf::BitReader &r, QTransform &out)
    {
        r.align();
        uint32_t has = 0, n = 0;
        // Scale and rotation are 16.16 fixed point, so 65536 is 1.0. A matrix that leaves out its
        // scale or rotation part keeps these identity values.
        int32_t sx = 65536, sy = 65536, r0 = 0, r1 = 0, tx = 0, ty = 0;
        if (!r.bits(1, has))
            return false;
        if (has && (!r.bits(5, n) || !r.signedBits(int(n), sx) || !r.signedBits(int(n), sy)))
            return false;
        if (!r.bits(1, has))
            return false;
        if (has && (!r.bits(5, n) || !r.signedBits(int(n), r0) || !r.signedBits(int(n), r1)))
            return false;
        if (!r.bits(5, n) || !r.signedBits(int(n), tx) || !r.signedBits(int(n), ty))
            return false;
        // A scale of 32768 gives 0.5, and a tx of 200 gives 10 pixels. r0 feeds x into y and r1
        // feeds y into x, which fixes their places in the QTransform.
        out = QTransform(
            sx / 65536.0, r0 / 65536.0, r1 / 65536.0, sy / 65536.0, tx / kTwips, ty / kTwips);
        return true;
    }

    static bool rect(swf::BitReader &r, QRectF &out)
    {
        r.align();
        uint32_t n = 0;
        int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        // The order in the data is xmin, xmax, ymin, ymax, not corner by corner.
        if (!r.bits(5, n) || !r.signedBits(int(n), x0) || !r.signedBits(int(n), x1)
            || !r.signedBits(int(n), y0) || !r.signedBits(int(n), y1))
            return false;
        out = QRectF(QPointF(x0 / kTwips, y0 / kTwips), QPointF(x1 / kTwips, y1 / kTwips))
                  .normalized();
        return true;
    }

    // Placing and removal, at any level; false for other tags.
    bool control(int code, QByteArrayView tag, SwfTimelineSteps &timeline)
    {
        swf::BitReader r(tag);
        SwfDisplayStep step;
        // ShowFrame closes a frame, so steps seen before the first one belong to frame 1. Steps
        // are appended in reading order, so their frame numbers never go down; displayAt() relies
        // on that.
        step.frame = timeline.frames + 1;
        switch (code) {
        case PlaceObject:
            if (r.u16(step.characterId) && r.u16(step.depth)
                && (step.hasMatrix = matrix(r, step.matrix)))
                timeline.steps.append(step);
            // True even when the tag was too short to use: the step is dropped, and the code still
            // counts as handled.
            return true;
        case PlaceObject2:
        case PlaceObject3: {
            int flags = 0, flags2 = 0;
            if (!r.u8(flags) || (code == PlaceObject3 && !r.u8(flags2)) || !r.u16(step.depth))
                return true;
            const bool hasCharacter = flags & 0x02;
            QByteArrayView className;
            // The class name sits before the character number. It is not kept, but has to be read
            // over, or the number and the matrix would be taken from the wrong bytes.
            if (code == PlaceObject3 && ((flags2 & 0x08) || ((flags2 & 0x10) && hasCharacter))
                && !r.cstring(className))
                return true;
            if (hasCharacter && !r.u16(step.characterId))
                return true;
            if ((flags & 0x04) && !(step.hasMatrix = matrix(r, step.matrix)))
                return true;
            // A move changes what already stands at the depth and may bring a new character with
            // it. A plain placing without a character has nothing to show and is dropped.
            step.kind = (flags & 0x01) ? SwfDisplayStep::Move : SwfDisplayStep::Place;
            if (step.kind == SwfDisplayStep::Place && !hasCharacter)
                return true;
            timeline.steps.append(step);
            return true;
        }
        case RemoveObject:
        case RemoveObject2: {
            int character = 0;
            step.kind = SwfDisplayStep::Remove;
            // The older tag names the character before the depth. The depth alone says what to
            // remove, so the character is just read over.
            if ((code == RemoveObject2 || r.u16(character)) && r.u16(step.depth))
                timeline.steps.append(step);
            return true;
        }
        default:
            return false;
        }
    }

    void sprite(QByteArrayView tag, qsizetype start)
    {
        swf::BitReader r(tag);
        int id = 0, frames = 0;
        if (!r.u16(id) || !r.u16(frames))
            return;
        SwfTimelineSteps steps;
        // The sprite's own tags begin after its number and frame count, two bytes each. Frames are
        // counted from the ShowFrame tags, not taken from the stored count. If the list is
        // damaged, the steps read before that point are still stored, and the outer walk goes on
        // after the sprite.
        walk(start + 4, start + tag.size(), steps, false);
        m_movie.sprites.insert(id, steps);
    }

    void definition(int code, QByteArrayView tag)
    {
        swf::BitReader r(tag);
        switch (code) {
        case SetBackgroundColor: {
            int red = 0, green = 0, blue = 0;
            if (r.u8(red) && r.u8(green) && r.u8(blue)) {
                m_movie.background = QColor(red, green, blue);
                m_movie.hasBackground = true;
            }
            break;
        }
        case DefineFont2:
        case DefineFont3: {
            int id = 0, flags = 0, language = 0, length = 0;
            QByteArrayView name;
            // The name is preceded by its length in one byte. A tag cut short adds no font.
            if (r.u16(id) && r.u8(flags) && r.u8(language) && r.u8(length) && r.bytes(length, name))
                m_movie.fonts.insert(
                    id, { fontName(name), bool(flags & 0x01), bool(flags & 0x02) });
            break;
        }
        case DefineFontInfo:
        case DefineFontInfo2: {
            int id = 0, length = 0, flags = 0;
            QByteArrayView name;
            // Here the bold and italic bits are 0x02 and 0x04, against 0x01 and 0x02 in
            // DefineFont2 and DefineFont3.
            if (r.u16(id) && r.u8(length) && r.bytes(length, name) && r.u8(flags))
                m_movie.fonts.insert(
                    id, { fontName(name), bool(flags & 0x02), bool(flags & 0x04) });
            break;
        }
        case DefineEditText:
            editText(r);
            break;
        default:
            break;
        }
    }

    QString fontName(QByteArrayView name) const
    {
        QString s = text(name);
        // A NUL counted in the stored length would stay in the QString and make it differ from the
        // same name without one.
        s.remove(QChar(0));
        return s.trimmed();
    }

    // The parts of this tag have no labels: the flags say which are present, and they follow in a
    // fixed order. Each one present must therefore be read even if its value is not kept. The
    // field is stored at the very end, so a tag cut short adds none.
    void editText(swf::BitReader &r)
    {
        int id = 0, flags1 = 0, flags2 = 0;
        SwfField f;
        if (!r.u16(id) || !rect(r, f.bounds) || !r.u8(flags1) || !r.u8(flags2))
            return;
        f.hasText = flags1 & 0x80;
        f.wordWrap = flags1 & 0x40;
        f.multiline = flags1 & 0x20;
        f.password = flags1 & 0x10;
        f.hasColor = flags1 & 0x04;
        f.border = flags2 & 0x08;
        f.html = flags2 & 0x02;
        int height = 0, value = 0;
        QByteArrayView bytes;
        if ((flags1 & 0x01) && !r.u16(f.fontId))
            return;
        if ((flags2 & 0x80) && !r.cstring(bytes)) // font class
            return;
        if ((flags1 & 0x01) || (flags2 & 0x80)) {
            if (!r.u16(height))
                return;
            f.fontHeight = height / kTwips;
        }
        if (f.hasColor) {
            int red = 0, green = 0, blue = 0, alpha = 0;
            if (!r.u8(red) || !r.u8(green) || !r.u8(blue) || !r.u8(alpha))
                return;
            f.color = QColor(red, green, blue, alpha);
        }
        if ((flags1 & 0x02) && !r.u16(value)) // max length
            return;
        // One byte of alignment, then four 16-bit numbers that are read over together.
        if (flags2 & 0x20) {
            if (!r.u8(f.align) || !r.bytes(8, bytes)) // margins, indent, leading
                return;
        }
        if (!r.cstring(bytes))
            return;
        f.variable = text(bytes);
        if (f.hasText) {
            if (!r.cstring(bytes))
                return;
            f.initialText = text(bytes);
        }
        m_movie.fields.insert(id, f);
    }

    SwfMovie &m_movie;
    QByteArrayView m_body;
};

} // namespace

// Builds the list afresh from the first step up to and including the frame, so any frame can be
// asked for in any order. The map is keyed by depth, so going through it runs from the lowest
// depth to the highest.
QMap<int, SwfPlaced> SwfTimelineSteps::displayAt(int frame) const
{
    QMap<int, SwfPlaced> list;
    for (const SwfDisplayStep &step : steps) {
        // Steps are in frame order, so the first later one ends the replay.
        if (step.frame > frame)
            break;
        switch (step.kind) {
        case SwfDisplayStep::Place:
            list.insert(step.depth, { step.characterId, step.matrix });
            break;
        case SwfDisplayStep::Move: {
            // Moving something at an empty depth does nothing. Otherwise just the given parts
            // change: if character 5 stands at depth 1 and a move brings character 7 without a
            // matrix, 7 appears with the matrix 5 had.
            const auto it = list.find(step.depth);
            if (it == list.end())
                break;
            if (step.characterId != 0)
                it->characterId = step.characterId;
            if (step.hasMatrix)
                it->matrix = step.matrix;
            break;
        }
        case SwfDisplayStep::Remove:
            list.remove(step.depth);
            break;
        }
    }
    return list;
}

SwfMovie readSwfMovie(QByteArrayView bytes)
{
    SwfMovie movie;
    movie.header = readSwfHeader(bytes);
    if (!movie.header.readable) {
        movie.problem = movie.header.problem;
        return movie;
    }
    uint32_t declared = 0;
    // Bytes 4 to 7 hold the length of the whole uncompressed file. A readable header means at
    // least 8 bytes are there.
    swf::BitReader(bytes, 4).u32(declared);
    QByteArray inflated;
    QByteArrayView body = bytes.sliced(8);
    if (movie.header.compressed) {
        bool cut = false;
        // The declared length counts the 8-byte file header, which is not in the body: 1008 gives
        // a limit of 1000, and anything below 8 gives 0.
        const qsizetype limit = std::clamp<qsizetype>(qsizetype(declared) - 8, 0, kInflateBound);
        // body is a view of inflated from here on, so inflated has to live until the walk is done.
        inflated = inflateBody(body, limit, cut);
        body = inflated;
    }

    // The stage is read again for its origin, which the header's width and height do not hold, and
    // to bring the reader to the first tag.
    swf::BitReader r(body);
    QRectF stage;
    int rate = 0, frames = 0;
    uint32_t n = 0;
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The header reader already checked these.
    r.bits(5, n);
    r.signedBits(int(n), x0);
    r.signedBits(int(n), x1);
    r.signedBits(int(n), y0);
    r.signedBits(int(n), y1);
    // u16 aligns first, stepping over the padding bits after the rectangle. Rate and count are
    // read just to pass them.
    r.u16(rate);
    r.u16(frames);
    movie.stage = QRectF(QPointF(x0 / kTwips, y0 / kTwips), QPointF(x1 / kTwips, y1 / kTwips));

    TagWalker walker(movie, body);
    movie.complete = walker.walk(r.bytePosition(), body.size(), movie.timeline, true);
    return movie;
}

QString swf::variableKey(const QString &name)
{
    // Keeps what follows the last separator, in lower case: "_root.panel.Name" and "/panel:Name"
    // both give "name". Without a separator each search gives -1, so the whole name is kept.
    const qsizetype cut
        = std::max({ name.lastIndexOf(u'.'), name.lastIndexOf(u':'), name.lastIndexOf(u'/') });
    return name.mid(cut + 1).toLower();
}

namespace {

// The complete format in force inside one open tag, not just what that tag changed. A size of 0 or
// an invalid colour means that no tag has set one.
struct HtmlFormat {
    QString face;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;
};

QString decodeEntities(QStringView text)
{
    static const QRegularExpression entity(
        QStringLiteral("&(#x[0-9a-fA-F]{1,6}|#[0-9]{1,7}|[a-zA-Z]+);"));
    static const QHash<QString, QString> named {
        { QStringLiteral("lt"), QStringLiteral("<") },
        { QStringLiteral("gt"), QStringLiteral(">") },
        { QStringLiteral("amp"), QStringLiteral("&") },
        { QStringLiteral("quot"), QStringLiteral("\"") },
        { QStringLiteral("apos"), QStringLiteral("'") },
        { QStringLiteral("nbsp"), QStringLiteral(" ") },
    };
    QString out;
    qsizetype from = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The text is gone through once and replacements are not looked at again, so "&amp;lt;"
        // becomes "&lt;" and not "<".
        out += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = name.startsWith(u"#x") ? name.mid(2).toUInt(&ok, 16)
                                                     : name.mid(1).toUInt(&ok, 10);
            // Zero, surrogates and numbers above the Unicode range are no characters. They fall
            // through and stay as written, as unknown names do.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
                continue;
            }
        } else if (const auto n = named.constFind(name.toLower()); n != named.cend()) {
            out += *n;
            continue;
        }
        out += m.captured(0);
    }
    out += text.mid(from);
    return out;
}

QHash<QString, QString> tagAttributes(QStringView tag)
{
    static const QRegularExpression attribute(
        QStringLiteral("([A-Za-z_][\\w-]*)\\s*=\\s*(?:'([^']*)'|\"([^\"]*)\"|([^\\s'\">]+))"));
    QHash<QString, QString> out;
    auto it = attribute.globalMatch(tag);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // One group for each way of quoting. hasCaptured() tells an empty quoted value from a
        // group that took no part, so face='' gives an empty value.
        const QString value = m.hasCaptured(2) ? m.captured(2)
            : m.hasCaptured(3)                 ? m.captured(3)
                                               : m.captured(4);
        out.insert(m.captured(1).toLower(), decodeEntities(value));
    }
    return out;
}

// -1 stands for an alignment that is missing or not known, as distinct from 0 for left.
int alignOf(const QString &value)
{
    const QString v = value.trimmed().toLower();
    if (v == u"right")
        return 1;
    if (v == u"center")
        return 2;
    if (v == u"justify")
        return 3;
    return v == u"left" ? 0 : -1;
}

} // namespace

// Goes from tag to tag, adding the text between them as runs in the format on top of the stack.
// Tags that are not known are dropped while the text inside them stays.
QList<SwfHtmlParagraph> swf::htmlParagraphs(const QString &html)
{
    QList<SwfHtmlParagraph> paragraphs;
    SwfHtmlParagraph current;
    bool opened = false; // the current paragraph was begun by a <p>, so it counts even empty
    // The bottom entry is the plain format and is never removed, so last() is valid throughout.
    QList<std::pair<QString, HtmlFormat>> formats { { QString(), HtmlFormat() } };

    const auto endParagraph = [&](bool evenEmpty) {
        if (evenEmpty || opened || !current.runs.isEmpty())
            paragraphs.append(current);
        const int align = current.align;
        current = SwfHtmlParagraph();
        current.align = align; // a line break stays in its paragraph's alignment
        opened = false;
    };
    const auto addText = [&](QStringView raw) {
        const QString text = decodeEntities(raw);
        qsizetype from = 0;
        // Runs one step past the last character so that the final piece is added too: "ab\ncd"
        // gives the run "ab", a paragraph end and the run "cd". The pair "\r\n" counts as one line
        // end.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool lineEnd = i < text.size() && (text[i] == u'\r' || text[i] == u'\n');
            if (i < text.size() && !lineEnd)
                continue;
            if (i > from) {
                const HtmlFormat &f = formats.last().second;
                current.runs.append({ text.mid(from, i - from), f.face, f.size, f.bold, f.italic,
                    f.underline, f.color });
            }
            if (lineEnd) {
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                endParagraph(true);
            }
            from = i + 1;
        }
    };

    qsizetype pos = 0;
    while (pos < html.size()) {
        const qsizetype open = html.indexOf(u'<', pos);
        const qsizetype close = open < 0 ? -1 : html.indexOf(u'>', open);
        // No whole tag is left, so the rest is text, including a "<" that is never closed.
        if (close < 0) {
            addText(QStringView(html).mid(pos));
            break;
        }
        // A "<" before another tag begins is text.
        if (const qsizetype next = html.indexOf(u'<', open + 1); next >= 0 && next < close) {
            addText(QStringView(html).mid(pos, next - pos));
            pos = next;
            continue;
        }
        addText(QStringView(html).mid(pos, open - pos));
        pos = close + 1;
        QStringView tag = QStringView(html).mid(open + 1, close - open - 1).trimmed();
        // A backslash is accepted as the closing mark as well as a slash.
        const bool closing = tag.startsWith(u'/') || tag.startsWith(u'\\');
        if (closing)
            tag = tag.mid(1).trimmed();
        qsizetype nameEnd = 0;
        while (nameEnd < tag.size() && tag[nameEnd].isLetterOrNumber())
            ++nameEnd;
        const QString name = tag.left(nameEnd).toString().toLower();

        // The break ends a paragraph even if it is empty, so two in a row leave a blank line. One
        // at the very end adds nothing more, as the last endParagraph() skips an empty remainder.
        if (name == u"br") {
            endParagraph(true);
        } else if (name == u"p") {
            if (closing) {
                endParagraph(false);
                current.align = -1;
            } else {
                // Text before a <p> becomes a paragraph of its own. If there is none, the new tag
                // takes over the current paragraph, so "<p><p>x" gives one.
                if (!current.runs.isEmpty())
                    endParagraph(false);
                current.align
                    = alignOf(tagAttributes(tag.mid(nameEnd)).value(QStringLiteral("align")));
                opened = true;
            }
        } else if (name == u"font" || name == u"b" || name == u"i" || name == u"u") {
            if (closing) {
                // Drops the matching tag and all that were opened after it: in "<b><i>x</b>y" the
                // y is plain again. A closing tag with no partner changes nothing.
                for (qsizetype i = formats.size() - 1; i > 0; --i) {
                    if (formats[i].first == name) {
                        formats.remove(i, formats.size() - i);
                        break;
                    }
                }
                continue;
            }
            HtmlFormat f = formats.last().second;
            if (name == u"b") {
                f.bold = true;
            } else if (name == u"i") {
                f.italic = true;
            } else if (name == u"u") {
                f.underline = true;
            } else {
                const QHash<QString, QString> a = tagAttributes(tag.mid(nameEnd));
                if (a.contains(QStringLiteral("face")))
                    f.face = a.value(QStringLiteral("face")).trimmed();
                bool ok = false;
                const double size = a.value(QStringLiteral("size")).trimmed().toDouble(&ok);
                // A size that is not a plain number in range, such as "12px", leaves the
                // surrounding size in force.
                if (ok && size > 0 && size < 10000)
                    f.size = size;
                const QColor color(a.value(QStringLiteral("color")).trimmed());
                if (a.contains(QStringLiteral("color")) && color.isValid())
                    f.color = color;
            }
            formats.append({ name, f });
        }
    }
    // Adds a last paragraph that was not closed. Empty input gives an empty list.
    endParagraph(false);
    return paragraphs;
}

// One line for each paragraph, empty ones included: "<p>a</p><p></p><p>b</p>" gives "a", a blank
// line and "b".
QString swf::plainTextOfHtml(const QString &html)
{
    QStringList lines;
    for (const SwfHtmlParagraph &paragraph : swf::htmlParagraphs(html)) {
        QString line;
        for (const SwfHtmlRun &run : paragraph.runs)
            line += run.text;
        lines.append(line);
    }
    return lines.join(u'\n');
}

} // namespace platform
