/*
 * Sends GETs through Qt's network manager and builds the service URLs they go to. A request ends
 * in one place, the finished handler: the deadline timer, the size check and the destruction of
 * context just abort the reply, which makes it emit finished. The handler then tells these endings
 * apart by the timer, the tooLarge flag and the guard pointer. On the URL side, serviceRequest
 * joins httpServiceUrl and serviceQuery, and an address that does not fit gives an invalid QUrl.
 */
#include "core/http_get.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadStorage>
#include <QTimer>

#include <memory>

namespace {

QNetworkAccessManager &manager()
{
    // One per thread: a manager serves only the thread it lives on.
    static QThreadStorage<QNetworkAccessManager *> managers;
    if (!managers.hasLocalData())
        managers.setLocalData(new QNetworkAccessManager);
    return *managers.localData();
}

// Qt's own error strings quote the URL, and with it any password in the query.
QString errorText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("host not found");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("time-out");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("secure connection failed");
    default:
        break;
    }
    return QStringLiteral("network error %1").arg(int(error));
}

} // namespace

void httpGet(const QUrl &url, int timeoutMs, QObject *context,
    std::function<void(const HttpReply &)> done)
{
    HttpOptions options;
    options.timeoutMs = timeoutMs;
    httpGet(url, options, context, std::move(done));
}

void httpGet(const QUrl &url, const HttpOptions &options, QObject *context,
    std::function<void(const HttpReply &)> done)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
        options.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                : QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager().get(request);
    QPointer<QObject> guard(context);

    // A whole-request deadline: a server that trickles bytes cannot hold the request open.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] { reply->abort(); });
    deadline->start(options.timeoutMs);

    auto tooLarge = std::make_shared<bool>(false);
    if (options.maxBytes >= 0) {
        const qint64 limit = options.maxBytes;
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, limit, tooLarge](qint64 received, qint64 total) {
                // total is -1 while the length is unknown, so then only received can pass the
                // limit. With a limit of 1000, a declared length of 5000 aborts at the first
                // progress signal, while a body of exactly 1000 bytes passes.
                if (received > limit || total > limit) {
                    *tooLarge = true;
                    // The flag has to be set first: abort can emit finished before it returns, and
                    // that handler reads it.
                    reply->abort();
                }
            });
    }

    QObject::connect(reply, &QNetworkReply::finished, reply,
        [reply, guard, done, deadline, tooLarge] {
            // A single-shot timer is inactive once it has fired, so this must be read before stop,
            // which makes it inactive in every case.
            const bool timedOut = !deadline->isActive();
            deadline->stop();
            // Deleted later, since the reply is still emitting the signal that runs this; the
            // timer goes with it as its child.
            reply->deleteLater();
            // Qt clears the pointer before it emits destroyed, so the abort from a dying context
            // ends here without calling done.
            if (!guard)
                return;
            HttpReply result;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
            result.tooLarge = *tooLarge;
            if (reply->isOpen() && !result.tooLarge) {
                result.bytes = reply->readAll();
                result.text = QString::fromUtf8(result.bytes);
            }
            // The specific causes come first, because an abort also leaves a general cancel error
            // on the reply. The status goes before that error too, so a 404 reads "HTTP status
            // 404", and a redirect that was not followed, which is no network error, still fails
            // as "HTTP status 302".
            if (result.tooLarge)
                result.error = QStringLiteral("reply too large");
            else if (timedOut)
                result.error = QStringLiteral("time-out");
            else if (result.status >= 300)
                result.error = QStringLiteral("HTTP status %1").arg(result.status);
            else if (reply->error() != QNetworkReply::NoError)
                result.error = errorText(reply->error());
            result.ok = result.error.isEmpty() && result.status >= 200 && result.status < 300;
            if (!result.ok && result.error.isEmpty())
                result.error = QStringLiteral("HTTP status %1").arg(result.status);
            done(result);
        });
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
}

namespace {

QUrl plainServiceUrl(const QString &hostAndPort, const QString &path, int defaultPort)
{
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z0-9.-]+)(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch m = form.match(hostAndPort);
    if (!m.hasMatch())
        return {};
    int port = defaultPort;
    if (m.capturedLength(2) > 0) {
        port = m.captured(2).toInt();
        // Five digits can still be out of range: 65536 fits the form and is refused here.
        if (port < 1 || port > 65535)
            return {};
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m.captured(1), QUrl::StrictMode);
    url.setPort(port);
    url.setPath(path);
    // A path without a leading slash makes the URL invalid, since a host is set.
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

} // namespace

QUrl httpServiceUrl(const QString &address, const QString &path)
{
    static const QRegularExpression scheme(
        QStringLiteral("^(https?)://"), QRegularExpression::CaseInsensitiveOption);
    const QString text = address.trimmed();
    const QRegularExpressionMatch m = scheme.match(text);
    if (!m.hasMatch())
        return plainServiceUrl(text, path, 80);
    const bool https = m.captured(1).compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QString hostAndPort = text.mid(m.capturedLength());
    if (hostAndPort.endsWith(QLatin1Char('/')))
        hostAndPort.chop(1);
    QUrl url = plainServiceUrl(hostAndPort, path, https ? 443 : 80);
    if (url.isValid() && https)
        url.setScheme(QStringLiteral("https"));
    return url;
}

QString serviceQuery(std::initializer_list<std::pair<const char *, QString>> fields)
{
    QString query;
    for (const auto &[key, value] : fields) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        // The value "a b&c" becomes "a%20b%26c", so it cannot split the query. Keys go in
        // unencoded and must be query-safe as they stand.
        query += QLatin1String(key) + QLatin1Char('=')
            + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return query;
}

QUrl serviceRequest(const QString &address, const QString &path,
    std::initializer_list<std::pair<const char *, QString>> fields)
{
    QUrl url = httpServiceUrl(address, path);
    if (url.isValid())
        url.setQuery(serviceQuery(fields), QUrl::StrictMode);
    return url;
}
