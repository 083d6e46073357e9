#pragma once

#include "core/http_get.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QLineEdit;
class QWidget;

// What the web service windows share: their limits, the refusal text and one way to send.
namespace services {

inline constexpr int kTimeoutMilliseconds = 60000;
inline constexpr qint64 kMaxReplyBytes = 64 * 1024;

QString refusedText();

// A GET of url with the services' limits; done runs once, with the reply or the failure. An
// invalid url (no service host set) is answered at once as no connection.
void request(const QUrl &url, int timeoutMilliseconds, QObject *context,
    std::function<void(const HttpReply &)> done);

// The login windows' rows: "User ID :" over Text1, "Password :" over the masked Text2, and a
// third caption (Label3) left for the window's own box at row top 74.
struct LoginRows {
    QLineEdit *user = nullptr;
    QLineEdit *password = nullptr;
};
LoginRows addLoginRows(QWidget *window, const QString &thirdCaption);

} // namespace services
