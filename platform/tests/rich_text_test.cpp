/*
 * Reads, writes and draws rich text and compares the results with fixed expectations. The first
 * tests feed corpus files and literal strings to rtf::read and look at the paragraphs and runs
 * that come back; many then hand the document to expectStable, which writes it and reads it again.
 * The later tests drive RichTextBox through its selection, colour and file members, and the last
 * compares pixels drawn by renderRichText with those of the box itself. Throughout, a colour
 * number holds red in its low byte, and a run's font size counts half points.
 */
#include "platform/back_color.h"
#include "platform/rich_text_box.h"
#include "platform/rich_text_render.h"
#include "platform/rtf.h"
#include "platform/units.h"
#include "testing/files.h"
#include "testing/test_root.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// RTF_CORPUS_DIR has to be a string literal, since the compiler joins it with the slash. A file
// added to that folder is also replayed by the seed test further down.
QByteArray fixture(const char *name)
{
    return testing_support::readAll(QStringLiteral(RTF_CORPUS_DIR "/") + name);
}

// Joins the runs with nothing between them, so a test can check the text without depending on
// where the formatting splits it.
QString textOf(const rtf::Paragraph &p)
{
    QString t;
    for (const rtf::Run &r : p.runs)
        t += r.text;
    return t;
}

// Reading what the writer wrote gives the same document.
void expectStable(const rtf::Document &doc)
{
    // Documents are compared, not bytes: the input may be laid out differently from what the
    // writer produces. The messages show just the first 400 bytes, so a huge case does not flood
    // the log.
    const QByteArray written = rtf::write(doc);
    const rtf::ReadResult again = rtf::read(written);
    EXPECT_TRUE(again.complete) << written.left(400).toStdString();
    EXPECT_TRUE(again.document == doc) << written.left(400).toStdString();
}

} // namespace

TEST(Rtf, ReadsTheClassicLayoutAndKeepsItThroughAWrite)
{
    const rtf::ReadResult r = rtf::read(fixture("classic.rtf"));
    ASSERT_TRUE(r.complete) << r.problem.toStdString();
    const auto &ps = r.document.paragraphs;
    ASSERT_EQ(ps.size(), 3);

    // The sizes are asserted before the indexing, because a failed EXPECT would carry on and read
    // past the list.
    ASSERT_EQ(ps[0].runs.size(), 3);
    const rtf::Run &red = ps[0].runs[0];
    EXPECT_EQ(red.text, "Red bold");
    // Red sits in the low byte, so 0x0000FF is red and the 0xFF0000 of the last paragraph is blue.
    EXPECT_EQ(red.format.color, 0x0000FFu);
    EXPECT_TRUE(red.format.bold);
    EXPECT_EQ(red.format.font, "Arial");
    // 20 half points are 10 points; the 28 below is 14 points.
    EXPECT_EQ(red.format.halfPoints, 20);
    EXPECT_EQ(ps[0].runs[1].text, " plain ");
    // A run without a colour holds no value at all, which is kept apart from black, the number 0.
    EXPECT_FALSE(ps[0].runs[1].format.color.has_value());
    EXPECT_EQ(ps[0].runs[2].format.font, "Times New Roman");
    EXPECT_EQ(ps[0].runs[2].format.halfPoints, 28);
    EXPECT_TRUE(ps[0].runs[2].format.italic);

    EXPECT_EQ(ps[1].align, rtf::Align::Center);
    // A line break inside a paragraph is held as a line separator character, so it does not add a
    // fourth paragraph.
    EXPECT_EQ(textOf(ps[1]), QString("centred\tafter") + QChar::LineSeparator + "next {braces} \\ back");
    EXPECT_TRUE(ps[1].runs[0].format.underline);
    EXPECT_EQ(ps[2].align, rtf::Align::Right);
    EXPECT_EQ(ps[2].runs[0].format.color, 0xFF0000u);

    expectStable(r.document);
}

