/*
 * Drives PollResult against a local HTTP server and checks what reaches the store, the text box
 * and the callback. A call to tmrPOLL_Timer stands for one timer tick; the request then runs
 * asynchronously, so tests wait until requestFinished has raised the finished counter before they
 * look at results. The store is shared by the whole process, so the fixture resets it before and
 * after each test.
 */
#include "playout/poll_result.h"

#include "core/store.h"
#include "testing/http_test_server.h"
#include "testing/wait_for.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::HttpTestServer;
using testing_support::waitFor;

namespace {

class PollResultTest : public ::testing::Test {
protected:
    PollResultTest()
    {
        resetStore();
        // The members are already built when this body runs, so the server can give its host here.
        store().PollServiceHost = service.host();
        store().JOVAKID = QStringLiteral("ch 7&x");
    }
    ~PollResultTest() override { resetStore(); }

    // One request answered with reply, waited for.
    void poll(const QByteArray &reply)
    {
        service.setAnswer(HttpTestServer::body(reply));
        // Taken before the tick, so the wait is for this request's end even when earlier ones have
        // been counted.
        const int before = finished;
        result.tmrPOLL_Timer();
        ASSERT_TRUE(waitFor([&] { return finished > before; }));
    }

    // Declared before result because its callback writes to handed; members are destroyed in
    // reverse, so result goes first.
    HttpTestServer service;
    QLineEdit Text1;
    QList<QPoint> handed;
    PollResult result { &Text1, [this](int yes, int no) { handed << QPoint(yes, no); } };
    int finished = 0;
    QMetaObject::Connection counting
        = QObject::connect(&result, &PollResult::requestFinished, [this] { ++finished; });
};

} // namespace

TEST_F(PollResultTest, RepliesSetTheCountsTheyCarryAndHandBothOver)
{
    // The store is not reset between rows, so each expectation builds on the row before:
    // "xpolly=40&polln=1" keeps the 5 set by the previous reply.
    const struct {
        const char *reply;
        int yes, no;
    } cases[] = {
        { "polly=12&polln=7", 12, 7 },
        { "polly=5", 5, 7 }, // no "polln" pair: the no count stays
        { "polly=5&polln=9", 5, 9 },
        { "xpolly=40&polln=1", 5, 1 },
        { "polly=32767&polln=-32768", 32767, -32768 },
        { "polly=32768&polln=70000", 32767, -32768 }, // beyond 16 bits: both stay
        { "polly=abc&polln= 8 ", 32767, 8 },
        { "polly=2.5&polln=3.5", 2, 4 }, // rounded halves to even
        { "<html>error</html>", 2, 4 },
    };
    store().PollNoCount = 7;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        handed.clear();
        poll(c.reply);
        EXPECT_EQ(store().PollYesCount, c.yes);
        EXPECT_EQ(store().PollNoCount, c.no);
        // The callback runs once per reply with both counts, even when the reply changed neither.
        EXPECT_EQ(handed, QList<QPoint> { QPoint(c.yes, c.no) });
        EXPECT_EQ(Text1.text(), QString::fromUtf8(c.reply));
    }
    // The id "ch 7&x" must be percent-encoded, or its "&" would end the userid parameter.
    EXPECT_EQ(service.requestLines().value(0), "GET /getpollscore.asp?userid=ch%207%26x HTTP/1.1");
}

TEST_F(PollResultTest, FailuresAndNoHostLeaveTheCountsAlone)
{
    store().PollYesCount = 3;
    store().PollNoCount = 4;
    HttpTestServer::Answer error = HttpTestServer::body("polly=99&polln=99");
    error.status = 500;
    error.reason = "Internal Server Error";
    service.setAnswer(error);
    result.tmrPOLL_Timer();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));

    service.setAnswer(HttpTestServer::silent());
    // Cuts short the wait for the silent server; the timeout also counts as a finished request.
    result.timeoutMilliseconds = 150;
    result.tmrPOLL_Timer();
    ASSERT_TRUE(waitFor([&] { return finished == 2; }));
    EXPECT_FALSE(result.requestOpen());

    for (const char *host : { "", "ftp://x", "a b" }) {
        store().PollServiceHost = QString::fromLatin1(host);
        result.tmrPOLL_Timer();
        EXPECT_FALSE(result.requestOpen()) << host;
    }
    // Only the error and the timeout reached the server; the three hosts sent nothing.
    EXPECT_EQ(service.requestLines().size(), 2);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(store().PollYesCount, 3);
    EXPECT_EQ(store().PollNoCount, 4);
}

TEST_F(PollResultTest, OneRequestAtATimeAndTheTimersKeepTicking)
{
    HttpTestServer::Answer late = HttpTestServer::body("polly=1&polln=2");
    late.delay = std::chrono::milliseconds(600);
    service.setAnswer(late);
    QTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    result.tmrPOLL_Timer();
    EXPECT_TRUE(result.requestOpen());
    // Ticks of the poll timer while the reply is late send nothing more.
    result.tmrPOLL_Timer();
    result.tmrPOLL_Timer();
    ASSERT_TRUE(waitFor([&] { return finished == 1; }));
    // A 600 ms delay has room for about twelve 50 ms ticks; six prove that the event loop was not
    // blocked, with slack for a slow machine.
    EXPECT_GE(ticks, 6);
    EXPECT_EQ(service.requestLines().size(), 1);
    EXPECT_EQ(handed, QList<QPoint> { QPoint(1, 2) });
    // The next tick after the reply goes out again.
    poll("polly=3");
    EXPECT_EQ(service.requestLines().size(), 2);
}
