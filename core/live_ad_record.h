#pragma once

#include "platform/record_file.h"

#include <QList>
#include <QString>

#include <cstdint>

// One spot advertisement of the live advertisement list LiveAdList.ref, played over the live
// picture at a time of day. Shaped like a playlist row up to its file name; from there it has
// one byte where the playlist row has three. Text fields hold what the slot holds, blanks
// included.
struct LiveAdRecord {
    static constexpr int SlotLength = 712;
    static constexpr int FieldsLength = 365;
    static constexpr int TimeLength = 30;
    static constexpr int FileLength = 180;
    static constexpr int InstLength = 124;
    static constexpr int GbarsLength = 10;

    QString Time; // "HHMM" as typed
    QString File; // inside the spot-advertisement folder
    int16_t Duration = 0;
    int16_t CAT = 0;
    uint8_t VDOT = 0;
    double From = 0;
    double To = 0;
    QString Inst;
    QString GBARS;

    // Fields padded with blanks (or cut), the unused tail zero.
    platform::RecordBuffer encode() const;
    static LiveAdRecord decode(const platform::RecordBuffer &slot);

    bool operator==(const LiveAdRecord &) const = default;
};

QString liveAdListPath();

// Every record of the live advertisement list; a missing file reads as none and is not created.
// *error as readRecordList gives it.
bool readLiveAdList(QList<LiveAdRecord> &rows, int *error = nullptr);
