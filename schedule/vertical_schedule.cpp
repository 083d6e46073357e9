/*
 * Converts the timed vertical banner list between rows of text and fixed-length records on disk.
 * Loading trims each record's text into a row; saving turns every row into a record first and
 * replaces the file only once all have converted. Both directions share one byte layout, so encode
 * and decode must change together.
 */
#include "schedule/vertical_schedule.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/record_list.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "schedule/schedule_files.h"

namespace {

// Byte offsets in a slot: 50 of time, 100 of file name, 2 of seconds and 20 of ad type end at 172,
// which is FieldsLength.
constexpr int kAdTime = 0;
constexpr int kFlashFile = 50;
constexpr int kSeconds = 150;
constexpr int kAdType = 152;

} // namespace

platform::RecordBuffer VerticalAdRecord::encode() const
{
    platform::RecordBuffer slot(SlotLength);
    slot.setText(kAdTime, AdTimeLength, AdTime);
    slot.setText(kFlashFile, FlashFileLength, FlashFile);
    slot.setI16(kSeconds, Seconds);
    slot.setText(kAdType, AdTypeLength, AdType);
    return slot;
}

VerticalAdRecord VerticalAdRecord::decode(const platform::RecordBuffer &slot)
{
    // Only the bytes that hold fields are required, not the full 342 that encode allocates.
    Q_ASSERT(slot.slotLength() >= FieldsLength);
    VerticalAdRecord r;
    r.AdTime = slot.text(kAdTime, AdTimeLength);
    r.FlashFile = slot.text(kFlashFile, FlashFileLength);
    r.Seconds = slot.i16(kSeconds);
    r.AdType = slot.text(kAdType, AdTypeLength);
    return r;
}

QString verticalSchedulePath()
{
    return platform::paths::join(store().DataFolder, QStringLiteral("VerticalSchedule.ref"));
}

bool LoadVerticalSchedule(QList<VerticalScheduleRow> &rows)
{
    // Cleared before reading, so a failed load leaves no rows from an earlier one.
    rows.clear();
    const QString path = verticalSchedulePath();
    QList<VerticalAdRecord> records;
    int error = 0;
    if (!readRecordList(path, records, &error)) {
        schedule_files::reportReadFailure(path, error);
        return false;
    }
    for (VerticalAdRecord &r : records)
        rows.append({ TrimNulls(r.AdTime), TrimNulls(r.FlashFile), QString::number(r.Seconds),
            TrimNulls(r.AdType) });
    return true;
}

bool SaveVerticalSchedule(const QList<VerticalScheduleRow> &rows)
{
    const QString path = verticalSchedulePath();
    QList<VerticalAdRecord> records;
    records.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const VerticalScheduleRow &row = rows[i];
        // A row with fewer than four cells yields empty text instead of an index past its end.
        const auto cell = [&row](int c) { return c < row.size() ? row[c] : QString(); };
        VerticalAdRecord r;
        r.AdTime = cell(0);
        r.FlashFile = cell(1);
        try {
            r.Seconds = platform::toI16(platform::leadingNumber(cell(2)));
        } catch (const platform::RuntimeError &) {
            schedule_files::reportRefusedRow(path, int(i) + 1, cell(2));
            return false;
        }
        r.AdType = cell(3);
        records.append(r);
    }
    return schedule_files::replaceOrRemove(path, records);
}
