/*
 * Packs a live advertisement record into a fixed slot at byte offsets and unpacks it again, and
 * reads the whole list through readRecordList. encode and decode share one set of offsets, so a
 * field moved for one moves for the other.
 */
#include "core/live_ad_record.h"

#include "core/record_list.h"
#include "core/store.h"
#include "platform/paths.h"

namespace {

// Fields lie end to end with no alignment padding: kFile 30 plus 180 gives kDuration 210, and
// kGbars 355 plus 10 gives FieldsLength 365.
constexpr int kTime = 0;
constexpr int kFile = 30;
constexpr int kDuration = 210;
constexpr int kCat = 212;
constexpr int kVdot = 214;
constexpr int kFrom = 215;
constexpr int kTo = 223;
constexpr int kInst = 231;
constexpr int kGbars = 355;

} // namespace

platform::RecordBuffer LiveAdRecord::encode() const
{
    platform::RecordBuffer slot(SlotLength);
    slot.setText(kTime, TimeLength, Time);
    slot.setText(kFile, FileLength, File);
    slot.setI16(kDuration, Duration);
    slot.setI16(kCat, CAT);
    slot.setU8(kVdot, VDOT);
    slot.setF64(kFrom, From);
    slot.setF64(kTo, To);
    slot.setText(kInst, InstLength, Inst);
    slot.setText(kGbars, GbarsLength, GBARS);
    return slot;
}

LiveAdRecord LiveAdRecord::decode(const platform::RecordBuffer &slot)
{
    // The first 365 bytes suffice, since the tail is not read.
    Q_ASSERT(slot.slotLength() >= FieldsLength);
    LiveAdRecord r;
    r.Time = slot.text(kTime, TimeLength);
    r.File = slot.text(kFile, FileLength);
    r.Duration = slot.i16(kDuration);
    r.CAT = slot.i16(kCat);
    r.VDOT = slot.u8(kVdot);
    r.From = slot.f64(kFrom);
    r.To = slot.f64(kTo);
    r.Inst = slot.text(kInst, InstLength);
    r.GBARS = slot.text(kGbars, GbarsLength);
    return r;
}

QString liveAdListPath()
{
    return platform::paths::join(store().DataFolder, QStringLiteral("LiveAdList.ref"));
}

bool readLiveAdList(QList<LiveAdRecord> &rows, int *error)
{
    return readRecordList(liveAdListPath(), rows, error);
}
