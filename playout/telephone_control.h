#pragma once

#include "platform/telephone_line.h"
#include "playout/playout_ports.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QWidget;

// Remote control by telephone: the line armed by key C, the call answered, a seven-digit
// access code, then two-digit commands turned into operator keys. The code's digits are kept
// apart and never shown, traced or logged.
class TelephoneControl : public QObject, public PhoneControl {
    Q_OBJECT

public:
    // The two-digit commands and the key codes they send (0 and 1 re-arm the line instead).
    struct Command {
        int number;
        int keyCode;
    };
    static const std::array<Command, 7> RemoteCommandCode;

    using LineFactory = std::function<std::unique_ptr<platform::TelephoneLine>()>;
    // panelParent receives the call panel PICtapi; keyDown is the output window's key handler
    // with its guard; makeLine gives the line device at the first TapiStart.
    TelephoneControl(QWidget *panelParent, std::function<void(int, int)> keyDown,
        LineFactory makeLine);
    ~TelephoneControl() override;

    // The line of the PhoneLine setting: a voice modem for a /dev/ path, else a socket path
    // (line0.sock in the data folder when empty).
    static std::unique_ptr<platform::TelephoneLine> lineFromSettings();

    bool LineOpen() const override { return m_LineOpen != 0; }
    void TMRtAPI_Timer();

    // Also the output window's procedures by name: this is one of its providers.
public slots:
    void TapiStart() override;
    void OnTheLine();
    void OffTheLine() override;
    void DisconnectCall();
    void AnswerIncomingCall();
    void RUNCMD(int cmdno);

public:

    int16_t PhoneIdPending = 0;
    int16_t PhoneCommandMode = 0;
    int16_t PhoneCallSeconds = 0;
    int16_t PhoneCommandNumber = 0;

    QWidget *PICtapi;
    QLabel *Label21;
    QLabel *Label4;
    QLabel *Label3;
    QLabel *Label5;
    QTimer TMRtAPI;

private:
    void LineCallState(platform::TelephoneLine::CallState state);
    void LineDigit(int key);
    void forgetCode();

    std::function<void(int, int)> m_keyDown;
    LineFactory m_makeLine;
    std::unique_ptr<platform::TelephoneLine> m_line;
    int16_t m_LineOpen = 0;
    QString m_codeDigits; // the access code as keyed so far
};
