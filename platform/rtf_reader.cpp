/*
 * Reads RTF bytes in one forward pass into a Document of paragraphs and formatted runs. run()
 * keeps a stack of group states: an opening brace copies the top entry and a closing one drops it,
 * so formatting and destination end with their group. Backslashes go to controlWord() or
 * controlSymbol(), and characters end in addText(), which files them by the current destination.
 * Font and colour numbers are resolved when their word is read, so the tables have to come before
 * the text that uses them. The first problem met is kept in the result, next to whatever was read.
 */
#include "platform/codepage.h"
#include "platform/rtf.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace platform::rtf {

namespace {

// How the content of a group is read. Nested groups inherit it, and once it is Skip no word inside
// the group can change it back.
enum class Dest { Text, FontTable, ColorTable, Picture, Skip };

struct GroupState {
    Dest dest = Dest::Text;
    CharFormat format;
    Align align = Align::Left;
    int uc = 1;
};

// Destinations whose text is not part of the document.
bool isSkippedDestination(const QByteArray &word)
{
    // Compared as whole words, case included. nonshppict is dropped because it repeats, for older
    // readers, the picture that shppict carries: reading both would show it twice.
    static const char *const kSkipped[] = {
        "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "annotation", "fldinst", "pntext", "pntxta", "pntxtb",
        "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "nonshppict",
        "themedata", "colorschememapping", "latentstyles", "datastore", "objdata", "revtbl",
        "filetbl", "private", "template", "txe", "comment", "author", "operator", "title",
        "subject", "keywords", "doccomm", "bkmkstart", "bkmkend", "field_hidden", "fonttbl_alt",
        "falt", "panose", "objclass", "objname", "pgdsctbl", "mmathPr", "listtext", "xe", "tc",
    };
    for (const char *name : kSkipped) {
        if (word == name)
            return true;
    }
    return false;
}

// Gives -1 for anything but a hex digit; callers test for a negative value before combining two
// digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Unpaired surrogates become U+FFFD, so the text is always valid UTF-16.
void repairSurrogates(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else
                text[i] = QChar::ReplacementCharacter;
        } else if (c.isLowSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
}

// Good for one run() over one input. It holds a view, so the bytes must outlive it.
class Reader {
public:
    explicit Reader(QByteArrayView input)
        : m_in(input)
    {
    }

    ReadResult run();

private:
    // Input
    bool atEnd() const { return m_pos >= m_in.size(); }
    char peek() const { return m_in[m_pos]; }

    // The first problem wins: later ones, often consequences of it, leave the text of the first in
    // place.
    void fail(const QString &why)
    {
        if (m_result.complete) {
            m_result.complete = false;
            m_result.problem = why;
        }
    }

    void controlWord();
    void controlSymbol(char c);
    void handleWord(const QByteArray &word, bool hasParam, int param);
    void beginDestination(Dest dest);

    // Output
    void addText(QChar c);
    void addByte(uchar b);
    void addUnicode(int value);
    void endParagraph();
    void flushFontName();
    void finishPicture();
    bool consumeSkip();
    bool openParagraph();
    bool newRun();

    // Needs a stack that is not empty: run() pushes a base entry before it reads, and the closing
    // brace of the outermost group pops nothing.
    GroupState &state() { return m_stack.back(); }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    ReadResult m_result;
    std::vector<GroupState> m_stack;
    int m_ignoredDepth = 0;   // groups past the depth limit
    int m_skipAfterUnicode = 0;
    bool m_stopped = false;
    int m_runs = 0;
    int m_paragraphs = 0;
    // Whether the last paragraph still takes content. After \par it is false, and the next
    // paragraph is made when something arrives for it.
    bool m_openParagraph = false;

    QHash<int, QString> m_fonts;
    int m_fontNumber = 0;
    QString m_fontName;
    int m_fontCount = 0;

    // Position is the number used by \cf and \highlight; an entry without a value is the automatic
    // colour.
    QList<std::optional<uint32_t>> m_colors;
    // -1 means the component was not given, which is different from a given 0.
    int m_red = -1, m_green = -1, m_blue = -1;

