/*
 * Pins down a fixed-size record file from both sides: how its name is derived, the exact bytes
 * written, the values read back and how the file size decides the record count. The expected bytes
 * are laid out here by hand, so a mistake that writer and reader share still shows. Both find
 * their folder through the data folder in the store, which the fixture sets before each of its
 * tests.
 */
#include "core/store.h"
#include "core/swf_template.h"
#include "platform/value_rules.h"
#include "testing/test_root.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kFolder = QStringLiteral("C:\\Keldra3\\images\\templates\\");

// One slot as the writer must lay it out, built field by field from the record's table.
QByteArray expectedSlot(const QByteArray &lineText)
{
    QByteArray slot(8792, '\0');
    slot.replace(0, 200, lineText.left(200).leftJustified(200, ' '));
    // The blanks end at 200 + 4000 = 4200 and the next run starts at 4230, so bytes 4200 to 4229
    // stay zero.
    slot.replace(200, 4000, QByteArray(4000, ' ')); // 5 x 200, 500, 5 x 500
    slot.replace(4230, 180, QByteArray(180, ' ')); // 30, 5 x 30; numbers and filler stay 0
    return slot;
}

class SwfTemplateFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        // Has to come after the reset, which would empty it again; kFolder is this folder plus
        // images\templates.
        store().DataFolder = QStringLiteral("C:\\Keldra3");
    }
    testing_support::TestRoot root;
};

} // namespace

TEST(SwfTemplateName, ReplacesOnlyTheLastFourCharacters)
{
    const struct {
        const char *movie, *expected;
    } cases[] = {
        { "a.b.SWF", "a.b.tpl" },
        { "Promo.swf", "Promo.tpl" },
        { "x.swf", "x.tpl" },
        { "abcd", ".tpl" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(swfTemplateName(c.movie), c.expected) << c.movie;
    // Three characters are too few to cut four from, so this throws, while "abcd" just fits and
    // leaves the bare extension.
    EXPECT_THROW(swfTemplateName("swf"), platform::RuntimeError);
}

TEST_F(SwfTemplateFile, WritesTheGoldenHundredAndOneRecordsAndReadsThemBack)
{
    SwfTemplate content;
    content.language = QStringLiteral("Hindi/Marathi ");
    for (int n = 1; n <= 100; ++n)
        content.lines.append(n == 7 ? QString(250, u'x') : QStringLiteral("line %1").arg(n));
    ASSERT_TRUE(writeSwfTemplate("promo.tpl", content));

    QByteArray expected = expectedSlot("Hindi/Marathi ");
    for (int n = 1; n <= 100; ++n)
        expected += expectedSlot(n == 7 ? QByteArray(250, 'x') : "line " + QByteArray::number(n));
    const QByteArray written = root.readFile(kFolder + "promo.tpl");
    // One slot for the language and 100 for the lines: 101 x 8792 = 887992.
    ASSERT_EQ(written.size(), 887992);
    EXPECT_TRUE(written == expected);

    const auto back = readSwfTemplate("promo.tpl");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->language, "Hindi/Marathi"); // readers trim
    ASSERT_EQ(back->lines.size(), 100);
    EXPECT_EQ(back->lines[0], "line 1");
    EXPECT_EQ(back->lines[6], QString(200, u'x'));
    EXPECT_EQ(back->lines[99], "line 100");
}

TEST_F(SwfTemplateFile, CountRuleMissingAndUnwrittenFolder)
{
    // Half a slot rounds to the even 0 and counts as empty; one byte more is read.
    EXPECT_EQ(swfTemplateCount(4396), 0);
    EXPECT_EQ(swfTemplateCount(4397), 1);
    root.writeFile(kFolder + "half.tpl", QByteArray(4396, ' '));
    EXPECT_FALSE(readSwfTemplate("half.tpl").has_value());
    // 7 + 4390 = 4397 bytes, the smallest size that counts as one record; the language is read
    // though the slot is cut short.
    root.writeFile(kFolder + "more.tpl", "English" + QByteArray(4390, ' '));
    const auto more = readSwfTemplate("more.tpl");
    ASSERT_TRUE(more.has_value());
    EXPECT_EQ(more->language, "English");
    EXPECT_EQ(more->lines.value(0), "");

    // Reading never makes the file.
    EXPECT_FALSE(readSwfTemplate("none.tpl").has_value());
    EXPECT_FALSE(QFileInfo::exists(root.native(kFolder + "none.tpl")));

    // Saving makes a missing templates folder.
    store().DataFolder = QStringLiteral("C:\\Fresh");
    // Even with no lines given, the file gets its full 101 slots.
    ASSERT_TRUE(writeSwfTemplate("new.tpl", { QStringLiteral("English"), {} }));
    EXPECT_EQ(root.readFile("C:\\Fresh\\images\\templates\\new.tpl").size(), 887992);
}
