/*
 * Follows a telephone call from ringing to the keys it sends to the playout, using a fake line,
 * and at the end a modem simulated on a pseudo terminal. A call is answered, asks for a
 * seven-digit code and then takes two-digit commands; each accepted command reaches the key
 * callback given to TelephoneControl. Line actions and keys go into the same calls list, so one
 * comparison covers both and their order. The one-second timer handler is called directly, which
 * lets the silence limit be tested without waiting.
 */
#include "playout_fixture.h"

#include "playout/operator_keys.h"
#include "playout/telephone_control.h"
#include "platform/modem_line.h"
#include "platform/socket_line.h"
#include "testing/pty_modem.h"

#include <QLabel>
#include <QWidget>

using namespace playout_testing;
using platform::FakeTelephoneLine;

namespace {

class TelephoneTest : public PlayoutTest {
protected:
    TelephoneTest()
    {
        store().SecretPhoneCode = 1234567;
        phone = std::make_unique<TelephoneControl>(
            &window,
            [this](int code, int shift) {
                // The key is recorded before it is passed on, so a test sees the command even when
                // the key handling then refuses it. Only tests that set realKeys let it reach the
                // playout.
                calls << QStringLiteral("key %1 %2").arg(code).arg(shift);
                if (realKeys)
                    keys().Form_KeyDown(code, shift);
            },
            [this] {
                // Ownership goes to the control; line points to the latest one made and is usable
                // only while the control keeps it. The failure flag has to be set before the line
                // is handed over, because opening follows.
                auto made = std::make_unique<FakeTelephoneLine>(&calls);
                line = made.get();
                line->failOpen = lineFails;
                return made;
            });
        ports.phone = phone.get();
    }
    OperatorKeys &keys()
    {
        // Created on first use, by which time the constructor has entered the phone in the ports.
        if (!m_keys)
            m_keys = std::make_unique<OperatorKeys>(playout());
        return *m_keys;
    }
    // Key C, a call rings and connects.
    void callIn()
    {
        keys().Form_KeyDown(OperatorKeys::KeyC, 0);
        // A failed assertion leaves only this helper, not the calling test. The dereferences below
        // still need it, since line stays null until the factory has run.
        ASSERT_TRUE(line && line->isOpen());
        line->ring();
        line->connectCall();
        calls.clear();
    }
    void callInWithCode()
    {
        callIn();
        // Works only while the stored code is still the one set in the constructor.
        line->key("1234567");
        ASSERT_EQ(phone->PhoneCommandMode, -1);
        calls.clear();
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            phone->TMRtAPI_Timer();
    }
    static const QStringList rearmed;

    QWidget window;
    std::unique_ptr<TelephoneControl> phone;
    FakeTelephoneLine *line = nullptr;
    bool lineFails = false;
    bool realKeys = false;

private:
    std::unique_ptr<OperatorKeys> m_keys;
};

// Re-arming is a close followed by an open; the recorded pair tells it from a final hang-up, which
// leaves "line.close" alone.
const QStringList TelephoneTest::rearmed { "line.close", "line.open" };

} // namespace

