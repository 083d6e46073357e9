/*
 * Binds a loopback port picked by the system, then serves connections one at a time on one thread:
 * read the request head, run the handler, close. The handler runs inside that loop, so a slow one
 * delays the next connection. The stop flag is looked at between connections and between sends.
 */
#include "testing/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

LoopbackServer::LoopbackServer(Handler handler)
    : m_handler(std::move(handler))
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
    // The bind asked for port 0, so the real number is known only from getsockname.
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    // Closed after the join, since the serving thread appends to this list without a lock.
    for (int connection : m_held)
        ::close(connection);
    if (m_socket >= 0)
        ::close(m_socket);
}

void LoopbackServer::holdOpen(int connection)
{
    m_held.push_back(connection);
}

bool LoopbackServer::sendAll(int connection, const QByteArray &bytes) const
{
    for (qsizetype sent = 0; sent < bytes.size();) {
        if (m_stop)
            return false;
        // MSG_NOSIGNAL turns a vanished peer into an error return; SIGPIPE would end the process
        // by default.
        const ssize_t n = ::send(
            connection, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

void LoopbackServer::serve()
{
    while (!m_stop) {
        pollfd waiting { m_socket, POLLIN, 0 };
        // The 50 ms limit lets an idle loop notice m_stop.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        QByteArray request;
        char buffer[4096];
        bool read = true;
        while (read && !request.contains("\r\n\r\n") && request.size() < 65536) {
            pollfd readable { connection, POLLIN, 0 };
            // Two silent seconds count as a closed peer: the handler is skipped.
            const ssize_t n
                = ::poll(&readable, 1, 2000) > 0 ? ::recv(connection, buffer, sizeof buffer, 0) : 0;
            if (n > 0)
                request.append(buffer, n);
            else
                read = false;
        }
        if (read)
            m_handler(connection, request);
        // holdOpen appends during the handler call, so a held connection can only be the last
        // entry.
        if (m_held.empty() || m_held.back() != connection)
            ::close(connection);
    }
}

} // namespace testing_support
