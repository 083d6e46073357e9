#pragma once

#include "platform/record_file.h"

#include <QList>
#include <QString>

#include <cstdint>

// One five-minute slot of a day schedule file MV-<DD-MM-YYYY>.ref; record 289 is the spare row.
// Text fields hold what the slot holds, blanks included: trimming is the reader's business.
struct DayScheduleRecord {
    static constexpr int SlotLength = 2384;
    static constexpr int FieldsLength = 1212;
    static constexpr int SlotTimeLength = 30;
    static constexpr int TrackLength = 180;
    static constexpr int MovAdLength = 200;
    static constexpr int FillerTrackLength = 200;

    QString SlotTime;
    QString MovieTrack;
    QString AdTrack;
    int16_t MovDur = 0;
    int16_t AdDurn = 0;
    QString Sup2Play;
    int16_t PartNO = 0;
    QString MovAd;
    QString FillerTrack;
    int16_t FILNO = 0;

    // Fields padded with blanks (or cut); the reserved areas and the unused tail zero.
    platform::RecordBuffer encode() const;
    static DayScheduleRecord decode(const platform::RecordBuffer &slot);

    bool operator==(const DayScheduleRecord &) const = default;
};

// Field offsets, for the one routine that changes a record in place.
namespace DayScheduleField {
constexpr int SlotTime = 0;
constexpr int MovieTrack = 30;
constexpr int AdTrack = 210;
constexpr int MovDur = 390;
constexpr int AdDurn = 392;
constexpr int Sup2Play = 394;
constexpr int PartNO = 574;
constexpr int MovAd = 576;
constexpr int FillerTrack = 776;
constexpr int FILNO = 1176;
} // namespace DayScheduleField

// The day schedule file of a date given as "DD-MM-YYYY", in the data folder's playlists.
QString dayScheduleFilePath(const QString &date);

// Every record of a day schedule file; a missing file reads as none and is not created.
// *error as readRecordList gives it.
bool readDayScheduleFile(
    const QString &storedPath, QList<DayScheduleRecord> &rows, int *error = nullptr);
