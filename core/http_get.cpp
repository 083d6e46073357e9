#include "core/http_get.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadStorage>
#include <QTimer>

namespace {

QNetworkAccessManager &manager()
{
    // One per thread: a manager serves only the thread it lives on.
    static QThreadStorage<QNetworkAccessManager *> managers;
    if (!managers.hasLocalData())
        managers.setLocalData(new QNetworkAccessManager);
    return *managers.localData();
}

} // namespace

void httpGet(const QUrl &url, int timeoutMs, QObject *context,
    std::function<void(const HttpReply &)> done)
{
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager().get(request);
    QPointer<QObject> guard(context);

    // A whole-request deadline: a server that trickles bytes cannot hold the request open.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] { reply->abort(); });
    deadline->start(timeoutMs);

    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, done, deadline] {
        const bool timedOut = !deadline->isActive();
        deadline->stop();
        reply->deleteLater();
        if (!guard)
            return;
        HttpReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->isOpen())
            result.text = QString::fromUtf8(reply->readAll());
        if (timedOut)
            result.error = QStringLiteral("time-out");
        else if (reply->error() != QNetworkReply::NoError)
            result.error = reply->errorString();
        result.ok = result.error.isEmpty() && result.status >= 200 && result.status < 300;
        if (!result.ok && result.error.isEmpty())
            result.error = QStringLiteral("HTTP status %1").arg(result.status);
        done(result);
    });
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
}

QUrl httpServiceUrl(const QString &hostAndPort, const QString &path)
{
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z0-9.-]+)(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch m = form.match(hostAndPort.trimmed());
    if (!m.hasMatch())
        return {};
    int port = 80;
    if (m.capturedLength(2) > 0) {
        port = m.captured(2).toInt();
        if (port < 1 || port > 65535)
            return {};
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m.captured(1), QUrl::StrictMode);
    url.setPort(port);
    url.setPath(path);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}
