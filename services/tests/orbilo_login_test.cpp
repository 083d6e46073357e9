/*
 * Logs in through the streaming login form against a loopback HTTP server and checks where each
 * reply leads: a call on the output player, a message, a longer console caption, and a form that
 * closes or stays open. The fixture points the store at the server and loads an output window
 * whose player journals its calls; open() and login() then work the form as a user would. Journal,
 * messages and request lines add up within a test, so the table-driven tests clear the first two
 * before each case and count the third as a running total.
 */
#include "services_fixture.h"

#include "services/frmOrbiloLogin.h"
#include "testing/output_window_fake.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>

using namespace services_testing;

namespace {

// Lies in the DataFolder that ServicesTest sets, and is expected as the last argument of both
// StartBroadcast and StartBroadcastPush.
const char *const kProfile = "C:\\Data\\profile.prx";

class OrbiloLoginTest : public ServicesTest {
protected:
    OrbiloLoginTest()
    {
        // The server's port is known only at run time, so the host is taken from the running
        // server.
        store().StreamServiceHost = service.host();
        platform::windows::registerWindow(QStringLiteral("frmMovieData"), [] {
            auto *console = new QWidget;
            console->setWindowTitle(QStringLiteral("Console"));
            return console;
        });
        // The factory given to output sets player; the tests read player->calls without a null
        // check, so the window has to be loaded before they start.
        output.load();
    }

    frmOrbiloLogin *open()
    {
        auto *w = qobject_cast<frmOrbiloLogin *>(
            platform::windows::load(QStringLiteral("frmOrbiloLogin")));
        // Keeps the case in which the server never answers short; a test with a slow reply has to
        // raise it after open().
        w->timeoutMilliseconds = 300;
        w->show();
        return w;
    }
    void login(frmOrbiloLogin *w, const QString &user, const QString &password)
    {
        w->Text1->setText(user);
        w->Text2->setText(password);
        bool finished = false;
        // Connected before the click, because a login that needs no network, such as one without a
        // host, may finish inside click() and its signal would be missed.
        QObject::connect(w, &frmOrbiloLogin::loginFinished, [&] { finished = true; });
        w->Command1->click();
        // A failed ASSERT leaves only login(), so the calling test still runs its own checks after
        // a timeout.
        ASSERT_TRUE(waitFor([&] { return finished; }));
    }
    QString consoleTitle() const
    {
        return platform::windows::load(QStringLiteral("frmMovieData"))->windowTitle();
    }
    bool isOpen() const { return platform::windows::isLoaded(QStringLiteral("frmOrbiloLogin")); }

    // Declared before output, so its null initialiser has run before the factory that captures
    // this can assign it.
    RecordingPlayer *player = nullptr;
    output_fake::Registration output { [this] { return player = new RecordingPlayer; } };
};

} // namespace

