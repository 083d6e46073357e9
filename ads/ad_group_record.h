#pragma once

#include "platform/record_file.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// One entry of an ad group file: a scroll ad with its dates, play time and billing.
struct AdGroupRecord {
    static constexpr int kSlotLength = 1072;
    static constexpr int kDataLength = 540; // the last record of a file ends here

    int16_t Sno = 0;
    QString Ad;
    QString FromDate;
    QString ToDate;
    QString FromTime;
    QString PlayTime;
    QString Advertiser;
    int32_t Billed = 0;
    int32_t Recd = 0;
    QString Remark;

    platform::RecordBuffer toBuffer() const;
    static AdGroupRecord fromBuffer(const platform::RecordBuffer &buffer);
};

// The builder grid's ten columns, in grid order.
namespace GroupColumn {
enum : int {
    Sno, Ad, FromDate, FromTime, ToDate, PlayTime, Advertiser, Billed, Recd, Remark, Count
};
}

// A grid row's ten cells as a record: the numbers by the leading-number rule, halves to even.
// Nothing, with the reason in *error, when a number does not fit its field.
std::optional<AdGroupRecord> groupRecordFromCells(const QStringList &cells, QString *error);
// The cells a read record shows: row number n, texts trimmed, the amounts in decimal.
QStringList groupCellsFromRecord(const AdGroupRecord &record, int n);

// Whether today lies outside the entry's dates; false when either date is not a date.
bool groupEntryOutOfRange(const AdGroupRecord &record, const QDate &today);

// Writes the group file whole and atomically: record 1 all zero, entry k as record k + 1, the
// file ending after the last entry's data; no entries give an empty file.
bool writeGroupFile(const QString &storedPath, const QList<AdGroupRecord> &entries,
                    QString *error = nullptr);
// The entries of a group file, records 2 to N. Nothing when the file holds no record at all
// (N = 0, or the file is missing: it is not made).
std::optional<QList<AdGroupRecord>> readGroupFile(const QString &storedPath);