TEST_F(TelephoneTest, ACallIsAnsweredAndPromptsForTheCodeThenCommands)
{
    EXPECT_EQ(phone->TMRtAPI.interval(), 1000);
    EXPECT_FALSE(phone->TMRtAPI.isActive());
    keys().Form_KeyDown(OperatorKeys::KeyC, 0);
    EXPECT_EQ(calls, QStringList { "line.open" });
    EXPECT_TRUE(phone->LineOpen());
    EXPECT_EQ(phone->Label21->text(), "Remote Access On");
    EXPECT_FALSE(phone->PICtapi->isVisibleTo(&window));

    calls.clear();
    line->ring();
    EXPECT_EQ(calls, QStringList { "line.answer" });
    EXPECT_EQ(phone->Label4->text(), "Connecting...");
    EXPECT_TRUE(phone->PICtapi->isVisibleTo(&window));

    calls.clear();
    line->connectCall();
    EXPECT_EQ(calls, QStringList { "line.monitorDigits" });
    calls.clear();
    EXPECT_EQ(phone->Label4->text(), "Enter ID");
    EXPECT_FALSE(phone->Label3->isVisibleTo(&window));
    EXPECT_EQ(phone->PhoneIdPending, -1);
    EXPECT_TRUE(phone->TMRtAPI.isActive());

    // The code's digits reach neither the panel nor any file.
    for (QChar digit : QStringLiteral("1234567")) {
        line->key(digit);
        EXPECT_EQ(phone->Label3->text(), "");
    }
    EXPECT_EQ(phone->Label4->text(), "Enter Command");
    EXPECT_TRUE(phone->Label3->isVisibleTo(&window));
    EXPECT_EQ(phone->PhoneIdPending, 0);
    EXPECT_EQ(phone->PhoneCommandMode, -1);
    // The seventh digit decides without a confirming key, and acceptance touches neither the line
    // nor the playout.
    EXPECT_TRUE(calls.isEmpty());

    line->key("6");
    EXPECT_EQ(phone->Label3->text(), "6");
    line->key("6");
    // The second digit completes the pair: the number is acted on and the display is emptied for
    // the next command.
    EXPECT_EQ(phone->Label3->text(), "");
    EXPECT_EQ(phone->PhoneCommandNumber, 66);
    EXPECT_EQ(calls, QStringList { "key 119 0" });
    // The call stays up for the next command.
    EXPECT_TRUE(phone->LineOpen());
    line->key("88");
    EXPECT_EQ(calls, (QStringList { "key 119 0", "key 120 0" }));

    EXPECT_FALSE(QFile::exists(root.native("C:\\Data\\PlayLogs\\DEBUG.txt")));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(TelephoneTest, TheCodeIsComparedAsANumberAndAWrongOneDropsTheCall)
{
    struct Case {
        int32_t secret;
        QString keyed;
        bool accepted;
    };
    // The seven keyed digits are compared by value, so 0012345 matches 12345. A stored code of
    // eight digits cannot match, as the decision falls after seven. Zero is refused although
    // 0000000 equals it as a number; otherwise an unset code would let any caller in with zeros.
    const Case cases[] = {
        { 1234567, "1234567", true },
        { 12345, "0012345", true },
        { 1234567, "1234568", false },
        { 1234567, "12*3#4567", true }, // * and # are not digits of the code
        { 0, "0000000", false }, // no code set: none accepted
        { 12345678, "1234567", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keyed.toStdString());
        store().SecretPhoneCode = c.secret;
        callIn();
        line->key(c.keyed);
        if (c.accepted) {
            EXPECT_TRUE(calls.isEmpty()) << qPrintable(calls.join(' '));
            EXPECT_EQ(phone->PhoneCommandMode, -1);
        } else {
            EXPECT_EQ(calls, rearmed);
            EXPECT_EQ(phone->PhoneCommandMode, 0);
            EXPECT_FALSE(phone->PICtapi->isVisibleTo(&window));
            EXPECT_FALSE(phone->TMRtAPI.isActive());
            // Dropping the caller must not switch remote access off: the line is open again for
            // the next call.
            EXPECT_TRUE(phone->LineOpen());
        }
        EXPECT_EQ(phone->Label3->text(), "");
        // Key D closes the line so that the next round starts with a fresh open; on a line still
        // open, key C would do nothing.
        keys().Form_KeyDown(OperatorKeys::KeyD, 0);
    }
}

TEST_F(TelephoneTest, EachCommandSendsItsKeyOrReArmsTheLine)
{
    struct Case {
        QString keys;
        QStringList expected;
    };
    // 00 and 01 end the call and re-arm. A pair without a meaning, such as 42, is ignored and
    // leaves the call up. The keys * and # do not count as digits, so 6*#6 is read as 66.
    const Case cases[] = {
        { "00", rearmed },
        { "01", rearmed },
        { "11", { "key 114 0" } },
        { "22", { "key 115 0" } },
        { "33", { "key 116 0" } },
        { "66", { "key 119 0" } },
        { "77", { "key 113 0" } },
        { "88", { "key 120 0" } },
        { "99", { "key 121 0" } },
        { "42", {} },
        { "*#", {} },
        { "6*#6", { "key 119 0" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        callInWithCode();
        line->key(c.keys);
        EXPECT_EQ(calls, c.expected);
        keys().Form_KeyDown(OperatorKeys::KeyD, 0);
    }
}

TEST_F(TelephoneTest, ThirtySecondsOfSilenceEndTheCallAndReArm)
{
    callIn();
    line->key("123");
    // The limit is reached on the 30th tick: 29 leave the call up and the panel shows the count.
    ticks(29);
    EXPECT_EQ(phone->Label5->text(), "29");
    EXPECT_TRUE(calls.isEmpty());
    ticks(1);
    EXPECT_EQ(calls, rearmed);

    // In command mode every key, * and # too, starts the count again.
    callInWithCode();
    // Together 79 ticks pass without an end, because * and # each set the count back; only the
    // 30th tick after the last key ends the call.
    ticks(25);
    line->key("*");
    ticks(25);
    line->key("#");
    ticks(29);
    EXPECT_TRUE(calls.isEmpty());
    ticks(1);
    EXPECT_EQ(calls, rearmed);
    EXPECT_FALSE(phone->TMRtAPI.isActive());
}

TEST_F(TelephoneTest, CallerHangUpAndLineCloseReArmKeysCAndDOpenAndClose)
{
    callIn();
    line->hangUp();
    EXPECT_EQ(calls, rearmed);
    calls.clear();
    // Comes from the line that was just re-armed, so a drop with no call connected must lead to
    // the same close and open.
    line->dropLine();
    EXPECT_EQ(calls, rearmed);

    // C on an open line does nothing; D closes it for good.
    calls.clear();
    keys().Form_KeyDown(OperatorKeys::KeyC, 0);
    EXPECT_TRUE(calls.isEmpty());
    keys().Form_KeyDown(OperatorKeys::KeyD, 0);
    EXPECT_EQ(calls, QStringList { "line.close" });
    EXPECT_FALSE(phone->LineOpen());
    keys().Form_KeyDown(OperatorKeys::KeyC, 0);
    EXPECT_EQ(calls, (QStringList { "line.close", "line.open" }));
}

TEST_F(TelephoneTest, ALineThatCannotOpenStaysClosedSilently)
{
    lineFails = true;
    keys().Form_KeyDown(OperatorKeys::KeyC, 0);
    // The attempt is recorded, yet the control must not take the line as open, and the operator
    // gets no message.
    EXPECT_EQ(calls, QStringList { "line.open" });
    EXPECT_FALSE(phone->LineOpen());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(TelephoneTest, CommandsPassTheKeyGuard)
{
    realKeys = true;
    callInWithCode();
    // Crawlers are shown but their start is not done yet, the state in which the key guard refuses
    // this key. A telephone command must not get past a guard that holds for the keyboard.
    store().ShowCrawlers = 1;
    playout().state.ScrollStartDone = 0;
    line->key("66");
    EXPECT_EQ(calls, QStringList { "key 119 0" }); // the guard held it back

    playout().state.ScrollStartDone = -1;
    calls.clear();
    line->key("66");
    // This entry comes from the playout's own handling of the key, which proves that the command
    // went beyond the callback.
    EXPECT_TRUE(calls.contains("picLiveStatus 0")) << qPrintable(calls.join('\n'));
}

TEST_F(TelephoneTest, TheUnloadHangsUpAnOpenLine)
{
    callInWithCode();
    playout().log.Form_Unload();
    // The unload records many other calls, so only line entries are compared. No "line.open" may
    // follow, as re-arming would leave the line open after the end.
    EXPECT_EQ(callsMatching("line."), QStringList { "line.close" });
    EXPECT_FALSE(phone->LineOpen());
}

TEST_F(TelephoneTest, ADevicePathIsAVoiceModemAnythingElseASocket)
{
    // A line of another kind gives an empty string, so the comparison below fails with a readable
    // value instead of using a null pointer.
    const auto socketPath = [](const std::unique_ptr<platform::TelephoneLine> &line) {
        auto *socket = dynamic_cast<platform::SocketLine *>(line.get());
        return socket ? socket->socketPath() : QString();
    };
    store().PhoneLine.clear();
    EXPECT_EQ(socketPath(TelephoneControl::lineFromSettings()),
        root.native("C:\\Data\\line0.sock"));
    store().PhoneLine = QStringLiteral("/dev/ttyACM0");
    auto modem = TelephoneControl::lineFromSettings();
    auto *modemLine = dynamic_cast<platform::ModemLine *>(modem.get());
    ASSERT_NE(modemLine, nullptr);
    EXPECT_EQ(modemLine->devicePath(), "/dev/ttyACM0");
}

TEST_F(TelephoneTest, AVoiceModemCallerKeysTheCodeAndACommand)
{
    testing_support::PtyModem modem;
    store().PhoneLine = modem.slavePath();
    // A second control beside the fixture's, with the real line factory, so the choice of a modem
    // from the stored device path is tested too.
    TelephoneControl control(
        &window, [this](int code, int shift) { calls << QStringLiteral("key %1 %2").arg(code).arg(shift); },
        &TelephoneControl::lineFromSettings);
    control.TapiStart();
    ASSERT_TRUE(control.LineOpen());
    ASSERT_TRUE(modem.accept({ "ATZ", "ATE0", "AT+FCLASS=8", "AT+VLS=0" }));
    modem.say("\r\nRING\r\n");
    // Each reply is sent only after the command it answers has arrived; the code prompt appears
    // once the modem has been told to receive.
    ASSERT_TRUE(modem.expect("AT+VLS=1\r"));
    modem.say("\r\nOK\r\n");
    ASSERT_TRUE(modem.expect("AT+VRX\r"));
    EXPECT_EQ(control.Label4->text(), "Enter ID");
    modem.say("\r\nCONNECT\r\n");
    // Seven digits of the code and the command 66 arrive in one burst, so the parser must keep its
    // place across the change of mode. In front of each digit stand an ordinary byte and 0x10, the
    // DLE with which a voice modem marks an event inside the audio stream.
    QByteArray keys;
    for (char c : QByteArray("123456766"))
        keys += QByteArray("\x7f\x10", 2) + c;
    modem.say(keys);
    // The bytes come through a real device and the event loop, so the key appears some time later
    // and has to be waited for.
    EXPECT_TRUE(testing_support::waitFor([&] { return calls.contains("key 119 0"); }))
        << qPrintable(calls.join('\n'));
    EXPECT_TRUE(control.LineOpen());
}
