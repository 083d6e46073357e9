/*
 * Checks the two ways a second start of the program is noticed: a lock for the program file, kept
 * in a lock folder, and a listening port on the loopback address. Each test plays the running
 * program with one guard or a plain TCP server and the new start with another guard, then compares
 * the outcome and the captured messages. A guard holds its lock or port as long as it lives, so
 * the scope of each guard object decides what the next one meets.
 */
#include "core/instance_guard.h"

#include "core/store.h"
#include "testing/message_capture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace {

// Gives each test its own lock folder and program folder, an empty store and a message capture.
// Guards are locals of the tests, so they are gone before the folders are removed.
class InstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedAutoAnswer = qgetenv("KELVANE_AUTO_ANSWER");
        qputenv("KELVANE_AUTO_ANSWER", "1");
        ASSERT_TRUE(lockDir.isValid());
        ASSERT_TRUE(programs.isValid());
        resetStore();
    }
    void TearDown() override
    {
        resetStore();
        // An unset variable and an empty one both read as empty, so either ends up unset here.
        if (m_savedAutoAnswer.isEmpty())
            qunsetenv("KELVANE_AUTO_ANSWER");
        else
            qputenv("KELVANE_AUTO_ANSWER", m_savedAutoAnswer);
    }

    // A program file of its own in the temporary folder.
    QString program(const QString &relative) const
    {
        const QString path = programs.filePath(relative);
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("#!");
        return path;
    }

    // A port that nothing listens on just now.
    static quint16 freePort()
    {
        // The probe closes on return, which frees the port again. If listening failed the result
        // is 0, which the caller has to check.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    QTemporaryDir lockDir;
    QTemporaryDir programs;
    testing_support::MessageCapture messages;

private:
    QByteArray m_savedAutoAnswer;
};

} // namespace

// What counts is the file a path leads to, not its spelling: a detour through a subfolder and a
// symbolic link are both refused. A file of the same name in another folder, or another name in
// the same folder, may start.
TEST_F(InstanceGuardTest, SameProgramFileIsRefused)
{
    const QString first = program("Kelvane/kelvane");
    // Creates the folder sub, without which the path through sub/.. would not resolve.
    program("Kelvane/sub/x");
    QFile::link(first, programs.filePath("link-to-kelvane"));

    InstanceGuard running(lockDir.path());
    ASSERT_EQ(running.checkPreviousInstance(first), GuardOutcome::GoOn);

    struct Case {
        QString path;
        GuardOutcome expected;
    };
    const Case cases[] = {
        {first, GuardOutcome::EndProgram},
        {programs.filePath("Kelvane/sub/../kelvane"), GuardOutcome::EndProgram},
        {programs.filePath("link-to-kelvane"), GuardOutcome::EndProgram},
        {program("Copy/kelvane"), GuardOutcome::GoOn},
        {program("Kelvane/kelvane2"), GuardOutcome::GoOn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.clear();
        // Made anew for each case, so a lock taken by an accepted path ends with its round.
        InstanceGuard second(lockDir.path());
        EXPECT_EQ(second.checkPreviousInstance(c.path), c.expected);
        EXPECT_EQ(messages.texts(), c.expected == GuardOutcome::EndProgram
                                        ? QStringList{"Software is Already running..."}
                                        : QStringList{});
    }
}

// The lock ends with the process that took it, even when a program it started runs on.
TEST_F(InstanceGuardTest, LockIsNotKeptByStartedPrograms)
{
    const QString path = program("Kelvane/kelvane");
    auto running = std::make_unique<InstanceGuard>(lockDir.path());
    ASSERT_EQ(running->checkPreviousInstance(path), GuardOutcome::GoOn);

    QProcess companion;
    companion.start("sleep", {"30"});
    ASSERT_TRUE(companion.waitForStarted());
    // Ends the guard while the companion still runs. If the child had inherited the lock's open
    // file, the lock could outlive the guard and the next start would be refused.
    running.reset();

    InstanceGuard next(lockDir.path());
    EXPECT_EQ(next.checkPreviousInstance(path), GuardOutcome::GoOn);
    EXPECT_TRUE(messages.all().isEmpty());
    companion.kill();
    companion.waitForFinished();
}

// A lock that cannot be created does not block the program: start-up goes on without a message.
TEST_F(InstanceGuardTest, MissingLockFolderLetsStartUpGoOn)
{
    InstanceGuard guard(lockDir.filePath("missing"));
    EXPECT_EQ(guard.checkPreviousInstance(program("kelvane")), GuardOutcome::GoOn);
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(InstanceGuardTest, PortByEdition)
{
    EXPECT_EQ(InstanceGuard::editionPort(), 8000);
    store().PyrrellEdition = 1;
    EXPECT_EQ(InstanceGuard::editionPort(), 8700);
}

// The message is the software name followed by fixed text, so an empty name leaves a leading
// space. A listener on all IPv4 addresses also occupies the loopback address and is refused in the
// same way.
TEST_F(InstanceGuardTest, PortInUseIsRefused)
{
    struct Case {
        QString softwareName;
        QHostAddress listener;
        QString message;
    };
    const Case cases[] = {
        {"Keldra 3", QHostAddress::LocalHost, "Keldra 3 is Already running..."},
        {"", QHostAddress::LocalHost, " is Already running..."},
        {"Pyrrell", QHostAddress::AnyIPv4, "Pyrrell is Already running..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.softwareName.toStdString());
        messages.clear();
        store().SoftwareName = c.softwareName;
        QTcpServer other;
        // Port 0 lets the system choose a free port, which the guard is then pointed at.
        ASSERT_TRUE(other.listen(c.listener, 0));
        InstanceGuard guard(lockDir.path());
        EXPECT_EQ(guard.GuardInstancePort(other.serverPort()), GuardOutcome::EndProgram);
        EXPECT_EQ(messages.texts(), QStringList{c.message});
    }
}

TEST_F(InstanceGuardTest, PortIsHeldOnLoopbackForTheGuardsLife)
{
    store().SoftwareName = "Keldra 3";
    const quint16 port = freePort();
    ASSERT_NE(port, 0);
    {
        // This block is the life of the first guard. Its end closes the socket, and only then can
        // the later guard take the same port.
        InstanceGuard first(lockDir.path());
        ASSERT_EQ(first.GuardInstancePort(port), GuardOutcome::GoOn);
        EXPECT_TRUE(first.Winsock1.isListening());
        EXPECT_EQ(first.Winsock1.serverAddress(), QHostAddress(QHostAddress::LocalHost));
        EXPECT_EQ(first.Winsock1.serverPort(), port);
        EXPECT_TRUE(messages.all().isEmpty());

        InstanceGuard copy(lockDir.path());
        EXPECT_EQ(copy.GuardInstancePort(port), GuardOutcome::EndProgram);
    }
    // The refused copy left its message in the capture, which would spoil the last check.
    messages.clear();
    InstanceGuard later(lockDir.path());
    EXPECT_EQ(later.GuardInstancePort(port), GuardOutcome::GoOn);
    EXPECT_TRUE(messages.all().isEmpty());
}

// A bind that fails for another reason (a privileged port, unless run as root) is ignored.
TEST_F(InstanceGuardTest, OtherSocketFailuresAreIgnored)
{
    InstanceGuard guard(lockDir.path());
    // As root the bind succeeds, otherwise it is denied; the expected outcome is the same in both
    // cases.
    EXPECT_EQ(guard.GuardInstancePort(1), GuardOutcome::GoOn);
    EXPECT_TRUE(messages.all().isEmpty());
}
