/*
 * Holds what the service windows have in common: the top rows of a login window, the refusal text,
 * and a GET with a time limit and a size limit. The rows' widgets are children of the window
 * passed in, which deletes them; LoginRows only points at them.
 */
#include "services/service_call.h"

#include "platform/named_widget.h"

#include <QLabel>
#include <QLineEdit>

namespace services {

LoginRows addLoginRows(QWidget *window, const QString &thirdCaption)
{
    const auto caption = [window](const char *name, const QString &text, int top) {
        auto *l = named(new QLabel(text, window), QString::fromLatin1(name));
        l->setGeometry(10, top, 80, 24);
    };
    caption("Label1", QStringLiteral("User ID :"), 10);
    caption("Label2", QStringLiteral("Password :"), 42);
    caption("Label3", thirdCaption, 74);
    LoginRows rows;
    rows.user = named(new QLineEdit(window), QStringLiteral("Text1"));
    rows.user->setGeometry(95, 10, 225, 24);
    rows.password = named(new QLineEdit(window), QStringLiteral("Text2"));
    rows.password->setGeometry(95, 42, 225, 24);
    rows.password->setEchoMode(QLineEdit::Password);
    return rows;
}

QString refusedText()
{
    return QStringLiteral("Invalid User ID or Password or Internet not connected");
}

void request(const QUrl &url, int timeoutMilliseconds, QObject *context,
    std::function<void(const HttpReply &)> done)
{
    // Here done runs before request() returns, so callers must set their busy state before
    // calling; with a valid url, httpGet gets the callback instead.
    if (!url.isValid()) {
        HttpReply none;
        none.error = QStringLiteral("no service host");
        done(none);
        return;
    }
    HttpOptions options;
    options.timeoutMs = timeoutMilliseconds;
    options.maxBytes = kMaxReplyBytes;
    httpGet(url, options, context, std::move(done));
}

} // namespace services
