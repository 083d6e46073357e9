#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace testing_support {

// Serves one file over HTTP on 127.0.0.1 from a thread of its own, so a caller that blocks on
// the stream (a player prerolling it) is still answered. Each connection gets the file whole,
// or from the offset of a "Range: bytes=N-" request.
class HttpFileServer {
public:
    explicit HttpFileServer(const QString &nativePath);
    ~HttpFileServer();
    HttpFileServer(const HttpFileServer &) = delete;
    HttpFileServer &operator=(const HttpFileServer &) = delete;

    bool listening() const { return m_socket >= 0; }
    // "http://127.0.0.1:PORT/NAME".
    QString url(const QString &name) const;
    int requests() const { return m_requests.load(); }

private:
    void serve();
    void answer(int connection);

    QString m_path;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_requests { 0 };
    std::thread m_thread;
};

} // namespace testing_support
