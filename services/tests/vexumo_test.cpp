/*
 * Checks the form that asks a report service for a page and picks a password out of it at fixed
 * character positions. The fixture loads one form per test and ask() presses its button and waits
 * for the request to end, so the labels carry over from one request to the next within a test.
 */
#include "services_fixture.h"

#include "services/frmVexumo.h"

#include <QLabel>
#include <QPushButton>

using namespace services_testing;

namespace {

// A page with the password "Q7#kz!" at the fixed positions, and filler elsewhere.
QByteArray pageWithPassword(qsizetype length)
{
    QByteArray page(length, '.');
    const char password[] = "Q7#kz!";
    // Positions count from 1, hence the - 1, and those past the end are skipped. They don't rise
    // with the index: at length 100 only the second, fourth and fifth fit, which leaves "7kz".
    for (size_t i = 0; i < frmVexumo::kPasswordPositions.size(); ++i)
        if (frmVexumo::kPasswordPositions[i] <= length)
            page[frmVexumo::kPasswordPositions[i] - 1] = password[i];
    return page;
}

class VexumoTest : public ServicesTest {
protected:
    VexumoTest()
    {
        store().ReportServiceHost = service.host();
        // Kept as text, so its leading zeros must survive into the request and the label.
        store().StationNumber = QStringLiteral("00417");
        w = qobject_cast<frmVexumo *>(platform::windows::load(QStringLiteral("frmVexumo")));
        w->timeoutMilliseconds = 300;
    }
    void ask()
    {
        bool finished = false;
        QObject::connect(w, &frmVexumo::requestFinished, [&] { finished = true; });
        w->Command1->click();
        ASSERT_TRUE(waitFor([&] { return finished; }));
    }
    frmVexumo *w = nullptr;
};

} // namespace

TEST_F(VexumoTest, TheCredentialsComeFromTheSixPositionsOfThePage)
{
    // The order of the cases matters: "no answer" expects the values that "short page" left in the
    // labels.
    const struct {
        const char *what;
        HttpTestServer::Answer answer;
        const char *uid, *password;
    } cases[] = {
        { "failed request",
            [] {
                // Carries a complete page, so the status alone has to make the request fail.
                HttpTestServer::Answer a = HttpTestServer::body(pageWithPassword(300));
                a.status = 404;
                return a;
            }(),
            "---", "---" },
        { "whole page", HttpTestServer::body(pageWithPassword(300)), "00417", "Q7#kz!" },
        // Positions past the end give nothing; the others keep their order.
        { "short page", HttpTestServer::body(pageWithPassword(100)), "00417", "7kz" },
        { "no answer", HttpTestServer::silent(), "00417", "7kz" },
    };
    // Both are needed, since "7kz" is not a part of "Q7#kz!".
    secrets << QStringLiteral("Q7#kz!") << QStringLiteral("7kz");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        service.setAnswer(c.answer);
        ask();
        EXPECT_EQ(w->lblUID->text(), c.uid);
        EXPECT_EQ(w->lblPW->text(), c.password);
        EXPECT_TRUE(w->Command1->isEnabled());
    }
    EXPECT_EQ(service.requestLines().value(0), "GET /lvo-getpw.asp?lockno=00417 HTTP/1.1");
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(VexumoTest, NoStationNumberOrNoHostAsksNothing)
{
    store().StationNumber.clear();
    // The message is expected as soon as click() returns, so nothing is waited for.
    w->Command1->click();
    EXPECT_EQ(messages.texts(),
        QStringList { "No User ID and Password can be generated: the "
                      "station number is not set" });
    store().StationNumber = QStringLiteral("12");
    store().ReportServiceHost = QStringLiteral("not a host");
    // The form must signal the end even when the host is unusable and nothing is sent, or ask()
    // would time out.
    ask();
    EXPECT_EQ(w->lblUID->text(), "---");
    EXPECT_TRUE(service.requestLines().isEmpty());
    w->Command2->click();
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmVexumo")));
}
