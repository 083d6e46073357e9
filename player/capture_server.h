#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

typedef struct _GstElement GstElement;

namespace pexorin {

// Serves a running stream over HTTP: each client that sends a request gets a response header,
// then the stream's header and its data from the socket sink. At most MaxClients at a time; a
// further one is answered 503. A request must arrive whole within a size and time limit.
class StreamServer : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxClients = 6;
    static constexpr int MaxRequestBytes = 8192;
    static constexpr int RequestTimeoutMs = 5000;

    explicit StreamServer(const QByteArray &contentType, QObject *parent = nullptr);
    ~StreamServer() override;

    // Listens on every interface; false when the port cannot be had.
    bool listen(quint16 port);
    // The socket sink the clients are handed to (kept referenced).
    void setSink(GstElement *socketSink);
    int clientCount() const;
    quint16 port() const { return m_server.serverPort(); }

private:
    void onConnection();
    void handOver(class QTcpSocket *socket);

    QTcpServer m_server;
    QByteArray m_contentType;
    GstElement *m_sink = nullptr;
};

} // namespace pexorin
