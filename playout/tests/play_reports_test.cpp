/*
 * Sends reports through PlayReports to an HTTP server on the loopback and checks the request line,
 * the text that ends up in txtadlog and the count of finished requests. A test fills the AdReport
 * fields of the playout state, arms the timer and mostly calls tmrVexumo_Timer by hand, so the
 * timer's interval is not waited out. Server and client share the test's thread, so requests and
 * answers move on only while waitFor lets events run.
 */
#include "playout_fixture.h"

#include "playout/play_reports.h"
#include "testing/wait_for.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace playout_testing;

using testing_support::flushPostedEvents;
using testing_support::waitFor;

namespace {

// A report service on the loopback: records each request line, answers "OK" unless silent.
class ReportServer : public QObject {
public:
    // No port is given to listen, so the system picks a free one and host() reads it back.
    ReportServer()
    {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so the queue is
            // emptied.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    // A request may arrive in pieces; they are gathered by socket until the blank
                    // line that ends the headers.
                    m_buffers[socket] += socket->readAll();
                    const QByteArray &b = m_buffers[socket];
                    if (!b.contains("\r\n\r\n"))
                        return;
                    requests << QString::fromLatin1(b.left(b.indexOf("\r\n")));
                    // The request is already recorded, but the connection stays open, leaving the
                    // client to its own deadline.
                    if (silent)
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                  "Content-Length: 8\r\nConnection: close\r\n\r\nlogged 1");
                    // Qt sends the bytes still waiting to be written before it closes the
                    // connection.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QStringList requests;
    bool silent = false;

private:
    QMap<QTcpSocket *, QByteArray> m_buffers;
};

class PlayReportsTest : public PlayoutTest {
protected:
    PlayReportsTest()
    {
        // The host must be in the store before a test fires a report; playout() is also built
        // here, after the base constructor has filled the ports.
        store().ReportServiceHost = service.host();
        reports = std::make_unique<PlayReports>(playout(), &txtadlog);
    }
    // Sets what an item start would leave in the state, then starts the timer without sending
    // anything yet.
    void arm(const QString &file, const QString &kind, const QString &seconds)
    {
        PlayoutState &st = playout().state;
        st.AdReportFile = file;
        st.AdReportKind = kind;
        st.AdReportSeconds = seconds;
        reports->enableReport();
    }

    ReportServer service;
    QLineEdit txtadlog;
    // Declared last, so it is destroyed before the server and the line edit it works with.
    std::unique_ptr<PlayReports> reports;
};

} // namespace

