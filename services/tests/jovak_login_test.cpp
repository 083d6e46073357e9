/*
 * Tests the poll service login from its button to the request line that reaches a test HTTP
 * server, and from the reply back to the window's state. Each test sets the server's answer, opens
 * the window by name and drives its widgets as a user would. The fixture replaces the computer's
 * addresses with two fixed ones, so the list and the address sent are known in advance.
 */
#include "services_fixture.h"

#include "services/frmJovakLogin.h"

#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace services_testing;

namespace {

// Points the poll service at the test server and fixes the address list before a test opens the
// window. open() and login() carry the steps the tests share.
class JovakLoginTest : public ServicesTest {
protected:
    JovakLoginTest()
    {
        store().PollServiceHost = service.host();
        frmJovakLogin::setAddressSource([] { return QStringList { "10.0.0.7", "127.0.0.1" }; });
    }
    // The source is static and outlives the window, so it is put back here; otherwise the fixed
    // addresses would leak into later tests.
    ~JovakLoginTest() override { frmJovakLogin::setAddressSource({}); }

    frmJovakLogin *open()
    {
        auto *w = qobject_cast<frmJovakLogin *>(
            platform::windows::load(QStringLiteral("frmJovakLogin")));
        // Short enough that the case with no answer fails quickly; a test with a slow reply must
        // raise it.
        w->timeoutMilliseconds = 300;
        w->show();
        return w;
    }
    // Fills the fields, chooses the address in row and presses OK; waits for the answer.
    void login(frmJovakLogin *w, const QString &user, const QString &password, int row = 0)
    {
        // Edition 1 locks the ID box, and its text must then stay the one Form_Load put there.
        if (w->Text1->isEnabled())
            w->Text1->setText(user);
        w->Text2->setText(password);
        // Choosing a row fills lblIP through currentRowChanged; without an address OK does nothing
        // and the wait below would fail.
        w->List1->setCurrentRow(row);
        bool finished = false;
        // Connected before the click, because a login with no host finishes inside it and the
        // signal would be missed.
        QObject::connect(w, &frmJovakLogin::loginFinished, [&] { finished = true; });
        w->Command1->click();
        // Just after the click the login is either already answered or still open with its boxes
        // locked.
        EXPECT_TRUE(finished || !w->Text2->isEnabled());
        ASSERT_TRUE(waitFor([&] { return finished; }));
    }
};

} // namespace

// The values hold characters that would break a query if sent raw: an & would start a new
// parameter and a # would end the query. So a&b=c must arrive as a%26b%3Dc, and an accented letter
// as its UTF-8 bytes, such as C3 A9.
TEST_F(JovakLoginTest, TheLoginCarriesEveryValueEncodedInItsOrder)
{
    const struct {
        const char *user, *password, *encodedUser, *encodedPassword;
    } cases[] = {
        { "my station", "pass word", "my%20station", "pass%20word" },
        { "a&b=c", "p@ss&x=1#", "a%26b%3Dc", "p%40ss%26x%3D1%23" },
        { "caf\u00e9", "\u00fc\u00df+/?", "caf%C3%A9", "%C3%BC%C3%9F%2B%2F%3F" },
    };
    service.setAnswer(HttpTestServer::body("no"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        secrets << QString::fromUtf8(c.password);
        frmJovakLogin *w = open();
        login(w, QString::fromUtf8(c.user), QString::fromUtf8(c.password), 1);
        // The pattern fixes the order of the parameters and captures the values still encoded. The
        // address is the one in row 1, which each login here chooses.
        static const QRegularExpression line(QStringLiteral(
            "^GET /clogin\\.asp\\?userid=(.*)&passwd=(.*)&nm=([0-9]+)&ipa=127\\.0\\.0\\.1 "
            "HTTP/1\\.1$"));
        const QRegularExpressionMatch m = line.match(service.requestLines().last());
        ASSERT_TRUE(m.hasMatch()) << service.requestLines().last().toStdString();
        EXPECT_EQ(m.captured(1), c.encodedUser);
        EXPECT_EQ(m.captured(2), c.encodedPassword);
        EXPECT_GE(m.captured(3).toInt(), 11111);
        EXPECT_LE(m.captured(3).toInt(), 99999);
        // The number sent must be the one kept in the store.
        EXPECT_EQ(m.captured(3), store().JovakLoginNumber);
    }
    EXPECT_EQ(service.requestLines().size(), 3);
}

// Runs each kind of reply through one login and checks the message, the Reset Polls button and
// whether the window is still loaded. Only a successful reply starting with a capital OK is
// accepted; the other cases share one refusal text.
TEST_F(JovakLoginTest, RepliesAcceptOrRefuseTheLogin)
{
    const QString refused = QStringLiteral("Invalid User ID or Password or Internet not connected");
    enum class Serve { Reply, Error, Never, NoHost };
    const struct {
        const char *what;
        Serve serve;
        const char *body;
        QString message;
        bool accepted;
    } cases[] = {
        { "accepted", Serve::Reply, "OKWelcome, station 7 <b>", "Welcome, station 7 <b>", true },
        { "exactly OK", Serve::Reply, "OK", "", true },
        { "lower-case ok", Serve::Reply, "ok fine", refused, false },
        { "empty reply", Serve::Reply, "", refused, false },
        { "error page", Serve::Error, "OK but an error", refused, false },
        { "no answer in time", Serve::Never, "", refused, false },
        { "no host", Serve::NoHost, "", refused, false },
    };
    secrets << QStringLiteral("t0p-secret");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // Switched off before each case, so finding it enabled afterwards can only come from this
        // login.
        resetPolls()->setEnabled(false);
        store().PollServiceHost = c.serve == Serve::NoHost ? QString() : service.host();
        HttpTestServer::Answer answer = HttpTestServer::body(c.body);
        // The body starts with OK, so this case proves that the status is judged before the text.
        if (c.serve == Serve::Error)
            answer.status = 500;
        answer.never = c.serve == Serve::Never;
        service.setAnswer(answer);
        frmJovakLogin *w = open();
        login(w, QStringLiteral("station"), QStringLiteral("t0p-secret"));
        EXPECT_EQ(messages.texts(), QStringList { c.message });
        EXPECT_EQ(resetPolls()->isEnabled(), c.accepted);
        EXPECT_EQ(platform::windows::isLoaded(QStringLiteral("frmJovakLogin")), !c.accepted);
        // A refused login must leave the window open with both boxes usable; it is then unloaded
        // so that the next case starts with a new one.
        if (!c.accepted) {
            EXPECT_TRUE(w->Text1->isEnabled());
            EXPECT_TRUE(w->Text2->isEnabled());
            platform::windows::unload(QStringLiteral("frmJovakLogin"));
        }
        testing_support::flushPostedEvents();
    }
    // The host-less login sent nothing.
    EXPECT_EQ(service.requestLines().size(), 6);
}

