/*
 * Turns texts into numbers and dates and back by fixed rules that do not depend on the system
 * locale. Numbers are read by scanNumber, which reports the value, an overflow and where it
 * stopped; the leadingNumber functions ignore what follows the number, while textToNumber insists
 * that the whole text was used. Whole-number conversions share toWhole, which rounds before it
 * checks the range. Dates are read by small helpers that move one position along the text, and the
 * result counts once that position reaches the end.
 */
#include "platform/value_rules.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace platform {

RuntimeError::RuntimeError(int number)
    : std::runtime_error("error " + std::to_string(number)), m_number(number)
{
}

namespace {

// A carriage return is not skipped, so it ends a number where a line feed does not.
constexpr bool isSkipped(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

constexpr bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Returns -1 for a character that is no digit in the base: '9' has the value 9, which is not below
// 8, so it ends an octal number.
int digitValue(char16_t c, int base)
{
    int d = -1;
    if (isDigit(c))
        d = c - u'0';
    else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
    return d < base ? d : -1;
}

// Walks the text; the leading-number rule looks through blanks, the strict form does not.
template <bool SkipBlanks>
class Cursor
{
public:
    Cursor(const QChar *p, const QChar *end) : m_p(p), m_end(end) {}

    // Gives 0 at the end, which matches no digit, sign or letter, so callers need no end test of
    // their own. take() steps over the character peek() has just shown and must not be called at
    // the end.
    char16_t peek()
    {
        if constexpr (SkipBlanks) {
            while (m_p != m_end && isSkipped(m_p->unicode()))
                ++m_p;
        }
        return m_p != m_end ? m_p->unicode() : u'\0';
    }
    void take() { ++m_p; }
    const QChar *pos() const { return m_p; }
    void reset(const QChar *p) { m_p = p; }

private:
    const QChar *m_p;
    const QChar *m_end;
};

struct Scan
{
    double value = 0;
    bool found = false; // at least one digit was read
    int overflow = 0; // the sign of a number too large to hold; its value is then 0
    const QChar *end = nullptr;
};

// &H / &O: a value that fits 16 bits is read as a 16-bit signed number, else as 32-bit.
template <bool SkipBlanks>
Scan scanRadix(Cursor<SkipBlanks> &in, int base)
{
    Scan s;
    uint64_t v = 0;
    for (;;) {
        const int d = digitValue(in.peek(), base);
        if (d < 0)
            break;
        in.take();
        s.found = true;
        if (v <= 0xFFFFFFFFu) // past 32 bits it only has to stay too large
            v = v * base + d;
    }
    s.end = in.pos();
    if (v > 0xFFFFFFFFu) {
        s.overflow = 1;
        return s;
    }
    // "&HFFFF" is 65535, fits 16 bits and becomes -1; "&H10000" needs more and gives 65536;
    // "&HFFFFFFFF" is -1 again, as a 32-bit number.
    s.value = v <= 0xFFFFu ? double(int16_t(uint16_t(v))) : double(int32_t(uint32_t(v)));
    return s;
}

// Handles a radix prefix first; otherwise it copies sign, digits and exponent into a plain buffer
// in the form from_chars takes and leaves the conversion to that.
template <bool SkipBlanks>
Scan scanNumber(const QChar *begin, const QChar *end)
{
    Cursor<SkipBlanks> in(begin, end);
    Scan s;
    s.end = begin;

    if (in.peek() == u'&') {
        in.take();
        const char16_t kind = in.peek();
        if (kind == u'H' || kind == u'h') {
            in.take();
            return scanRadix(in, 16);
        }
        if (kind == u'O' || kind == u'o') {
            in.take();
            return scanRadix(in, 8);
        }
        return s;
    }

    // The digits go to from_chars, which is locale-free; long texts spill to the heap.
    QVarLengthArray<char, 64> buf;
    // from_chars accepts a leading minus but no plus, so a plus is taken from the text and not
    // copied.
    const char16_t sign = in.peek();
    if (sign == u'+' || sign == u'-') {
        in.take();
        if (sign == u'-')
            buf.append('-');
    }

    // Decimal exponent of the leading significant digit, plus one; tells overflow from
    // underflow when the value is out of range.
    int magnitude = 0;
    // Leading zeros do not count: "123" gives magnitude 3, and "0.05" gives -1, because the zero
    // after the point lowers it before the 5 ends the count.
    bool significant = false;
    bool anyDigit = false;
    for (char16_t c = in.peek(); isDigit(c); c = in.peek()) {
        in.take();
        anyDigit = true;
        significant = significant || c != u'0';
        if (significant)
            ++magnitude;
        buf.append(char(c));
    }
    if (in.peek() == u'.') {
        in.take();
        buf.append('.');
        for (char16_t c = in.peek(); isDigit(c); c = in.peek()) {
            in.take();
            anyDigit = true;
            if (!significant) {
                significant = c != u'0';
                if (!significant)
                    --magnitude;
            }
            buf.append(char(c));
        }
    }
    if (!anyDigit)
        return s;
    s.found = true;
    s.end = in.pos();

    int exponent = 0;
    const char16_t e = in.peek();
    if (e == u'E' || e == u'e' || e == u'D' || e == u'd') {
        in.take();
        bool negative = false;
        const char16_t expSign = in.peek();
        if (expSign == u'+' || expSign == u'-') {
            in.take();
            negative = expSign == u'-';
        }
        if (isDigit(in.peek())) {
            for (char16_t c = in.peek(); isDigit(c); c = in.peek()) {
                in.take();
                if (exponent < 100000) // far past any double; keeps the sum below from overflowing
                    exponent = exponent * 10 + (c - u'0');
            }
            if (negative)
                exponent = -exponent;
            s.end = in.pos();
            char text[16];
            const auto r = std::to_chars(text, text + sizeof text, exponent);
            // from_chars knows no D exponent, so the letter is written as e: "1D3" goes in as
            // "1e3".
            buf.append('e');
            buf.append(text, r.ptr - text);
        } else {
            in.reset(s.end); // "5E" is the number 5 followed by other text
        }
    }

    double value = 0;
    const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    // "1E400" has magnitude 1 and exponent 400, a sum above 0, so it is an overflow; "1E-400" sums
    // to -399 and is taken as 0.
    if (r.ec == std::errc::result_out_of_range) {
        if (magnitude + exponent > 0) {
            s.overflow = sign == u'-' ? -1 : 1;
            return s;
        }
        value = 0;
    }
    s.value = value == 0 ? 0.0 : value; // no negative zero
    return s;
}

constexpr const char *kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads minDigits..maxDigits decimal digits; fails when fewer are there.
bool readDigits(QStringView text, qsizetype &pos, int minDigits, int maxDigits, int &out)
{
    // On failure pos stays past the digits that were read, so a caller that wants to try another
    // form must put it back, as textToDate does.
    int n = 0;
    int v = 0;
    while (n < maxDigits && pos < text.size() && isDigit(text[pos].unicode())) {
        v = v * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++n;
    }
    out = v;
    return n >= minDigits;
}

bool readChar(QStringView text, qsizetype &pos, char16_t c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// The day comes before the month: "03/04/2026" is 3 April. isValid() turns down days such as
// 31/02.
bool readDate(QStringView text, qsizetype &pos, QDate &date)
{
    int d, m, y;
    if (!readDigits(text, pos, 1, 2, d) || !readChar(text, pos, u'/')
        || !readDigits(text, pos, 1, 2, m) || !readChar(text, pos, u'/')
        || !readDigits(text, pos, 4, 4, y))
        return false;
    // A fifth year digit makes the text something else.
    if (pos < text.size() && isDigit(text[pos].unicode()))
        return false;
    date = QDate(y, m, d);
    return date.isValid();
}

bool readTime(QStringView text, qsizetype &pos, QTime &time)
{
    int h, m, s;
    if (!readDigits(text, pos, 1, 2, h) || !readChar(text, pos, u':')
        || !readDigits(text, pos, 1, 2, m) || !readChar(text, pos, u':')
        || !readDigits(text, pos, 1, 2, s))
        return false;
    if (!QTime::isValid(h, m, s))
        return false;
    time = QTime(h, m, s);
    return true;
}

} // namespace

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

// Blanks inside the number vanish and text after it is ignored: "1 2 kg" gives 12.
double leadingNumber(QStringView text)
{
    const Scan s = scanNumber<true>(text.begin(), text.end());
    if (s.overflow != 0)
        throw RuntimeError(RuntimeError::Overflow);
    return s.value;
}

double leadingNumberOrInfinity(QStringView text)
{
    const Scan s = scanNumber<true>(text.begin(), text.end());
    if (s.overflow != 0)
        return s.overflow * std::numeric_limits<double>::infinity();
    return s.value;
}

double leadingNumberOrZero(QStringView text)
{
    try {
        return leadingNumber(text);
    } catch (const RuntimeError &) {
        return 0;
    }
}

double roundHalfEven(double value)
{
    // floor goes down for negative values too: -2.5 gives -3 with a rest of 0.5, and as -3 is odd
    // it goes up to -2; 2.5 gives the even 2 and stays.
    double r = std::floor(value);
    const double rest = value - r; // exact for doubles
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0))
        r += 1;
    return r == 0 ? 0.0 : r;
}

