/*
 * Turns a Document into RTF bytes. run() writes the body first, because fonts and colours get
 * their table numbers when a run first uses them, and then puts the header and the finished tables
 * in front of it. format() writes just the differences from the format last written, so runs have
 * to pass through it in document order. m_needDelimiter is shared by all that append to m_body: it
 * is set after a control word and tells text() that the next plain character needs a space before
 * it.
 */
#include "platform/codepage.h"
#include "platform/rtf.h"

namespace platform::rtf {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// For a single run(): the tables and m_current build up as it goes. The document is held by
// reference and must outlive the writer.
class Writer {
public:
    explicit Writer(const Document &document)
        : m_doc(document)
    {
    }

    QByteArray run(const QString &defaultFont);

private:
    int fontIndex(const QString &name);
    int colorIndex(uint32_t color);
    void word(const char *w);
    void word(const char *w, int param);
    void text(QStringView text, bool inFontTable = false);
    void format(const CharFormat &wanted);
    void picture(const Picture &p);

    const Document &m_doc;
    QList<QString> m_fonts;
    QList<uint32_t> m_colors;
    QByteArray m_body;
    bool m_needDelimiter = false;
    CharFormat m_current;
};

// Numbers fonts in order of first use; the position in m_fonts is the number written after \f.
int Writer::fontIndex(const QString &name)
{
    qsizetype i = m_fonts.indexOf(name);
    if (i < 0) {
        i = m_fonts.size();
        m_fonts.append(name);
    }
    return int(i);
}

int Writer::colorIndex(uint32_t color)
{
    qsizetype i = m_colors.indexOf(color);
    if (i < 0) {
        i = m_colors.size();
        m_colors.append(color);
    }
    return int(i + 1); // entry 0 is the automatic colour
}

void Writer::word(const char *w)
{
    m_body.append('\\').append(w);
    m_needDelimiter = true;
}

void Writer::word(const char *w, int param)
{
    m_body.append('\\').append(w).append(QByteArray::number(param));
    m_needDelimiter = true;
}

void Writer::text(QStringView t, bool inFontTable)
{
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        // Inside a font name these two characters take the escapes below instead of becoming
        // control words.
        if (u == u'\t' && !inFontTable) {
            word("tab");
            continue;
        }
        if (u == 0x2028 && !inFontTable) {
            word("line");
            continue;
        }
        if (u >= 0x20 && u < 0x80) {
            // Without the space, \b followed by "x" would read as the word \bx. The reader
            // swallows that one space, so a space belonging to the text survives.
            if (m_needDelimiter)
                m_body.append(' ');
            m_needDelimiter = false;
            if (u == u'\\' || u == u'{' || u == u'}')
                m_body.append('\\');
            m_body.append(char(u));
            continue;
        }
        const QByteArray b = toCodePage(QStringView(&c, 1));
        if (b.size() == 1 && fromCodePage(b).at(0) == c) {
            const auto v = uchar(b.at(0));
            m_body.append("\\'").append(kHex[v >> 4]).append(kHex[v & 15]);
        } else {
            // Signed 16 bits, as rich-edit controls write it; '?' for readers without Unicode.
            m_body.append("\\u").append(QByteArray::number(int(int16_t(u)))).append('?');
        }
        m_needDelimiter = false;
    }
}

void Writer::format(const CharFormat &wanted)
{
    // No RTF control word turns a font or a size back to "unspecified": start over.
    if ((wanted.font.isEmpty() && !m_current.font.isEmpty())
        || (wanted.halfPoints == 0 && m_current.halfPoints != 0)) {
        // \plain drops everything, so m_current is reset with it and the comparisons below write
        // again whatever is still wanted, such as bold.
        word("plain");
        m_current = CharFormat();
    }
    if (wanted.color != m_current.color)
        word("cf", wanted.color ? colorIndex(*wanted.color) : 0);
    if (wanted.highlight != m_current.highlight)
        word("highlight", wanted.highlight ? colorIndex(*wanted.highlight) : 0);
    if (wanted.up != m_current.up) {
        if (wanted.up < 0)
            word("dn", -wanted.up);
        else
            word("up", wanted.up);
    }
    if (wanted.bold != m_current.bold)
        wanted.bold ? word("b") : word("b", 0);
    if (wanted.italic != m_current.italic)
        wanted.italic ? word("i") : word("i", 0);
    if (wanted.underline != m_current.underline)
        wanted.underline ? word("ul") : word("ulnone");
    // An empty name does not get this far after a named font, since the restart above has made
    // both sides empty.
    if (wanted.font != m_current.font)
        word("f", fontIndex(wanted.font));
    if (wanted.halfPoints != m_current.halfPoints)
        word("fs", wanted.halfPoints);
    m_current = wanted;
}

