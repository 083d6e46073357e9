/*
 * Checks that matchesPattern compares a file name with a list of patterns split at semicolons,
 * ignoring case and the blanks after a semicolon.
 */
#include "core/file_listing.h"

#include <gtest/gtest.h>

TEST(FileListing, PatternsMatchWithoutCase)
{
    struct Case {
        const char *name;
        const char *pattern;
        bool match;
    };
    // *.* takes even a name without a dot, and an empty pattern filters nothing out.
    const Case cases[] = {
        { "A.PNG", "*.png;*.tga", true },
        { "logo.TgA", "*.png;*.tga", true },
        { "logo.tga", "*.PNG; *.TGA", true },
        { "a.png.bak", "*.png", false },
        { "apng", "*.png", false },
        { "README", "*.*", true },
        { "x.ref", "", true },
        { "x.ref", "*.swf", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}
