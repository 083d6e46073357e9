/*
 * Holds the rules of the item table and of the style setting as plain functions without state of
 * their own. The filler packs items from entry 0 without gaps, which lets the index function take
 * the first empty entry as the end.
 */
#include "overlays/breaking_news_items.h"

void fillBreakingNewsItems(const QStringList &lines, BreakingNewsTable &items)
{
    items.fill(QString());
    size_t next = 0;
    for (const QString &line : lines) {
        if (next == items.size())
            break;
        if (line.startsWith(u'*') || line.trimmed().isEmpty())
            continue;
        items[next++] = line;
    }
}

int nextBreakingNewsIndex(int index, const BreakingNewsTable &items)
{
    const int next = index + 1;
    if (next < 0 || next >= int(items.size()) || items[size_t(next)].isEmpty())
        return 0;
    return next;
}

BreakingNewsChoice chooseBreakingNewsStyle(const QString &BnewsSWF, bool samplesOffered)
{
    const QString kind = BnewsSWF.right(3).toUpper();
    if (kind == u"PNG" || kind == u"TGA")
        return { BreakingNewsStyle::Sequence, 0 };
    if (kind == u"SWF")
        return { BreakingNewsStyle::Movie, 0 };
    if (samplesOffered && BnewsSWF.left(6) == u"SAMPLE") {
        // The whole value must match, so "SAMPLE4" or "SAMPLE1x" ends as None.
        for (int n = 1; n <= 3; ++n) {
            if (BnewsSWF == QStringLiteral("SAMPLE%1").arg(n))
                return { BreakingNewsStyle::Sample, n };
        }
    }
    return {};
}

QString breakingNewsPattern(const QString &BnewsSWF)
{
    // Without a backslash, lastIndexOf gives -1 and the folder part is empty: "a01.png" becomes
    // "*.png".
    return BnewsSWF.left(BnewsSWF.lastIndexOf(u'\\') + 1) + QStringLiteral("*.")
        + BnewsSWF.right(3);
}
