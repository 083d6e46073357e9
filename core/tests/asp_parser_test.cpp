#include "core/asp_parser.h"

#include <gtest/gtest.h>

TEST(ASPParser, ReadsOnePairByItsWholeName)
{
    const struct {
        const char *text, *key, *value;
    } cases[] = {
        { "polly=12&polln=7", "polly", "12" },
        { "polly=12&polln=7", "polln", "7" }, // the last value runs to the end
        { "polly=5", "polln", "" },
        { "xpolly=3&polly=4", "polly", "4" }, // a longer name holding the key is another pair
        { "xpolly=3", "polly", "" },
        { "POLLY=3", "polly", "" },
        { "polly=&polln=2", "polly", "" },
        { "polly=1&polly=2", "polly", "1" },
        { "a=b=c&d=e", "a", "b=c" },
        { "", "polly", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ASPParser(QString::fromUtf8(c.text), QString::fromUtf8(c.key), "&"),
            QString::fromUtf8(c.value))
            << c.text << " " << c.key;
}
