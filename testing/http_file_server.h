#pragma once

#include <QString>

#include "testing/loopback_server.h"

#include <atomic>

namespace testing_support {

// Serves one file over HTTP on 127.0.0.1 from a thread of its own, so a caller that blocks on
// the stream (a player prerolling it) is still answered. Each connection gets the file whole,
// or from the offset of a "Range: bytes=N-" request.
class HttpFileServer {
public:
    explicit HttpFileServer(const QString &nativePath);
    HttpFileServer(const HttpFileServer &) = delete;
    HttpFileServer &operator=(const HttpFileServer &) = delete;

    bool listening() const { return m_server.listening(); }
    // "http://127.0.0.1:PORT/NAME".
    QString url(const QString &name) const;
    int requests() const { return m_requests.load(); }

private:
    void answer(int connection, const QByteArray &request);

    QString m_path;
    std::atomic<int> m_requests { 0 };
    LoopbackServer m_server;
};

} // namespace testing_support
