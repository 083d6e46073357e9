#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace testing_support {

// A loopback HTTP server for the callers of web services: every request gets the one answer
// chosen (status, headers, body), sent after a chosen delay, and its request line is kept. It
// answers from a thread of its own, so the caller's event loop is free while it waits.
class HttpTestServer {
public:
    struct Answer {
        int status = 200;
        QByteArray reason = "OK";
        QList<QByteArray> headers; // "Name: value"
        QByteArray body;
        std::chrono::milliseconds delay { 0 };
    };

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    bool listening() const { return m_socket >= 0; }
    int port() const { return m_port; }
    // "127.0.0.1:PORT".
    QString host() const;

    void setAnswer(const Answer &answer);
    // The request lines seen so far ("GET /path?query HTTP/1.1").
    QStringList requestLines() const;

private:
    void serve();
    void answer(int connection);

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    mutable std::mutex m_mutex;
    Answer m_answer;
    QStringList m_lines;
    std::thread m_thread;
};

} // namespace testing_support
