/*
 * Runs the editor's RSS update against a local HTTP server in the relay's place and checks which
 * headline files remain in Info1. A test sets the server's answer, calls update() to press the
 * button and wait, then looks at the files, messages and request lines. SetUp leaves two old
 * headline files: a good reply must remove or replace both, and a failure must leave both as they
 * were.
 */
#include "text/tests/editor_fixture.h"

#include "core/http_get.h"
#include "testing/http_test_server.h"
#include "testing/wait_for.h"

#include <QTcpServer>

#include <functional>

using testing_support::HttpTestServer;
using testing_support::waitFor;

namespace {

const QByteArray kOld = "\xEF\xBB\xBF"
                        "Yesterday\n";

class RssUpdateTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(relay.listening());
        store().RSSRelayHost = relay.host();
        root.writeFile(file("Info1\\NEWS0000.rss"), kOld);
        // The upper-case extension shows whether old headlines are found regardless of case.
        root.writeFile(file("Info1\\OLD0001.RSS"), kOld);
        e = editor();
        e->EditLine(1);
        e->txtURL->setText("http://news.example/feed.xml");
    }

    // Presses "Update" and waits for the reply to be handled.
    void update()
    {
        // The button is disabled while a request runs, so its return to enabled marks the end. The
        // disabled state is checked right after the click, before the event loop can handle a
        // reply.
        e->Command13->click();
        EXPECT_FALSE(e->Command13->isEnabled()) << "one request at a time";
        ASSERT_TRUE(waitFor([this] { return e->Command13->isEnabled(); }));
    }

    void answer(int status, const QByteArray &body,
        const QByteArray &contentType = "text/xml; charset=utf-8")
    {
        HttpTestServer::Answer a;
        a.status = status;
        a.reason = status == 200 ? "OK" : "Internal Server Error";
        a.headers = { "Content-Type: " + contentType };
        a.body = body;
        relay.setAnswer(a);
    }

    // The old bytes must be unchanged and no second headline may exist, which also rules out a
    // half-finished replacement.
    bool oldHeadlinesKept() const
    {
        return root.readFile(file("Info1\\NEWS0000.rss")) == kOld
            && root.readFile(file("Info1\\OLD0001.RSS")) == kOld && !exists("Info1\\NEWS0001.rss");
    }

    HttpTestServer relay;
    // A plain pointer to the open editor window; it must not be used after a test has closed that
    // window.
    frmEditRTFNews *e = nullptr;
};

} // namespace

TEST_F(RssUpdateTest, TheRelayGetsTheFeedAsOneQueryValue)
{
    answer(200, "<title>x</title>\n");
    const char *const feeds[] = {
        "http://news.example/rss?cat=a&lang=en",
        "http://news.example/feed#latest",
        "http://news.example/my local feed.xml",
    };
    for (const char *feed : feeds) {
        e->txtURL->setText(QString::fromLatin1(feed));
        update();
        const QString line = relay.requestLines().constLast();
        // The second word of the request line. A feed's space sent unencoded would cut the target
        // short here.
        const QString target = line.section(' ', 1, 1);
        ASSERT_TRUE(target.startsWith("/software-rss/index.asp?url=")) << line.toStdString();
        ASSERT_TRUE(target.endsWith("&id=2")) << line.toStdString();
        // 28 is the length of the path with "?url=" and 5 that of "&id=2"; what lies between is
        // the encoded feed.
        const QString value = target.mid(28, target.size() - 28 - 5);
        EXPECT_EQ(QUrl::fromPercentEncoding(value.toLatin1()), feed) << line.toStdString();
    }
    // One request for each feed, with no repeats.
    EXPECT_EQ(relay.requestLines().size(), 3);
}

TEST_F(RssUpdateTest, HeadlinesReplaceTheOldOnesByteForByte)
{
    // The reply is Latin-1 with CRLF line ends, while the files are UTF-8 with LF: the byte E9
    // must arrive as C3 A9.
    answer(200,
        "<rss>\r\n<title>Station</title>\r\n<item>\r\n<title><![CDATA[Rain & wind]]></title>\r\n"
        "<title>Caf\xE9 opens</title>\r\n</rss>\r\n",
        "text/xml; charset=\"ISO-8859-1\"");
    update();
    EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
    EXPECT_EQ(root.readFile(file("Info1\\NEWS0000.rss")),
        "\xEF\xBB\xBF"
        "Station\n");
    EXPECT_EQ(root.readFile(file("Info1\\NEWS0001.rss")),
        "\xEF\xBB\xBF"
        "Rain & wind\n");
    EXPECT_EQ(root.readFile(file("Info1\\NEWS0002.rss")),
        "\xEF\xBB\xBF"
        "Caf\xC3\xA9 opens\n");
    EXPECT_FALSE(exists("Info1\\NEWS0003.rss"));
    EXPECT_FALSE(exists("Info1\\OLD0001.RSS")) << "old headlines go whatever their case";
    EXPECT_EQ(e->File1->count(), 3);
}

