#pragma once

#include "platform/telephone_line.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>

class QSerialPort;

namespace platform {

// A voice modem on a serial device, spoken to with the voice commands of ITU V.253. Opening
// resets it into voice mode; a ring offers a call, answering takes the line off hook, and
// listening for digits starts voice reception, in which the modem reports each touch-tone key
// and the caller's hang-up as DLE-shielded codes while the sound itself is discarded.
class ModemLine : public TelephoneLine {
    Q_OBJECT

public:
    explicit ModemLine(const QString &devicePath);
    ~ModemLine() override;

    // False when the device cannot be opened. A modem that refuses or does not answer the
    // set-up commands closes again silently.
    bool open() override;
    void close() override;
    void answer() override;
    void monitorDigits() override;

    QString devicePath() const { return m_path; }
    bool isReady() const { return m_step != Step::Closed && m_step != Step::Setup; }

private:
    enum class Step { Closed, Setup, Waiting, Answering, OffHook, StartingReception, Receiving };

    void readModem();
    void textLine(const QByteArray &line);
    void shieldedCode(char code);
    void sendCommand(const QByteArray &command);
    void nextSetupCommand();
    void callerGone();
    void shut();

    QString m_path;
    QSerialPort *m_port = nullptr;
    Step m_step = Step::Closed;
    QList<QByteArray> m_setup;
    QByteArray m_text;
    bool m_afterDle = false;
    QTimer m_replyTimeout;
};

} // namespace platform
