#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace platform {

// A run-time error of the value rules, carrying the error number the messages show
// (6 overflow, 13 type mismatch, 52 bad file name or number, 57 device I/O error, 62 input past
// end, 75 path/file access error, 76 path not found).
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(int number);
    int number() const { return m_number; }

    static constexpr int Overflow = 6;
    static constexpr int TypeMismatch = 13;
    static constexpr int BadFileName = 52;
    static constexpr int DeviceIoError = 57;
    static constexpr int InputPastEnd = 62;
    static constexpr int FileAccessError = 75;
    static constexpr int PathNotFound = 76;

private:
    int m_number;
};

// The leading-number rule: blanks, tabs and line feeds are skipped anywhere; an optional sign,
// digits, at most one '.', an optional E or D exponent; "&H" / "&O" start hex and octal; the
// first other character ends the number; no number gives 0.
double leadingNumber(QStringView text);
// The same, 0 for a number too large to hold (where the rule raises Overflow): for boxes read
// where a refusal has no place.
double leadingNumberOrZero(QStringView text);
// The same, an infinity of the number's sign for a number too large to hold: for boxes whose
// range check then refuses it, or holds it at the end of the range, like any number past it.
double leadingNumberOrInfinity(QStringView text);

// Blanks and tabs only: QString::trimmed would also eat 0xA0, a real character of the code page.
bool isBlank(QChar c);
QStringView trimBlanks(QStringView text);

// Round to the nearest whole number, a half going to the even neighbour.
double roundHalfEven(double value);

// Whole-number conversions: round half to even, then range-check (RuntimeError 6 on overflow).
int16_t toI16(double value);
int32_t toI32(double value);
uint8_t toU8(double value);

// Straight conversion of a text to a number, without the leading-number rule: the whole text
// (blanks around it allowed) must be a number, else RuntimeError 13.
double textToNumber(QStringView text);
uint8_t textToU8(QStringView text);
int16_t textToI16(QStringView text);

// A double kept to 15 significant digits.
double keep15(double value);

// A number as the stored files and messages write it: the %.15G form (15 significant digits,
// no trailing zeros, E notation below 1E-4 and from 1E15 up, written "1E+15", "1E-05").
QString numberText(double value); // "0.5", "-3", "1E+15"
// The same with room for a sign: a leading blank unless negative, no zero before the point.
QString strText(double value);    // " .5", "-3", " 12"

// Time and date texts, independent of the system locale.
QString formatHHMMSS(const QTime &time);                 // "093005"
QString formatHHMM(const QTime &time);                   // "0930"
QString formatDDMMMYYYY(const QDate &date);              // "05Jan2026"
QString formatDashedDate(const QDate &date);             // "05-Jan-2026"
// Reads "d-Mmm-yyyy" (month name in English, any case; blanks around ignored). Nothing for any
// other text or an impossible date.
std::optional<QDate> textToDashedDate(QStringView text);
QString formatDate(const QDate &date);                   // "dd/MM/yyyy"
QString formatTime(const QTime &time);                   // "HH:mm:ss"
// Implicit date-to-text with the short date "dd/MM/yyyy" and long time "HH:mm:ss": the time is
// dropped at exactly midnight; a value on the zero date (30/12/1899) shows the time alone.
QString dateToText(const QDateTime &value);
// Reads "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy" (midnight) or "HH:mm:ss" (on the zero date);
// blanks around the text are ignored. Nothing for any other text.
std::optional<QDateTime> textToDate(QStringView text);
QDate zeroDate(); // 30/12/1899, the date of a time-only value

} // namespace platform
