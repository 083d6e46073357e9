#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The plain text files of the data folder behind breaking news, captions and the emergency
// lines: comma-delimited fields, the caption tables and the whole-file read and write.

// Reads fields one after another across lines by the comma-delimited input rules: a field ends
// at a comma or a line end; blanks before it are dropped, blanks after an unquoted field too; a
// field in double quotes may hold commas and line ends, a doubled quote in it is one quote, and
// it loses its quotes. A record need not end with its line, so a short line takes its last
// fields from the next.
class DelimitedReader {
public:
    explicit DelimitedReader(QString text);
    bool atEnd() const;
    // The next field; false, with nothing read, at the end of the text.
    bool next(QString &field);

private:
    void skipLineEnd();
    QString m_text;
    qsizetype m_pos = 0;
};

// The caption list: entries 0 to 10 of the first, second and third fields.
struct CaptionTables {
    static constexpr int kEntries = 11;
    std::array<QString, kEntries> keys, names, headings;
};

// The output window's caption list as it last read captions.txt, reached program-wide.
struct OutputCaptions {
    std::array<QString, CaptionTables::kEntries> CaptionKeys, CaptionNames, CaptionHeadings;
};
OutputCaptions &outputCaptions();

// Reads records into tables that were emptied first. Returns the records read; *overflow is set
// when a twelfth record follows the eleventh (the reading stops there), *truncated when the
// text ends inside a record (its fields read so far are kept).
int readCaptionRecords(const QString &text, CaptionTables &tables, bool *overflow = nullptr,
    bool *truncated = nullptr);
// One editor line of a record: the three fields joined by commas. A field that would not read
// back as it is (a comma, a line end, a blank at either edge, a quote first) goes in double
// quotes with its quotes doubled; any other field is written as it is.
QString captionLine(const QString &key, const QString &name, const QString &heading);

// The stored paths of the data folder's text files.
QString breakingNewsPath();
QString captionsPath();
QString emergencyLinePath(int index); // 0: news1.txt, 1: news2.txt

// The one line a new breakingnews.txt starts with.
QString defaultBreakingNewsLine();
// Creates breakingnews.txt with its default line when it is missing; false when it cannot.
bool ensureBreakingNewsFile();

// The file's lines (CR LF, CR or LF end a line; the last line needs none), from the code page.
// False when the file cannot be read.
bool readTextLines(const QString &storedPath, QStringList &lines);
// Lines as the editor shows them: empty lines before the first text dropped, the rest joined by
// CR LF, with no line break at the end.
QString joinFromFirstText(const QStringList &lines);

// The first character of text the code page cannot hold (a surrogate pair whole), or an empty
// text when every character fits.
QString firstOutsideCodePage(QStringView text);

// Writes text and one CR LF, in the code page, replacing the file atomically. Refuses a text
// the code page cannot hold: *badCharacter names the first such character.
enum class TextSave { Saved, NotInCodePage, WriteFailed };
TextSave writeTextFile(const QString &storedPath, const QString &text, QString *badCharacter,
    QString *error = nullptr);