TEST_F(RssUpdateTest, AReplyWithoutTitlesLeavesNoHeadlines)
{
    answer(200, "<rss></rss>\n");
    update();
    // A good reply without titles still clears the old headlines, unlike a failure.
    EXPECT_EQ(QDir(root.native(file("Info1"))).entryList(QDir::Files), QStringList {});
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(RssUpdateTest, FailuresKeepTheOldHeadlinesAndSayWhy)
{
    int closedPort = 0;
    {
        // Listening without a port number gets a free one. The probe closes at the end of the
        // block, so a connection to that port is then refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const struct {
        const char *name;
        std::function<void()> arrange;
        const char *message;
    } cases[] = {
        { "refused", [&] { store().RSSRelayHost = QStringLiteral("127.0.0.1:%1").arg(closedPort); },
            "Internet not connected!" },
        { "time-out",
            [&] {
                HttpTestServer::Answer slow;
                slow.body = "<title>late</title>\n";
                // Ten times the 300 ms limit set below, so the time-out comes first.
                slow.delay = std::chrono::milliseconds(3000);
                relay.setAnswer(slow);
                e->rssTimeoutMs = 300;
            },
            "Internet not connected!" },
        { "status", [&] { answer(500, "<title>error page</title>\n"); }, "status 500" },
        { "oversize",
            [&] {
                // The body is over 5000 bytes against a limit of 1000, and its title must not
                // become a headline.
                answer(200, QByteArray(5000, 'x') + "\n<title>big</title>\n");
                e->rssMaxBytes = 1000;
            },
            "larger than 1000 bytes" },
        { "charset", [&] { answer(200, "<title>x</title>\n", "text/xml; charset=x-martian"); },
            "\"x-martian\" is unknown" },
    };
    for (const auto &c : cases) {
        // Each case changes one of these settings, so they are put back before the next is
        // arranged.
        store().RSSRelayHost = relay.host();
        e->rssTimeoutMs = 30000;
        e->rssMaxBytes = 4 * 1024 * 1024;
        messages.clear();
        c.arrange();
        update();
        ASSERT_EQ(messages.texts().size(), 1) << c.name;
        EXPECT_TRUE(messages.texts()[0].contains(QLatin1String(c.message)))
            << c.name << ": " << messages.texts()[0].toStdString();
        EXPECT_TRUE(oldHeadlinesKept()) << c.name;
    }
}

TEST_F(RssUpdateTest, NoRelaySetNamesTheSetting)
{
    store().RSSRelayHost.clear();
    // Clicked directly, not through update(), which expects the button to be disabled by a running
    // request. Here none is started.
    e->Command13->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("RSSRelayHost"));
    EXPECT_TRUE(e->Command13->isEnabled());
    EXPECT_TRUE(relay.requestLines().isEmpty());
}

TEST_F(RssUpdateTest, ClosingTheEditorDropsTheReply)
{
    HttpTestServer::Answer slow;
    slow.body = "<title>late</title>\n";
    slow.delay = std::chrono::milliseconds(400);
    relay.setAnswer(slow);
    e->Command13->click();
    // Closing must happen with the request under way, so wait until the relay has received it.
    ASSERT_TRUE(waitFor([this] { return !relay.requestLines().isEmpty(); }));
    e->Command2->click();
    // Carries out the deferred deletion now, so the editor is gone before the late reply arrives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The relay answers one request after the other: once a later one is answered, the late
    // reply has been sent and has come to nothing.
    QObject probe;
    bool answered = false;
    relay.setAnswerFor("/probe", HttpTestServer::body("x"));
    httpGet(QUrl("http://" + relay.host() + "/probe"), 5000, &probe,
        [&](const HttpReply &) { answered = true; });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    // Lets anything still queued run, so a late effect would show in the checks below.
    testing_support::flushPostedEvents();
    EXPECT_FALSE(platform::windows::isLoaded("frmEditRTFNews"));
    EXPECT_TRUE(oldHeadlinesKept());
    EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
}
