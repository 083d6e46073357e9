/*
 * Converts one schedule slot between its struct and its fixed-length record, and builds the path
 * of a date's file and reads the records in it. encode and decode go through the same offsets and
 * lengths, so a field changed in one must change in the other or files already written are
 * misread.
 */
#include "core/day_schedule_record.h"

#include "core/record_list.h"
#include "core/store.h"
#include "platform/paths.h"

namespace F = DayScheduleField;

platform::RecordBuffer DayScheduleRecord::encode() const
{
    platform::RecordBuffer slot(SlotLength);
    slot.setText(F::SlotTime, SlotTimeLength, SlotTime);
    slot.setText(F::MovieTrack, TrackLength, MovieTrack);
    slot.setText(F::AdTrack, TrackLength, AdTrack);
    slot.setI16(F::MovDur, MovDur);
    slot.setI16(F::AdDurn, AdDurn);
    slot.setText(F::Sup2Play, TrackLength, Sup2Play);
    slot.setI16(F::PartNO, PartNO);
    slot.setText(F::MovAd, MovAdLength, MovAd);
    // Ends at 776 + 200 = 976, while FILNO starts at 1176: the 200 bytes between belong to no
    // field.
    slot.setText(F::FillerTrack, FillerTrackLength, FillerTrack);
    slot.setI16(F::FILNO, FILNO);
    return slot;
}

DayScheduleRecord DayScheduleRecord::decode(const platform::RecordBuffer &slot)
{
    // The last field ends at 1176 + 2 = 1178, so FieldsLength covers them all and the slot may be
    // shorter than SlotLength.
    Q_ASSERT(slot.slotLength() >= FieldsLength);
    DayScheduleRecord r;
    r.SlotTime = slot.text(F::SlotTime, SlotTimeLength);
    r.MovieTrack = slot.text(F::MovieTrack, TrackLength);
    r.AdTrack = slot.text(F::AdTrack, TrackLength);
    r.MovDur = slot.i16(F::MovDur);
    r.AdDurn = slot.i16(F::AdDurn);
    r.Sup2Play = slot.text(F::Sup2Play, TrackLength);
    r.PartNO = slot.i16(F::PartNO);
    r.MovAd = slot.text(F::MovAd, MovAdLength);
    r.FillerTrack = slot.text(F::FillerTrack, FillerTrackLength);
    r.FILNO = slot.i16(F::FILNO);
    return r;
}

QString dayScheduleFilePath(const QString &date)
{
    // DataFolder is read at each call, so a path kept across a change of folder still names the
    // old one.
    return platform::paths::join(
        store().DataFolder, QStringLiteral("playlists\\MV-") + date + QStringLiteral(".ref"));
}

bool readDayScheduleFile(const QString &storedPath, QList<DayScheduleRecord> &rows, int *error)
{
    return readRecordList(storedPath, rows, error);
}
