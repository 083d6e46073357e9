/*
 * Carries one telephone call at a time over a local socket and turns the peer's text lines into
 * signals. open() starts the server, takeConnection() adopts a caller, and readCall() cuts the
 * incoming bytes into lines. m_call is non-null exactly while a call is on, and endCall() is the
 * one place that clears it. Signal handlers may call back into the line, so the loops look at
 * m_call and m_server again after emitting.
 */
#include "platform/socket_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>

namespace platform {

namespace {
constexpr int kMaxLine = 64;
}

SocketLine::SocketLine(const QString &socketPath)
    : m_path(socketPath)
{
}

SocketLine::~SocketLine()
{
    close();
}

bool SocketLine::open()
{
    close();
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(1);
    // A socket left by an earlier run that ended without closing the line; any other file of
    // that name is never removed, and the line then stays closed.
    struct stat st {};
    // lstat judges the name itself: a symbolic link is refused, even one that points to a socket.
    if (::lstat(QFile::encodeName(m_path).constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            delete server;
            return false;
        }
        QLocalServer::removeServer(m_path);
    }
    if (!server->listen(m_path)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, &SocketLine::takeConnection);
    return true;
}

void SocketLine::close()
{
    endCall(false);
    if (m_server) {
        m_server->disconnect(this);
        m_server->close();
        // deleteLater, since close() may be called from a handler that runs inside this server's
        // newConnection signal.
        m_server->deleteLater();
        m_server = nullptr;
    }
}

void SocketLine::answer()
{
    if (m_call) {
        m_call->write("answer\n");
        m_call->flush();
    }
}

void SocketLine::takeConnection()
{
    QLocalServer *server = m_server;
    while (server && server->hasPendingConnections()) {
        QLocalSocket *socket = server->nextPendingConnection();
        if (m_call) {
            socket->disconnectFromServer();
            socket->deleteLater();
            continue;
        }
        m_call = socket;
        m_buffer.clear();
        connect(socket, &QLocalSocket::readyRead, this, &SocketLine::readCall);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            if (socket == m_call)
                endCall(true);
        });
        // Bytes that arrived before readyRead was connected may raise no further signal, so they
        // are read at once.
        if (socket->bytesAvailable() > 0)
            readCall();
        // A handler run by readCall() may have closed the line; m_server is then null and the loop
        // stops.
        server = m_server;
    }
}

void SocketLine::readCall()
{
    QLocalSocket *const call = m_call;
    if (!call)
        return;
    m_buffer += call->readAll();
    // Each handler may end the call or close the line: stop as soon as this call is gone.
    while (m_call == call) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0) {
            // Without a line end, 64 bytes are still waited on and 65 end the call.
            if (m_buffer.size() > kMaxLine)
                endCall(true);
            return;
        }
        const QByteArray line = m_buffer.left(end).trimmed();
        m_buffer.remove(0, end + 1);
        if (line.size() > kMaxLine) {
            endCall(true);
        } else if (line == "offering") {
            emit callStateChanged(Offering);
        } else if (line == "connected") {
            emit callStateChanged(Connected);
        } else if (line == "hangup") {
            endCall(true);
        } else if (line.startsWith("digit ") && line.size() == 7
            && QByteArray("0123456789*#").contains(line.at(6))) {
            emit digitReceived(line.at(6));
        }
        // Anything else is ignored, as a line ignores noises it cannot read.
    }
}

void SocketLine::endCall(bool tellIdle)
{
    QLocalSocket *call = m_call;
    if (!call)
        return;
    // Cleared before anything else, so a handler that calls close() or answer() finds no call, and
    // the disconnected signal cannot end it twice.
    m_call = nullptr;
    m_buffer.clear();
    call->disconnect(this);
    call->disconnectFromServer();
    call->deleteLater();
    if (tellIdle)
        emit callStateChanged(Idle);
}

} // namespace platform
