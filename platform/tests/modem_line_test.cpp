#include "platform/modem_line.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "testing/pty_modem.h"

using platform::ModemLine;
using platform::TelephoneLine;
using testing_support::flushPostedEvents;
using testing_support::PtyModem;
using testing_support::waitFor;

namespace {

const QList<QByteArray> kSetUp { "ATZ", "ATE0", "AT+FCLASS=8", "AT+VLS=0" };
const QByteArray kDle(1, 0x10);

// Plays the program's part as the telephone control does: answer an offer, listen once
// connected, and note every event.
class ModemLineTest : public ::testing::Test {
protected:
    ModemLineTest()
    {
        QObject::connect(&line, &TelephoneLine::callStateChanged, [this](auto state) {
            events << QStringLiteral("state %1").arg(int(state));
            if (state == TelephoneLine::Offering)
                line.answer();
            else if (state == TelephoneLine::Connected)
                line.monitorDigits();
        });
        QObject::connect(&line, &TelephoneLine::digitReceived,
            [this](int key) { events << QStringLiteral("digit %1").arg(QChar(key)); });
    }
    void openReady()
    {
        ASSERT_FALSE(modem.slavePath().isEmpty());
        ASSERT_TRUE(line.open());
        ASSERT_TRUE(modem.accept(kSetUp));
        ASSERT_TRUE(waitFor([&] { return line.isReady(); }));
    }
    // A call rings twice and reaches voice reception.
    void callIn()
    {
        modem.say("\r\nRING\r\n\r\nRING\r\n");
        ASSERT_TRUE(modem.expect("AT+VLS=1\r"));
        modem.say("\r\nOK\r\n");
        ASSERT_TRUE(modem.expect("AT+VRX\r"));
        modem.say("\r\nCONNECT\r\n");
    }
    bool eventsAre(const QStringList &expected)
    {
        return waitFor([&] { return events == expected; }, 5000);
    }

    PtyModem modem;
    ModemLine line { modem.slavePath() };
    QStringList events;
};

} // namespace

TEST_F(ModemLineTest, ACallIsOfferedOnceAnsweredAndItsKeysHeardAmongTheSound)
{
    openReady();
    callIn();
    // Sound bytes, a key, a shielded data byte followed by a sound byte that looks like a key,
    // a fax tone, two more keys, then the busy tone of a caller who has hung up.
    modem.say(QByteArray("\x80\x7f\x81") + kDle + "1" + kDle + kDle + "5" + kDle + "c" + "\x7e"
        + kDle + "*" + kDle + "#" + "\x80" + kDle + "b");
    EXPECT_TRUE(eventsAre({ "state 2", "state 256", "digit 1", "digit *", "digit #", "state 1" }))
        << events.join(", ").toStdString();
    // Reception is stopped and the line hung up.
    EXPECT_TRUE(modem.expect(kDle + "!"));
    EXPECT_TRUE(modem.expect("ATH\r"));
}

TEST_F(ModemLineTest, EachWayACallerLeavesEndsTheCall)
{
    const struct {
        const char *name;
        QByteArray fromModem;
    } cases[] = {
        { "dial tone", kDle + "d" },
        { "line current break", kDle + "h" },
        { "silence", kDle + "s" },
        { "end of reception", kDle + "\x03" },
    };
    openReady();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        callIn();
        modem.say(c.fromModem);
        EXPECT_TRUE(eventsAre({ "state 2", "state 256", "state 1" }))
            << events.join(", ").toStdString();
        EXPECT_TRUE(modem.expect("ATH\r"));
        modem.say("\r\nOK\r\n");
    }
}

TEST_F(ModemLineTest, ClosingDuringACallHangsUpSilentlyAndReopeningResetsTheModem)
{
    openReady();
    callIn();
    ASSERT_TRUE(eventsAre({ "state 2", "state 256" }));
    line.close();
    EXPECT_TRUE(modem.expect(kDle + "!"));
    EXPECT_TRUE(modem.expect("ATH\r"));
    EXPECT_FALSE(line.isReady());
    // Nothing the modem says reaches a closed line.
    ASSERT_TRUE(modem.released());
    modem.say(kDle + "1" + kDle + "b");
    flushPostedEvents();
    EXPECT_EQ(events, QStringList({ "state 2", "state 256" }));

    events.clear();
    openReady();
    callIn();
    modem.say(kDle + "7");
    EXPECT_TRUE(eventsAre({ "state 2", "state 256", "digit 7" }));
}

TEST_F(ModemLineTest, AModemWithoutVoiceOrNoDeviceLeavesTheLineClosed)
{
    ASSERT_TRUE(line.open());
    ASSERT_TRUE(modem.accept({ "ATZ", "ATE0" }));
    ASSERT_TRUE(modem.expect("AT+FCLASS=8\r"));
    modem.say("\r\nERROR\r\n");
    modem.say("\r\nRING\r\n");
    // Once the refused modem is let go, whatever it said has been read or never will be.
    ASSERT_TRUE(modem.released());
    flushPostedEvents();
    EXPECT_FALSE(line.isReady());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(modem.received().contains("AT"));

    ModemLine absent(QStringLiteral("/dev/kelvane-no-such-modem"));
    EXPECT_FALSE(absent.open());
    EXPECT_FALSE(absent.isReady());
}