    Picture m_picture;
    bool m_pictureKnown = false;
    // First hex digit of a byte waiting for its second, or -1.
    int m_pictureNibble = -1;
    bool m_pictureTooBig = false;
    // Pictures close when their group closes; this is the stack depth of that group.
    size_t m_pictureDepth = 0;
    // Taken at \pict, so formatting words inside the picture group cannot alter it.
    CharFormat m_pictureFormat;
};

// Creates a paragraph when its first content or its \par comes, so a final \par leaves no empty
// paragraph behind it. Past the limit it stops the whole reading and returns false, and callers
// must then add nothing.
bool Reader::openParagraph()
{
    if (m_openParagraph)
        return true;
    if (++m_paragraphs > kMaxParagraphs) {
        fail(QStringLiteral("too many paragraphs"));
        m_stopped = true;
        return false;
    }
    m_result.document.paragraphs.append(Paragraph());
    m_openParagraph = true;
    return true;
}

// Counts text runs and pictures together over the whole document. To be called before a run is
// appended, which must not happen when it returns false.
bool Reader::newRun()
{
    if (++m_runs <= kMaxRuns)
        return true;
    fail(QStringLiteral("too many runs"));
    m_stopped = true;
    return false;
}

// Sends a character to the font name or to the body; in other destinations it is dropped. This is
// what discards the text of skipped groups.
void Reader::addText(QChar c)
{
    GroupState &s = state();
    if (s.dest == Dest::FontTable) {
        // The semicolon ends a name and is not part of it. Names stop growing at 256 characters,
        // though the rest is still consumed.
        if (c == u';')
            flushFontName();
        else if (m_fontName.size() < 256)
            m_fontName.append(c);
        return;
    }
    if (s.dest != Dest::Text)
        return;
    if (!openParagraph())
        return;
    Paragraph &p = m_result.document.paragraphs.last();
    // A run is extended while the format stays equal, so words that cancel out split nothing: "\b
    // a\b0\b b" gives one bold run "ab". A picture's run is not extended, as it must hold no text.
    if (p.runs.isEmpty() || p.runs.last().picture || !(p.runs.last().format == s.format)) {
        if (!newRun())
            return;
        p.runs.append(Run { QString(), s.format, std::nullopt });
    }
    p.runs.last().text.append(c);
}

void Reader::addByte(uchar b)
{
    const char c = char(b);
    addText(fromCodePage(&c, 1).at(0));
}

void Reader::addUnicode(int value)
{
    if (value < 0)
        value += 65536;
    addText(value >= 0 && value <= 0xFFFF ? QChar(char16_t(value)) : QChar::ReplacementCharacter);
}

// A \par with nothing before it still yields an empty paragraph, because openParagraph() makes
// one. The alignment in force at the \par counts, not the one at the paragraph's first character.
void Reader::endParagraph()
{
    if (state().dest != Dest::Text || !openParagraph())
        return;
    m_result.document.paragraphs.last().align = state().align;
    m_openParagraph = false;
}

void Reader::flushFontName()
{
    // The first definition of a number is kept. The name is cleared in any case, or it would run
    // into the next one.
    if (m_fontCount < kMaxTableEntries && !m_fonts.contains(m_fontNumber)) {
        ++m_fontCount;
        m_fonts.insert(m_fontNumber, m_fontName.trimmed());
    }
    m_fontName.clear();
}

// Uses up one fallback item, if one is due, and tells the caller to drop what it has just read. A
// character, a \' byte, a control symbol and a whole control word count as one each.
bool Reader::consumeSkip()
{
    if (m_skipAfterUnicode <= 0)
        return false;
    --m_skipAfterUnicode;
    return true;
}

void Reader::beginDestination(Dest dest)
{
    GroupState &s = state();
    if (s.dest == Dest::Skip)
        return;
    // There is a single m_picture, so a picture inside a picture or a table is skipped rather than
    // allowed to overwrite the one being read.
    if (dest == Dest::Picture) {
        if (s.dest != Dest::Text) {
            s.dest = Dest::Skip;
            return;
        }
        m_picture = Picture();
        m_pictureKnown = false;
        m_pictureNibble = -1;
        m_pictureTooBig = false;
        // Size of the stack with the picture's own group on top; the '}' handling compares it
        // before popping.
        m_pictureDepth = m_stack.size();
        m_pictureFormat = s.format;
    }
    if (dest == Dest::FontTable) {
        m_fontName.clear();
        m_fontNumber = 0;
    }
    s.dest = dest;
}

// Must run after the picture's group is popped, so that the top of the stack is the surrounding
// group. A picture of no known kind or without data is dropped silently; one over the size limit
// is reported, and reading goes on.
void Reader::finishPicture()
{
    if (m_pictureTooBig) {
        fail(QStringLiteral("picture too large"));
        return;
    }
    if (!m_pictureKnown || m_picture.data.isEmpty())
        return;
    // The picture belongs to the text around its group.
    const GroupState &outer = m_stack.back();
    if (outer.dest != Dest::Text || !openParagraph() || !newRun())
        return;
    m_result.document.paragraphs.last().runs.append(Run { QString(), m_pictureFormat, m_picture });
    m_picture = Picture();
}

void Reader::handleWord(const QByteArray &word, bool hasParam, int param)
{
    GroupState &s = state();
    // A toggle without a number is on: \b and \b1 switch on, \b0 off.
    const auto on = [&] { return !hasParam || param != 0; };
    // Entry 0 and numbers outside the table both give no colour, so a bad index falls back to the
    // default instead of failing.
    const auto color = [&](int index) -> std::optional<uint32_t> {
        if (index <= 0 || index >= m_colors.size())
            return std::nullopt;
        return m_colors.at(index);
    };

    // Destinations first: they change how the rest of the group is read.
    if (word == "fonttbl")
        return beginDestination(Dest::FontTable);
    // Components left from earlier must not leak into the first entry of this table.
    if (word == "colortbl") {
        m_red = m_green = m_blue = -1;
        return beginDestination(Dest::ColorTable);
    }
    if (word == "pict")
        return beginDestination(Dest::Picture);
    if (isSkippedDestination(word)) {
        s.dest = Dest::Skip;
        return;
    }
    if (s.dest == Dest::Skip)
        return;

    if (s.dest == Dest::FontTable) {
        // Sets the number under which the next finished name is stored, so it has to come before
        // the name.
        if (word == "f" && hasParam)
            m_fontNumber = param;
        // \u and \' arrive through addText like any text.
        else if (word == "u" && hasParam) {
            addUnicode(param);
            m_skipAfterUnicode = s.uc;
        } else if (word == "uc" && hasParam)
            s.uc = std::clamp(param, 0, 10);
        return;
    }
    // The words only collect components; the ';' handled in run() makes the entry. A word without
    // a number counts as 0.
    if (s.dest == Dest::ColorTable) {
        if (word == "red")
            m_red = std::clamp(param, 0, 255);
        else if (word == "green")
            m_green = std::clamp(param, 0, 255);
        else if (word == "blue")
            m_blue = std::clamp(param, 0, 255);
        return;
    }
    if (s.dest == Dest::Picture) {
        if (word == "pngblip") {
            m_picture.kind = Picture::Kind::Png;
            m_pictureKnown = true;
        } else if (word == "jpegblip") {
            m_picture.kind = Picture::Kind::Jpeg;
            m_pictureKnown = true;
        } else if (word == "emfblip" || word == "wmetafile" || word == "dibitmap" || word == "wbitmap"
            || word == "macpict" || word == "pmmetafile" || word == "wbmbitspixel") {
            // Skip also changes what the closing brace of this group sees, so finishPicture() is
            // not called for it.
            m_pictureKnown = false;
            s.dest = Dest::Skip; // a kind this reader does not show
        } else if (word == "picw")
            m_picture.picw = std::max(param, 0);
        else if (word == "pich")
            m_picture.pich = std::max(param, 0);
        else if (word == "picwgoal")
            m_picture.picwgoal = std::max(param, 0);
        else if (word == "pichgoal")
            m_picture.pichgoal = std::max(param, 0);
        else if (word == "picscalex")
            m_picture.scalex = std::clamp(param, 1, 10000);
        else if (word == "picscaley")
            m_picture.scaley = std::clamp(param, 1, 10000);
        return;
    }

    // Body text.
    if (word == "par")
        return endParagraph();
    // A line break stays inside the paragraph as U+2028; plainText() turns it into a vertical tab.
    if (word == "line")
        return addText(QChar::LineSeparator);
    if (word == "tab")
        return addText(u'\t');
    if (word == "u") {
        if (!hasParam)
            return;
        addUnicode(param);
        m_skipAfterUnicode = s.uc;
        return;
    }
    if (word == "uc") {
        s.uc = std::clamp(param, 0, 10);
        return;
    }
    static const struct {
        const char *word;
        char16_t c;
    } kCharacters[] = {
        { "emdash", 0x2014 }, { "endash", 0x2013 }, { "bullet", 0x2022 }, { "lquote", 0x2018 },
        { "rquote", 0x2019 }, { "ldblquote", 0x201C }, { "rdblquote", 0x201D },
        { "emspace", 0x2003 }, { "enspace", 0x2002 },
    };
    for (const auto &k : kCharacters) {
        if (word == k.word)
            return addText(QChar(k.c));
    }
    // Resets the alignment alone; the character format is left to \plain, which in turn leaves the
    // alignment.
    if (word == "pard") {
        s.align = Align::Left;
    } else if (word == "ql") {
        s.align = Align::Left;
    } else if (word == "qc") {
        s.align = Align::Center;
    } else if (word == "qr") {
        s.align = Align::Right;
    } else if (word == "qj") {
        s.align = Align::Justify;
    } else if (word == "plain") {
        s.format = CharFormat();
    } else if (word == "b") {
        s.format.bold = on();
    } else if (word == "i") {
        s.format.italic = on();
    } else if (word == "ul") {
        s.format.underline = on();
    } else if (word == "ulnone") {
        s.format.underline = false;
    } else if (word == "cf") {
        s.format.color = color(param);
    } else if (word == "highlight") {
        s.format.highlight = color(param);
    } else if (word == "f") {
        // The number is turned into a name at once; one that is not in the table gives an empty
        // name.
        s.format.font = hasParam ? m_fonts.value(param) : QString();
    } else if (word == "fs") {
        // Sizes are in half points: 24, taken when no number is given, is 12 points.
        s.format.halfPoints = hasParam ? std::clamp(param, 0, 3276) : 24;
    } else if (word == "up") {
        s.format.up = hasParam ? std::clamp(param, -3276, 3276) : 6;
    } else if (word == "dn") {
        s.format.up = -(hasParam ? std::clamp(param, -3276, 3276) : 6);
    } else if (word == "nosupersub") {
        s.format.up = 0;
    }
}

void Reader::controlWord()
{
    // At a letter after the backslash.
    QByteArray word;
    // Letters past 32 are consumed but not kept. The words compared against are all shorter, so a
    // cut word cannot match one by accident.
    while (!atEnd() && isLetter(peek())) {
        if (word.size() < 32)
            word.append(peek());
        ++m_pos;
    }
    bool hasParam = false;
    bool negative = false;
    long long value = 0;
    // A '-' is a sign only before a digit; in "\b-x" it stays in the input and is read as text.
    if (!atEnd() && peek() == '-' && m_pos + 1 < m_in.size() && isDigit(m_in[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    int digits = 0;
    while (!atEnd() && isDigit(peek())) {
        hasParam = true;
        // Eleven digits cannot overflow a long long; further ones are passed over. The clamp below
        // then brings 99999999999 down to the largest int.
        if (++digits <= 11)
            value = value * 10 + (peek() - '0');
        ++m_pos;
    }
    // One space belongs to the word as its delimiter; a second one is text.
    if (!atEnd() && peek() == ' ')
        ++m_pos;
    if (negative)
        value = -value;
    const int param = int(std::clamp<long long>(
        value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));

    // Handled before any skipping and in every destination, because the raw bytes may contain
    // braces: after \bin3 the bytes "}}}" are stepped over and close no group.
    if (word == "bin" && hasParam) {
        // Raw bytes follow; never past the input.
        const qsizetype n = std::min<qsizetype>(std::max(param, 0), m_in.size() - m_pos);
        if (state().dest == Dest::Picture) {
            if (m_picture.data.size() + n > kMaxPictureBytes)
                m_pictureTooBig = true;
            else
                m_picture.data.append(m_in.data() + m_pos, n);
        }
        m_pos += n;
        return;
    }
    if (consumeSkip())
        return;
    handleWord(word, hasParam, param);
}

// The symbol itself is already consumed, so m_pos stands just after it.
void Reader::controlSymbol(char c)
{
    switch (c) {
    case '\\':
    case '{':
    case '}':
        if (!consumeSkip())
            addText(QLatin1Char(c));
        return;
    case '~':
        if (!consumeSkip())
            addText(QChar(0x00A0));
        return;
    case '-':
        if (!consumeSkip())
            addText(QChar(0x00AD));
        return;
    case '_':
        if (!consumeSkip())
            addText(QChar(0x2011));
        return;
    // A backslash before a line end means \par. With CR LF the CR ends the paragraph and run()
    // ignores the LF, so there is one break.
    case '\r':
    case '\n':
        if (!consumeSkip())
            endParagraph();
        return;
    case '*': {
        // An optional destination: skipped unless this reader knows its word.
        qsizetype p = m_pos;
        // Looks ahead without moving m_pos, so the word itself is still read by run(). The letter
        // test keeps a longer word that begins the same way from matching.
        while (p < m_in.size() && (m_in[p] == '\r' || m_in[p] == '\n'))
            ++p;
        static const char kKept[] = "\\shppict";
        const qsizetype len = qsizetype(std::strlen(kKept));
        const bool kept = p + len <= m_in.size()
            && std::memcmp(m_in.data() + p, kKept, size_t(len)) == 0
            && (p + len == m_in.size() || !isLetter(m_in[p + len]));
        if (!kept)
            state().dest = Dest::Skip;
        return;
    }
    case '\'': {
        if (m_pos + 2 > m_in.size()) {
            m_pos = m_in.size();
            return;
        }
        const int hi = hexValue(m_in[m_pos]);
        const int lo = hexValue(m_in[m_pos + 1]);
        // Both bytes are consumed even when they are not hex digits; then nothing is added and no
        // fallback item is used up.
        m_pos += 2;
        if (hi < 0 || lo < 0)
            return;
        if (!consumeSkip())
            addByte(uchar(hi * 16 + lo));
        return;
    }
    default:
        consumeSkip();
        return;
    }
}

ReadResult Reader::run()
{
    if (!looksLikeRtf(m_in)) {
        fail(QStringLiteral("not rich text"));
        return m_result;
    }
    // Room for the deepest stack allowed, so a push does not move the entries.
    m_stack.reserve(kMaxGroupDepth + 2);
    // Base entry below the document's own group: inside that group the stack therefore has two
    // entries, which the '}' case relies on.
    m_stack.push_back(GroupState());
    bool closedOuter = false;

    while (!atEnd() && !m_stopped) {
        const char c = m_in[m_pos++];
        // The group that broke the limit counts as 1; its own '}' brings this to 0 and reading
        // resumes in the parent. The byte after a backslash is jumped over so that an escaped
        // brace is not counted.
        if (m_ignoredDepth > 0) {
            // Past the depth limit: only the group structure is followed.
            if (c == '{')
                ++m_ignoredDepth;
            else if (c == '}')
                --m_ignoredDepth;
            else if (c == '\\' && !atEnd())
                ++m_pos;
            continue;
        }
        switch (c) {
        case '{':
            m_skipAfterUnicode = 0;
            if (int(m_stack.size()) > kMaxGroupDepth) {
                fail(QStringLiteral("groups nested too deep"));
                m_ignoredDepth = 1;
                break;
            }
            m_stack.push_back(m_stack.back());
            break;
        case '}': {
            m_skipAfterUnicode = 0;
            const Dest closing = state().dest;
            // Keeps a last name that lacks its semicolon.
            if (closing == Dest::FontTable && !m_fontName.trimmed().isEmpty())
                flushFontName();
            // Groups nested in the picture inherit its destination but lie deeper, so only the
            // picture's own brace matches.
            const bool pictureEnds = m_stack.size() == m_pictureDepth && closing == Dest::Picture;
            if (m_stack.size() <= 2) {
                closedOuter = true;
                m_stopped = true; // text after the document's group is not part of it
                break;
            }
            m_stack.pop_back();
            if (pictureEnds) {
                m_pictureDepth = 0;
                finishPicture();
            }
            break;
        }
        case '\\':
            if (atEnd())
                break;
            if (isLetter(peek()))
                controlWord();
            else
                controlSymbol(m_in[m_pos++]);
            break;
        case '\r':
        case '\n':
        case '\0':
            break;
        default: {
            const Dest d = state().dest;
            if (d == Dest::Picture) {
                const int v = hexValue(c);
                // Spaces and other bytes between the digits are ignored, and a waiting first digit
                // is kept across them: '4' then 'd' gives 0x4D.
                if (v < 0)
                    break;
                if (m_pictureNibble < 0) {
                    m_pictureNibble = v;
                } else {
                    if (m_picture.data.size() >= kMaxPictureBytes)
                        m_pictureTooBig = true;
                    else
                        m_picture.data.append(char(m_pictureNibble * 16 + v));
                    m_pictureNibble = -1;
                }
                break;
            }
            if (d == Dest::ColorTable) {
                if (c == ';') {
                    if (m_colors.size() < kMaxTableEntries) {
                        // A bare ';' is an automatic entry, usual as entry 0. Otherwise red goes
                        // in the lowest byte: 255, 128, 0 gives 0x0080FF.
                        if (m_red < 0 && m_green < 0 && m_blue < 0)
                            m_colors.append(std::nullopt);
                        else
                            m_colors.append(uint32_t(std::max(m_red, 0))
                                | uint32_t(std::max(m_green, 0)) << 8
                                | uint32_t(std::max(m_blue, 0)) << 16);
                    }
                    m_red = m_green = m_blue = -1;
                }
                break;
            }
            if (consumeSkip())
                break;
            addByte(uchar(c));
            break;
        }
        }
    }
    // Also reached when a limit stopped the reading, but then fail() keeps the earlier reason.
    if (!closedOuter)
        fail(QStringLiteral("unbalanced groups"));

    // An open last paragraph is kept only when it holds something.
    if (m_openParagraph) {
        // The outermost group is not popped, so state() still has the alignment in force where
        // reading ended.
        Paragraph &last = m_result.document.paragraphs.last();
        if (last.runs.isEmpty())
            m_result.document.paragraphs.removeLast();
        else
            last.align = state().align;
    }
    for (Paragraph &p : m_result.document.paragraphs) {
        for (Run &r : p.runs)
            repairSurrogates(r.text);
    }
    return m_result;
}

} // namespace

// The very first bytes must match; leading blanks are not accepted.
bool looksLikeRtf(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

ReadResult read(QByteArrayView bytes)
{
    return Reader(bytes).run();
}

// Puts CR LF between paragraphs and none after the last: "a" and "b" give "a\r\nb".
QString plainText(const Document &document)
{
    QStringList paragraphs;
    for (const Paragraph &p : document.paragraphs) {
        QString text;
        for (const Run &r : p.runs)
            text += r.text;
        paragraphs << text.replace(QChar::LineSeparator, u'\v');
    }
    return paragraphs.join(QStringLiteral("\r\n"));
}

} // namespace platform::rtf
