/*
 * Turns stored advertisement records into rows for the editor's grid and back again, field by
 * field.
 */
#include "schedule/live_ad_list.h"

#include "core/live_ad_record.h"
#include "platform/value_rules.h"
#include "schedule/schedule_files.h"

bool LoadLiveAdList(QList<LiveAdRow> &rows)
{
    // Cleared before the read, so a failure leaves the caller an empty list and not its old rows.
    rows.clear();
    QList<LiveAdRecord> records;
    int error = 0;
    if (!readLiveAdList(records, &error)) {
        schedule_files::reportReadFailure(liveAdListPath(), error);
        return false;
    }
    for (const LiveAdRecord &r : records)
        rows.append({ platform::trimBlanks(r.Time).toString(), r.File });
    return true;
}

bool SaveLiveAdList(const QList<LiveAdRow> &rows)
{
    QList<LiveAdRecord> records;
    records.reserve(rows.size());
    for (const LiveAdRow &row : rows) {
        LiveAdRecord r;
        r.Time = row.time;
        r.File = row.file;
        records.append(r);
    }
    return schedule_files::replaceOrRemove(liveAdListPath(), records);
}
