#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Headlines of an RSS feed as the station's relay hands them back: every reply line holding a
// title element is one headline.
namespace rss {

// The relay's request for a feed, the feed as one percent-encoded query value. Invalid when
// the relay address is not a host with an optional port and scheme.
QUrl relayRequest(const QString &relayAddress, const QString &feed);

// The character set a Content-Type names ("utf-8" when none): the text after "charset" and
// "=", without quotes, blanks or a ";..." tail, in lower case.
QString charsetOf(const QString &contentType);
// The body in that character set; nothing for one this system cannot decode.
std::optional<QString> decode(const QByteArray &body, const QString &charset);

// The reply's title lines: split at LF, one CR before it dropped, each line holding "<title>"
// in any case, blanks trimmed; at most limit of them.
QStringList titleLines(const QString &reply, int limit = 100);
// A title line without its title tags, CDATA markers and tabs, blanks trimmed.
QString headlineOf(const QString &titleLine);

} // namespace rss
