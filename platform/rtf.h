#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The rich text that rich-edit controls read and write: the RTF subset of their own output
// (font and colour tables, character runs, paragraphs with alignment, tabs, line breaks, code
// page escapes, Unicode and PNG or JPEG pictures), as a plain model shared by the text box, the
// renderer and every file that stores rich text.
namespace platform::rtf {

enum class Align { Left, Center, Right, Justify };

struct CharFormat {
    QString font;                        // empty: the box's default
    int halfPoints = 0;                  // size in half points; 0: the default
    std::optional<uint32_t> color;       // 0x00BBGGRR; none: the automatic colour
    std::optional<uint32_t> highlight;   // background behind the text
    int up = 0;                          // raise in half points, negative lowers
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const CharFormat &) const = default;
};

struct Picture {
    enum class Kind { Png, Jpeg };
    Kind kind = Kind::Png;
    QByteArray data;                     // the file's bytes as stored
    int picw = 0, pich = 0;              // own size
    int picwgoal = 0, pichgoal = 0;      // shown size in twips; 0: the own size
    int scalex = 100, scaley = 100;      // per cent
    bool operator==(const Picture &) const = default;
};

// A stretch of text in one format, or one picture (text empty).
struct Run {
    QString text;                        // tabs as '\t', line breaks as U+2028
    CharFormat format;
    std::optional<Picture> picture;
    bool operator==(const Run &) const = default;
};

struct Paragraph {
    Align align = Align::Left;
    QList<Run> runs;
    bool operator==(const Paragraph &) const = default;
};

struct Document {
    QList<Paragraph> paragraphs;
    bool operator==(const Document &) const = default;
};

struct ReadResult {
    Document document;
    // False when the input was not whole rich text (no header, unbalanced or too deep groups,
    // limits reached): the document then holds what could be read, and the caller reports a
    // bad file.
    bool complete = true;
    QString problem;
};

// Limits that keep a hostile input from taking unbounded time or memory.
constexpr int kMaxGroupDepth = 200;
constexpr int kMaxRuns = 200000;
constexpr int kMaxParagraphs = 200000;
constexpr int kMaxTableEntries = 4096;  // fonts, colours
constexpr qsizetype kMaxPictureBytes = 32 * 1024 * 1024;

// Whether bytes begin as rich text ("{\rtf").
bool looksLikeRtf(QByteArrayView bytes);

ReadResult read(QByteArrayView bytes);

// The layout of rich-edit controls: header "{\rtf1\ansi\ansicpg1252\deff0\deflang1033", the font
// table closed by ";}}" (defaultFont when no run names one), the colour table
// "{\colortbl ;...;}" only when a colour is used, then "\viewkind4\uc1\pard", the runs and
// "\par" after each paragraph. Characters outside the code page are written as "\uN?".
QByteArray write(const Document &document, const QString &defaultFont = QStringLiteral("Arial"));

// The text of the document, paragraphs separated by CR LF.
QString plainText(const Document &document);

} // namespace platform::rtf
