/*
 * Pins down the rules that turn text into numbers and dates and back, mostly as tables of input
 * and expected result. Reading comes in two strengths: the leadingNumber() family takes what it
 * can from the start of a text, while the textTo functions refuse a text that is not wholly valid.
 * Failures of the number conversions are compared by error number through errorOf(), 6 for
 * overflow and 13 for type mismatch; unreadable dates come back as an empty optional instead. The
 * formatting tests run under GermanLocale, so a text that followed the default locale would differ
 * from the expected one.
 */
#include "platform/value_rules.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace platform;

namespace {

// The error number f throws, or 0 when it returns.
template <typename F>
int errorOf(F f)
{
    // Only RuntimeError is turned into a number; an exception of another type passes through and
    // fails the test that called.
    try {
        f();
    } catch (const RuntimeError &e) {
        return e.number();
    }
    return 0;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A non-English default locale must not leak into any of the texts.
class GermanLocale
{
public:
    // m_saved is default-constructed before this body runs, so it already holds the previous
    // default locale when the German one is set.
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

TEST(RuntimeError, CarriesItsNumber)
{
    EXPECT_EQ(RuntimeError::Overflow, 6);
    EXPECT_EQ(RuntimeError::TypeMismatch, 13);
    EXPECT_EQ(RuntimeError::BadFileName, 52);
    EXPECT_EQ(RuntimeError::InputPastEnd, 62);
    EXPECT_EQ(RuntimeError::PathNotFound, 76);

    const RuntimeError e(RuntimeError::TypeMismatch);
    EXPECT_EQ(e.number(), 13);
    EXPECT_NE(std::string(e.what()).find("13"), std::string::npos);
    // The two errors stay apart: 256 is a number that does not fit a u8, while "abc" is no number
    // at all.
    EXPECT_EQ(errorOf([] { toU8(256); }), 6);
    EXPECT_EQ(errorOf([] { textToU8(u"abc"); }), 13);
}

TEST(LeadingNumber, ReadsTheNumberAtTheStart)
{
    struct Case {
        QString text;
        double want;
    };
    // Blanks are skipped even between digits, so "1 2" is 12, and reading stops at the first
    // character that cannot continue the number. Hex and octal values from 0x8000 to 0xFFFF are
    // taken as signed 16-bit: &HFFFF is 65535 - 65536 = -1, while &H10000 is 65536. From
    // 0x80000000 up the same happens at 32 bits. The value decides and not the count of digits, so
    // leading zeros change nothing. An exponent without digits is dropped: "5E+" is 5.
    const Case cases[] = {
        {"2.5", 2.5},
        {"3.5", 3.5},
        {"1 2", 12},
        {"abc", 0},
        {"12abc", 12},
        {"", 0},
        {"-", 0},
        {"+-3", 0},
        {"&HFF", 255},
        {"&hff", 255},
        {"& H F F", 255},
        {"&O17", 15},
        {"&o17", 15},
        {"&O178", 15},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"&H10000", 65536},
        {"&H7FFFFFFF", 2147483647},
        {"&H80000000", -2147483648.0},
        {"&HFFFFFFFF", -1},
        {"&H0000000000FF", 255},
        {"&O177777", -1},
        {"&", 0},
        {"&H", 0},
        {"&HG1", 0},
        {"&X1", 0},
        {"-&H1", 0},
        {"1E3", 1000},
        {"1D3", 1000},
        {"1e3", 1000},
        {"1d3", 1000},
        {"1.5E2", 150},
        {"2D1", 20},
        {"1E-2", 0.01},
        {"1 E + 3", 1000},
        {"5E", 5},
        {"5E+", 5},
        {"5Ex", 5},
        {"1E2.5", 100},
        {"1E-400", 0},
        {" -4.5 ", -4.5},
        {" - 3", -3},
        {"+7", 7},
        {"..5", 0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"\t3\n4", 34},
        {"3\r4", 3},
        {"1,5", 1},
        {"12:30", 12},
        {"-0", 0},
        {"0.000", 0},
        {"1" + QString(100, u'0'), 1e100},
        {"0." + QString(100, u'0') + "1", 1e-101},
        {QString::fromUtf8("١٢"), 0}, // digits of other scripts are not digits here
    };
    for (const Case &c : cases) {
        EXPECT_EQ(leadingNumber(c.text), c.want) << qPrintable(c.text);
        // -0.0 == 0 holds, so the comparison above would let a negative zero pass; the sign bit
        // has to be looked at separately.
        EXPECT_FALSE(std::signbit(leadingNumber(c.text)) && c.want == 0) << qPrintable(c.text) << " is negative zero";
    }
}

TEST(LeadingNumber, StopsAtTheEndOfTheView)
{
    const QString text = "123456";
    // The digits 456 still lie in memory behind this view, so a reader that ran on to the end of
    // the string would give 123456.
    EXPECT_EQ(leadingNumber(QStringView(text).first(3)), 123);
    EXPECT_EQ(leadingNumber(QStringView(text).sliced(2, 2)), 34);
    EXPECT_EQ(leadingNumber(QStringView(u"1.5E2").first(4)), 1.5); // "1.5E" without its digits
}

TEST(LeadingNumber, ANumberTooLargeIsAnOverflow)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Both hex and octal overflow just past 32 bits: &H100000000 and &O40000000000 are each 2^32.
    // Blanks are skipped here too, so " - 9 4d824" is -94E824, beyond the range of a double.
    const struct {
        const char *text;
        double infinity; // what leadingNumberOrInfinity gives
    } cases[] = {
        {"1E400", inf}, {"-1E309", -inf}, {" - 9 4d824", -inf}, {"94d824x", inf},
        {"&H100000000", inf}, {"&HFFFFFFFFFFFFFFFFFFFF", inf}, {"&O40000000000", inf},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        // The same text goes through all three variants, which differ only in how they answer an
        // overflow: an error, zero, or an infinity that keeps the sign.
        EXPECT_EQ(errorOf([&] { leadingNumber(text); }), 6) << c.text;
        EXPECT_EQ(leadingNumberOrZero(text), 0) << c.text;
        EXPECT_EQ(leadingNumberOrInfinity(text), c.infinity) << c.text;
    }
    // The trailing x alone would be a type mismatch; the overflow is reported in its place.
    EXPECT_EQ(errorOf([] { textToNumber(u"1E400 x"); }), 6);
    // Numbers that hold read as the rule reads them.
    EXPECT_EQ(leadingNumberOrInfinity(u"1E-400"), 0);
    EXPECT_EQ(leadingNumberOrInfinity(u" -12.5x"), -12.5);
    EXPECT_EQ(leadingNumberOrInfinity(u"&HFFFF"), -1);
    EXPECT_EQ(leadingNumberOrInfinity(u"junk"), 0);
}

TEST(BankersRounding, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double value;
        double want;
    };
    // An exact half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; anything off the
    // half goes to the nearest, so 2.5000001 gives 3. The last value lies between 4503599627370495
    // and 4503599627370496, and the second is even.
    const Case cases[] = {
        {2.5, 2},   {3.5, 4},         {-2.5, -2}, {-3.5, -4},      {0.5, 0},     {1.5, 2},
        {-0.5, 0},  {2.4999999, 2},   {2.5000001, 3}, {-2.6, -3},  {7, 7},       {1e300, 1e300},
        {4503599627370495.5, 4503599627370496}, // 2^52 - 0.5
    };
    for (const Case &c : cases) {
        EXPECT_EQ(roundHalfEven(c.value), c.want) << c.value;
        // -0.5 rounds to zero and must come back without its minus sign.
        EXPECT_FALSE(std::signbit(roundHalfEven(c.value)) && c.want == 0) << c.value;
    }
}

