/*
 * Checks the text side of a headline update without any network. relayRequest builds the address
 * to ask; for the reply, charsetOf picks the charset, decode turns bytes into text, titleLines
 * selects the lines with titles and headlineOf strips each to what is shown.
 */
#include "text/rss_headlines.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace rss;

TEST(RssHeadlines, CharsetFromTheContentType)
{
    // The name comes back in lower case, without quotes of either kind or spaces around the equals
    // sign, and a parameter after it is ignored. With no charset named the result is utf-8.
    const struct {
        const char *contentType, *charset;
    } cases[] = {
        { "text/xml; charset=iso-8859-1", "iso-8859-1" },
        { "text/xml; Charset=\"UTF-8\"", "utf-8" },
        { "text/xml;charset = 'Windows-1252' ; format=flowed", "windows-1252" },
        { "application/rss+xml", "utf-8" },
        { "", "utf-8" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(charsetOf(c.contentType), c.charset) << c.contentType;
}

TEST(RssHeadlines, DecodesTheNamedCharsetAndRefusesAnUnknownOne)
{
    EXPECT_EQ(decode("caf\xE9", "iso-8859-1"), QString::fromUtf8("café"));
    EXPECT_EQ(decode("\x80 5", "windows-1252"), QString::fromUtf8("€ 5"));
    EXPECT_EQ(decode("\xEF\xBB\xBF\xD0\x9C\xD0\xB8\xD1\x80", "utf-8"), QString::fromUtf8("Мир"));
    // nullopt keeps an unknown charset apart from a reply that is merely empty.
    EXPECT_EQ(decode("x", "x-no-such-charset"), std::nullopt);
}

TEST(RssHeadlines, TitleLinesAndTheirHeadlines)
{
    const QString reply = QStringLiteral("<rss><channel>\r\n"
                                         "  <title>Station feed</title>\r\n"
                                         "<item>\n"
                                         "\t<title><![CDATA[Rain & wind]]></title>\r\n"
                                         "<TITLE>Upper Case</TITLE>\n"
                                         "<title></title>\n"
                                         "<link>http://x</link>\n"
                                         "<title>\tTabbed\t title</title>\r\n");
    const QStringList lines = titleLines(reply);
    // The item and link lines are dropped, but the empty title counts, so five lines remain.
    ASSERT_EQ(lines.size(), 5);
    QStringList headlines;
    for (const QString &line : lines)
        headlines << headlineOf(line);
    // Upper-case tags count as title lines but stay in the text; no CR is left over.
    EXPECT_EQ(headlines,
        QStringList(
            { "Station feed", "Rain & wind", "<TITLE>Upper Case</TITLE>", "", "Tabbed title" }));
}

TEST(RssHeadlines, AtMostAHundredTitles)
{
    QString reply;
    for (int i = 0; i < 250; ++i)
        reply += QStringLiteral("<title>Item %1</title>\n").arg(i);
    const QStringList lines = titleLines(reply);
    // The first hundred are kept, so the last one is number 99 counted from 0.
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(headlineOf(lines.last()), "Item 99");
}

TEST(RssHeadlines, TheFeedTravelsAsOneQueryValue)
{
    // Each feed holds something that would break a plain query: an ampersand, a hash, a space or
    // letters outside ASCII.
    const char *const feeds[] = {
        "http://news.example/rss?cat=a&lang=en",
        "http://news.example/feed#top",
        "http://news.example/my feed.xml",
        "плохо&ok=1",
    };
    for (const char *feed : feeds) {
        const QUrl url = relayRequest("relay.example:8080", QString::fromUtf8(feed));
        ASSERT_TRUE(url.isValid()) << feed;
        EXPECT_EQ(url.path(), "/software-rss/index.asp");
        // Fully encoded, an ampersand inside the feed is %26, so splitting at "&" gives just the
        // two parameters.
        const QString query = url.query(QUrl::FullyEncoded);
        const QStringList pairs = query.split('&');
        ASSERT_EQ(pairs.size(), 2) << query.toStdString();
        EXPECT_EQ(pairs[1], "id=2");
        ASSERT_TRUE(pairs[0].startsWith("url="));
        EXPECT_EQ(QUrl::fromPercentEncoding(pairs[0].mid(4).toLatin1()), QString::fromUtf8(feed));
        EXPECT_FALSE(url.toString(QUrl::FullyEncoded).contains('#')) << feed;
    }
}