void Writer::picture(const Picture &p)
{
    m_body.append("{\\pict");
    m_needDelimiter = true;
    word(p.kind == Picture::Kind::Png ? "pngblip" : "jpegblip");
    word("picw", p.picw);
    word("pich", p.pich);
    word("picwgoal", p.picwgoal);
    word("pichgoal", p.pichgoal);
    if (p.scalex != 100)
        word("picscalex", p.scalex);
    if (p.scaley != 100)
        word("picscaley", p.scaley);
    m_body.append("\r\n");
    // Two digits per byte, with a line break after every 64 bytes, that is 128 digits.
    for (qsizetype i = 0; i < p.data.size(); ++i) {
        const auto v = uchar(p.data.at(i));
        m_body.append(kHex[v >> 4]).append(kHex[v & 15]);
        if (i % 64 == 63)
            m_body.append("\r\n");
    }
    m_body.append("\r\n}");
    m_needDelimiter = false;
}

QByteArray Writer::run(const QString &defaultFont)
{
    word("viewkind4");
    word("uc", 1);
    word("pard");
    Align align = Align::Left;
    for (const Paragraph &p : m_doc.paragraphs) {
        // \pard brings the alignment back to left, so a left paragraph needs no further word.
        if (p.align != align) {
            word("pard");
            if (p.align == Align::Center)
                word("qc");
            else if (p.align == Align::Right)
                word("qr");
            else if (p.align == Align::Justify)
                word("qj");
            align = p.align;
        }
        for (const Run &r : p.runs) {
            format(r.format);
            if (r.picture)
                picture(*r.picture);
            else
                text(r.text);
        }
        // Written after the last paragraph too; the reader opens a new paragraph only for content,
        // so none is added on reading back.
        word("par");
        m_body.append("\r\n");
        m_needDelimiter = false;
    }

    QByteArray out("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl");
    // The header's \deff0 names font 0, so the table needs at least one entry.
    if (m_fonts.isEmpty())
        m_fonts.append(defaultFont);
    // text() can write only to m_body, which is reused below for each font name, so the body is
    // set aside first.
    const QByteArray body = m_body;
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_body.clear();
        m_needDelimiter = false;
        // A ';' would end the name early.
        text(QString(m_fonts.at(i)).remove(u';'), true);
        out.append("{\\f").append(QByteArray::number(i)).append("\\fnil\\fcharset0 ");
        out.append(m_body).append(";}");
    }
    out.append("}\r\n");
    if (!m_colors.isEmpty()) {
        // The lone ';' is entry 0, the automatic colour, which is why colorIndex() counts from 1.
        // Red is in the lowest byte: 0x0080FF is written \red255\green128\blue0.
        out.append("{\\colortbl ;");
        for (const uint32_t c : std::as_const(m_colors)) {
            out.append("\\red").append(QByteArray::number(c & 0xFF));
            out.append("\\green").append(QByteArray::number((c >> 8) & 0xFF));
            out.append("\\blue").append(QByteArray::number((c >> 16) & 0xFF)).append(';');
        }
        out.append("}\r\n");
    }
    out.append(body);
    out.append("}\r\n");
    return out;
}

} // namespace

// defaultFont is used only when no run names a font.
QByteArray write(const Document &document, const QString &defaultFont)
{
    return Writer(document).run(defaultFont);
}

} // namespace platform::rtf
