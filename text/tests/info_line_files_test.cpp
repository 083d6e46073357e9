#include "core/store.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "testing/test_root.h"
#include "text/info_line_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace info_line;

namespace {

class InfoLineFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        store().DataFolder = QStringLiteral("C:\\Data");
        store().IniFileName = QStringLiteral("news.ini");
        // Set to another file than news.ini on purpose, so a test can see writeLineKeys switch the
        // path to the data folder's own settings file.
        store().IniPath = QStringLiteral("C:\\Data\\chlogo.ini");
        for (const char *line : { "Info1", "Info3" })
            QDir().mkpath(root.native(QStringLiteral("C:\\Data\\") + QLatin1String(line)));
    }
    void TearDown() override { resetStore(); }

    QString key(const char *name)
    {
        return platform::profile::readString(
            QStringLiteral("C:\\Data\\news.ini"), "General", QLatin1String(name), "<none>", 256);
    }

    testing_support::TestRoot root;
};

} // namespace

TEST(InfoLineNames, KindsEndPointsSidecarsAndHeadlines)
{
    // The end-point name drops the last four characters and adds ".txt", whatever the real
    // extension is. "a.html" leaves "a." and so gives "a..txt"; "x" is shorter than four and
    // leaves nothing before ".txt". The kind ignores case.
    const struct {
        const char *file;
        Kind kind;
        const char *endPoint;
    } cases[] = {
        { "PROMO.RTF", Kind::Rtf, "PROMO.txt" },
        { "promo.rtf", Kind::Rtf, "promo.txt" },
        { "NEWS.UTF", Kind::Utf, "NEWS.txt" },
        { "news.utf", Kind::Utf, "news.txt" },
        { "NEWS0001.rss", Kind::Rss, "NEWS0001.txt" },
        { "a.html", Kind::Other, "a..txt" },
        { "x", Kind::Other, ".txt" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(kindOf(c.file), c.kind) << c.file;
        EXPECT_EQ(endPointFileName(c.file), c.endPoint) << c.file;
    }
    EXPECT_EQ(sidecarPath("C:\\Data\\Info1\\NEWS.UTF"), "C:\\Data\\Info1\\NEWS.INI");
    // Exact case: a lower-case extension has no sidecar of its own.
    EXPECT_EQ(sidecarPath("C:\\Data\\Info1\\news.utf"), "C:\\Data\\Info1\\news.utf");
    EXPECT_EQ(headlineFileName(0), "NEWS0000.rss");
    EXPECT_EQ(headlineFileName(99), "NEWS0099.rss");
}

TEST_F(InfoLineFiles, SidecarReadsTakeTheirCharactersAndSkipEmptyKeys)
{
    // A missing or empty key gives nullopt, not a default, so a caller can tell "not set" from 0
    // or false. Spaces around a value go, a three-digit size keeps its first two digits (120 reads
    // as 12), and bold is true for "7x" as well as "1".
    const struct {
        const char *body;
        Sidecar expected;
    } cases[] = {
        { "[General]\r\nIsUTF=1\r\nUTFFontName=Arial\r\nUTFFontColor= 255 \r\nUTFFontSize=20\r\n"
          "UTFFontBold=1\r\n",
            { 1, QStringLiteral("Arial"), QStringLiteral("255"), 20.0, true } },
        { "[General]\r\nUTFFontSize=100\r\nUTFFontBold=0\r\n",
            { std::nullopt, std::nullopt, std::nullopt, 10.0, false } },
        { "[General]\r\nUTFFontSize=120\r\nUTFFontName=\r\n",
            { std::nullopt, std::nullopt, std::nullopt, 12.0, std::nullopt } },
        { "[General]\r\nIsUTF=0\r\nUTFFontBold=7x\r\n",
            { 0, std::nullopt, std::nullopt, std::nullopt, true } },
        { "", {} },
    };
    for (const auto &c : cases) {
        root.writeFile("C:\\Data\\Info1\\A.INI", c.body);
        const Sidecar s = readSidecar("C:\\Data\\Info1\\A.INI");
        EXPECT_EQ(s.isUtf, c.expected.isUtf) << c.body;
        EXPECT_EQ(s.fontName, c.expected.fontName) << c.body;
        EXPECT_EQ(s.fontColor, c.expected.fontColor) << c.body;
        EXPECT_EQ(s.fontSize, c.expected.fontSize) << c.body;
        EXPECT_EQ(s.bold, c.expected.bold) << c.body;
    }
}

TEST_F(InfoLineFiles, SidecarWritesItsFiveKeysInOrder)
{
    ASSERT_TRUE(writeSidecar("C:\\Data\\Info1\\PROMO.INI", "DejaVu Sans", "65280", 20, true));
    // Compared as whole bytes, which fixes the key order, the CRLF line ends and the size written
    // without decimals.
    EXPECT_EQ(root.readFile("C:\\Data\\Info1\\PROMO.INI"),
        "[General]\r\nIsUTF=1\r\nUTFFontName=DejaVu Sans\r\nUTFFontColor=65280\r\n"
        "UTFFontSize=20\r\nUTFFontBold=1\r\n");
}

TEST_F(InfoLineFiles, UnicodeLinesSurviveAndOlderCodePageFilesStillRead)
{
    const QString text = QStringLiteral("Новости · 東京 · ünïcödé");
    const QByteArray bytes = utfFileBytes(text);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The closing CRLF ends the line and does not add an empty one after it.
    EXPECT_EQ(textLines(bytes), QStringList { text });
    EXPECT_EQ(textLines(bytes + "second\r\n"), QStringList({ text, "second" }));

    // No mark: the code page, so a Windows-made file keeps its accents.
    EXPECT_EQ(textLines("caf\xE9 \x80 5\r\nnext"),
        QStringList({ QString::fromUtf8("café € 5"), "next" }));
    // A headline has the same UTF-8 mark as a message but ends in a bare LF.
    const QByteArray headline = headlineFileBytes(text);
    EXPECT_EQ(headline, "\xEF\xBB\xBF" + text.toUtf8() + "\n");
    EXPECT_EQ(textLines("one\ntwo\r\nthree\n").constLast(), "three");
    // A mark followed by a line end is one empty line, not an empty list.
    EXPECT_EQ(textLines("\xEF\xBB\xBF\n"), QStringList { "" });
}

TEST_F(InfoLineFiles, EndPointIsTheFirstCommaDelimitedItem)
{
    // Reading stops at the first comma or line end and skips leading spaces. Quotes protect a
    // comma, so "-12, a" comes back whole without its quotes.
    const struct {
        const char *bytes;
        const char *read;
    } cases[] = {
        { "-350\r\n", "-350" },
        { "  -7,12\r\n", "-7" },
        { "\"-12, a\",x", "-12, a" },
        { "-90\r\n-5\r\n", "-90" },
        { "", "" },
    };
    for (const auto &c : cases) {
        root.writeFile("C:\\Data\\Info1\\A.txt", c.bytes);
        EXPECT_EQ(readEndPoint("C:\\Data\\Info1\\A.txt"), QString::fromLatin1(c.read)) << c.bytes;
    }
    // A missing file reads as "0", while an existing empty file reads as empty text.
    EXPECT_EQ(readEndPoint("C:\\Data\\Info1\\missing.txt"), "0");
    EXPECT_EQ(endPointFileBytes("-350"), "-350\r\n");
}

TEST_F(InfoLineFiles, LineKeysKeepTheTextAndHoldTheValueToItsRange)
{
    // Top and height keep their trimmed text in the file, while the store gets a 16-bit number:
    // 99999 becomes 32767, "30px" gives 30 and "abc" gives 0. Halves round to the even number, so
    // 12.5 gives 12 and 13.5 gives 14. Transparency differs: zero, a negative, a value such as 300
    // or no number at all turns into 255 in both places, while "255.4" stays as text and is stored
    // as 255.
    const struct {
        const char *top, *height, *trans;
        const char *transKey;
        int16_t topValue, heightValue;
        uint8_t transValue;
    } cases[] = {
        { "540", "40", "128", "128", 540, 40, 128 },
        { "99999", "12.5", "0", "255", 32767, 12, 255 },
        { "-70000", "13.5", "-3", "255", -32768, 14, 255 },
        { "abc", "30px", "300", "255", 0, 30, 255 },
        { " 7 ", "", "no number", "255", 7, 0, 255 },
        { "1", "2", "255.4", "255.4", 1, 2, 255 },
    };
    for (const auto &c : cases) {
        // The fields are positional and follow the order in which the keys are written, which is
        // checked at the end of the test.
        LineKeys keys { "1048592", "-420", c.top, c.height, "3", c.trans, "0", "255", "16711680",
            "http://feed.example/rss?a=1&b=2" };
        QString failed;
        ASSERT_TRUE(writeLineKeys(3, keys, "C:\\Data\\Info3\\PROMO.txt", &failed))
            << failed.toStdString();
        EXPECT_EQ(store().IniPath, "C:\\Data\\news.ini");
        EXPECT_EQ(key("InfoLine3Top"), QString::fromLatin1(c.top).trimmed()) << c.top;
        EXPECT_EQ(key("InfoLine3Height"), c.height[0] ? QString::fromLatin1(c.height) : "<none>");
        EXPECT_EQ(key("InfoLine3Trans"), c.transKey) << c.trans;
        EXPECT_EQ(store().InfoLine3Top, c.topValue) << c.top;
        EXPECT_EQ(store().InfoLine3Height, c.heightValue) << c.height;
        EXPECT_EQ(store().InfoLine3Trans, c.transValue) << c.trans;
    }
    // These values are the same in every round, so one check after the loop is enough.
    EXPECT_EQ(key("RTFNEWSCOLOR3"), "1048592");
    EXPECT_EQ(key("ENDPOINTRTF3"), "-420");
    EXPECT_EQ(key("InfoLine3Speed"), "3");
    EXPECT_EQ(key("ShowNewsbar3"), "0");
    EXPECT_EQ(key("MsgBGCol3"), "255");
    EXPECT_EQ(key("MsgBGColto3"), "16711680");
    EXPECT_EQ(key("RSSsite3"), "http://feed.example/rss?a=1&b=2");
    EXPECT_EQ(store().MsgbgColto3, "16711680");
    EXPECT_EQ(store().RSSSite3, "http://feed.example/rss?a=1&b=2");
    EXPECT_EQ(store().ENDPOINTRTF3, "-420");
    // The end point goes to its own file as well as to the settings key.
    EXPECT_EQ(root.readFile("C:\\Data\\Info3\\PROMO.txt"), "-420\r\n");
    // The ten keys, in the order they are written.
    const QString ini = platform::fromCodePage(root.readFile("C:\\Data\\news.ini"));
    QStringList order;
    // Only the text before the first equals sign is taken, so those inside the feed address do no
    // harm. The section line has none and stays whole.
    for (const QString &line : ini.split("\r\n", Qt::SkipEmptyParts))
        order << line.section('=', 0, 0);
    EXPECT_EQ(order,
        QStringList({ "[General]", "RTFNEWSCOLOR3", "ENDPOINTRTF3", "InfoLine3Top",
            "InfoLine3Height", "InfoLine3Speed", "InfoLine3Trans", "ShowNewsbar3", "MsgBGCol3",
            "MsgBGColto3", "RSSsite3" }));
}

TEST_F(InfoLineFiles, AnEndPointFileNotWrittenStopsBeforeTheLineKeys)
{
    QString failed;
    // The folder does not exist, so the end-point file cannot be made. The call reports that path
    // and leaves the line's keys unwritten.
    EXPECT_FALSE(writeLineKeys(1, { "0", "-5", "1", "2", "3", "4", "0", "0", "0", "" },
        "C:\\Data\\NoSuchFolder\\A.txt", &failed));
    EXPECT_EQ(failed, "C:\\Data\\NoSuchFolder\\A.txt");
    EXPECT_EQ(key("InfoLine1Top"), "<none>");
    // A line outside 1 to 4 has no keys.
    EXPECT_TRUE(writeLineKeys(5, {}, "C:\\Data\\Info1\\B.txt"));
    EXPECT_FALSE(QFile::exists(root.native("C:\\Data\\Info1\\B.txt")));
}
