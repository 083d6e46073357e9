#include "testing/http_file_server.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace testing_support {

HttpFileServer::HttpFileServer(const QString &nativePath)
    : m_path(nativePath)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_socket, 8) != 0
        || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(m_socket);
        m_socket = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

HttpFileServer::~HttpFileServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        ::close(m_socket);
}

QString HttpFileServer::url(const QString &name) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name);
}

void HttpFileServer::serve()
{
    while (!m_stop) {
        pollfd waiting { m_socket, POLLIN, 0 };
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void HttpFileServer::answer(int connection)
{
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n") && request.size() < 65536) {
        pollfd readable { connection, POLLIN, 0 };
        if (::poll(&readable, 1, 2000) <= 0)
            return;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
    ++m_requests;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QByteArray missing = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                   "Connection: close\r\n\r\n";
        ::send(connection, missing.constData(), size_t(missing.size()), MSG_NOSIGNAL);
        return;
    }
    const QByteArray body = file.readAll();
    qint64 from = 0;
    static const QRegularExpression range(
        QStringLiteral("Range:\\s*bytes=(\\d+)-"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = range.match(QString::fromLatin1(request));
    if (m.hasMatch())
        from = qBound<qint64>(0, m.captured(1).toLongLong(), body.size());
    QByteArray head = m.hasMatch() ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    head += "Content-Type: application/octet-stream\r\nAccept-Ranges: bytes\r\n";
    head += "Content-Length: " + QByteArray::number(body.size() - from) + "\r\n";
    if (m.hasMatch())
        head += "Content-Range: bytes " + QByteArray::number(from) + "-"
            + QByteArray::number(body.size() - 1) + "/" + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    QByteArray reply = head + (request.startsWith("HEAD ") ? QByteArray() : body.mid(from));
    for (qsizetype sent = 0; sent < reply.size() && !m_stop;) {
        const ssize_t n = ::send(
            connection, reply.constData() + sent, size_t(reply.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

} // namespace testing_support
