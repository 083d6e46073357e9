/*
 * Converts one spot ad between its fields and a fixed-length binary slot, and passes whole files
 * of such slots to the shared record-list helpers. Encoding and decoding use the same offsets, so
 * they must change together.
 */
#include "schedule/ad_slot_record.h"

#include "core/record_list.h"

namespace {

constexpr int kSno = 0;
// Each text field ends where the next field starts: 2 + 180 = 182, 182 + 100 = 282, 282 + 100 =
// 382.
constexpr int kAdFile = 2;
constexpr int kFromDate = 182;
constexpr int kToDate = 282;
constexpr int kDur = 382;

} // namespace

platform::RecordBuffer AdSlotRecord::encode() const
{
    platform::RecordBuffer slot(SlotLength);
    slot.setI16(kSno, Sno);
    slot.setText(kAdFile, AdFileLength, AdFile);
    slot.setText(kFromDate, DateLength, FromDate);
    slot.setText(kToDate, DateLength, ToDate);
    slot.setI16(kDur, Dur);
    return slot;
}

AdSlotRecord AdSlotRecord::decode(const platform::RecordBuffer &slot)
{
    // Q_ASSERT acts in debug builds only, so the caller must see to the length.
    Q_ASSERT(slot.slotLength() >= FieldsLength);
    AdSlotRecord r;
    r.Sno = slot.i16(kSno);
    r.AdFile = slot.text(kAdFile, AdFileLength);
    r.FromDate = slot.text(kFromDate, DateLength);
    r.ToDate = slot.text(kToDate, DateLength);
    r.Dur = slot.i16(kDur);
    return r;
}

bool readAdSlotFile(const QString &storedPath, QList<AdSlotRecord> &rows, int *error)
{
    return readRecordList(storedPath, rows, error);
}

bool writeAdSlotFile(const QString &storedPath, const QList<AdSlotRecord> &rows, QString *error)
{
    return writeRecordList(storedPath, rows, error);
}
