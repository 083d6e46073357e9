/*
 * Checks how caption lines are loaded from a template into named variables, and how a highlight
 * colour gets into RTF text. LoadSWFTemplate finds the .tpl file that shares the .swf's name below
 * the data folder, so the store and a test root must be set up before the call; a recording sink
 * catches what it sets. AddRTFColor edits the colour table inside an RTF string and returns the
 * colour's index. The last test works through a rich text box, where HighlightRTF must leave the
 * text as it was and change only its format.
 */
#include "core/rtf_highlight.h"
#include "core/store.h"
#include "core/swf_template.h"
#include "platform/rich_text_box.h"
#include "platform/rtf.h"
#include "platform/value_rules.h"
#include "testing/test_root.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Keeps the calls in the order they came, so a test can check how many variables were set as well
// as the first and the last.
class RecordingSink : public TemplateVariableSink {
public:
    void SetVariable(const QString &name, const QString &value) override
    {
        calls.append({ name, value });
    }
    QList<std::pair<QString, QString>> calls;
};

// Each record is 8792 bytes: 200 of blank-padded text, then zeros. Record 1 holds a heading, so
// line n is in record n + 1. The blanks around the text show that the loader trims it.
QByteArray templateFile(int records)
{
    QByteArray bytes;
    for (int i = 1; i <= records; ++i) {
        QByteArray slot(8792, '\0');
        const QByteArray text = i == 1 ? "English" : "  line " + QByteArray::number(i - 1) + "  ";
        QByteArray field = text.leftJustified(200, ' ');
        slot.replace(0, 200, field);
        bytes += slot;
    }
    return bytes;
}

// The outer group is left open here; each text built on it has to add the closing brace.
const char *const kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033";

} // namespace

TEST(LoadSWFTemplate, SetsLinesOneTo99FromAFullTemplate)
{
    testing_support::TestRoot root;
    resetStore();
    store().DataFolder = "C:\\Keldra3";
    root.writeFile("C:\\Keldra3\\images\\templates\\bar.tpl", templateFile(101));
    RecordingSink sink;
    LoadSWFTemplate("bar.swf", sink);
    ASSERT_EQ(sink.calls.size(), 99);
    EXPECT_EQ(sink.calls.first(), std::make_pair(QString("txtline1"), QString("line 1")));
    EXPECT_EQ(sink.calls.last(), std::make_pair(QString("txtline99"), QString("line 99")));
    for (const auto &call : sink.calls)
        EXPECT_NE(call.second, "line 100"); // record 101 is never read
}

// The record count is the file length over 8792, rounded half to even: 4396 bytes give 0.5 and so
// 0, while 8797 bytes give just over 1 and so 1. A count of 0 sets nothing, but a count of 1 is
// already enough for all 99 lines, with empty text past the end of the file.
TEST(LoadSWFTemplate, ShortHalfAndMissingTemplates)
{
    testing_support::TestRoot root;
    resetStore();
    store().DataFolder = "C:\\Keldra3";
    const QString folder = "C:\\Keldra3\\images\\templates\\";

    // Half a record rounds to the even 0: nothing is set.
    root.writeFile(folder + "half.tpl", QByteArray(4396, ' '));
    RecordingSink half;
    LoadSWFTemplate("half.swf", half);
    EXPECT_TRUE(half.calls.isEmpty());

    // One record and 5 bytes count as one: every line is set, from the bytes the file holds.
    root.writeFile(folder + "short.tpl", templateFile(2).left(8792 + 5));
    RecordingSink shortSink;
    LoadSWFTemplate("short.swf", shortSink);
    ASSERT_EQ(shortSink.calls.size(), 99);
    EXPECT_EQ(shortSink.calls[0].second, "lin"); // "  lin", the 5 bytes of record 2
    EXPECT_EQ(shortSink.calls[1].second, "");    // record 3 is past the end
    EXPECT_EQ(shortSink.calls[98].second, "");

    // A missing template sets nothing and stays missing.
    RecordingSink missing;
    LoadSWFTemplate("none.swf", missing);
    EXPECT_TRUE(missing.calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root.native(folder + "none.tpl")));
    // So does one whose templates folder is missing.
    store().DataFolder = "C:\\Other";
    LoadSWFTemplate("none.swf", missing);
    EXPECT_TRUE(missing.calls.isEmpty());

    // A bare one-character name throws, unlike a well-formed name whose template is missing.
    EXPECT_THROW(LoadSWFTemplate("x", missing), platform::RuntimeError);
}