TEST_F(OrbiloLoginTest, EachModeStartsItsBroadcastOrRefuses)
{
    const QString refused = QStringLiteral("Invalid User ID or Password or Internet not connected");
    const QString notRtmp = QStringLiteral("The streaming server address is not an RTMP address");
    const QString push = QStringLiteral("StartBroadcastPush %1|||") + kProfile;
    enum class Serve { Reply, Error, Never, NoHost };
    const struct {
        const char *what;
        Serve serve;
        const char *body;
        QStringList messages, calls;
        const char *captionAdded;
        bool closes;
    } cases[] = {
        { "direct", Serve::Reply, "OK DIRECT 10.0.0.5",
            { "Your IP address and Port for Streaming is http://10.0.0.5:6677" },
            { QStringLiteral("StartBroadcast 6677 ") + kProfile },
            " Streaming from http://10.0.0.5:6677", true },
        { "virtual device", Serve::Reply, "OK!VIRTUA", {}, { "StartCapture VIR||" }, "", true },
        { "push", Serve::Reply, "OK rtmp://127.0.0.1:1935/live/s", {},
            { push.arg("rtmp://127.0.0.1:1935/live/s") }, "", true },
        { "push, secure, any case", Serve::Reply, "OK RTMPS://cdn.example/app/k", {},
            { push.arg("RTMPS://cdn.example/app/k") }, "", true },
        { "push without a scheme", Serve::Reply, "OK cdn.example:1935/app/k", {},
            { push.arg("rtmp://cdn.example:1935/app/k") }, "", true },
        { "OK alone", Serve::Reply, "OK", { notRtmp }, {}, "", false },
        { "another scheme", Serve::Reply, "OK http://cdn.example/app", { notRtmp }, {}, "", false },
        { "a blank", Serve::Reply, "OK rtmp://cdn.example/app k", { notRtmp }, {}, "", false },
        { "a control character", Serve::Reply, "OK rtmp://cdn.example/\x01k", { notRtmp }, {}, "",
            false },
        { "refused", Serve::Reply, "NO DIRECT 10.0.0.5", { refused }, {}, "", false },
        { "error page", Serve::Error, "OK DIRECT 10.0.0.5", { refused }, {}, "", false },
        { "no answer in time", Serve::Never, "", { refused }, {}, "", false },
        { "no host", Serve::NoHost, "", { refused }, {}, "", false },
    };
    // Checked in the fixture's destructor, after the last case, against the messages, Qt's log and
    // the debug trace.
    secrets << QStringLiteral("s3cr3t-pw");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        player->calls.clear();
        // Set again for each case, since the case without a host leaves it empty.
        store().StreamServiceHost = c.serve == Serve::NoHost ? QString() : service.host();
        HttpTestServer::Answer answer = HttpTestServer::body(c.body);
        // The body is still a valid "OK DIRECT" reply, so the refusal can come only from the
        // status.
        if (c.serve == Serve::Error)
            answer.status = 500;
        answer.never = c.serve == Serve::Never;
        service.setAnswer(answer);
        const QString caption = consoleTitle();
        frmOrbiloLogin *w = open();
        login(w, QStringLiteral("st 1"), QStringLiteral("s3cr3t-pw"));
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(player->calls, c.calls);
        EXPECT_EQ(consoleTitle(), caption + QLatin1String(c.captionAdded));
        EXPECT_EQ(isOpen(), !c.closes);
        // After a refusal the form stays open with its fields enabled for another try. It is
        // unloaded here so that the next case starts from a new form; w is not touched when the
        // login has closed it.
        if (!c.closes) {
            EXPECT_TRUE(w->Text1->isEnabled());
            EXPECT_TRUE(w->Text2->isEnabled());
            platform::windows::unload(QStringLiteral("frmOrbiloLogin"));
        }
    }
    // The blank in "st 1" has to arrive as %20, or it would split the request line.
    EXPECT_EQ(service.requestLines().value(0),
        "GET /stream/clogin2.asp?userid=st%201&passwd=s3cr3t-pw HTTP/1.1");
    // Thirteen cases, less the one without a host, which sends nothing. The unanswered one counts,
    // as the server notes a request before it decides how to reply.
    EXPECT_EQ(service.requestLines().size(), 12);
}

