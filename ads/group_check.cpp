/*
 * Tests the graphics an ad definition names against the disk and builds the text lines that report
 * or export a group's rows. The functions only return an outcome and text, and keep no state
 * between calls.
 */
#include "ads/group_check.h"

#include "ads/ad_file_record.h"
#include "ads/ad_group_record.h"
#include "platform/paths.h"
#include "platform/value_rules.h"

namespace {

// The dot is not looked at: banner.swf gives SWF, and a name under three characters comes back
// whole.
QString lastThreeUpper(const QString &name)
{
    return name.right(3).toUpper();
}

} // namespace

AdFileCheckResult checkAdFile(const QString &dataFolder, const QString &name)
{
    AdFileCheckResult result;
    const QString kind = lastThreeUpper(name);
    if (kind == u"SWF" || kind == u"FLC")
        return result;
    const QList<AdFileRecord> records = readAdFile(dataFolder + QStringLiteral("\\ads\\") + name);
    // An empty list counts the same as a lone first record, which is not treated as a graphic row.
    if (records.size() <= 1) {
        result.outcome = AdFileCheck::NoGraphics;
        result.reportLines << QStringLiteral("Zero Graphics file (Please Remove ad) :   ") + name;
        return result;
    }
    // One missing file changes this for good, but the loop goes on so each missing graphic gets
    // its own line. With 3 records, 1 and 2 are tested.
    result.outcome = AdFileCheck::AllPresent;
    for (qsizetype k = 1; k < records.size(); ++k) {
        const QString graphic = platform::trimBlanks(records.at(k).B).toString();
        if (graphic == QLatin1String(kNoGraphic))
            continue;
        const QString graphicKind = lastThreeUpper(graphic);
        const QString path = graphicKind == u"PNG" || graphicKind == u"TGA"
                                 ? graphic
                                 : dataFolder + QStringLiteral("\\images\\") + graphic;
        if (!platform::paths::isFile(path)) {
            result.reportLines << QStringLiteral("Graphic file missing from Adfile (Please edit ad "
                                                 "file) : ")
                                      + name + QStringLiteral("  Graphic  ") + path;
            result.outcome = AdFileCheck::GraphicMissing;
        }
    }
    return result;
}

QString missingAdLine(const QString &name)
{
    return QStringLiteral("Complete Ad file missing (Please Remove Ad): ") + name;
}

QString exportLine(const QStringList &cells)
{
    static constexpr int kExported[] = { GroupColumn::Sno, GroupColumn::Ad, GroupColumn::FromDate,
        GroupColumn::ToDate, GroupColumn::Advertiser, GroupColumn::Billed, GroupColumn::Recd,
        GroupColumn::Remark };
    // A row with too few cells gives empty parts, so the later columns keep their place among the
    // 8.
    QStringList parts;
    for (const int c : kExported)
        parts << (c < cells.size() ? cells.at(c) : QString());
    return parts.join(u'\t');
}
