#include "services/service_call.h"

namespace services {

QString refusedText()
{
    return QStringLiteral("Invalid User ID or Password or Internet not connected");
}

void request(const QUrl &url, int timeoutMilliseconds, QObject *context,
    std::function<void(const HttpReply &)> done)
{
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