TEST(BankersRounding, WholeNumbersAreRangeCheckedAfterRounding)
{
    using Convert = std::function<double(double)>;
    // Each conversion is widened to double so that one table can hold all three types. Case keeps
    // a reference to these objects, so they have to outlive the table.
    const Convert i16 = [](double v) { return double(toI16(v)); };
    const Convert i32 = [](double v) { return double(toI32(v)); };
    const Convert u8 = [](double v) { return double(toU8(v)); };
    struct Case {
        const char *type;
        const Convert &convert;
        double value;
        double want; // ignored when an error is expected
        int error;
    };
    // The limit applies to the rounded value. 32767.5 goes to the even 32768 and overflows, while
    // -32768.5 goes to the even -32768 and fits. For u8, 254.5 gives 254, 255.5 becomes 256 and
    // fails, and -0.5 becomes 0. NaN and the infinities count as overflow.
    const Case cases[] = {
        {"i16", i16, 2.5, 2, 0},
        {"i16", i16, 32767.4, 32767, 0},
        {"i16", i16, 32767.5, 0, 6},
        {"i16", i16, -32768.5, -32768, 0},
        {"i16", i16, -32768.6, 0, 6},
        {"i16", i16, 70000, 0, 6},
        {"i16", i16, kNaN, 0, 6},
        {"i16", i16, kInf, 0, 6},
        {"i32", i32, 2147483647.4, 2147483647, 0},
        {"i32", i32, 2147483647.5, 0, 6},
        {"i32", i32, -2147483648.5, -2147483648.0, 0},
        {"i32", i32, -2147483649.0, 0, 6},
        {"i32", i32, -kInf, 0, 6},
        {"u8", u8, 255.4, 255, 0},
        {"u8", u8, 255.5, 0, 6},
        {"u8", u8, 254.5, 254, 0},
        {"u8", u8, -0.5, 0, 0},
        {"u8", u8, -0.6, 0, 6},
        {"u8", u8, 300, 0, 6},
        {"u8", u8, kNaN, 0, 6},
    };
    for (const Case &c : cases) {
        double got = 0;
        EXPECT_EQ(errorOf([&] { got = c.convert(c.value); }), c.error) << c.type << " " << c.value;
        // got is set only when the conversion returns, so it means nothing for a case that expects
        // an error.
        if (c.error == 0) {
            EXPECT_EQ(got, c.want) << c.type << " " << c.value;
        }
    }
}

