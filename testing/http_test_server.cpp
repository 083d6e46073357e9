/*
 * Plays a web service for tests: it notes each request line and sends back an answer chosen
 * beforehand, by path or as a general default. Tests set answers and read lines on their own
 * thread while answer() runs for the server, so the shared state is guarded by one mutex.
 */
#include "testing/http_test_server.h"

#include <thread>

namespace testing_support {

HttpTestServer::HttpTestServer()
    : m_server([this](int connection, const QByteArray &request) { answer(connection, request); })
{
}

QString HttpTestServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.port());
}

void HttpTestServer::setAnswer(const Answer &answer)
{
    std::lock_guard lock(m_mutex);
    m_answer = answer;
}

void HttpTestServer::setAnswerFor(const QByteArray &path, const Answer &answer)
{
    std::lock_guard lock(m_mutex);
    // Replaces an existing entry, so a path has at most one answer.
    for (auto &entry : m_byPath) {
        if (entry.first == path) {
            entry.second = answer;
            return;
        }
    }
    m_byPath.append({ path, answer });
}

HttpTestServer::Answer HttpTestServer::body(const QByteArray &text)
{
    Answer a;
    a.body = text;
    return a;
}

HttpTestServer::Answer HttpTestServer::silent()
{
    Answer a;
    a.never = true;
    return a;
}

QStringList HttpTestServer::requestLines() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock, so the caller can go through it while requests still
    // arrive.
    return m_lines;
}

void HttpTestServer::answer(int connection, const QByteArray &request)
{
    Answer chosen;
    {
        // Held only to note the request and copy the answer. Keeping it during the delay would
        // block setAnswer() and requestLines() for that long.
        std::lock_guard lock(m_mutex);
        const QByteArray line = request.left(request.indexOf("\r\n"));
        // Noted before any delay or silence, so tests can count requests that get no reply.
        m_lines << QString::fromLatin1(line);
        const QByteArray target = line.split(' ').value(1);
        // Cuts off the query: "/a.asp?x=1" is looked up as "/a.asp".
        const QByteArray path = target.left(target.indexOf('?'));
        chosen = m_answer;
        for (const auto &[p, a] : m_byPath)
            if (p == path)
                chosen = a;
    }
    if (chosen.never)
        return m_server.holdOpen(connection);
    // The delay in small steps, so a server being destroyed does not hang on it.
    const auto until = std::chrono::steady_clock::now() + chosen.delay;
    while (!m_server.stopping() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Status and reason are separate fields, so changing only the status sends the old reason with
    // it.
    QByteArray reply
        = "HTTP/1.1 " + QByteArray::number(chosen.status) + ' ' + chosen.reason + "\r\n";
    for (const QByteArray &header : chosen.headers)
        reply += header + "\r\n";
    reply += "Content-Length: " + QByteArray::number(chosen.body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n" + chosen.body;
    m_server.sendAll(connection, reply);
}

} // namespace testing_support
