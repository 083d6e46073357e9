#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "testing/loopback_server.h"

#include <chrono>
#include <mutex>

namespace testing_support {

// A loopback HTTP server for the callers of web services: every request gets the answer chosen
// for its path (or the one answer for all), sent after a chosen delay or never, and its request
// line is kept. It answers from a thread of its own, so the caller's event loop is free while
// it waits.
class HttpTestServer {
public:
    struct Answer {
        int status = 200;
        QByteArray reason = "OK";
        QList<QByteArray> headers; // "Name: value"
        QByteArray body;
        std::chrono::milliseconds delay { 0 };
        // Holds the connection open without a byte until the server goes; later requests are
        // still served.
        bool never = false;
    };

    HttpTestServer();
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    bool listening() const { return m_server.listening(); }
    int port() const { return m_server.port(); }
    // "127.0.0.1:PORT".
    QString host() const;

    void setAnswer(const Answer &answer);
    // The answer for requests whose path (before any "?") is path; others get setAnswer's.
    void setAnswerFor(const QByteArray &path, const Answer &answer);
    static Answer body(const QByteArray &text);
    static Answer silent();
    // The request lines seen so far ("GET /path?query HTTP/1.1").
    QStringList requestLines() const;

private:
    void answer(int connection, const QByteArray &request);

    mutable std::mutex m_mutex;
    Answer m_answer;
    QList<std::pair<QByteArray, Answer>> m_byPath;
    QStringList m_lines;
    LoopbackServer m_server;
};

} // namespace testing_support
