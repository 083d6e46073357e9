/*
 * Runs the HTTP client against small local servers and checks the reply it hands back, then the
 * two functions that build service URLs. The request tests set an answer on a server, fetch
 * through get(), which turns the callback into a return value, and compare the reply's flags,
 * bytes and error text. A reply keeps apart two kinds of failure: a server that answered with
 * something unusable, and no answer at all, which noResponse() reports.
 */
#include "core/http_get.h"
#include "testing/http_test_server.h"
#include "testing/wait_for.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <optional>

using testing_support::HttpTestServer;

namespace {

// Waits until the callback has stored a reply. If none comes in time the test is marked failed and
// an empty reply is returned, so the caller's checks still run without reading an unset optional.
HttpReply get(const QUrl &url, const HttpOptions &options)
{
    std::optional<HttpReply> result;
    QObject context;
    httpGet(url, options, &context, [&](const HttpReply &r) { result = r; });
    EXPECT_TRUE(testing_support::waitFor([&] { return result.has_value(); }));
    return result.value_or(HttpReply {});
}

// The host text goes in whole and no port is added here, so server.host() has to include it.
QUrl at(const HttpTestServer &server, const char *path = "/x")
{
    return QUrl(QStringLiteral("http://%1%2").arg(server.host(), QLatin1String(path)));
}

} // namespace

TEST(HttpGet, KeepsTheBodysBytesAndItsContentType)
{
    HttpTestServer server;
    HttpTestServer::Answer answer;
    answer.headers = { "Content-Type: text/xml; charset=iso-8859-1" };
    // A lone E9 byte is not valid UTF-8, so a body that passed through decoded text would come
    // back changed.
    answer.body = "caf\xE9\r\n";
    server.setAnswer(answer);
    const HttpReply r = get(at(server), {});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, "caf\xE9\r\n");
    EXPECT_EQ(r.contentType, "text/xml; charset=iso-8859-1");
}

TEST(HttpGet, TellsNoReplyFromAFailedOne)
{
    HttpTestServer server;
    HttpTestServer::Answer big;
    big.body = QByteArray(2000, 'x');
    server.setAnswer(big);
    HttpOptions limited;
    limited.maxBytes = 1000;
    // 2000 bytes against a limit of 1000: the reply fails as too large and hands over no partial
    // body, but it still counts as a response.
    const HttpReply tooLarge = get(at(server), limited);
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_TRUE(tooLarge.tooLarge);
    EXPECT_FALSE(tooLarge.noResponse());
    EXPECT_TRUE(tooLarge.bytes.isEmpty());

    HttpTestServer::Answer failing;
    failing.status = 503;
    failing.reason = "Service Unavailable";
    server.setAnswer(failing);
    const HttpReply status = get(at(server), {});
    EXPECT_EQ(status.status, 503);
    EXPECT_FALSE(status.noResponse());

    int closedPort = 0;
    {
        // The system picks a port for the probe, and the end of the block closes it, so the
        // request below meets a port that refuses connections.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const HttpReply refused
        = get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)), {});
    EXPECT_TRUE(refused.noResponse());
    EXPECT_FALSE(refused.error.isEmpty());
}

TEST(HttpGet, FollowsRedirectsOnlyWhenAsked)
{
    HttpTestServer target;
    HttpTestServer::Answer found;
    found.body = "moved here";
    target.setAnswer(found);
    HttpTestServer first;
    HttpTestServer::Answer moved;
    moved.status = 302;
    moved.reason = "Found";
    moved.headers = { "Location: " + at(target, "/new").toString().toLatin1() };
    first.setAnswer(moved);

    HttpOptions follow;
    follow.followRedirects = true;
    const HttpReply followed = get(at(first), follow);
    EXPECT_TRUE(followed.ok);
    EXPECT_EQ(followed.bytes, "moved here");
    // Only the redirected request reached the target, with the path taken from the Location
    // header.
    EXPECT_EQ(target.requestLines(), QStringList { "GET /new HTTP/1.1" });

    // Without the option the 302 itself is the reply, and it is not ok.
    const HttpReply kept = get(at(first), {});
    EXPECT_EQ(kept.status, 302);
    EXPECT_FALSE(kept.ok);
}

// An accepted address is trimmed, gets http when it names no scheme, and always shows its port, 80
// or 443 by default. A single trailing slash is allowed. User names, paths, other schemes, a
// missing host and ports outside 1 to 65535 give an invalid URL, whose text is empty.
TEST(HttpGet, ServiceAddresses)
{
    const struct {
        const char *address, *url;
    } cases[] = {
        { "relay.example", "http://relay.example:80/p" },
        { " 127.0.0.1:8080 ", "http://127.0.0.1:8080/p" },
        { "HTTPS://relay.example:444", "https://relay.example:444/p" },
        { "", "" },
        { "relay.example:0", "" },
        { "relay.example:70000", "" },
        { "user@relay.example", "" },
        { "relay.example/path", "" },
        { "http://relay.example/path", "" },
        { "x y", "" },
        { "http://relay.example:8080", "http://relay.example:8080/p" },
        { "https://relay.example", "https://relay.example:443/p" },
        { "https://relay.example:8443/", "https://relay.example:8443/p" },
        { "gopher://relay.example", "" },
        { "https://", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(httpServiceUrl(c.address, "/p").toString(), c.url) << c.address;
}

// Parameters stay in the order given, z before a, and an empty value still writes its name and
// equals sign. Characters that have a meaning in a URL are escaped inside values, a plus as %2B,
// and the accented letter becomes its two UTF-8 bytes, %C3%A9.
TEST(HttpGet, ServiceQueriesKeepTheirOrderAndEncodeEveryValue)
{
    const QUrl url = serviceRequest(QStringLiteral("svc.example:81"), QStringLiteral("/a.asp"),
        { { "z", QStringLiteral("a b&c=d") }, { "a", QStringLiteral("x@y#\u00e9+/?") },
            { "m", QString() } });
    EXPECT_EQ(url.toString(QUrl::FullyEncoded),
        "http://svc.example:81/a.asp?z=a%20b%26c%3Dd&a=x%40y%23%C3%A9%2B%2F%3F&m=");
    EXPECT_FALSE(serviceRequest(QString(), QStringLiteral("/a.asp"), { { "k", "v" } }).isValid());
}

TEST(HttpGet, AFailuresTextNeverCarriesTheAddress)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    HttpTestServer silent;
    silent.setAnswer(HttpTestServer::silent());
    HttpOptions quick;
    quick.timeoutMs = 200;
    // Three ways to get no reply: a refused connection, a server that stays silent past the 200 ms
    // limit, and a host name under the reserved invalid domain. The error text must show neither
    // the path nor the query, since a query can hold a password.
    for (const QUrl &url : { QUrl(QStringLiteral("http://127.0.0.1:%1/l?passwd=s3cret").arg(port)),
             QUrl(QStringLiteral("http://%1/l?passwd=s3cret").arg(silent.host())),
             QUrl(QStringLiteral("http://no-such-host.invalid/l?passwd=s3cret")) }) {
        const HttpReply r = get(url, quick);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.noResponse());
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_FALSE(r.error.contains("s3cret")) << r.error.toStdString();
        EXPECT_FALSE(r.error.contains("/l")) << r.error.toStdString();
    }
    // The silent server did receive its request, once, so that case failed by waiting and not by
    // connecting.
    EXPECT_EQ(silent.requestLines().size(), 1);
}
