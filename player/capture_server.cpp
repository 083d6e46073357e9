/*
 * Accepts HTTP clients with Qt and passes their connections to a GStreamer socket sink, which does
 * the sending. onConnection gathers each request under a size and time limit; handOver then
 * answers it and gives the sink a duplicate of the descriptor. Until setSink has been given a
 * sink, complete requests are answered 503.
 */
#include "player/capture_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#undef signals
#include <gio/gio.h>
#include <gst/gst.h>

#include <unistd.h>

namespace pexorin {

namespace {

// Buffers a client may lag behind before it is dropped.
constexpr int ClientBacklog = 2000;

} // namespace

StreamServer::StreamServer(const QByteArray &contentType, QObject *parent)
    : QObject(parent), m_contentType(contentType)
{
    m_server.setMaxPendingConnections(MaxClients * 2);
    connect(&m_server, &QTcpServer::newConnection, this, &StreamServer::onConnection);
}

StreamServer::~StreamServer()
{
    m_server.close();
    if (m_sink)
        gst_object_unref(m_sink);
}

bool StreamServer::listen(quint16 port)
{
    return m_server.listen(QHostAddress::Any, port);
}

void StreamServer::setSink(GstElement *socketSink)
{
    if (m_sink)
        gst_object_unref(m_sink);
    m_sink = socketSink ? GST_ELEMENT(gst_object_ref(socketSink)) : nullptr;
    if (m_sink) {
        // Without sync, data goes out as it arrives instead of waiting for the clock. Policy 0 is
        // no recovery: a client past units-max is removed, not skipped ahead.
        g_object_set(m_sink, "sync", FALSE, "units-max", gint64(ClientBacklog), "recover-policy",
                     0, nullptr);
    }
}

// Asks the sink, so clients it has removed no longer count, nor do those still sending their
// request.
int StreamServer::clientCount() const
{
    if (!m_sink)
        return 0;
    guint handles = 0;
    g_object_get(m_sink, "num-handles", &handles, nullptr);
    return int(handles);
}

void StreamServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // On the heap because a request may come in several reads; it is freed with its socket.
        auto *request = new QByteArray;
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, &QTcpSocket::abort);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, socket, [request] { delete request; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request, timer] {
            request->append(socket->readAll());
            // The method is tested from 4 bytes on, so a first read of just "GE" is not refused.
            if (request->size() > MaxRequestBytes || (request->size() >= 4
                                                      && !request->startsWith("GET "))) {
                socket->abort();
                socket->deleteLater();
                return;
            }
            if (!request->contains("\r\n\r\n"))
                return;
            timer->stop();
            // Drops the readyRead connection, so later bytes from the client cannot hand it over a
            // second time.
            socket->disconnect(this);
            handOver(socket);
        });
        timer->start(RequestTimeoutMs);
    }
}

void StreamServer::handOver(QTcpSocket *socket)
{
    if (!m_sink || clientCount() >= MaxClients) {
        socket->write("HTTP/1.0 503 Service Unavailable\r\nContent-Length: 0\r\n"
                      "Connection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    socket->write("HTTP/1.0 200 OK\r\nContent-Type: " + m_contentType
                  + "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n");
    socket->flush();
    // The header is small enough to leave at once; anything left means a broken client.
    const int fd = socket->bytesToWrite() == 0 ? ::dup(int(socket->socketDescriptor())) : -1;
    // Closes Qt's descriptor only; the duplicate keeps the connection open. This must follow the
    // flush, as abort discards unsent bytes.
    socket->abort();
    socket->deleteLater();
    if (fd < 0)
        return;
    GSocket *client = g_socket_new_from_fd(fd, nullptr);
    // On failure the descriptor still belongs to this function; on success the GSocket closes it.
    if (!client) {
        ::close(fd);
        return;
    }
    // The sink sends the stream's header first, then the newest data.
    g_signal_emit_by_name(m_sink, "add", client);
    g_object_unref(client);
}

} // namespace pexorin