namespace {

template <typename T>
T toWhole(double value)
{
    // The range is checked after rounding: 255.4 becomes 255 and fits a uint8_t, 255.5 becomes 256
    // and raises Overflow, and -0.5 becomes 0 and is accepted.
    const double r = roundHalfEven(value);
    // Written so that NaN fails the check too.
    if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max())))
        throw RuntimeError(RuntimeError::Overflow);
    return T(r);
}

} // namespace

int16_t toI16(double value)
{
    return toWhole<int16_t>(value);
}

int32_t toI32(double value)
{
    return toWhole<int32_t>(value);
}

uint8_t toU8(double value)
{
    return toWhole<uint8_t>(value);
}

// "&H" and "&O" forms are accepted here too, but a blank inside the number is not: "1 2" stops at
// the blank and raises TypeMismatch.
double textToNumber(QStringView text)
{
    const QStringView t = trimBlanks(text);
    if (t.isEmpty())
        throw RuntimeError(RuntimeError::TypeMismatch);
    const Scan s = scanNumber<false>(t.begin(), t.end());
    // Overflow is tested first, so "1E999x" raises Overflow and not TypeMismatch.
    if (s.overflow != 0)
        throw RuntimeError(RuntimeError::Overflow);
    if (!s.found || s.end != t.end())
        throw RuntimeError(RuntimeError::TypeMismatch);
    return s.value;
}