TEST_F(PlayReportsTest, TheRequestCarriesTheFieldsInOrderEncodedWithTheTimeOfSending)
{
    struct Case {
        QString station, file, kind, seconds, expected;
    };
    // The first row shows an empty station number sent as 9999, blanks trimmed from the file name
    // and & sent as %26; the third shows é sent as its two UTF-8 bytes.
    const Case cases[] = {
        { "", " A&B.mpg ", "FIL", "1",
            "lockno=9999&adfile=A%26B.mpg&vdur=1&vtype=FIL&time=210512" },
        { "00417", "SPOT 1+2=3?.AVI", "ADV", "30",
            "lockno=00417&adfile=SPOT%201%2B2%3D3%3F.AVI&vdur=30&vtype=ADV&time=210512" },
        { "12 #x", "Caf\u00e9.avi", "MOV", "5400",
            "lockno=12%20%23x&adfile=Caf%C3%A9.avi&vdur=5400&vtype=MOV&time=210512" },
    };
    // 21:05:12.200 is expected as time=210512, the milliseconds dropped.
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(21, 5, 12, 200)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        store().StationNumber = c.station;
        service.requests.clear();
        // Without this, the previous row's "logged 1" would end the wait below at once.
        txtadlog.clear();
        arm(c.file, c.kind, c.seconds);
        EXPECT_TRUE(reports->tmrVexumo.isActive());
        EXPECT_EQ(reports->tmrVexumo.interval(), 3200);
        reports->tmrVexumo_Timer();
        EXPECT_FALSE(reports->tmrVexumo.isActive());
        ASSERT_TRUE(waitFor([&] { return txtadlog.text() == "logged 1"; }));
        EXPECT_EQ(service.requests,
            QStringList { "GET /filladlogs.asp?" + c.expected + " HTTP/1.1" });
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(PlayReportsTest, AnEmptyStationNumberBecomes9999ForTheRestOfTheRun)
{
    // "0" counts as no station number, just like an empty one.
    store().StationNumber = "0";
    arm("A.AVI", "MOV", "60");
    reports->tmrVexumo_Timer();
    EXPECT_EQ(store().StationNumber, "9999");
    // Kept even when nothing can be sent.
    store().StationNumber = " ";
    store().ReportServiceHost.clear();
    reports->tmrVexumo_Timer();
    EXPECT_EQ(store().StationNumber, "9999");
    // Of the two firings so far only the first had a host, so one finished request is expected.
    ASSERT_TRUE(waitFor([&] { return reports->finishedRequests == 1; }));
    EXPECT_TRUE(service.requests.at(0).startsWith("GET /filladlogs.asp?lockno=9999&adfile=A.AVI"));
    // A number too large to hold is no station number either.
    store().StationNumber = "94d824";
    reports->tmrVexumo_Timer();
    EXPECT_EQ(store().StationNumber, "9999");
}

TEST_F(PlayReportsTest, NoHostOrABadOneSendsNothing)
{
    // A request sent for a bad host would end, answered or not, by its deadline.
    reports->timeoutMilliseconds = 200;
    QElapsedTimer sinceBadHosts;
    sinceBadHosts.start();
    // In turn: empty, blank, with a scheme, with a path, with a port above 65535, and with a space
    // inside.
    for (const char *host : { "", "   ", "ftp://127.0.0.1", "a/b", "127.0.0.1:99999", "x y" }) {
        store().ReportServiceHost = QString::fromLatin1(host);
        arm("A.AVI", "MOV", "60");
        reports->tmrVexumo_Timer();
    }
    // The next report with a host goes out alone.
    reports->timeoutMilliseconds = PlayReports::kTimeoutMilliseconds;
    store().ReportServiceHost = service.host();
    arm("B.AVI", "MOV", "60");
    reports->tmrVexumo_Timer();
    ASSERT_TRUE(waitFor([&] { return reports->finishedRequests == 1; }));
    // Past the bad hosts' deadlines every request of theirs has ended and been counted.
    ASSERT_TRUE(waitFor([&] { return sinceBadHosts.hasExpired(400); }));
    // Lets endings still queued as events be counted before the checks.
    flushPostedEvents();
    ASSERT_EQ(service.requests.size(), 1);
    EXPECT_TRUE(service.requests.at(0).contains("adfile=B.AVI"));
    EXPECT_EQ(reports->finishedRequests, 1);
}

TEST_F(PlayReportsTest, ItemStartsArmTheReportUnlessReportsAreOff)
{
    makeMedia("C:\\Cat1\\A.AVI");
    writeList({ row("A.AVI", 1, 60, QString(), 0, 42) });
    // The playout was built with the recording neighbours as its report port; the real reports
    // take that place here.
    playout().ports.report = reports.get();
    store().DoNotLogVexumo = 1;
    playout().loop.PlayTopVideo();
    EXPECT_FALSE(reports->tmrVexumo.isActive());

    store().DoNotLogVexumo = 0;
    playout().loop.PlayTopVideo();
    EXPECT_TRUE(reports->tmrVexumo.isActive());
    EXPECT_EQ(playout().state.AdReportFile, "A.AVI");
    EXPECT_EQ(playout().state.AdReportKind, "MOV");
    // The row's Duration is 60 but its To is 42, so the seconds come from the played part.
    EXPECT_EQ(playout().state.AdReportSeconds, "42");
}

TEST_F(PlayReportsTest, AServerThatNeverAnswersHoldsNothingAndTheRequestEndsSilently)
{
    service.silent = true;
    // Long enough for the second report to go out before the first one's deadline, as the zero
    // count below needs.
    reports->timeoutMilliseconds = 1500;
    txtadlog.setText("before");
    arm("A.AVI", "MOV", "60");
    reports->tmrVexumo_Timer();
    ASSERT_TRUE(waitFor([&] { return service.requests.size() == 1; }));

    // The user-interface thread runs on: a timer fires and the next report goes out.
    bool ticked = false;
    QTimer::singleShot(10, [&] { ticked = true; });
    ASSERT_TRUE(waitFor([&] { return ticked; }));
    arm("B.AVI", "MOV", "60");
    reports->tmrVexumo_Timer();
    ASSERT_TRUE(waitFor([&] { return service.requests.size() == 2; }));
    EXPECT_EQ(reports->finishedRequests, 0);

    ASSERT_TRUE(waitFor([&] { return reports->finishedRequests == 2; }));
    EXPECT_EQ(txtadlog.text(), "before");
    EXPECT_TRUE(messages.texts().isEmpty());
}
