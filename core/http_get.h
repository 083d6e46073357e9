#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <initializer_list>
#include <utility>

// The one HTTP helper of the program: an asynchronous GET whose reply comes back as text, so
// neither the user interface nor the play loop ever waits on the network.
struct HttpReply {
    bool ok = false; // a reply arrived with a 2xx status
    int status = 0; // the HTTP status, 0 when none arrived
    QString text; // the reply's body
    QString error; // why it failed, empty when ok
    QByteArray bytes; // the body as it came, for callers that decode it themselves
    QString contentType; // the Content-Type header
    bool tooLarge = false; // the body passed the byte limit and was dropped
    // Nothing came back at all: refused, no route, no answer in time.
    bool noResponse() const { return status == 0 && !tooLarge; }
};

struct HttpOptions {
    int timeoutMs = 30000;
    qint64 maxBytes = -1; // none when negative
    // Redirects to a place no less safe (https never to http).
    bool followRedirects = false;
};

// Sends a GET of url; done runs once on the caller's thread with the reply, or with an error
// when nothing complete arrived within timeoutMs. context ends the wait early: when it is
// destroyed the request is dropped and done never runs.
void httpGet(const QUrl &url, int timeoutMs, QObject *context,
    std::function<void(const HttpReply &)> done);

void httpGet(const QUrl &url, const HttpOptions &options, QObject *context,
    std::function<void(const HttpReply &)> done);

// The server part of a service URL: "host", "host:port" and "http://host[:port]" on port 80
// unless given, "https://host[:port]" on 443 unless given. Invalid when the text is anything
// else, so a setting that is empty or wrong never sends a request anywhere.
QUrl httpServiceUrl(const QString &address, const QString &path);

// A service query, "key=value&..." in the order given, every value percent-encoded.
QString serviceQuery(std::initializer_list<std::pair<const char *, QString>> fields);
// The request URL of address and path with that query; invalid when the address is.
QUrl serviceRequest(const QString &address, const QString &path,
    std::initializer_list<std::pair<const char *, QString>> fields);