TEST(Rtf, WritesTheLayoutOfRichEditControls)
{
    // The three runs differ just in colour and weight, so the writer is expected to name font and
    // size once and then write the changes alone.
    rtf::Document doc;
    rtf::CharFormat plain;
    plain.font = "Arial";
    plain.halfPoints = 20;
    rtf::CharFormat red = plain;
    red.color = 0x0000FF;
    red.bold = true;
    doc.paragraphs.append({ rtf::Align::Left,
        { { "Caf" + QString(QChar(0xE9)) + " ", plain, std::nullopt },
            { "hot", red, std::nullopt },
            { QString(" ") + QChar(0x0627) + QChar(0x9D), plain, std::nullopt } } });
    EXPECT_EQ(rtf::write(doc),
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 Caf\\'e9 \\cf1\\b hot\\cf0\\b0  \\u1575?\\'9d\\par\r\n"
        "}\r\n");

    // Without a colour the colour table is left out, as those controls do.
    doc.paragraphs[0].runs.removeAt(1);
    EXPECT_FALSE(rtf::write(doc).contains("colortbl"));
}

TEST(Rtf, CodePageEscapesUnicodeAndItsFallbackSkip)
{
    const rtf::ReadResult r = rtf::read(fixture("escapes.rtf"));
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.document.paragraphs.size(), 1);
    // 0x9D and 0x81 have no character in code page 1252 and keep their number, while byte 0x80 is
    // the euro sign, 0x20AC. The four UTF-8 bytes are one character beyond 16 bits, held as two
    // surrogates.
    const QString expected = QString("caf") + QChar(0xE9) + " " + QChar(0x9D) + "mark" + QChar(0x81)
        + " " + QChar(0x20AC) + "uro " + QChar(0x0627) + " " + QString::fromUtf8("\xF0\x9F\x98\x80")
        + " " + QChar(0x0628) + " done" + QChar(0x0629) + "x";
    EXPECT_EQ(textOf(r.document.paragraphs[0]), expected);

    const QByteArray written = rtf::write(r.document);
    // The markers and other code-page characters as lower-case escapes; the rest as \uN?.
    EXPECT_TRUE(written.contains("\\'9dmark\\'81")) << written.toStdString();
    EXPECT_TRUE(written.contains("caf\\'e9"));
    EXPECT_TRUE(written.contains("\\'80uro"));
    EXPECT_TRUE(written.contains("\\u-10179?\\u-8704?"));
    expectStable(r.document);
}

TEST(Rtf, PngAndJpegPicturesAreKeptOtherKindsSkipped)
{
    const rtf::ReadResult r = rtf::read(fixture("pictures.rtf"));
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.document.paragraphs.size(), 1);
    QList<rtf::Picture> pictures;
    for (const rtf::Run &run : r.document.paragraphs[0].runs) {
        if (run.picture)
            pictures << *run.picture;
    }
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].kind, rtf::Picture::Kind::Png);
    // The goal width is in twips: 45 twips at 15 to the pixel are the 3 pixels of the image.
    EXPECT_EQ(pictures[0].picwgoal, 45);
    // Decoding the bytes shows that the picture data came through whole, not just that a picture
    // was noticed.
    EXPECT_EQ(QImage::fromData(pictures[0].data, "PNG").size(), QSize(3, 2));
    EXPECT_EQ(pictures[1].kind, rtf::Picture::Kind::Jpeg);
    EXPECT_EQ(QImage::fromData(pictures[1].data, "JPEG").size(), QSize(8, 8));
    // The metafile leaves neither a picture nor stray hex digits in the text.
    EXPECT_EQ(textOf(r.document.paragraphs[0]), "png: jpeg: meta:");
    expectStable(r.document);

    // The box shows them and gives the same bytes back.
    RichTextBox box;
    // Latin-1 maps each byte to the character of the same number, so rich text passes through a
    // QString and back unchanged.
    box.setTextRTF(QString::fromLatin1(fixture("pictures.rtf")));
    const rtf::ReadResult back = rtf::read(box.TextRTF().toLatin1());
    ASSERT_EQ(back.document.paragraphs.size(), 1);
    int shown = 0;
    for (const rtf::Run &run : back.document.paragraphs[0].runs) {
        if (run.picture) {
            EXPECT_EQ(run.picture->data, pictures[shown].data);
            ++shown;
        }
    }
    // Without this count the loop would also pass if the box had dropped the pictures.
    EXPECT_EQ(shown, 2);
}

TEST(Rtf, OtherDestinationsAreSkippedAndFieldResultsKept)
{
    const rtf::ReadResult r = rtf::read(fixture("destinations.rtf"));
    ASSERT_TRUE(r.complete);
    ASSERT_EQ(r.document.paragraphs.size(), 1);
    // One comparison covers both halves: text leaking from a skipped destination would show up
    // beside the field's result.
    EXPECT_EQ(textOf(r.document.paragraphs[0]), "link text");
}

