#include "overlays_fixture.h"

#include "overlays/info_lines.h"
#include "overlays/news_bars.h"
#include "overlays/rich_text_picture.h"
#include "platform/rich_text_box.h"
#include "text/picture_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

using namespace overlays_testing;

namespace {

// White text, so that it shows over the black the line picture is keyed with.
QByteArray whiteRtf(const char *text)
{
    return QByteArray("{\\rtf1{\\colortbl;\\red255\\green255\\blue255;}\\cf1\\fs36 ") + text + "}";
}

QByteArray redRtf(const char *text)
{
    return QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs36 ") + text + "}";
}

// Columns of the picture holding a pixel of the text colour: white, or red.
QList<int> inkedColumns(const QImage &picture, bool red = false)
{
    QList<int> columns;
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            const QRgb p = picture.pixel(x, y);
            if (red ? qRed(p) > 150 && qGreen(p) < 60 : qGray(p) > 150) {
                columns << x;
                break;
            }
        }
    }
    return columns;
}

} // namespace

class InfoLinesTest : public OverlayTest {
protected:
    void message(int line, const QString &name, const QByteArray &bytes, const char *endPoint)
    {
        const QString folder = QStringLiteral("C:\\Data\\Info%1\\").arg(line);
        root.writeFile(folder + name, bytes);
        if (endPoint)
            root.writeFile(folder + name.left(name.size() - 4) + ".txt", endPoint);
    }
};

