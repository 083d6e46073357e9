/*
 * Answers a telephone line and turns a caller's keypad digits into key presses for the output
 * window. The line's signals drive it: an offered call is answered, a connected one starts in code
 * entry, and the right code switches to command mode, where each pair of digits goes to RUNCMD. An
 * idle or closed line, a wrong code, commands 0 and 1 and a long silence end in OffTheLine
 * followed by OnTheLine, which closes the line and opens it again for the next call.
 * PhoneIdPending and PhoneCommandMode say which mode a digit belongs to.
 */
#include "playout/telephone_control.h"

#include "core/dialogs.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/modem_line.h"
#include "platform/socket_line.h"
#include "platform/value_rules.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>

namespace {
constexpr int kCodeLength = 7;
constexpr int kCommandLength = 2;
constexpr int kSilenceSeconds = 29; // more than this ends the call
} // namespace

const std::array<TelephoneControl::Command, 7> TelephoneControl::RemoteCommandCode { {
    { 11, 114 }, // F3: no key action
    { 22, 115 }, // F4: no key action
    { 33, 116 }, // F5: info lines off
    { 66, 119 }, // F8: next item
    { 77, 113 }, // F2: no key action
    { 88, 120 }, // F9: back 15 s
    { 99, 121 }, // F10: forward 15 s
} };

