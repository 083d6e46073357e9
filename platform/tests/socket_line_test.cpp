/*
 * Plays the caller on a local socket and checks what SocketLine makes of the text lines it
 * receives. Commands sent by the peer come out as call state and digit signals, which the fixture
 * writes into one list of strings in the order they arrive. A test opens the line, dials, sends,
 * and waits for the list to reach a certain length before comparing it. "offering" shows as state
 * 2, "connected" as 256 and the end of a call as 1.
 */
#include "platform/socket_line.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "testing/wait_for.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::SocketLine;
using platform::TelephoneLine;

using testing_support::flushPostedEvents;
using testing_support::waitFor;

namespace {

class SocketLineTest : public ::testing::Test {
protected:
    SocketLineTest()
    {
        // Both signals go into the same list, so the order between states and digits is checked
        // too.
        QObject::connect(&line, &TelephoneLine::callStateChanged, [this](auto state) {
            events << QStringLiteral("state %1").arg(int(state));
        });
        // The key arrives as a character code: 53 is recorded as "digit 5".
        QObject::connect(&line, &TelephoneLine::digitReceived,
            [this](int key) { events << QStringLiteral("digit %1").arg(QChar(key)); });
    }
    // A caller that has connected.
    std::unique_ptr<QLocalSocket> dial()
    {
        auto peer = std::make_unique<QLocalSocket>();
        peer->connectToServer(path);
        // ASSERT would return without a value, which a function with a result cannot do.
        EXPECT_TRUE(peer->waitForConnected(5000));
        return peer;
    }
    static void send(QLocalSocket &peer, const QByteArray &lines)
    {
        peer.write(lines);
        // Hands the bytes to the socket now instead of at the next turn of the event loop.
        peer.flush();
    }
    static bool hungUp(QLocalSocket &peer)
    {
        return waitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; });
    }

    QTemporaryDir dir;
    // The order of these members matters: the path needs the folder and the line needs the path.
    // On the way out the line goes before its folder.
    QString path = dir.filePath("line0.sock");
    SocketLine line { path };
    QStringList events;
};

} // namespace

TEST_F(SocketLineTest, ACallRingsIsAnsweredKeysDigitsAndHangsUp)
{
    ASSERT_TRUE(line.open());
    const QFile::Permissions perms = QFile::permissions(path);
    // The socket file must give group and others neither read nor write access.
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    auto peer = dial();
    send(*peer, "offering\n");
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
    EXPECT_EQ(events, QStringList { "state 2" });
    line.answer();
    ASSERT_TRUE(waitFor([&] { return peer->canReadLine(); }));
    EXPECT_EQ(peer->readLine(), "answer\n");

    // "digit x", "digit 12", "noise" and the empty line are passed over without ending the call.
    // That leaves seven events: two states, four digits and the final state.
    send(*peer, "connected\ndigit 5\ndigit *\ndigit #\ndigit x\ndigit 12\nnoise\n\ndigit 0\nhangup\n");
    ASSERT_TRUE(waitFor([&] { return events.size() >= 7; }));
    EXPECT_EQ(events,
        (QStringList { "state 2", "state 256", "digit 5", "digit *", "digit #", "digit 0",
            "state 1" }));
    EXPECT_TRUE(hungUp(*peer));

    // The caller may also just go away; the line then listens for the next call.
    auto second = dial();
    send(*second, "offering\n");
    // The list keeps growing over both calls, so the second call's offer is the eighth event and
    // its end the ninth.
    ASSERT_TRUE(waitFor([&] { return events.size() == 8; }));
    second->disconnectFromServer();
    ASSERT_TRUE(waitFor([&] { return events.size() == 9; }));
    EXPECT_EQ(events.last(), "state 1");
}

TEST_F(SocketLineTest, ClosingHangsUpWithoutAnIdleAndReopeningListensAnew)
{
    ASSERT_TRUE(line.open());
    auto peer = dial();
    send(*peer, "offering\n");
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
    line.close();
    EXPECT_TRUE(hungUp(*peer));
    // The closed line reads nothing more; only what was already posted could still come.
    flushPostedEvents();
    // Closing from this side reports no state 1, unlike a hangup by the caller.
    EXPECT_EQ(events, QStringList { "state 2" });
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(line.open());
    auto next = dial();
    send(*next, "offering\n");
    ASSERT_TRUE(waitFor([&] { return events.size() == 2; }));
}

TEST_F(SocketLineTest, ASecondCallerIsTurnedAwayAndAnOverlongLineEndsTheCall)
{
    ASSERT_TRUE(line.open());
    auto peer = dial();
    send(*peer, "offering\n");
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
    auto intruder = std::make_unique<QLocalSocket>();
    intruder->connectToServer(path);
    // The result is not checked, as the line may already have dropped this caller.
    intruder->waitForConnected(2000);
    send(*intruder, "offering\ndigit 1\n");
    EXPECT_TRUE(hungUp(*intruder));
    // Neither of the second caller's commands got through, and the first call goes on.
    EXPECT_EQ(events, QStringList { "state 2" });

    // 200 bytes without a line end are more than the line will hold for one command.
    send(*peer, QByteArray(200, 'x'));
    EXPECT_TRUE(hungUp(*peer));
    EXPECT_EQ(events, (QStringList { "state 2", "state 1" }));
}

TEST_F(SocketLineTest, AStaleSocketIsReplacedButAnyOtherFileIsKept)
{
    // A socket file whose server ended without removing it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    // bind() creates the socket file, and closing the descriptor does not remove it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(line.open());
    // Closing takes the socket file away, so an ordinary file can be created under the same name.
    line.close();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("settings");
    file.close();
    // open() must refuse here, and the content read back shows that the file was not touched.
    EXPECT_FALSE(line.open());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "settings");
}
