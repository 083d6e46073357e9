/*
 * Turns the info lines' settings, messages and end points into files and back. Readers and writers
 * come in matching pairs, such as textLines for utfFileBytes and headlineFileBytes, or
 * readEndPoint for endPointFileBytes, so a change to one side's mark, code page or line end must
 * be made on the other. The per-line settings are reached through valuesOf, a set of pointers into
 * the shared store, which lets writeLineKeys and lineValues run the same code for every line.
 * writeLineKeys puts a key in the file before it changes the store and stops at the first failure;
 * what was written before that stays.
 */
#include "text/info_line_files.h"

#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/value_rules.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace info_line {

namespace {

// Shared by the sidecar and the settings file: both keep their keys in this section.
const char kSection[] = "General";
// The UTF-8 byte-order mark. textLines tells UTF-8 from code page text by it alone, so both
// message writers must put it first.
const QByteArray kMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Built with backslashes, the stored form; readEndPoint and writeGradient convert such a path with
// toNative just before they use it.
QString lineFolderName(int line)
{
    return store().DataFolder + QStringLiteral("\\Info%1").arg(line);
}

// The settings values of one line.
struct LineValues {
    // These point into the one SettingsStore, so writing through them changes the setting itself;
    // nothing is owned here.
    QString *backColor;
    QString *endPoint;
    int16_t *top;
    int16_t *height;
    int16_t *speed;
    uint8_t *trans;
    int16_t *showNewsbar;
    QString *gradientFrom;
    QString *gradientTo;
    QString *rssSite;
};

// LineValues is filled by position, so the pointers must keep the order of its fields: neighbours
// of one type, such as top, height and speed, would swap without a compile error. A line outside 1
// to 4 gives nothing, which callers test before they use a pointer.
std::optional<LineValues> valuesOf(int line)
{
    SettingsStore &s = store();
    switch (line) {
    case 1:
        return LineValues { &s.RTFNEWSCOLOR1, &s.ENDPOINTRTF1, &s.InfoLine1Top, &s.InfoLine1Height,
            &s.InfoLine1Speed, &s.InfoLine1Trans, &s.ShowNewsbar1, &s.MsgbgCol1, &s.MsgbgColto1,
            &s.RSSSite1 };
    case 2:
        return LineValues { &s.RTFNEWSCOLOR2, &s.ENDPOINTRTF2, &s.InfoLine2Top, &s.InfoLine2Height,
            &s.InfoLine2Speed, &s.InfoLine2Trans, &s.ShowNewsbar2, &s.MsgbgCol2, &s.MsgbgColto2,
            &s.RSSSite2 };
    case 3:
        return LineValues { &s.RTFNEWSCOLOR3, &s.ENDPOINTRTF3, &s.InfoLine3Top, &s.InfoLine3Height,
            &s.InfoLine3Speed, &s.InfoLine3Trans, &s.ShowNewsbar3, &s.MsgbgCol3, &s.MsgbgColto3,
            &s.RSSSite3 };
    case 4:
        return LineValues { &s.RTFNEWSCOLOR4, &s.ENDPOINTRTF4, &s.InfoLine4Top, &s.InfoLine4Height,
            &s.InfoLine4Speed, &s.InfoLine4Trans, &s.ShowNewsbar4, &s.MsgbgCol4, &s.MsgbgColto4,
            &s.RSSSite4 };
    default:
        return std::nullopt;
    }
}

// Holds the number inside int16_t before the cast, so "40000" is kept as 32767 and does not wrap
// to a negative value.
int16_t held16(const QString &text)
{
    return int16_t(
        heldValue(text, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

} // namespace

Kind kindOf(const QString &fileName)
{
    // The dot is not looked at: "a.rtf" and a file named just "rtf" are both Rtf.
    const QString ext = fileName.right(3).toUpper();
    if (ext == u"RTF")
        return Kind::Rtf;
    if (ext == u"UTF")
        return Kind::Utf;
    if (ext == u"RSS")
        return Kind::Rss;
    return Kind::Other;
}

QString folderOf(int line)
{
    return lineFolderName(line);
}

QString gradientPathOf(int line)
{
    return store().DataFolder + QStringLiteral("\\skins\\Gradient%1.bmp").arg(line);
}

QString newsbarPathOf(int line)
{
    return store().DataFolder + QStringLiteral("\\skins\\newsbar%1.bmp").arg(line);
}

QString endPointFileName(const QString &fileName)
{
    // QString::left returns the whole string for a negative count, so the count is held at 0:
    // "abc" gives ".txt", "news.rtf" gives "news.txt".
    return fileName.left(std::max<qsizetype>(fileName.size() - 4, 0)) + QStringLiteral(".txt");
}

QString sidecarPath(const QString &utfPath)
{
    QString path = utfPath;
    return path.replace(QStringLiteral(".UTF"), QStringLiteral(".INI"), Qt::CaseSensitive);
}

QString headlineFileName(int index)
{
    // Padded with zeros to four digits, so the names sort in headline order: 7 gives NEWS0007.rss.
    return QStringLiteral("NEWS%1.rss").arg(index, 4, 10, QLatin1Char('0'));
}

std::optional<QString> readEndPoint(const QString &storedPath)
{
    QFile file(platform::paths::toNative(storedPath));
    // Tested before the open, since a failed open alone could not tell a missing file, which reads
    // as "0", from one that is there but cannot be read.
    if (!file.exists())
        return QStringLiteral("0");
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = platform::fromCodePage(file.readAll());
    // One comma-delimited item: blanks before it skipped, a quoted item up to its closing
    // quote, any other up to a comma or the line's end.
    qsizetype i = 0;
    while (i < text.size() && platform::isBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == u'"') {
        // A quoted item keeps its commas and blanks; without a closing quote it runs to the end of
        // the text, line ends included.
        const qsizetype close = text.indexOf(u'"', i + 1);
        return close < 0 ? text.mid(i + 1) : text.mid(i + 1, close - i - 1);
    }
    // For "  12, 5" i stands at 2 and end stops at the comma, which gives "12". An empty file
    // gives an empty string, not "0".
    qsizetype end = i;
    while (end < text.size() && text[end] != u',' && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return platform::trimBlanks(QStringView(text).mid(i, end - i)).toString();
}

QByteArray endPointFileBytes(const QString &endPoint)
{
    // readEndPoint stops at the CR, so an unquoted value comes back without its line end.
    return platform::toCodePage(endPoint) + "\r\n";
}

QStringList textLines(const QByteArray &bytes)
{
    // The mark is cut off before decoding, or it would stand as a character at the start of the
    // first line.
    const QString text = bytes.startsWith(kMark) ? QString::fromUtf8(bytes.mid(kMark.size()))
                                                 : platform::fromCodePage(bytes);
    QStringList lines = text.split(u'\n');
    // "a" and LF split into "a" and an empty piece, which goes. Empty input is one empty piece and
    // is kept, so the list always has at least one line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

QByteArray utfFileBytes(const QString &text)
{
    return kMark + text.toUtf8() + "\r\n";
}

QByteArray headlineFileBytes(const QString &text)
{
    // A bare LF here and CR LF in utfFileBytes; textLines gives the same lines for both.
    return kMark + text.toUtf8() + "\n";
}

Sidecar readSidecar(const QString &storedPath)
{
    const platform::profile::Reader ini(storedPath);
    // The default is empty, so a key that is absent and one that is empty look the same and leave
    // the field unset.
    const auto key = [&](const char *name, int buffer) -> std::optional<QString> {
        const QString v
            = ini.readString(QLatin1String(kSection), QLatin1String(name), QString(), buffer);
        return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
    };
    Sidecar sidecar;
    if (const auto v = key("IsUTF", 8))
        sidecar.isUtf = int(platform::leadingNumber(v->left(1)));
    if (auto v = key("UTFFontName", 100)) {
        // Done before the trim, so that NULs at the ends go away with the blanks around the name.
        v->replace(QChar(0), u' ');
        sidecar.fontName = platform::trimBlanks(*v).toString();
    }
    if (const auto v = key("UTFFontColor", 50))
        sidecar.fontColor = platform::trimBlanks(*v).toString();
    // Two characters at most, so "24" and "24.5" are both read as 24.
    if (const auto v = key("UTFFontSize", 8))
        sidecar.fontSize = platform::leadingNumber(v->left(2));
    if (const auto v = key("UTFFontBold", 8))
        sidecar.bold = platform::leadingNumber(v->left(1)) != 0;
    return sidecar;
}

bool writeSidecar(const QString &storedPath, const QString &fontName, const QString &fontColor,
    double fontSize, bool bold, QString *failedKey)
{
    // IsUTF is fixed at 1, and bold is written as one digit because readSidecar looks at its first
    // character alone.
    const std::pair<const char *, QString> keys[] = {
        { "IsUTF", QStringLiteral("1") },
        { "UTFFontName", fontName },
        { "UTFFontColor", fontColor },
        { "UTFFontSize", platform::numberText(fontSize) },
        { "UTFFontBold", bold ? QStringLiteral("1") : QStringLiteral("0") },
    };
    for (const auto &[key, value] : keys) {
        if (!platform::profile::writeString(
                storedPath, QLatin1String(kSection), QLatin1String(key), value)) {
            if (failedKey)
                *failedKey = QLatin1String(key);
            return false;
        }
    }
    return true;
}

QString transparencyText(const QString &typed)
{
    // The rounded number is tested but the typed text is returned: "0.5" rounds to the even 0 and
    // becomes "255", while "1.5" stays as typed.
    const double v = platform::roundHalfEven(platform::leadingNumberOrInfinity(typed));
    return v <= 0 || v > 255 ? QStringLiteral("255") : typed;
}

int heldValue(const QString &text, int low, int high)
{
    const double v = platform::roundHalfEven(platform::leadingNumberOrInfinity(text));
    // NaN would pass through std::clamp, and converting it to int is undefined.
    if (std::isnan(v))
        return 0;
    // Clamped while still a double, since casting infinity or a number outside int is undefined.
    // With 0 to 255, "300" gives 255 and "2.5" gives 2.
    return int(std::clamp(v, double(low), double(high)));
}

bool writeLineKeys(int line, const LineKeys &keys, const QString &endPointFile, QString *failed)
{
    // A line outside 1 to 4 writes nothing and counts as success.
    const std::optional<LineValues> values = valuesOf(line);
    if (!values)
        return true;
    SettingsStore &s = store();
    s.IniPath = s.DataFolder + u'\\' + s.IniFileName;
    const auto write = [&](const QString &key, const QString &value) {
        if (platform::profile::writeString(s.IniPath, QLatin1String(kSection), key, value))
            return true;
        if (failed)
            *failed = key;
        return false;
    };
    const QString n = QString::number(line);
    if (!write(QStringLiteral("RTFNEWSCOLOR") + n, keys.backColor))
        return false;
    *values->backColor = keys.backColor;
    if (!write(QStringLiteral("ENDPOINTRTF") + n, keys.endPoint))
        return false;
    *values->endPoint = keys.endPoint;
    // The ENDPOINTRTF key and its setting are already changed here; if the file fails both stay,
    // and failed names the file instead of a key.
    if (!endPointFile.isEmpty()) {
        QString error;
        if (!platform::writeFileAtomically(platform::paths::toNative(endPointFile),
                endPointFileBytes(keys.endPoint), &error)) {
            if (failed)
                *failed = endPointFile;
            return false;
        }
    }
    // Refers to the texts in keys and points into the store, so it must not outlive this call.
    const struct {
        const char *key;
        const QString &text;
        int16_t *value;
    } numbers[] = {
        { "InfoLine%1Top", keys.top, values->top },
        { "InfoLine%1Height", keys.height, values->height },
        { "InfoLine%1Speed", keys.speed, values->speed },
    };
    for (const auto &number : numbers) {
        if (!write(QString::fromLatin1(number.key).arg(line), number.text))
            return false;
        *number.value = held16(number.text);
    }
    // Corrected once for both: a typed "0" puts "255" in the file and 255 in the store.
    const QString trans = transparencyText(keys.trans);
    if (!write(QStringLiteral("InfoLine%1Trans").arg(line), trans))
        return false;
    *values->trans = uint8_t(heldValue(trans, 0, 255));
    if (!write(QStringLiteral("ShowNewsbar") + n, keys.showNewsbar))
        return false;
    *values->showNewsbar = held16(keys.showNewsbar);
    if (!write(QStringLiteral("MsgBGCol") + n, keys.gradientFrom))
        return false;
    *values->gradientFrom = keys.gradientFrom;
    if (!write(QStringLiteral("MsgBGColto") + n, keys.gradientTo))
        return false;
    *values->gradientTo = keys.gradientTo;
    if (!write(QStringLiteral("RSSsite") + n, keys.rssSite))
        return false;
    *values->rssSite = keys.rssSite;
    return true;
}

LineKeys lineValues(int line)
{
    const std::optional<LineValues> v = valuesOf(line);
    if (!v)
        return {};
    // Filled by position, in the order of LineKeys. The uint8_t transparency is promoted to int,
    // so it comes out as digits and not as a character.
    return { *v->backColor, *v->endPoint, QString::number(*v->top), QString::number(*v->height),
        QString::number(*v->speed), QString::number(*v->trans), QString::number(*v->showNewsbar),
        *v->gradientFrom, *v->gradientTo, *v->rssSite };
}

bool writeGradient(int line, const QImage &image, QString *error)
{
    // Encoded in memory first, so an image that gives no bitmap, a null one for instance, fails
    // before the file is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP")) {
        if (error)
            *error = QStringLiteral("the picture could not be made");
        return false;
    }
    // Replaced whole, so a failed write leaves the old bar.
    return platform::writeFileAtomically(
        platform::paths::toNative(gradientPathOf(line)), bytes, error);
}

} // namespace info_line
