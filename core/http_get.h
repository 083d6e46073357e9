#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// The one HTTP helper of the program: an asynchronous GET whose reply comes back as text, so
// neither the user interface nor the play loop ever waits on the network.
struct HttpReply {
    bool ok = false; // a reply arrived with a 2xx status
    int status = 0; // the HTTP status, 0 when none arrived
    QString text; // the reply's body
    QString error; // why it failed, empty when ok
};

// Sends a GET of url; done runs once on the caller's thread with the reply, or with an error
// when nothing complete arrived within timeoutMs. context ends the wait early: when it is
// destroyed the request is dropped and done never runs.
void httpGet(const QUrl &url, int timeoutMs, QObject *context,
    std::function<void(const HttpReply &)> done);

// "host", "host:port": the server part of a service URL, http on port 80 unless given. Invalid
// when the text is not a plain host name or address with an optional port.
QUrl httpServiceUrl(const QString &hostAndPort, const QString &path);
