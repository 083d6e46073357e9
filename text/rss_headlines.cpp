/*
 * Takes a feed's headlines from request to plain text: relayRequest builds the address, charsetOf
 * and decode turn the reply's bytes into text, titleLines picks its title lines and headlineOf
 * strips one of them. No state is kept; the caller hands each result on.
 */
#include "text/rss_headlines.h"

#include "core/http_get.h"
#include "platform/codepage.h"
#include "platform/value_rules.h"

#include <QStringDecoder>

namespace rss {

QUrl relayRequest(const QString &relayAddress, const QString &feed)
{
    // Encoded whole, so "&", "#" and blanks in the feed stay inside its value.
    return serviceRequest(relayAddress, QStringLiteral("/software-rss/index.asp"),
        { { "url", feed }, { "id", QStringLiteral("2") } });
}

QString charsetOf(const QString &contentType)
{
    const QString lower = contentType.toLower();
    const qsizetype at = lower.indexOf(QLatin1String("charset"));
    if (at < 0)
        return QStringLiteral("utf-8");
    const QStringList pieces = lower.mid(at).split(u'=');
    // value(1) is empty when no "=" follows. For charset="utf-8"; x=1 the piece is "utf-8"; x,
    // which is cut at the semicolon and then loses its quotes.
    QString name = pieces.value(1);
    const qsizetype tail = name.indexOf(u';');
    if (tail >= 0)
        name.truncate(tail);
    name.remove(u'"').remove(u'\'');
    return platform::trimBlanks(name).toString();
}

std::optional<QString> decode(const QByteArray &body, const QString &charset)
{
    const QString name = charset.toLower();
    if (name == u"windows-1252" || name == u"cp1252")
        return platform::fromCodePage(body);
    QStringDecoder decoder(name.toLatin1().constData());
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(body);
    // A mark still there would stand before the first line's text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList titleLines(const QString &reply, int limit)
{
    QStringList titles;
    for (QStringView line : QStringView(reply).split(u'\n')) {
        if (titles.size() >= limit)
            break;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.contains(QLatin1String("<title>"), Qt::CaseInsensitive))
            titles << platform::trimBlanks(line).toString();
    }
    return titles;
}

QString headlineOf(const QString &titleLine)
{
    QString text = titleLine;
    // The order matters: with the bare title tag taken out first, the longer marker would no
    // longer match and its CDATA part would stay.
    for (const char *marker : { "<title><![CDATA[", "<title>", "]]></title>", "</title>", "\t" })
        text.remove(QLatin1String(marker), Qt::CaseSensitive);
    return platform::trimBlanks(text).toString();
}

} // namespace rss