TEST_F(InfoLinesTest, TheRebuildDrawsEachUsedLinesFirstPairAndSkipsAnEmptyFolder)
{
    SettingsStore &s = store();
    s.InfoLine1show = 1;
    s.InfoLine2show = 1;
    s.InfoLine3show = 1;
    s.InfoLine1Height = 20;
    s.InfoLine3Height = 30;
    message(1, "a.rtf", whiteRtf("A"), "-120\r\n");
    message(1, "b.rtf", whiteRtf("B"), "-80,x\r\n");
    QDir().mkpath(root.native("C:\\Data\\Info2"));
    message(3, "c.rtf", whiteRtf("C"), nullptr); // no end point: length 0
    message(4, "d.rtf", whiteRtf("D"), "-10\r\n"); // line 4 is switched off
    InfoLines &lines = graphics().get<InfoLines>();
    lines.RefreshInfoLines();

    EXPECT_EQ(
        calls, (QStringList { "Pexor1.SetEndPoint 19 L1 122", "Pexor1.SetEndPoint 21 L3 2" }));
    EXPECT_EQ(lines.picInfoLine[0]->size(), QSize(240, 20));
    EXPECT_EQ(lines.picInfoLine[2]->height(), 30);
    EXPECT_EQ(lines.lines[0].endPoints, (QStringList { "-120", "-80" }));
    EXPECT_EQ(
        lines.lines[0].paths, (QStringList { "C:\\Data\\Info1\\a.rtf", "C:\\Data\\Info1\\b.rtf" }));
    EXPECT_TRUE(lines.skipped(2));
    EXPECT_FALSE(lines.lines[3].built);
    EXPECT_EQ(lines.pairsDrawn, 2);

    // The advance: message 1 and message 0 after it, the end still at 2 + L(0).
    calls.clear();
    lines.nextMessage(1);
    EXPECT_EQ(lines.lines[0].current, 1);
    EXPECT_EQ(calls, QStringList { "Pexor1.SetEndPoint 19 L1 122" });
    EXPECT_EQ(lines.picInfoLine[0]->width(), 200);
    lines.nextMessage(1);
    EXPECT_EQ(lines.lines[0].current, 0);

    // A line whose folder is empty is never started.
    calls.clear();
    graphics().get<NewsBars>().tmrFlashNews_START(1);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(InfoLinesTest, ThePairHoldsTheCurrentMessageFromTheLeftAndTheNextFromItsLength)
{
    SettingsStore &s = store();
    s.InfoLine1show = 1;
    s.InfoLine1Height = 24;
    message(1, "a.rtf", whiteRtf("I"), "-100\r\n");
    message(1, "b.rtf", redRtf("WWWWWWWWWWWWWWWWWWWW"), "-60\r\n");
    InfoLines &lines = graphics().get<InfoLines>();
    lines.RefreshInfoLines();
    const QImage first = lines.picInfoLine[0]->image();
    ASSERT_EQ(first.width(), 200);
    const QList<int> white = inkedColumns(first);
    const QList<int> red = inkedColumns(first, true);
    ASSERT_FALSE(white.isEmpty());
    ASSERT_FALSE(red.isEmpty());
    // "I" near the left edge, then the long next message from x = 100, cut at the picture's end:
    // no whole "W" more would fit.
    QFont font = QApplication::font();
    font.setPointSize(18);
    EXPECT_LT(white.last(), 20);
    EXPECT_GE(red.first(), 100);
    EXPECT_GT(red.last(), 200 - QFontMetrics(font).horizontalAdvance(QLatin1Char('W')));

    // The next pair: the current message from x = 0 over the whole picture, the first message
    // over it from the current one's length.
    lines.nextMessage(1);
    const QImage second = lines.picInfoLine[0]->image();
    ASSERT_EQ(second.width(), 160);
    EXPECT_LT(inkedColumns(second, true).first(), 10);
    const QList<int> moved = inkedColumns(second);
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_GE(moved.first(), 60);
    EXPECT_LT(moved.last(), 80);
}

TEST_F(InfoLinesTest, EachMessageKindLoadsItsTextAndFont)
{
    InfoLines &lines = graphics().get<InfoLines>();
    platform::RichTextBox &box = *lines.rtboxInfoline;
    root.writeFile("C:\\Data\\Info1\\NEWS0001.rss", "\xEF\xBB\xBFone\ntwo\nthr\xC3\xA9\xC3\xA9\n");
    root.writeFile("C:\\Data\\Info1\\m.rtf", "{\\rtf1 Rich}");
    root.writeFile("C:\\Data\\Info1\\u.UTF", "\xEF\xBB\xBF\xE0\xA4\x95 line\r\nsecond\r\n");
    root.writeFile("C:\\Data\\Info1\\u.INI",
        "[General]\r\nUTFFontName=Liberation Serif\r\nUTFFontColor=255\r\nUTFFontSize=100\r\n"
        "UTFFontBold=1\r\n");
    root.writeFile("C:\\Data\\Info1\\bare.UTF", "plain\r\n");
    root.writeFile("C:\\Data\\Info1\\eight.UTF", "eight\r\n");
    root.writeFile("C:\\Data\\Info1\\eight.INI", "[General]\r\nUTFFontSize=8\r\nUTFFontBold=0\r\n");
    root.writeFile("C:\\Data\\Info1\\x.bmp", "BM");
    struct Case {
        const char *file;
        QString text;
        double size;
        bool bold;
        int colour;
        QString font; // empty: not checked
    };
    // In order: a text-line message without settings keeps the font of the one before.
    const Case cases[] = {
        { "NEWS0001.rss", QStringLiteral("thréé"), 13, true, 16777215, {} },
        { "m.rtf", QStringLiteral("Rich"), -1, false, -1, {} },
        { "u.UTF", QString::fromUtf8("\xE0\xA4\x95 line"), 10, true, 255, "Liberation Serif" },
        { "bare.UTF", QStringLiteral("plain"), 10, true, 255, "Liberation Serif" },
        { "eight.UTF", QStringLiteral("eight"), 8, false, 255, "Liberation Serif" },
        { "x.bmp", QStringLiteral("eight"), 8, false, 255, {} }, // nothing loaded
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        lines.LoadInfoMessage(QStringLiteral("C:\\Data\\Info1\\") + c.file);
        EXPECT_EQ(box.Text(), c.text);
        box.selectAll();
        if (c.size > 0) {
            EXPECT_DOUBLE_EQ(box.SelFontSize(), c.size);
        }
        if (c.colour >= 0) {
            EXPECT_EQ(box.SelBold(), c.bold);
            EXPECT_EQ(box.SelColor(), c.colour);
        }
        if (!c.font.isEmpty()) {
            EXPECT_EQ(box.SelFontName(), c.font);
        }
    }
}

TEST_F(InfoLinesTest, EndPointsAreWholeNegative32BitNumbersAndAPairStaysWithin256MiB)
{
    const struct {
        const char *text;
        int64_t length;
    } ends[] = {
        { "-120", 120 }, { " -7 ", 7 }, { "0", 0 }, { "15", 0 }, // positive: none
        { "abc", 0 }, { "-2147483648", 2147483648 },
        { "-2147483649", 0 }, // beyond 32 bits: unreadable
    };
    for (const auto &e : ends)
        EXPECT_EQ(InfoLines::lengthOf(QString::fromLatin1(e.text)), e.length) << e.text;

    EXPECT_EQ(InfoLines::pairWidth(300, 200, 40), 500);
    const int64_t widest = (int64_t(256) << 20) / (40 * 4);
    EXPECT_EQ(InfoLines::pairWidth(2147483648, 2147483648, 40), widest);
}

// A colour is a 32-bit number: one that is no number, or too large for one, ends the rebuild
// with the error's number.
TEST_F(InfoLinesTest, AColourThatIsNoNumberEndsTheRebuildWithItsMessage)
{
    const struct {
        const char *colour;
        int error;
    } cases[] = { { "red", 13 }, { "1e300", 6 }, { "-1e300", 6 }, { "3e9", 6 } };
    SettingsStore &s = store();
    s.InfoLine1show = 1;
    s.InfoLine2show = 1;
    message(1, "a.rtf", whiteRtf("A"), "-10\r\n");
    message(2, "b.rtf", whiteRtf("B"), "-10\r\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.colour);
        s.RTFNEWSCOLOR1 = QString::fromLatin1(c.colour);
        messages.clear();
        calls.clear();
        graphics().get<InfoLines>().RefreshInfoLines();
        EXPECT_EQ(messages.texts(),
            QStringList { QStringLiteral("Error when Reading Info Lines RIL %1").arg(c.error) });
        EXPECT_TRUE(calls.isEmpty());
    }
}

// A text-line message whose colour is too large for a 32-bit number is a damaged message: its
// drawing ends with a line in DEBUG.txt, and the message before keeps its colour.
TEST_F(InfoLinesTest, ATextLineColourTooLargeForItsNumberEndsTheDrawingOfItsPair)
{
    InfoLines &lines = graphics().get<InfoLines>();
    root.writeFile("C:\\Data\\Info1\\u.UTF", "colour\r\n");
    for (const char *colour : { "1e300", "-1e300", "3e9" }) {
        SCOPED_TRACE(colour);
        root.writeFile(
            "C:\\Data\\Info1\\u.INI", QByteArray("[General]\r\nUTFFontColor=") + colour + "\r\n");
        root.writeFile("C:\\Data\\PlayLogs\\DEBUG.txt", QByteArray());
        QPalette before = lines.txtUnicodeInfo->palette();
        before.setColor(QPalette::Text, Qt::green);
        lines.txtUnicodeInfo->setPalette(before);
        EXPECT_THROW(lines.LoadInfoMessage("C:\\Data\\Info1\\u.UTF"), platform::RuntimeError);
        EXPECT_EQ(lines.txtUnicodeInfo->palette().color(QPalette::Text), QColor(Qt::green));

        store().InfoLine1show = 1;
        lines.RefreshInfoLines();
        EXPECT_TRUE(QString::fromLatin1(root.readFile("C:\\Data\\PlayLogs\\DEBUG.txt"))
                        .contains("Info line 1: "));
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

TEST_F(InfoLinesTest, ALineWithoutTablesShowsTheFormatMessageAndStaysStopped)
{
    SettingsStore &s = store();
    s.InfoLine2show = 1;
    message(2, "b.rtf", whiteRtf("B"), "-10\r\n");
    InfoLines &lines = graphics().get<InfoLines>();
    // Started before any rebuild: the first advance meets no tables.
    lines.advance(2);
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().value(0).startsWith("Info Line Format has changed... \r\nMake"));
    EXPECT_EQ(lines.SupressInofLines, 1);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(InfoLinesTest, TheScrollEnginesRichTextPictureStartsOneFrameWidthIn)
{
    store().FrameWidth = 50;
    platform::RichTextBox box;
    root.writeFile("C:\\Data\\s.rtf", whiteRtf("III"));
    ASSERT_TRUE(box.LoadFile("C:\\Data\\s.rtf"));
    PictureBox picture;
    picture.setBackColor(0);
    picture.resize(200, 30);
    picture.image().fill(Qt::white); // an old drawing the render clears first
    RenderRichTextToPicture(box, picture);
    const QList<int> ink = inkedColumns(picture.image());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.first(), 50);
    EXPECT_LT(ink.last(), 90);
}
