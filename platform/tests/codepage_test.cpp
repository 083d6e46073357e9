/*
 * Checks the conversion between Unicode text and the single bytes of Windows-1252. Bytes to text
 * and back loses nothing, while text to bytes puts a question mark for a character that has no
 * byte.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, MapsBothWays)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // The third and fourth rows cover 0x80 to 0x9F, where the byte differs from the Unicode
    // number: the euro sign, U+20AC, is 0x80. In the other rows the two are equal.
    const Case cases[] = {
        {"Plain ASCII 123", "Plain ASCII 123"},
        {QString::fromUtf8("é à ÿ"), "\xE9 \xE0 \xFF"},
        {QString::fromUtf8("€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž"), "\x80 \x82 \x83 \x84 \x85 \x86 \x87 \x88 \x89 \x8A \x8B \x8C \x8E"},
        {QString::fromUtf8("‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ"), "\x91 \x92 \x93 \x94 \x95 \x96 \x97 \x98 \x99 \x9A \x9B \x9C \x9E \x9F"},
        {QString::fromUtf8("\xC2\xA0\xC2\xBF"), "\xA0\xBF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(toCodePage(c.text), c.bytes);
        EXPECT_EQ(fromCodePage(c.bytes), c.text);
    }
}

TEST(CodePage, UndefinedBytesPassThroughAndForeignCharactersBecomeQuestionMarks)
{
    const QByteArray holes("\x81\x8D\x8F\x90\x9D", 5);
    const QString decoded = fromCodePage(holes);
    ASSERT_EQ(decoded.size(), 5);
    EXPECT_EQ(decoded[0].unicode(), 0x81);
    EXPECT_EQ(toCodePage(decoded), holes);

    // Every byte survives a round trip, NUL included.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(toCodePage(fromCodePage(all)), all);

    EXPECT_EQ(toCodePage(QString::fromUtf8("a\u0100b\u4E2Dc")), "a?b?c");
    EXPECT_EQ(toCodePage(QString::fromUtf8("x\U0001F600y")), "x?y") << "a surrogate pair is one character";
    // C1 controls other than the five holes have no byte.
    EXPECT_EQ(toCodePage(QString(QChar(0x80))), "?");
}
