#include "platform/profile.h"

#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/value_rules.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <optional>

namespace platform {
namespace profile {

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One line of the file. The code page has one byte per character, so these offsets index the
// raw bytes and the decoded text alike.
struct Line {
    qsizetype start;
    qsizetype end;  // before the line break
    qsizetype next; // start of the following line
};

struct Parsed {
    QString text;
    QList<Line> lines;
};

Parsed parse(const QByteArray &bytes)
{
    Parsed p{fromCodePage(bytes), {}};
    const QString &t = p.text;
    qsizetype start = 0;
    while (start < t.size()) {
        qsizetype nl = t.indexOf(u'\n', start);
        const qsizetype next = nl < 0 ? t.size() : nl + 1;
        qsizetype end = nl < 0 ? t.size() : nl;
        // CRs before the LF, or at the end of the file, belong to the line break: a file passed
        // twice through a CR LF conversion, or cut after a CR, keeps its names and values.
        while (end > start && t[end - 1] == u'\r')
            --end;
        p.lines.append({start, end, next});
        start = next;
    }
    return p;
}

QStringView lineText(const Parsed &p, qsizetype i)
{
    const Line &l = p.lines[i];
    return QStringView(p.text).sliced(l.start, l.end - l.start);
}

// The section name of a header line, or nothing for any other line.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView s = trimBlanks(line);
    if (!s.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = s.indexOf(u']');
    return trimBlanks(close < 0 ? s.sliced(1) : s.sliced(1, close - 1));
}

struct Found {
    qsizetype header = -1;     // line of the section header
    qsizetype sectionEnd = -1; // first line after the section
    qsizetype key = -1;        // line of the entry
};

Found find(const Parsed &p, QStringView section, QStringView key)
{
    Found f;
    const QStringView wantSection = trimBlanks(section);
    const QStringView wantKey = trimBlanks(key);
    const qsizetype count = p.lines.size();
    for (qsizetype i = 0; i < count && f.header < 0; ++i) {
        const auto name = sectionName(lineText(p, i));
        if (name && sameName(*name, wantSection))
            f.header = i;
    }
    if (f.header < 0)
        return f;
    f.sectionEnd = count;
    for (qsizetype i = f.header + 1; i < count; ++i) {
        const QStringView line = lineText(p, i);
        if (sectionName(line)) {
            f.sectionEnd = i;
            break;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (f.key < 0 && eq >= 0 && sameName(trimBlanks(line.first(eq)), wantKey))
            f.key = i;
    }
    return f;
}

// What ends the last line of text before new lines are added after it: nothing when it
// ends with a LF, the LF a CR is waiting for, or CR LF.
QByteArray lineEndFor(QByteArrayView text)
{
    if (text.isEmpty() || text.endsWith('\n'))
        return {};
    return text.endsWith('\r') ? QByteArray("\n") : QByteArray("\r\n");
}

QString cut(const QString &value, int bufferSize)
{
    return bufferSize <= 0 ? QString() : value.left(bufferSize - 1);
}

} // namespace

struct Reader::Contents {
    Parsed parsed;
};

Reader::Reader(const QString &file)
{
    QFile f(paths::toNative(file));
    m_contents.reset(new Contents{parse(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray())});
}

Reader::~Reader() = default;

QString Reader::readString(const QString &section, const QString &key,
                           const QString &defaultValue, int bufferSize, int *copied) const
{
    QString value;
    const Parsed &p = m_contents->parsed;
    const Found found = find(p, section, key);
    if (found.key >= 0) {
        const QStringView line = lineText(p, found.key);
        QStringView v = trimBlanks(line.sliced(line.indexOf(u'=') + 1));
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.sliced(1, v.size() - 2);
        value = v.toString();
    }
    const QString result = cut(value.isEmpty() ? defaultValue : value, bufferSize);
    if (copied)
        *copied = int(result.size());
    return result;
}

QString readString(const QString &file, const QString &section, const QString &key,
                   const QString &defaultValue, int bufferSize, int *copied)
{
    return Reader(file).readString(section, key, defaultValue, bufferSize, copied);
}

namespace {

// One entry set in the file's bytes, by writeString's rules.
void setEntry(QByteArray &bytes, const QString &section, const QString &key, const QString &value)
{
    const Parsed p = parse(bytes);
    const Found found = find(p, section, key);
    const QStringView newKey = trimBlanks(key);
    if (found.key >= 0) {
        const QStringView line = lineText(p, found.key);
        const QStringView fileKey = trimBlanks(line.first(line.indexOf(u'=')));
        const Line &l = p.lines[found.key];
        bytes.replace(l.start, l.end - l.start,
                      toCodePage(fileKey.toString() + u'=' + value));
    } else if (found.header >= 0) {
        qsizetype last = found.header;
        for (qsizetype i = found.sectionEnd - 1; i > found.header; --i) {
            if (!trimBlanks(lineText(p, i)).isEmpty()) {
                last = i;
                break;
            }
        }
        const Line &l = p.lines[last];
        bytes.insert(l.next, lineEndFor(bytes.first(l.next))
                                 + toCodePage(newKey.toString() + u'=' + value) + "\r\n");
    } else {
        bytes.append(lineEndFor(bytes));
        bytes.append(toCodePage(u'[' + trimBlanks(section).toString() + u']') + "\r\n");
        bytes.append(toCodePage(newKey.toString() + u'=' + value) + "\r\n");
    }
}

} // namespace

bool writeStrings(
    const QString &file, const QString &section, const QList<std::pair<QString, QString>> &entries)
{
    const QString native = paths::toNative(file);
    const QFileInfo info(native);
    if (!QFileInfo(info.absolutePath()).isDir())
        return false;
    QByteArray bytes;
    if (info.exists()) {
        QFile f(native);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
    }
    for (const auto &[key, value] : entries)
        setEntry(bytes, section, key, value);
    return writeFileAtomically(native, bytes);
}

bool writeString(
    const QString &file, const QString &section, const QString &key, const QString &value)
{
    return writeStrings(file, section, { { key, value } });
}

} // namespace profile
} // namespace platform
