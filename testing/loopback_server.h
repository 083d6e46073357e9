#pragma once

#include <QByteArray>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace testing_support {

// A TCP listener on 127.0.0.1 that reads each connection's request head and hands it to a
// handler on a thread of its own, so a caller blocked on the reply (a player prerolling a
// stream) is still answered. Declare it as its owner's last member: it is then made after and
// stopped before everything its handler uses.
class LoopbackServer {
public:
    using Handler = std::function<void(int connection, const QByteArray &request)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    bool listening() const { return m_socket >= 0; }
    int port() const { return m_port; }
    bool stopping() const { return m_stop.load(); }
    // The bytes whole; false when the peer goes or the server stops first.
    bool sendAll(int connection, const QByteArray &bytes) const;
    // Called by the handler: the connection stays open, unanswered, until the server goes,
    // while the next ones are served.
    void holdOpen(int connection);

private:
    void serve();

    Handler m_handler;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::vector<int> m_held; // only the serving thread touches it
    std::thread m_thread;
};

} // namespace testing_support