TEST(StrictTextToNumber, TheWholeTextMustBeANumber)
{
    struct Case {
        QString text;
        double want;
    };
    // Blanks around the number are allowed, and so are the exponent letters E and D and the &
    // forms, with the same 16-bit sign rule as leadingNumber().
    const Case numbers[] = {
        {" 100 ", 100}, {"\t7\t", 7}, {"+5", 5},     {"-1.5E2", -150}, {"1D2", 100},
        {"2e-1", 0.2},  {".5", 0.5},  {"5.", 5},     {"&HFF", 255},    {"&HFFFF", -1},
        {"&o17", 15},   {"300", 300}, {"-0", 0},
    };
    for (const Case &c : numbers)
        EXPECT_EQ(textToNumber(c.text), c.want) << qPrintable(c.text);

    // Several of these have a value for leadingNumber(): "12abc" is 12 there, "1 2" is 12 and "5E"
    // is 5. Here blanks inside the number, leftovers and an unfinished exponent are each a type
    // mismatch.
    for (const char *text : {"", "   ", "abc", "12abc", "1 2", "- 5", "5E", "5E+", ".", "-", "+",
                             "&", "&H", "&HFG", "&O8", "1.2.3", "1,000"})
        EXPECT_EQ(errorOf([&] { textToNumber(QString::fromLatin1(text)); }), 13) << '"' << text << '"';

    EXPECT_EQ(errorOf([] { textToNumber(u"1E400"); }), 6);
    EXPECT_EQ(errorOf([] { textToNumber(u"&H100000000"); }), 6);
}

TEST(StrictTextToNumber, WholeNumberFormsRoundAndCheckTheRange)
{
    struct Case {
        QString text;
        int want;
        int error;
    };
    // The text is read as a number first, then rounded, then checked: "2.5" gives 2, "-0.4" gives
    // 0, and "255.5" becomes 256 and overflows. Text that is no number fails with 13 before a
    // range comes into it.
    const Case u8Cases[] = {
        {" 100 ", 100, 0}, {"0", 0, 0},   {"255", 255, 0}, {"2.5", 2, 0},  {"-0.4", 0, 0},
        {"300", 0, 6},     {"255.5", 0, 6}, {"-1", 0, 6},  {"abc", 0, 13}, {"", 0, 13},
        {"&HFF", 255, 0},  {"&HFFFF", 0, 6}, // -1 once read as 16 bits
    };
    for (const Case &c : u8Cases) {
        // -999 cannot come out of a u8 conversion, so a got that was never assigned cannot pass
        // for a result.
        int got = -999;
        EXPECT_EQ(errorOf([&] { got = textToU8(c.text); }), c.error) << qPrintable(c.text);
        if (c.error == 0) {
            EXPECT_EQ(got, c.want) << qPrintable(c.text);
        }
    }

    // &HFFFF fits here because it reads as -1, while &H10000 stays 65536 and overflows.
    const Case i16Cases[] = {
        {"-32768", -32768, 0}, {"32767", 32767, 0}, {"32768", 0, 6}, {"&HFFFF", -1, 0},
        {"&H10000", 0, 6},     {"3.5", 4, 0},       {"x", 0, 13},
    };
    for (const Case &c : i16Cases) {
        int got = -999;
        EXPECT_EQ(errorOf([&] { got = textToI16(c.text); }), c.error) << qPrintable(c.text);
        if (c.error == 0) {
            EXPECT_EQ(got, c.want) << qPrintable(c.text);
        }
    }
}

