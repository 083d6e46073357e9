/*
 * Searches for the key with its equals sign and returns the text from there to the next separator.
 */
#include "core/asp_parser.h"

QString ASPParser(const QString &text, const QString &key, const QString &separator)
{
    const QString name = key + QLatin1Char('=');
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        // In "xpolly=3&polly=12" the hit at 1 is skipped and the one at 9 gives "12".
        const bool wholeName
            = at == 0 || (!separator.isEmpty() && QStringView(text).left(at).endsWith(separator));
        if (!wholeName)
            continue;
        const qsizetype start = at + name.size();
        // With an empty separator, or none following, the value runs to the end of the text.
        const qsizetype end = separator.isEmpty() ? -1 : text.indexOf(separator, start);
        return end < 0 ? text.mid(start) : text.mid(start, end - start);
    }
    return {};
}