TEST(AddRTFColor, FindsAddsAndMakesTheTable)
{
    struct Case {
        const char *name;
        QString rtf;
        int32_t colour;
        int index;
        // Empty when the RTF must come back unchanged.
        QString after;
    };
    const QString head = kHeader;
    const QString fonts = "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}";
    // Colours come as 0xBBGGRR, so 0xFF0000 matches the blue entry. The index is 2 there because
    // the empty entry before the first semicolon is number 0. A new table goes right after the
    // font table or, where there is none, after the header's last control word and before
    // \viewkind4.
    const Case cases[] = {
        { "found", head + fonts + "\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\nx}",
            0xFF0000, 2, "" },
        { "added", head + fonts + "\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\nx}", 0x00FF00, 2,
            head + fonts + "\r\n{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}\r\nx}" },
        { "no table", head + fonts + "\r\nx}", 0x0000FF, 1,
            head + fonts + "{\\colortbl ;\\red255\\green0\\blue0;}\r\nx}" },
        { "empty table", head + fonts + "{\\colortbl ;}\r\nx}", 0x0000FF, 1,
            head + fonts + "{\\colortbl ;\\red255\\green0\\blue0;}\r\nx}" },
        { "no font table", head + "\\viewkind4 x}", 0x0000FF, 1,
            head + "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4 x}" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // AddRTFColor changes the string in place, so it gets a copy and the case's own text stays
        // for the comparison.
        QString rtf = c.rtf;
        EXPECT_EQ(AddRTFColor(rtf, c.colour), c.index);
        EXPECT_EQ(rtf, c.after.isEmpty() ? c.rtf : c.after);
        // An insertion that upset the braces would leave the reader with an incomplete document.
        EXPECT_TRUE(platform::rtf::read(rtf.toLatin1()).complete);
    }
}

TEST(HighlightRTF, HighlightsTheSelectionThroughTheRichText)
{
    platform::RichTextBox box;
    box.setTextRTF(QString(kHeader) + "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs24 News 1 flash today\\par\r\n}\r\n");
    // Offset 5 is just past "News ". The leading digit matters because RTF reads digits after a
    // control word as its number: without a delimiter, \highlight1 followed by "1 flash" would
    // become \highlight11.
    box.setSelStart(5);
    box.setSelLength(7); // "1 flash": begins with a digit
    HighlightRTF(&box, 0xFFFF00);
    EXPECT_EQ(box.SelStart(), 5);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_EQ(box.Text(), "News 1 flash today");
    const QString rtf = box.TextRTF();
    // 0xFFFF00 has blue and green at 255 and red at 0, which the table writes in red, green, blue
    // order.
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red0\\green255\\blue255;}")) << rtf.toStdString();
    auto runs = platform::rtf::read(rtf.toLatin1()).document.paragraphs.at(0).runs;
    // The text splits into "News ", the highlighted "1 flash" and " today".
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[1].text, "1 flash");
    EXPECT_EQ(runs[1].format.highlight, 0xFFFF00u);
    EXPECT_EQ(runs[1].format.up, 1);

    // The same colour again: one table entry, the same index for both.
    box.setSelStart(13);
    box.setSelLength(5);
    HighlightRTF(&box, 0xFFFF00);
    const QString twice = box.TextRTF();
    EXPECT_EQ(twice.count("\\red0\\green255\\blue255;"), 1);
    EXPECT_EQ(twice.count("\\highlight1"), 2) << twice.toStdString();

    // An empty selection changes no text.
    box.setSelStart(0);
    HighlightRTF(&box, 0x0000FF);
    EXPECT_EQ(box.Text(), "News 1 flash today");
    EXPECT_TRUE(box.TextRTF().contains("\\highlight1"));
}