uint8_t textToU8(QStringView text)
{
    return toU8(textToNumber(text));
}

int16_t textToI16(QStringView text)
{
    return toI16(textToNumber(text));
}

// Writes the value with 15 digits and reads it back, so 0.1 + 0.2, held as 0.30000000000000004,
// becomes 0.3. Infinities and NaN pass unchanged.
double keep15(double value)
{
    if (!std::isfinite(value))
        return value;
    char buf[32];
    const auto w = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    // Near the top of the range the rounded text can exceed the largest double; from_chars then
    // reports an error and leaves out as it was, so out must start as value.
    double out = value;
    std::from_chars(buf, w.ptr, out);
    return out;
}

QString numberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    char buf[32];
    const auto w = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    for (char *p = buf; p != w.ptr; ++p) {
        if (*p == 'e')
            *p = 'E';
    }
    return QString::fromLatin1(buf, w.ptr - buf);
}

QString strText(double value)
{
    QString t = numberText(value);
    const bool negative = t.startsWith(u'-');
    // Index of the first digit, after a minus if there is one: "-0.5" becomes "-.5". A plain "0"
    // has no point after it and stays, giving " 0".
    const qsizetype digits = negative ? 1 : 0;
    if (t.size() > digits + 1 && t[digits] == u'0' && t[digits + 1] == u'.')
        t.remove(digits, 1);
    if (!negative)
        t.prepend(u' ');
    return t;
}

QString formatHHMMSS(const QTime &time)
{
    if (!time.isValid())
        return QString();
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%02d%02d%02d", time.hour(), time.minute(), time.second());
    return QString::fromLatin1(buf, n);
}

QString formatHHMM(const QTime &time)
{
    if (!time.isValid())
        return QString();
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%02d%02d", time.hour(), time.minute());
    return QString::fromLatin1(buf, n);
}

QString formatDDMMMYYYY(const QDate &date)
{
    // The check must come first: month() is 0 for an invalid date and would index before the start
    // of kMonths.
    if (!date.isValid())
        return QString();
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%02d%s%04d", date.day(), kMonths[date.month() - 1], date.year());
    return QString::fromLatin1(buf, n);
}

QString formatDashedDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%02d-%s-%04d", date.day(), kMonths[date.month() - 1], date.year());
    return QString::fromLatin1(buf, n);
}

std::optional<QDate> textToDashedDate(QStringView text)
{
    const QStringView t = trimBlanks(text);
    qsizetype pos = 0;
    int d, y;
    if (!readDigits(t, pos, 1, 2, d) || !readChar(t, pos, u'-') || pos + 3 > t.size())
        return std::nullopt;
    const QStringView month = t.mid(pos, 3);
    pos += 3;
    int m = 0;
    for (int i = 0; i < 12 && m == 0; ++i) {
        if (month.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0)
            m = i + 1;
    }
    // Requiring the end of the text here also refuses a fifth year digit.
    if (m == 0 || !readChar(t, pos, u'-') || !readDigits(t, pos, 4, 4, y) || pos != t.size())
        return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", date.day(), date.month(), date.year());
    return QString::fromLatin1(buf, n);
}

QString formatTime(const QTime &time)
{
    if (!time.isValid())
        return QString();
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", time.hour(), time.minute(), time.second());
    return QString::fromLatin1(buf, n);
}

QString dateToText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const QDate date = value.date();
    const QTime time = value.time();
    // Tested before midnight is, so midnight on the zero date gives "00:00:00" and not a date.
    if (date == zeroDate())
        return formatTime(time);
    // Milliseconds are not looked at: half a second past midnight still shows the date alone.
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return formatDate(date);
    return formatDate(date) + u' ' + formatTime(time);
}

// Tries a date first, with a time after it if text is left, then a time alone. An impossible date
// such as "31/02/2026" also reaches the time reader, which fails at the slash.
std::optional<QDateTime> textToDate(QStringView text)
{
    const QStringView t = trimBlanks(text);
    qsizetype pos = 0;
    QDate date;
    QTime time(0, 0);
    if (readDate(t, pos, date)) {
        if (pos != t.size()) {
            if (!isBlank(t[pos]))
                return std::nullopt;
            while (pos < t.size() && isBlank(t[pos]))
                ++pos;
            if (!readTime(t, pos, time))
                return std::nullopt;
        }
    } else {
        // readDate may have moved past digits, such as the 09 of "09:30:05", so the time is read
        // from the start again.
        pos = 0;
        date = zeroDate();
        if (!readTime(t, pos, time))
            return std::nullopt;
    }
    if (pos != t.size())
        return std::nullopt;
    return QDateTime(date, time, Qt::LocalTime);
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

} // namespace platform
