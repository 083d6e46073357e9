#pragma once

#include "platform/telephone_line.h"

#include <QByteArray>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace platform {

// A line on a Unix-domain socket, driven by the line simulator. While open it listens on the
// socket (owner only); each connection is one call. The peer sends lines of text:
// "offering", "connected", "digit K" (K one of 0-9 * #) and "hangup"; the program answers with
// "answer" and hangs up by closing the connection. A second caller during a call is turned
// away; an overlong or malformed line ends the call.
class SocketLine : public TelephoneLine {
    Q_OBJECT

public:
    explicit SocketLine(const QString &socketPath);
    ~SocketLine() override;

    bool open() override;
    void close() override;
    void answer() override;
    void monitorDigits() override { }

    QString socketPath() const { return m_path; }

private:
    void takeConnection();
    void readCall();
    void endCall(bool tellIdle);

    QString m_path;
    QLocalServer *m_server = nullptr;
    QLocalSocket *m_call = nullptr;
    QByteArray m_buffer;
};

} // namespace platform