TEST(FifteenDigitNumberText, PrintsFifteenSignificantDigits)
{
    GermanLocale german;
    struct Case {
        double value;
        const char *cstr;
        const char *str;
    };
    // strText() differs from numberText() in two ways: a value that is not negative gets a leading
    // blank, and the zero before the point is dropped, so 0.5 is " .5" and -0.5 is "-.5". Both
    // turn to an exponent of at least two digits below 0.0001 and where the whole part needs more
    // than fifteen digits: 1e15 is "1E+15", while 123456789012345 is written out.
    const Case cases[] = {
        {0, "0", " 0"},
        {-0.0, "0", " 0"},
        {12, "12", " 12"},
        {-3, "-3", "-3"},
        {0.5, "0.5", " .5"},
        {-0.5, "-0.5", "-.5"},
        {0.25, "0.25", " .25"},
        {10.5, "10.5", " 10.5"},
        {0.0001, "0.0001", " .0001"},
        {1e-5, "1E-05", " 1E-05"},
        {-1e-5, "-1E-05", "-1E-05"},
        {1.5e-7, "1.5E-07", " 1.5E-07"},
        {1e15, "1E+15", " 1E+15"},
        {1e100, "1E+100", " 1E+100"},
        {123456789012345.0, "123456789012345", " 123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15", " 1.23456789012346E+15"},
        {1.0 / 3, "0.333333333333333", " .333333333333333"},
        {2.0 / 3, "0.666666666666667", " .666666666666667"},
        {0.1 + 0.2, "0.3", " .3"},
        {100, "100", " 100"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(numberText(c.value), QString::fromLatin1(c.cstr)) << c.cstr;
        EXPECT_EQ(strText(c.value), QString::fromLatin1(c.str)) << c.str;
    }
}

TEST(FifteenDigitNumberText, Keep15DropsDigitsPastTheFifteenth)
{
    // The sum is stored as about 0.30000000000000004; fifteen digits bring it back to the double
    // nearest 0.3.
    EXPECT_EQ(keep15(0.1 + 0.2), 0.3);
    EXPECT_EQ(keep15(1.0 / 3), 0.333333333333333);
    // The digits past the fifteenth are rounded, not cut: 123456789012345|678 goes up to ...346
    // and is filled with zeros.
    EXPECT_EQ(keep15(123456789012345678.0), 123456789012346000.0);
    EXPECT_EQ(keep15(-2.5), -2.5);
    EXPECT_EQ(keep15(1e-300 / 3), 3.33333333333333e-301);
    EXPECT_TRUE(std::isnan(keep15(kNaN)));
}

TEST(FixedDateText, FixedFormatsIgnoreTheLocale)
{
    GermanLocale german;
    const QDate date(2026, 1, 5);
    const QTime time(9, 30, 5);
    EXPECT_EQ(formatHHMMSS(time), "093005");
    EXPECT_EQ(formatHHMM(time), "0930");
    EXPECT_EQ(formatDDMMMYYYY(date), "05Jan2026");
    EXPECT_EQ(formatDate(date), "05/01/2026");
    EXPECT_EQ(formatTime(time), "09:30:05");
    EXPECT_EQ(formatTime(QTime(23, 59, 59)), "23:59:59");
    EXPECT_EQ(formatHHMMSS(QTime(0, 0)), "000000");
    // The year is padded to four digits.
    EXPECT_EQ(formatDate(QDate(987, 12, 31)), "31/12/0987");

    // All twelve months are tried because only some differ in German, such as Mai and Dez.
    const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(formatDDMMMYYYY(QDate(2025, m, 28)), QString("28%1%2").arg(months[m - 1]).arg(2025));
}

TEST(FixedDateText, DashedDatesUseEnglishMonthsAndReadBackWithoutRegardToCase)
{
    GermanLocale german;
    EXPECT_EQ(formatDashedDate(QDate(2026, 3, 5)), "05-Mar-2026");
    EXPECT_EQ(formatDashedDate(QDate(2021, 12, 31)), "31-Dec-2021");
    EXPECT_EQ(formatDashedDate(QDate()), "");
    struct Case {
        const char *text;
        QDate date;
    };
    // Blanks around the text, a one-digit day and any letter case are accepted. A day the month
    // does not have, a German month name, a year not of four digits and slashes are refused.
    const Case cases[] = {
        {"01-Jan-2021", QDate(2021, 1, 1)}, {" 5-mar-2026  ", QDate(2026, 3, 5)},
        {"29-FEB-2024", QDate(2024, 2, 29)}, {"29-Feb-2026", QDate()}, {"01-Mrz-2026", QDate()},
        {"01-Jan-26", QDate()}, {"01-Jan-20261", QDate()}, {"01/01/2026", QDate()}, {"", QDate()},
    };
    // value_or() turns a refusal into a null QDate, which equals the null date listed in the
    // table.
    for (const Case &c : cases)
        EXPECT_EQ(textToDashedDate(QString::fromLatin1(c.text)).value_or(QDate()), c.date) << c.text;
}

TEST(FixedDateText, DateToTextDropsMidnightAndTheZeroDate)
{
    EXPECT_EQ(zeroDate(), QDate(1899, 12, 30));
    struct Case {
        QDateTime value;
        const char *text;
    };
    // A time of midnight is left out, and so is the date 30/12/1899. When both apply the time is
    // still written, as "00:00:00", so the text is not empty.
    const Case cases[] = {
        {QDateTime(QDate(2026, 1, 5), QTime(9, 30, 5)), "05/01/2026 09:30:05"},
        {QDateTime(QDate(2026, 1, 5), QTime(21, 0, 0)), "05/01/2026 21:00:00"},
        {QDateTime(QDate(2026, 1, 5), QTime(0, 0, 0)), "05/01/2026"},
        {QDateTime(QDate(2026, 1, 5), QTime(0, 0, 1)), "05/01/2026 00:00:01"},
        {QDateTime(QDate(1899, 12, 30), QTime(13, 5, 0)), "13:05:00"},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)), "00:00:00"},
        {QDateTime(QDate(1899, 12, 31), QTime(0, 0, 0)), "31/12/1899"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dateToText(c.value), QString::fromLatin1(c.text));
        // What is written reads back as the same value.
        EXPECT_EQ(textToDate(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

TEST(FixedDateText, TextToDateReadsTheThreeForms)
{
    struct Case {
        const char *text;
        QDate date;
        QTime time;
    };
    const Case good[] = {
        {"05/01/2026 09:30:05", {2026, 1, 5}, {9, 30, 5}},
        {" 5/1/2026 9:30:5 ", {2026, 1, 5}, {9, 30, 5}},
        {"05/01/2026  23:59:59", {2026, 1, 5}, {23, 59, 59}},
        {"29/02/2024", {2024, 2, 29}, {0, 0}},
        {"13:05:00", {1899, 12, 30}, {13, 5}},
        {"\t0:0:0\t", {1899, 12, 30}, {0, 0}},
    };
    for (const Case &c : good) {
        const std::optional<QDateTime> got = textToDate(QString::fromLatin1(c.text));
        // This has to be an ASSERT: the lines below dereference the optional, which must not be
        // empty then.
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(got->date(), c.date) << c.text;
        EXPECT_EQ(got->time(), c.time) << c.text;
        EXPECT_EQ(got->timeSpec(), Qt::LocalTime) << c.text;
    }

    // Refused are days and times that do not exist, years not of four digits, times without
    // seconds, a missing blank between date and time, the two in reverse order, and anything left
    // over at the end.
    for (const char *text : {"", "   ", "31/02/2026", "29/02/2025", "25:00:00", "12:60:00", "12:00:60",
                             "05/01/26", "05/01/20260", "005/01/2026", "05-01-2026", "05/01/2026 09:30",
                             "05/01/2026x", "05/01/202609:30:05", "05/01/2026 09:30:05 x", "09:30",
                             "09:30:05 05/01/2026", "5 Jan 2026", "100:00:00"})
        EXPECT_FALSE(textToDate(QString::fromLatin1(text))) << '"' << text << '"';
}
