/*
 * Converts ad group entries between grid cells, records and a group file, and tells whether an
 * entry applies on a given day. Cells become a record through groupRecordFromCells, which can
 * fail, and a record becomes cells again with its padding trimmed. In the file a blank record
 * comes before the entries; writeGroupFile adds it and readGroupFile skips it, so the two must
 * change together.
 */
#include "ads/ad_group_record.h"

#include "ads/record_reading.h"
#include "platform/value_rules.h"

namespace {

// Offsets of the fields in a slot.
enum : int {
    // Each offset is the previous one plus that field's width: Advertiser starts at 322 and takes
    // 90, so Billed is at 412. The last field, Remark, ends at byte 540. A changed width moves all
    // later fields and makes existing files unreadable.
    kSno = 0, kAd = 2, kFromDate = 122, kToDate = 172, kFromTime = 222, kPlayTime = 272,
    kAdvertiser = 322, kBilled = 412, kRecd = 416, kRemark = 420
};

QString trimmed(const QString &text)
{
    return platform::trimBlanks(text).toString();
}

} // namespace

platform::RecordBuffer AdGroupRecord::toBuffer() const
{
    platform::RecordBuffer b(kSlotLength);
    b.setI16(kSno, Sno);
    b.setText(kAd, 120, Ad);
    b.setText(kFromDate, 50, FromDate);
    b.setText(kToDate, 50, ToDate);
    b.setText(kFromTime, 50, FromTime);
    b.setText(kPlayTime, 50, PlayTime);
    b.setText(kAdvertiser, 90, Advertiser);
    b.setI32(kBilled, Billed);
    b.setI32(kRecd, Recd);
    b.setText(kRemark, 120, Remark);
    return b;
}

AdGroupRecord AdGroupRecord::fromBuffer(const platform::RecordBuffer &b)
{
    AdGroupRecord r;
    r.Sno = b.i16(kSno);
    r.Ad = b.text(kAd, 120);
    r.FromDate = b.text(kFromDate, 50);
    r.ToDate = b.text(kToDate, 50);
    r.FromTime = b.text(kFromTime, 50);
    r.PlayTime = b.text(kPlayTime, 50);
    r.Advertiser = b.text(kAdvertiser, 90);
    r.Billed = b.i32(kBilled);
    r.Recd = b.i32(kRecd);
    r.Remark = b.text(kRemark, 120);
    return r;
}

// Only the three numbers can fail; texts are taken as they are, and columns missing from a short
// list count as empty. Nothing is returned on failure, and error may be null.
std::optional<AdGroupRecord> groupRecordFromCells(const QStringList &cells, QString *error)
{
    const auto cell = [&](int c) { return c < cells.size() ? cells.at(c) : QString(); };
    AdGroupRecord r;
    // Names the conversion in progress and is set before each one, so the handler can tell which
    // failed. A Sno of 40000 exceeds 16 bits and gives "Sno does not fit its field".
    const char *field = "Sno";
    try {
        r.Sno = platform::toI16(platform::leadingNumber(cell(GroupColumn::Sno)));
        field = "Billed";
        r.Billed = platform::toI32(platform::leadingNumber(cell(GroupColumn::Billed)));
        field = "Recd";
        r.Recd = platform::toI32(platform::leadingNumber(cell(GroupColumn::Recd)));
    } catch (const platform::RuntimeError &) {
        if (error)
            *error = QStringLiteral("%1 does not fit its field").arg(QLatin1String(field));
        return std::nullopt;
    }
    r.Ad = cell(GroupColumn::Ad);
    r.FromDate = cell(GroupColumn::FromDate);
    r.FromTime = cell(GroupColumn::FromTime);
    r.ToDate = cell(GroupColumn::ToDate);
    r.PlayTime = cell(GroupColumn::PlayTime);
    r.Advertiser = cell(GroupColumn::Advertiser);
    r.Remark = cell(GroupColumn::Remark);
    return r;
}

QStringList groupCellsFromRecord(const AdGroupRecord &r, int n)
{
    QStringList cells(GroupColumn::Count);
    // The number shown is the caller's n, not the stored Sno, so the rows can be numbered by their
    // place in the grid.
    cells[GroupColumn::Sno] = QString::number(n);
    cells[GroupColumn::Ad] = trimmed(r.Ad);
    cells[GroupColumn::FromDate] = trimmed(r.FromDate);
    cells[GroupColumn::FromTime] = trimmed(r.FromTime);
    cells[GroupColumn::ToDate] = trimmed(r.ToDate);
    cells[GroupColumn::PlayTime] = trimmed(r.PlayTime);
    cells[GroupColumn::Advertiser] = trimmed(r.Advertiser);
    cells[GroupColumn::Billed] = QString::number(r.Billed);
    cells[GroupColumn::Recd] = QString::number(r.Recd);
    cells[GroupColumn::Remark] = trimmed(r.Remark);
    return cells;
}

// Both end dates belong to the period: for 1 to 10 March, the 10th is in range and the 11th is
// out. If the start lies after the end, every day is out of range.
bool groupEntryOutOfRange(const AdGroupRecord &record, const QDate &today)
{
    const std::optional<QDate> from = platform::textToDashedDate(record.FromDate);
    const std::optional<QDate> to = platform::textToDashedDate(record.ToDate);
    // An entry with a date that cannot be read is not reported as out of range.
    if (!from || !to)
        return false;
    return today < *from || today > *to;
}

bool writeGroupFile(const QString &storedPath, const QList<AdGroupRecord> &entries,
                    QString *error)
{
    QList<platform::RecordBuffer> records;
    if (!entries.isEmpty()) {
        // The blank record puts entry n at record index n, counting entries from 1. An empty list
        // gets no blank record either, so the file then has no records at all.
        records.append(platform::RecordBuffer(AdGroupRecord::kSlotLength));
        for (const AdGroupRecord &entry : entries)
            records.append(entry.toBuffer());
    }
    return platform::RecordFile::rewrite(storedPath, records, error, AdGroupRecord::kDataLength);
}

std::optional<QList<AdGroupRecord>> readGroupFile(const QString &storedPath)
{
    const QList<platform::RecordBuffer> records
        = readRecordsOf(storedPath, AdGroupRecord::kSlotLength);
    // No records, as for a list saved empty, gives nullopt rather than an empty list. An empty
    // list comes back only when the blank record stands alone.
    if (records.isEmpty())
        return std::nullopt;
    QList<AdGroupRecord> entries;
    for (qsizetype n = 1; n < records.size(); ++n)
        entries.append(AdGroupRecord::fromBuffer(records.at(n)));
    return entries;
}