TelephoneControl::TelephoneControl(
    QWidget *panelParent, std::function<void(int, int)> keyDown, LineFactory makeLine)
    : PICtapi(new QWidget(panelParent))
    , Label21(new QLabel(QStringLiteral("Remote Access On"), PICtapi))
    , Label4(new QLabel(PICtapi))
    , Label3(new QLabel(PICtapi))
    , Label5(new QLabel(PICtapi))
    , m_keyDown(std::move(keyDown))
    , m_makeLine(std::move(makeLine))
{
    PICtapi->setObjectName(QStringLiteral("PICtapi"));
    Label21->setObjectName(QStringLiteral("Label21"));
    Label4->setObjectName(QStringLiteral("Label4"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label5->setObjectName(QStringLiteral("Label5"));
    auto *layout = new QVBoxLayout(PICtapi);
    for (QLabel *label : { Label21, Label4, Label3, Label5 })
        layout->addWidget(label);
    PICtapi->setAutoFillBackground(true);
    PICtapi->hide();

    TMRtAPI.setObjectName(QStringLiteral("TMRtAPI"));
    TMRtAPI.setInterval(1000);
    connect(&TMRtAPI, &QTimer::timeout, this, &TelephoneControl::TMRtAPI_Timer);
}

TelephoneControl::~TelephoneControl()
{
    forgetCode();
    // m_codeDigits is destroyed before m_line, so a signal sent while the line is torn down would
    // otherwise run a handler on a dead string.
    if (m_line)
        m_line->disconnect(this);
}

std::unique_ptr<platform::TelephoneLine> TelephoneControl::lineFromSettings()
{
    const SettingsStore &s = store();
    const QString setting = platform::trimBlanks(s.PhoneLine).toString();
    if (setting.startsWith(QLatin1String("/dev/")))
        return std::make_unique<platform::ModemLine>(setting);
    const QString stored
        = setting.isEmpty() ? s.DataFolder + QStringLiteral("\\line0.sock") : setting;
    return std::make_unique<platform::SocketLine>(platform::paths::toNative(stored));
}

void TelephoneControl::TapiStart()
{
    try {
        // A line already open is left alone, so a repeated start does not reset the mode of a call
        // in progress.
        if (m_LineOpen != 0)
            return;
        PhoneCommandMode = 0;
        forgetCode();
        // The device is made once and kept through every re-arm. Connecting again at each start
        // would run the handlers several times for one signal.
        if (!m_line) {
            m_line = m_makeLine ? m_makeLine() : nullptr;
            if (!m_line)
                return;
            connect(m_line.get(), &platform::TelephoneLine::callStateChanged, this,
                &TelephoneControl::LineCallState);
            connect(m_line.get(), &platform::TelephoneLine::lineClosed, this, [this] {
                OffTheLine();
                OnTheLine();
            });
            connect(m_line.get(), &platform::TelephoneLine::digitReceived, this,
                &TelephoneControl::LineDigit);
        }
        // A line that cannot open stays closed without a message.
        if (m_line->open())
            m_LineOpen = -1;
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Error when Opening Modem TST ") + QString::fromUtf8(e.what()));
    }
}

void TelephoneControl::OnTheLine()
{
    TapiStart();
}

void TelephoneControl::OffTheLine()
{
    TMRtAPI.stop();
    PICtapi->hide();
    DisconnectCall();
}

void TelephoneControl::DisconnectCall()
{
    if (m_line)
        m_line->close();
    // TapiStart returns at once while this is not 0, so without the reset OnTheLine could not
    // reopen the line.
    m_LineOpen = 0;
    forgetCode();
}

void TelephoneControl::AnswerIncomingCall()
{
    if (m_line)
        m_line->answer();
}

void TelephoneControl::LineCallState(platform::TelephoneLine::CallState state)
{
    switch (state) {
    case platform::TelephoneLine::Idle:
        OffTheLine();
        OnTheLine();
        break;
    case platform::TelephoneLine::Offering:
        Label4->setText(QStringLiteral("Connecting..."));
        AnswerIncomingCall();
        PICtapi->show();
        PICtapi->raise();
        break;
    case platform::TelephoneLine::Connected:
        if (m_line)
            m_line->monitorDigits();
        Label4->setText(QStringLiteral("Enter ID"));
        Label3->clear();
        Label3->hide();
        forgetCode();
        PhoneIdPending = -1;
        PhoneCommandMode = 0;
        PhoneCallSeconds = 0;
        TMRtAPI.start();
        break;
    }
}

void TelephoneControl::LineDigit(int key)
{
    const bool isDigit = key >= '0' && key <= '9';
    if (PhoneIdPending != 0) {
        // The code's digits stay here, never in the panel.
        if (isDigit)
            m_codeDigits += QChar(key);
        if (m_codeDigits.size() == kCodeLength) {
            const double keyed = platform::leadingNumber(m_codeDigits);
            forgetCode();
            const int32_t code = store().SecretPhoneCode;
            // A stored code of 0 refuses every caller, whatever is keyed.
            if (code == 0 || keyed != code) {
                OffTheLine();
                OnTheLine();
                return;
            }
            PhoneIdPending = 0;
            PhoneCommandMode = -1;
            Label4->setText(QStringLiteral("Enter Command"));
            Label3->clear();
            Label3->show();
        }
        // The digit that completed the code counts as a key of command mode.
    } else if (isDigit) {
        // Label3's text is the command buffer itself: the pair test below counts and reads what
        // the panel shows.
        Label3->setText(Label3->text() + QChar(key));
    }
    if (PhoneCommandMode != 0) {
        // In command mode a star or hash key also restarts the silence count. During code entry
        // nothing does, so the code must be complete before the 30th tick after the connection.
        PhoneCallSeconds = 0;
        if (Label3->text().size() == kCommandLength) {
            PhoneCommandNumber = int16_t(Label3->text().toInt());
            // Cleared before the command runs, so the next digit starts a new pair. Keying 3 and 3
            // gives 33, which sends key code 116.
            Label3->clear();
            RUNCMD(PhoneCommandNumber);
        }
    }
}

void TelephoneControl::RUNCMD(int cmdno)
{
    if (cmdno == 0 || cmdno == 1) {
        OffTheLine();
        OnTheLine();
        return;
    }
    // A number without a row, such as 55, sends no key and leaves the call open.
    for (const Command &c : RemoteCommandCode) {
        if (c.number == cmdno) {
            m_keyDown(c.keyCode, 0);
            return;
        }
    }
}

void TelephoneControl::TMRtAPI_Timer()
{
    ++PhoneCallSeconds;
    Label5->setText(QString::number(PhoneCallSeconds));
    // The count is raised first, so the call ends on the 30th tick without a key.
    if (PhoneCallSeconds > kSilenceSeconds) {
        OffTheLine();
        OnTheLine();
    }
}

void TelephoneControl::forgetCode()
{
    // Overwritten before it is cleared, because clearing alone would release the buffer with the
    // digits still in it.
    m_codeDigits.fill(QLatin1Char('0'));
    m_codeDigits.clear();
}
