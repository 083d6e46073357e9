/*
 * Answers each request with the current content of one file, whole or from a byte offset, and
 * counts the requests. LoopbackServer takes the connections and hands each request to answer(),
 * which builds the full reply in memory.
 */
#include "testing/http_file_server.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

namespace testing_support {

// m_server is declared last, so it is built after the path and counter that its callback uses, and
// destroyed before them.
HttpFileServer::HttpFileServer(const QString &nativePath)
    : m_path(nativePath)
    , m_server([this](int connection, const QByteArray &request) { answer(connection, request); })
{
}

// The name is only for the caller's benefit: answer() never looks at it and gives the same file
// for any path.
QString HttpFileServer::url(const QString &name) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.port()).arg(name);
}

void HttpFileServer::answer(int connection, const QByteArray &request)
{
    // Counts 404 and HEAD replies as well.
    ++m_requests;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QByteArray missing = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                   "Connection: close\r\n\r\n";
        m_server.sendAll(connection, missing);
        return;
    }
    const QByteArray body = file.readAll();
    qint64 from = 0;
    static const QRegularExpression range(
        QStringLiteral("Range:\\s*bytes=(\\d+)-"), QRegularExpression::CaseInsensitiveOption);
    // Only the start is read; an end such as the 99 in "bytes=0-99" is ignored. For 1000 bytes,
    // "bytes=100-" gives length 900 and "bytes 100-999/1000".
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
    // HEAD gets the same headers, including the length, but no body.
    QByteArray reply = head + (request.startsWith("HEAD ") ? QByteArray() : body.mid(from));
    m_server.sendAll(connection, reply);
}

} // namespace testing_support
