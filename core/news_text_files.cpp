/*
 * Reads and writes the data folder's text files in the code page. Caption text goes through
 * readCaptionRecords, which draws three fields a record from DelimitedReader, and captionLine
 * turns a record back into text by the same quoting rules. Whole files come in through
 * readTextLines and go out through writeTextFile, which first checks with firstOutsideCodePage
 * that each character survives. Paths are built from the store's DataFolder at each call and made
 * native only when a file is touched.
 */
#include "core/news_text_files.h"

#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QFile>

namespace {

bool isFieldBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

DelimitedReader::DelimitedReader(QString text)
    : m_text(std::move(text))
{
}

bool DelimitedReader::atEnd() const
{
    return m_pos >= m_text.size();
}

// Takes CR LF, a lone CR or a lone LF as one line end; LF CR counts as two and gives an empty
// field between them.
void DelimitedReader::skipLineEnd()
{
    if (m_pos < m_text.size() && m_text[m_pos] == u'\r')
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == u'\n')
        ++m_pos;
}

// From "a ""b"", c" x,d the first call gives a "b", c and the second gives d. The separator is
// consumed with its field, so a text ending in a comma has no empty field after it.
bool DelimitedReader::next(QString &field)
{
    if (atEnd())
        return false;
    field.clear();
    while (m_pos < m_text.size() && isFieldBlank(m_text[m_pos]))
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
        // A doubled quote stands for one quote; line ends belong to the field.
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c != u'"') {
                field += c;
            } else if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
                field += c;
                ++m_pos;
            } else {
                break;
            }
        }
        // Whatever stands between the closing quote and the separator is dropped.
        while (m_pos < m_text.size() && m_text[m_pos] != u',' && !isLineEnd(m_text[m_pos]))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != u',' && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        field = m_text.mid(start, m_pos - start);
        while (!field.isEmpty() && isFieldBlank(field.back()))
            field.chop(1);
    }
    if (m_pos < m_text.size() && m_text[m_pos] == u',')
        ++m_pos;
    else
        skipLineEnd();
    return true;
}

OutputCaptions &outputCaptions()
{
    static OutputCaptions captions;
    return captions;
}

int readCaptionRecords(const QString &text, CaptionTables &tables, bool *overflow, bool *truncated)
{
    DelimitedReader reader(text);
    int entry = 0;
    if (overflow)
        *overflow = false;
    if (truncated)
        *truncated = false;
    while (!reader.atEnd()) {
        // Tested before a read, so eleven records that end the text do not overflow, but even a
        // blank line after them does.
        if (entry >= CaptionTables::kEntries) {
            if (overflow)
                *overflow = true;
            break;
        }
        QString *targets[] = { &tables.keys[size_t(entry)], &tables.names[size_t(entry)],
            &tables.headings[size_t(entry)] };
        for (QString *target : targets) {
            if (!reader.next(*target)) {
                if (truncated)
                    *truncated = true;
                // The partial record is not counted, though its fields stay in the tables at index
                // entry. A blank line after the last record comes here too: it reads as an empty
                // key with nothing behind it.
                return entry;
            }
        }
        ++entry;
    }
    return entry;
}

QString captionLine(const QString &key, const QString &name, const QString &heading)
{
    // A field is written plain whenever the reader gives it back as it stands, so a file read
    // and saved unchanged keeps its bytes; a quote inside a plain field is just a character.
    const auto quoted = [](QString field) {
        const bool plain = !field.contains(u',') && !field.contains(u'\r') && !field.contains(u'\n')
            && !field.startsWith(u'"')
            && (field.isEmpty() || (!isFieldBlank(field.front()) && !isFieldBlank(field.back())));
        if (plain)
            return field;
        // The text "x" y becomes """x"" y", which next reads back unchanged.
        return u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
    };
    return quoted(key) + u',' + quoted(name) + u',' + quoted(heading);
}

QString breakingNewsPath()
{
    return platform::paths::join(store().DataFolder, QStringLiteral("breakingnews.txt"));
}

QString captionsPath()
{
    return platform::paths::join(store().DataFolder, QStringLiteral("captions.txt"));
}

QString emergencyLinePath(int index)
{
    return platform::paths::join(
        store().DataFolder, index == 0 ? QStringLiteral("news1.txt") : QStringLiteral("news2.txt"));
}

QString defaultBreakingNewsLine()
{
    return QStringLiteral("Breaking news: edit this line in the news settings, one item a line");
}

bool ensureBreakingNewsFile()
{
    const QString native = platform::paths::toNative(breakingNewsPath());
    if (QFile::exists(native))
        return true;
    return platform::writeFileAtomically(
        native, platform::toCodePage(defaultBreakingNewsLine()) + "\r\n");
}

bool readTextLines(const QString &storedPath, QStringList &lines)
{
    QFile file(platform::paths::toNative(storedPath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = platform::fromCodePage(file.readAll());
    // Cleared only once the file is open, so a failed open leaves the caller's lines alone.
    lines.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineEnd(text[i]))
            continue;
        lines.append(text.mid(start, i - start));
        // Skips the LF of a CR LF, which would otherwise add an empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return true;
}

QString joinFromFirstText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        // Empty lines leave text empty until the first line with content; later ones count, so an
        // empty line, a, an empty line and b give a, a blank line, then b.
        if (text.isEmpty())
            text = line;
        else
            text += QStringLiteral("\r\n") + line;
    }
    return text;
}

QString firstOutsideCodePage(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Half of a surrogate pair would be tested as a character of its own, so both halves go
        // together.
        const qsizetype length
            = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                               : 1;
        const QStringView one = text.mid(i, length);
        // A character fits when it comes back the same from the code page.
        if (platform::fromCodePage(platform::toCodePage(one)) != one)
            return one.toString();
        i += length - 1;
    }
    return {};
}

TextSave writeTextFile(
    const QString &storedPath, const QString &text, QString *badCharacter, QString *error)
{
    // Checked before writing, so a refused text leaves the existing file untouched.
    const QString bad = firstOutsideCodePage(text);
    if (!bad.isEmpty()) {
        if (badCharacter)
            *badCharacter = bad;
        return TextSave::NotInCodePage;
    }
    if (!platform::writeFileAtomically(
            platform::paths::toNative(storedPath), platform::toCodePage(text) + "\r\n", error))
        return TextSave::WriteFailed;
    return TextSave::Saved;
}
