#include "platform/power_control.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "testing/wait_for.h"

using testing_support::waitFor;

namespace {

// Stands in for logind on the private bus: records each PowerOff, refuses when told.
class Login1StandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    QStringList requests;
    bool refuse = false;

public slots:
    void PowerOff(bool interactive)
    {
        // Recorded before any refusal, so a refused request is counted too. The flag is formatted
        // as a number, so false reads "PowerOff 0".
        requests << QStringLiteral("PowerOff %1").arg(interactive);
        // Sending an error replaces the normal reply of this call. When the slot just returns,
        // QtDBus sends an empty reply, which the caller sees as success.
        if (refuse)
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Interactive authentication required."));
    }
};

// A message bus of this test alone, never the machine's.
class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The daemon stays in the foreground so that QProcess can stop it later, and it prints its
        // address on standard output, descriptor 1.
        daemon.setProgram(QStringLiteral("dbus-daemon"));
        daemon.setArguments({ "--session", "--nofork", "--print-address=1",
            "--address=unix:path=" + dir.filePath("bus") });
        daemon.start();
        ASSERT_TRUE(daemon.waitForStarted()) << "dbus-daemon is missing";
        // Waiting for a whole line keeps readLine from returning a partial address, and shows that
        // the daemon has set up its socket.
        ASSERT_TRUE(waitFor([&] { return daemon.canReadLine(); }));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        service = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("login1-stand-in")));
        ASSERT_TRUE(service->isConnected());
        ASSERT_TRUE(service->registerService(QStringLiteral("org.freedesktop.login1")));
        ASSERT_TRUE(service->registerObject(
            QStringLiteral("/org/freedesktop/login1"), &login1, QDBusConnection::ExportAllSlots));
        client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("power-client")));
        ASSERT_TRUE(client->isConnected());
    }
    void TearDown() override
    {
        // The handles go first, because a named connection stays open until disconnectFromBus is
        // called and its last handle is gone. The names are shared by the process, so one left
        // behind would be handed to the next connectToBus with that name. This also runs when
        // SetUp stops halfway, when the pointers may still be null.
        client.reset();
        service.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("power-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("login1-stand-in"));
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    QTemporaryDir dir;
    QProcess daemon;
    QString address;
    Login1StandIn login1;
    // Held by pointer because neither connection can be made before the daemon has printed its
    // address.
    std::unique_ptr<QDBusConnection> service, client;
};

} // namespace

TEST_F(PrivateBusTest, PowerOffAsksLogindWithoutInteractionAndReportsItsAnswer)
{
    platform::LogindPowerControl power(*client);
    QStringList answers;
    power.powerOff([&](const QString &error) { answers << (error.isEmpty() ? "ok" : error); });
    ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
    EXPECT_EQ(login1.requests, QStringList { "PowerOff 0" });
    EXPECT_EQ(answers, QStringList { "ok" });

    login1.refuse = true;
    power.powerOff([&](const QString &error) { answers << error; });
    ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }));
    // A failure is reported as the D-Bus error name, a colon and the message sent with it.
    EXPECT_EQ(answers.last(), "org.freedesktop.DBus.Error.AccessDenied: "
                              "Interactive authentication required.");
}

TEST(PowerControl, WithoutABusTheRequestFailsAndTheTestLogTakesRequests)
{
    platform::LogindPowerControl power(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none"));
    QStringList answers;
    power.powerOff([&](const QString &error) { answers << error; });
    ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
    // Even without a connection the callback must be called, with some error text; the wording is
    // left open.
    EXPECT_FALSE(answers.at(0).isEmpty());
    QDBusConnection::disconnectFromBus("none");

    QTemporaryDir dir;
    const QString log = dir.filePath("power.log");
    qputenv("KELVANE_POWER_OFF_LOG", log.toUtf8());
    std::unique_ptr<platform::PowerControl> logged = platform::systemPowerControl();
    // Removed before the request is made, which must still reach the log, so the choice of log has
    // to be settled when the object is created.
    qunsetenv("KELVANE_POWER_OFF_LOG");
    logged->powerOff([&](const QString &error) { answers << (error.isEmpty() ? "ok" : error); });
    ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers.last(), "ok");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "PowerOff\n");
}

#include "power_control_test.moc"