TEST_F(OrbiloLoginTest, ASecondDirectLoginAppendsTheCaptionAgain)
{
    service.setAnswer(HttpTestServer::body("OK DIRECT host.example"));
    EXPECT_EQ(consoleTitle(), "Console");
    login(open(), QStringLiteral("a"), QStringLiteral("b"));
    // The first login closed its form, so open() loads another one, while the console window and
    // its caption live on.
    login(open(), QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(consoleTitle(),
        "Console Streaming from http://host.example:6677 Streaming from http://host.example:6677");
    EXPECT_EQ(store().StreamAddress, "host.example");
}

TEST_F(OrbiloLoginTest, TheTestAccountStartsTheDirectBroadcastWithoutAsking)
{
    // The hash covers the UTF-8 bytes, in which the umlaut is the pair C3 B6, and toHex() writes
    // lower-case digits. The upper-case case below shows that the stored text is compared exactly.
    const QByteArray hash
        = QCryptographicHash::hash("pa55 w\xC3\xB6rd", QCryptographicHash::Sha256).toHex();
    const struct {
        const char *what, *user, *password;
        QByteArray hash;
        bool local;
    } cases[] = {
        { "the account", "tester", "pa55 w\u00f6rd", hash, true },
        { "another password", "tester", "pa55 word", hash, false },
        { "the user in another case", "Tester", "pa55 w\u00f6rd", hash, false },
        { "an upper-case hash", "tester", "pa55 w\u00f6rd", hash.toUpper(), false },
        // Neither a leading number nor none: "abc" is not "0".
        { "no digits", "tester", "abc",
            QCryptographicHash::hash("0", QCryptographicHash::Sha256).toHex(), false },
        { "no account", "", "", QByteArray(), false },
    };
    // Logins that don't match the test account go on to the service and are refused there, so no
    // broadcast can come from them.
    service.setAnswer(HttpTestServer::body("NO"));
    // The common start of both passwords typed below, so one entry covers the two.
    secrets << QStringLiteral("pa55");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Written before open(), so the form finds this case's hash whether it reads the settings
        // on loading or on the click.
        root.writeFile(QStringLiteral("C:\\Data\\Kel.ini"),
            "[General]\r\nStreamTestUser=tester\r\nStreamTestPasswordHash=" + c.hash + "\r\n");
        messages.clear();
        player->calls.clear();
        const qsizetype sent = service.requestLines().size();
        frmOrbiloLogin *w = open();
        w->Text1->setText(QString::fromUtf8(c.user));
        w->Text2->setText(QString::fromUtf8(c.password));
        bool finished = false;
        QObject::connect(w, &frmOrbiloLogin::loginFinished, [&] { finished = true; });
        w->Command1->click();
        // No wait here: the broadcast has to be started and the form closed by the time click()
        // returns. Unlike a direct login through the service, this one leaves the console caption
        // alone.
        if (c.local) {
            EXPECT_EQ(
                player->calls, QStringList { QStringLiteral("StartBroadcast 6677 ") + kProfile });
            EXPECT_FALSE(isOpen());
            EXPECT_TRUE(messages.texts().isEmpty());
            EXPECT_EQ(consoleTitle(), "Console");
        } else {
            ASSERT_TRUE(waitFor([&] { return finished; }));
            EXPECT_TRUE(player->calls.isEmpty());
            // Exactly one more request shows that the local check failed and the service was asked
            // instead.
            EXPECT_EQ(service.requestLines().size(), sent + 1);
            platform::windows::unload(QStringLiteral("frmOrbiloLogin"));
        }
    }
}

TEST_F(OrbiloLoginTest, OKWaitsForTheOpenLoginAndWithoutAnOutputNothingStarts)
{
    HttpTestServer::Answer late = HttpTestServer::body("OK DIRECT 10.0.0.5");
    late.delay = std::chrono::milliseconds(300);
    service.setAnswer(late);
    // With the output window gone, even a direct reply has no player to start.
    platform::windows::unload(QStringLiteral("frmPlay"));
    frmOrbiloLogin *w = open();
    // Replaces the 300 ms from open(), which equals the server's delay and could end the login
    // before the reply arrives.
    w->timeoutMilliseconds = 20000;
    w->Command1->click();
    EXPECT_FALSE(w->Text1->isEnabled());
    // Clicked while the first login is still waiting; the single request counted below shows that
    // it started no second one.
    w->Command1->click();
    ASSERT_TRUE(waitFor([&] { return !isOpen(); }));
    EXPECT_EQ(service.requestLines().size(), 1);
    // The login must not load the output window again by itself.
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmPlay")));
}
