#include "platform/modem_line.h"

#include <QSerialPort>

#include <utility>

namespace platform {

namespace {
constexpr char kDle = 0x10;
constexpr char kEtx = 0x03;
constexpr int kMaxLine = 64;
const QByteArray kAbortReception("\x10!", 2);
constexpr int kReplyMs = 5000;

bool isKey(char c)
{
    return (c >= '0' && c <= '9') || c == '*' || c == '#';
}

// Codes by which the modem tells that the caller has gone: busy tone, dial tone, a break in
// the line current, or silence long enough to presume a hang-up.
bool isHangUp(char c)
{
    return c == 'b' || c == 'd' || c == 'h' || c == 's';
}
} // namespace

ModemLine::ModemLine(const QString &devicePath)
    : m_path(devicePath)
{
    m_replyTimeout.setSingleShot(true);
    m_replyTimeout.setInterval(kReplyMs);
    connect(&m_replyTimeout, &QTimer::timeout, this, [this] {
        // A modem that stops answering while being set up is taken as absent.
        if (m_step == Step::Setup)
            shut();
    });
}

ModemLine::~ModemLine()
{
    close();
}

bool ModemLine::open()
{
    close();
    auto *port = new QSerialPort(m_path, this);
    port->setBaudRate(QSerialPort::Baud115200);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::HardwareControl);
    if (!port->open(QIODevice::ReadWrite)) {
        delete port;
        return false;
    }
    m_port = port;
    connect(port, &QSerialPort::readyRead, this, &ModemLine::readModem);
    connect(port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError && m_port) {
            // The device went away (a modem unplugged): the line is gone.
            shut();
            emit lineClosed();
        }
    });
    m_text.clear();
    m_afterDle = false;
    // Reset (which also hangs up), no echo, voice mode, on hook.
    m_setup = { "ATZ", "ATE0", "AT+FCLASS=8", "AT+VLS=0" };
    m_step = Step::Setup;
    nextSetupCommand();
    return true;
}

void ModemLine::close()
{
    if (!m_port)
        return;
    if (m_step == Step::Receiving || m_step == Step::StartingReception)
        m_port->write(kAbortReception);
    if (m_step >= Step::Answering)
        m_port->write("ATH\r");
    m_port->waitForBytesWritten(200);
    shut();
}

void ModemLine::shut()
{
    m_replyTimeout.stop();
    m_step = Step::Closed;
    m_setup.clear();
    if (QSerialPort *port = std::exchange(m_port, nullptr)) {
        port->disconnect(this);
        port->close();
        port->deleteLater();
    }
}

void ModemLine::answer()
{
    if (m_step != Step::Waiting)
        return;
    m_step = Step::Answering;
    sendCommand("AT+VLS=1");
}

void ModemLine::monitorDigits()
{
    if (m_step != Step::OffHook)
        return;
    m_step = Step::StartingReception;
    sendCommand("AT+VRX");
}

void ModemLine::sendCommand(const QByteArray &command)
{
    m_port->write(command + '\r');
}

void ModemLine::nextSetupCommand()
{
    if (m_setup.isEmpty()) {
        m_replyTimeout.stop();
        m_step = Step::Waiting;
        return;
    }
    sendCommand(m_setup.takeFirst());
    m_replyTimeout.start();
}

void ModemLine::readModem()
{
    QSerialPort *const port = m_port;
    if (!port)
        return;
    const QByteArray bytes = port->readAll();
    for (const char c : bytes) {
        // A handler may have closed the line; nothing more is read then.
        if (m_port != port)
            return;
        if (m_afterDle) {
            m_afterDle = false;
            shieldedCode(c);
        } else if (c == kDle) {
            m_afterDle = true;
        } else if (m_step == Step::Receiving) {
            // The caller's sound: not listened to.
        } else if (c == '\r' || c == '\n') {
            if (!m_text.isEmpty())
                textLine(std::exchange(m_text, {}));
        } else if (m_text.size() < kMaxLine) {
            m_text += c;
        }
    }
}

void ModemLine::textLine(const QByteArray &line)
{
    const QByteArray reply = line.trimmed();
    switch (m_step) {
    case Step::Setup:
        if (reply == "OK")
            nextSetupCommand();
        else if (reply == "ERROR")
            shut(); // no voice modem: the line stays closed
        break;
    case Step::Waiting:
        if (reply == "RING") {
            // Answering moves on from waiting, so later rings of the call are not offered again.
            emit callStateChanged(Offering);
        }
        break;
    case Step::Answering:
        if (reply == "OK") {
            m_step = Step::OffHook;
            emit callStateChanged(Connected);
        } else if (reply == "ERROR" || reply == "NO CARRIER") {
            callerGone();
        }
        break;
    case Step::StartingReception:
        if (reply == "CONNECT")
            m_step = Step::Receiving;
        else if (reply == "ERROR" || reply == "NO CARRIER")
            callerGone();
        break;
    case Step::OffHook:
        if (reply == "NO CARRIER")
            callerGone();
        break;
    case Step::Receiving:
    case Step::Closed:
        break;
    }
}

void ModemLine::shieldedCode(char code)
{
    if (code == 'R' && m_step == Step::Waiting) {
        textLine("RING");
    } else if (isKey(code)) {
        if (m_step == Step::OffHook || m_step == Step::Receiving)
            emit digitReceived(code);
    } else if (isHangUp(code) || code == kEtx) {
        if (m_step >= Step::OffHook)
            callerGone();
    }
    // Anything else (a shielded data byte, fax or modem tones) is ignored.
}

void ModemLine::callerGone()
{
    if (!m_port)
        return;
    if (m_step == Step::Receiving || m_step == Step::StartingReception)
        m_port->write(kAbortReception);
    m_port->write("ATH\r");
    m_step = Step::Waiting;
    emit callStateChanged(Idle);
}

} // namespace platform