// Covers both reasons for OK to do nothing. The first click comes before an address is chosen, so
// the boxes stay enabled. The last one comes while the reply is held back, and the single request
// line at the end shows that it sent nothing.
TEST_F(JovakLoginTest, OKWaitsForAnAddressAndForTheOpenLogin)
{
    frmJovakLogin *w = open();
    EXPECT_EQ(w->List1->count(), 2);
    EXPECT_EQ(w->List1->item(0)->text(), "10.0.0.7");
    EXPECT_TRUE(w->lblIP->text().isEmpty());
    w->Command1->click();
    EXPECT_TRUE(w->Text1->isEnabled());
    EXPECT_TRUE(w->Text2->isEnabled());

    HttpTestServer::Answer late = HttpTestServer::body("OK");
    late.delay = std::chrono::milliseconds(300);
    // Far longer than the 300 ms delay, so the late reply is not cut off by the limit open() set.
    w->timeoutMilliseconds = 20000;
    service.setAnswer(late);
    // A real click on the second row, where the other tests select by code.
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
        w->List1->visualItemRect(w->List1->item(1)).center());
    EXPECT_EQ(w->lblIP->text(), "127.0.0.1");
    w->Command1->click();
    EXPECT_FALSE(w->Text1->isEnabled());
    EXPECT_FALSE(w->Text2->isEnabled());
    w->Command1->click();
    ASSERT_TRUE(waitFor([] { return !platform::windows::isLoaded("frmJovakLogin"); }));
    EXPECT_EQ(service.requestLines().size(), 1);
}

// In edition 1 the ID comes from the store and its box is locked. The refusal must unlock the
// password alone, and the empty user handed to login() must not replace the stored ID in the
// request.
TEST_F(JovakLoginTest, TheMovieEditionLogsInAsItsStation)
{
    store().LumivoEdition = 1;
    store().JOVAKID = QStringLiteral("J 77");
    service.setAnswer(HttpTestServer::body("NO"));
    frmJovakLogin *w = open();
    EXPECT_EQ(w->Text1->text(), "J 77");
    EXPECT_FALSE(w->Text1->isEnabled());
    login(w, QString(), QStringLiteral("pw"));
    EXPECT_FALSE(w->Text1->isEnabled());
    EXPECT_TRUE(w->Text2->isEnabled());
    EXPECT_TRUE(service.requestLines().value(0).startsWith("GET /clogin.asp?userid=J%2077&"));
}

TEST_F(JovakLoginTest, TheComputersAddressesAreIPv4InNumericOrder)
{
    // Drops the fixed addresses, so the first half reads those of the machine running the test;
    // loopback is the one it expects by name.
    frmJovakLogin::setAddressSource({});
    const QStringList addresses = frmJovakLogin::GetIpAddrTable();
    EXPECT_TRUE(addresses.contains("127.0.0.1"));
    QList<quint32> numbers;
    for (const QString &a : addresses) {
        QHostAddress address;
        ASSERT_TRUE(address.setAddress(a));
        ASSERT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol) << a.toStdString();
        numbers << address.toIPv4Address();
    }
    // Compared as numbers, because dotted texts sort differently.
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));

    // With no addresses there is no row to choose, lblIP stays empty, and OK neither locks the
    // boxes nor sends a request.
    frmJovakLogin::setAddressSource([] { return QStringList(); });
    frmJovakLogin *w = open();
    EXPECT_EQ(w->List1->count(), 0);
    w->Text2->setText("pw");
    w->Command1->click();
    EXPECT_TRUE(w->Text2->isEnabled());
    EXPECT_TRUE(service.requestLines().isEmpty());
}
