#include "testing/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

HttpTestServer::HttpTestServer()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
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

HttpTestServer::~HttpTestServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        ::close(m_socket);
}

QString HttpTestServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

void HttpTestServer::setAnswer(const Answer &answer)
{
    std::lock_guard lock(m_mutex);
    m_answer = answer;
}

QStringList HttpTestServer::requestLines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

void HttpTestServer::serve()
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

void HttpTestServer::answer(int connection)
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
    Answer chosen;
    {
        std::lock_guard lock(m_mutex);
        m_lines << QString::fromLatin1(request.left(request.indexOf("\r\n")));
        chosen = m_answer;
    }
    // The delay in small steps, so a server being destroyed does not hang on it.
    const auto until = std::chrono::steady_clock::now() + chosen.delay;
    while (!m_stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (m_stop)
        return;
    QByteArray reply
        = "HTTP/1.1 " + QByteArray::number(chosen.status) + ' ' + chosen.reason + "\r\n";
    for (const QByteArray &header : chosen.headers)
        reply += header + "\r\n";
    reply += "Content-Length: " + QByteArray::number(chosen.body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n" + chosen.body;
    for (qsizetype sent = 0; sent < reply.size() && !m_stop;) {
        const ssize_t n = ::send(
            connection, reply.constData() + sent, size_t(reply.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

} // namespace testing_support
