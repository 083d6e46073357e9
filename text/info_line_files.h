#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The files and keys of the four info lines: the messages of <DataFolder>\Info<n>, their
// end-point files, the sidecar of a one-line Unicode message, the RSS headline files, the bar
// picture and the per-line keys of the edition settings file. The editor and the output
// window's line reader share this one codec.
namespace info_line {

enum class Kind { Other, Rtf, Utf, Rss };

// By the last three characters of the name, upper-cased.
Kind kindOf(const QString &fileName);

// Stored paths of line n.
QString folderOf(int line); // <DataFolder>\Info<n>
QString gradientPathOf(int line); // <DataFolder>\skins\Gradient<n>.bmp
QString newsbarPathOf(int line); // <DataFolder>\skins\newsbar<n>.bmp

// F less its last four characters, plus ".txt" (a.html gives a..txt).
QString endPointFileName(const QString &fileName);
// The .UTF path with every ".UTF" made ".INI"; exact case, so a lower-case .utf has none.
QString sidecarPath(const QString &utfPath);
// NEWS0000.rss for headline 0.
QString headlineFileName(int index);
// The most headline files a line keeps.
constexpr int kMaxHeadlines = 100;

// The first comma-delimited item of an end-point file, "0" when the file is missing.
// Nothing when it exists but cannot be read.
std::optional<QString> readEndPoint(const QString &storedPath);
QByteArray endPointFileBytes(const QString &endPoint); // value + CR LF

// Text of a .UTF or .rss file: UTF-8 when it starts with the byte-order mark, else the code
// page; its lines split at LF, one CR before it dropped.
QStringList textLines(const QByteArray &bytes);
QByteArray utfFileBytes(const QString &text); // mark, UTF-8, CR LF
QByteArray headlineFileBytes(const QString &text); // mark, UTF-8, LF

// The sidecar as its readers take it; a key missing or empty is none.
struct Sidecar {
    std::optional<int> isUtf; // first character as a number
    std::optional<QString> fontName;
    std::optional<QString> fontColor; // trimmed
    std::optional<double> fontSize; // first two characters as a number
    std::optional<bool> bold; // first character as a number, not 0
};
Sidecar readSidecar(const QString &storedPath);
// The five keys in order. False with the key that failed.
bool writeSidecar(const QString &storedPath, const QString &fontName, const QString &fontColor,
    double fontSize, bool bold, QString *failedKey = nullptr);

// The per-line keys as the editor's fields hold them, written in this order.
struct LineKeys {
    QString backColor; // RTFNEWSCOLOR<n>
    QString endPoint; // ENDPOINTRTF<n>
    QString top; // InfoLine<n>Top
    QString height; // InfoLine<n>Height
    QString speed; // InfoLine<n>Speed
    QString trans; // InfoLine<n>Trans
    QString showNewsbar; // ShowNewsbar<n>
    QString gradientFrom; // MsgBGCol<n>
    QString gradientTo; // MsgBGColto<n>
    QString rssSite; // RSSsite<n>
};
// The transparency as saved: a value at or below 0, above 255 (one too large to hold too) or no
// number becomes "255".
QString transparencyText(const QString &typed);
// The leading number of a text, halves to even, held to [low, high], as is one too large to hold.
int heldValue(const QString &text, int low, int high);

// Writes the keys of line n (1 to 4) in order to the edition settings file, IniPath pointed
// at it first, and sets each settings value at once. The end-point file goes between
// ENDPOINTRTF and InfoLine<n>Top; endPointFile empty writes none. False with what failed.
bool writeLineKeys(
    int line, const LineKeys &keys, const QString &endPointFile, QString *failed = nullptr);
// The settings values of line n as the editor's fields show them.
LineKeys lineValues(int line);

// Replaces the bar picture with the image as a bitmap.
bool writeGradient(int line, const QImage &image, QString *error = nullptr);

} // namespace info_line