TEST(Rtf, HighlightsReadAsBackgroundAndRaise)
{
    const rtf::ReadResult r = rtf::read(fixture("highlight.rtf"));
    ASSERT_TRUE(r.complete);
    const auto &runs = r.document.paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[1].text, "1 flash"); // the blank after the number ends the control word
    // With red in the low byte, 0xFFFF00 is full green and blue, which is cyan.
    EXPECT_EQ(runs[1].format.highlight, 0xFFFF00u);
    EXPECT_EQ(runs[1].format.up, 1);
    EXPECT_EQ(runs[2].text, " today");
    // After the highlighted run the highlight is absent again, whereas the raise goes back to the
    // plain number 0.
    EXPECT_FALSE(runs[2].format.highlight.has_value());
    EXPECT_EQ(runs[2].format.up, 0);
    expectStable(r.document);
}

// Hostile input: the reader returns what it could read, never reads past its input and keeps
// its memory bounded; the caller learns the file was bad.
TEST(Rtf, HostileInputIsReadSafely)
{
    struct Case {
        const char *name;
        QByteArray input;
        // True when the reader got to the brace that closes the outer group. Text after that brace
        // is ignored, as "extra closing" shows by losing " def".
        bool complete;
        QString text; // the plain text expected, or "*" for any
    };
    // Opens the outer group, so a case has to bring its own closing brace to count as complete.
    const QByteArray head = "{\\rtf1\\ansi ";
    const Case cases[] = {
        { "empty", "", false, "" },
        { "not rich text", "hello", false, "" },
        { "header alone", "{\\rtf", false, "" },
        { "unbalanced open", head + "abc{{{", false, "abc" },
        { "extra closing", head + "abc}}}} def", true, "abc" },
        { "very deep", head + "x" + QByteArray(1000000, '{') + "y", false, "x" },
        { "deep then back", head + QByteArray(300, '{') + "y" + QByteArray(300, '}') + "z}", false, "z" },
        { "huge number", head + "\\fs99999999999999999999999 a \\cf-99999999999999 b}", true, "a b" },
        { "int limits", head + "\\highlight-2147483648 a \\up2147483647 b}", true, "a b" },
        { "quote at end", head + "a\\'", false, "a" },
        { "quote one digit", head + "a\\'4", false, "a" },
        { "bad hex", head + "a\\'zz b}", true, "a b" },
        { "unicode at end", head + "a\\u", false, "a" },
        { "unicode minus at end", head + "a\\u-", false, "a-" },
        { "unicode out of range", head + "\\u99999999 a}", true, QString(QChar::ReplacementCharacter) },
        { "lone surrogate", head + "\\u-10179?x}", true, QString(QChar::ReplacementCharacter) + "x" },
        { "huge skip", head + "\\uc99999999\\u65 abc} ", true, "A" },
        { "backslash at end", head + "a\\", false, "a" },
        { "binary past end", head + "{\\pict\\pngblip\\bin999999999 abc", false, "" },
        { "hex picture open", head + "{\\pict\\pngblip 89504e", false, "" },
        { "long control word", head + "\\" + QByteArray(100000, 'a') + " x}", true, "x" },
        { "nul bytes", head + QByteArray("a\0b", 3) + "}", true, "ab" },
        { "font table open", "{\\rtf1{\\fonttbl{\\f0 Arial", false, "" },
        { "colour index past table", head + "{\\colortbl ;\\red1;}\\cf99 a \\highlight5 b}", true, "a b" },
        { "many runs", head + QByteArray("\\b a\\b0 a").repeated(150000) + "}", false, "*" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const rtf::ReadResult r = rtf::read(c.input);
        EXPECT_EQ(r.complete, c.complete) << r.problem.toStdString();
        // A "*" case checks the complete flag alone; its text and its write-back are not compared.
        if (c.text != "*") {
            EXPECT_EQ(rtf::plainText(r.document), c.text);
            expectStable(r.document);
        }
    }
}

TEST(Rtf, ASeedOrAnInputThatEverFailedReadsStably)
{
    // The fuzz target's seeds and any input it ever failed on, replayed as an ordinary test.
    for (const char *dir : { RTF_CORPUS_DIR, RTF_FAILURES_DIR }) {
        // An empty folder yields no names and so adds no cases.
        const QDir folder(QString::fromUtf8(dir));
        for (const QString &name : folder.entryList(QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            // The complete flag is left unchecked, because damaged inputs belong in these folders
            // too; whatever part was read must still survive a write.
            const rtf::ReadResult r = rtf::read(testing_support::readAll(folder.filePath(name)));
            expectStable(r.document);
        }
    }
}

TEST(RichTextBox, SelectionMembersAndPlainText)
{
    RichTextBox box;
    box.setTextRTF(QString::fromLatin1(fixture("classic.rtf")));
    // Text() joins paragraphs with a carriage return and line feed, and gives the line break
    // inside a paragraph as a vertical tab.
    EXPECT_EQ(box.Text(),
        QString("Red bold plain italic\r\ncentred\tafter\vnext {braces} \\ back\r\nright blue"));

    box.setSelStart(0);
    box.setSelLength(3);
    EXPECT_EQ(box.SelText(), "Red");
    EXPECT_EQ(box.SelColor(), 0x0000FF);
    EXPECT_TRUE(box.SelBold());
    EXPECT_EQ(box.SelFontName(), "Arial");
    // The box speaks in points where the document counts half points: 20 there is 10.0 here.
    EXPECT_DOUBLE_EQ(box.SelFontSize(), 10.0);

    // Positions count from 0, so in "Red bold" the four characters from 4 on are "bold".
    box.setSelStart(4);
    box.setSelLength(4);
    box.setSelColor(0x00FF00);
    box.setSelItalic(true);
    box.setSelUnderline(true);
    box.setSelFontName("Liberation Serif");
    box.setSelFontSize(15);
    box.setSelBold(false);
    // Reading the box's own output shows that the changes reached the document. "Red " stays run
    // 0, and the restyled word becomes run 1.
    const rtf::Document doc = rtf::read(box.TextRTF().toLatin1()).document;
    const rtf::Run &bold = doc.paragraphs[0].runs[1];
    EXPECT_EQ(bold.text, "bold");
    EXPECT_EQ(bold.format.color, 0x00FF00u);
    EXPECT_TRUE(bold.format.italic && bold.format.underline && !bold.format.bold);
    EXPECT_EQ(bold.format.font, "Liberation Serif");
    // 15 points are written as 30 half points.
    EXPECT_EQ(bold.format.halfPoints, 30);

    // The new text replaces the selection and leaves an empty one behind it: start 4 plus 4
    // characters is 8.
    box.setSelText("BOLD");
    EXPECT_EQ(box.SelStart(), 8);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_TRUE(box.Text().startsWith("Red BOLD plain"));

    // Text that is not rich text shows as it is.
    box.setTextRTF("just words");
    EXPECT_EQ(box.Text(), "just words");
}

TEST(RichTextBox, BackColorKeepsTheNumberAndShowsIt)
{
    RichTextBox box;
    // Low byte 0xFF is red, the next 0xFF green and the high byte 0 blue, hence the yellow
    // QColor(255, 255, 0) below.
    box.setBackColor(0x00FFFF);
    EXPECT_EQ(box.BackColor(), 0x00FFFF);
    EXPECT_EQ(box.viewport()->palette().color(QPalette::Base), QColor(255, 255, 0));
    // The top bit marks a system colour and the low bits are its index, 0x0F = 15. As a signed
    // 32-bit number the value is negative, so the cast is needed.
    const int32_t system = int32_t(0x8000000F);
    box.setBackColor(system);
    EXPECT_EQ(box.BackColor(), system); // kept exactly, shown as the system colour
    EXPECT_EQ(box.viewport()->palette().color(QPalette::Base), systemColor(15));

    // A widget that was never given a back colour reports the one from its window palette.
    QWidget plain;
    EXPECT_EQ(backColor(&plain), int32_t(toWinColor(plain.palette().color(QPalette::Window))));
}

TEST(RichTextBox, SaveFileReplacesWholeAndLoadFileReadsBack)
{
    testing_support::TestRoot root;
    RichTextBox box;
    box.setTextRTF(QString::fromLatin1(fixture("classic.rtf")));
    ASSERT_TRUE(box.SaveFile("C:\\msg.rtf"));
    const QByteArray saved = root.readFile("C:\\msg.rtf");
    EXPECT_TRUE(saved.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // The folder holds the saved file and nothing else, so no temporary file stays behind.
    EXPECT_TRUE(QDir(root.native("C:\\")).entryList(QDir::Files) == QStringList { "msg.rtf" });

    RichTextBox other;
    ASSERT_TRUE(other.LoadFile("C:\\msg.rtf"));
    EXPECT_EQ(other.TextRTF(), box.TextRTF());

    // A folder that does not exist: nothing is written, the error says why.
    EXPECT_FALSE(box.SaveFile("C:\\missing\\msg.rtf"));
    EXPECT_FALSE(box.lastError().isEmpty());

    // A damaged file loads what could be read and reports failure.
    root.writeFile("C:\\bad.rtf", "{\\rtf1\\ansi part{{");
    EXPECT_FALSE(other.LoadFile("C:\\bad.rtf"));
    EXPECT_EQ(other.Text(), "part");
    // Text without a rich text header is refused and the box keeps "part". The damaged file above
    // did replace the content, and setTextRTF, unlike LoadFile, shows such text as it is.
    root.writeFile("C:\\plain.txt", "no rtf");
    EXPECT_FALSE(other.LoadFile("C:\\plain.txt"));
    EXPECT_EQ(other.Text(), "part");
}

TEST(RichTextRender, DrawsTheColouredBoldRunAndHighlightWhereTheBoxShowsThem)
{
    RichTextBox box;
    // The box has the same pixel size as the image below, and no frame that would shift its
    // content, so the two can be compared column by column.
    box.resize(400, 60);
    box.setFrameShape(QFrame::NoFrame);
    box.setTextRTF("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Liberation Sans;}}"
                   "{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}"
                   "\\pard\\f0\\fs40\\cf1\\b WWW\\cf0\\b0  then \\highlight2 lit\\highlight0  end\\par}");

    // Gives the first and last column holding a wanted pixel, or -1 and -1 if there is none. One
    // hit settles a column, so the inner loop stops there.
    const auto columns = [](const QImage &image, auto wanted) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (wanted(image.pixelColor(x, y))) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        }
        return std::pair { first, last };
    };
    // The limits are narrow so that edge pixels blended with the white background do not count.
    const auto isRed = [](const QColor &c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto isYellow = [](const QColor &c) { return c.red() > 240 && c.green() > 240 && c.blue() < 30; };

    // At 15 twips to the pixel, 400 by 60 pixels are 6000 by 900 twips. The drawing rectangle
    // below ends at 150 + 5850 = 6000, the right edge.
    QImage picture(400, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Drawn from 10 pixels in: the drawing rectangle starts at 150 twips, the page at 0.
    renderRichText(box, picture, QRect(150, 0, 5850, 900), QRect(0, 0, 6000, 900));
    const auto red = columns(picture, isRed);
    const auto lit = columns(picture, isYellow);
    // This also fails when no red was found, since the column is then -1.
    ASSERT_GE(red.first, 10);
    EXPECT_LT(red.first, 14);
    ASSERT_GT(lit.first, red.second);

    // The box shows the same layout, offset only by its margin.
    const QImage shown = box.viewport()->grab().toImage();
    const auto shownRed = columns(shown, isRed);
    const auto shownLit = columns(shown, isYellow);
    ASSERT_GE(shownRed.first, 0);
    ASSERT_GE(shownLit.first, 0);
    // The red run's left edge sets the shift between the two pictures; the other three edges must
    // then agree with it to within one pixel.
    const int offset = shownRed.first - red.first;
    EXPECT_NEAR(shownLit.first - lit.first, offset, 1);
    EXPECT_NEAR(shownLit.second - lit.second, offset, 1);
    EXPECT_NEAR(shownRed.second - red.second, offset, 1);

    // A page rectangle smaller than the drawing rectangle clips.
    QImage clipped(400, 60, QImage::Format_RGB32);
    clipped.fill(Qt::white);
    // A page 450 twips wide ends at pixel 30, which cuts the red letters and leaves the highlight
    // out entirely.
    renderRichText(box, clipped, QRect(0, 0, 6000, 900), QRect(0, 0, 450, 900));
    EXPECT_LT(columns(clipped, isRed).second, 30);
    EXPECT_EQ(columns(clipped, isYellow).first, -1);
}
