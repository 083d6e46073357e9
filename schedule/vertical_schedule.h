#pragma once

#include "platform/record_file.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// One timed vertical banner of VerticalSchedule.ref. Text fields hold what the slot holds.
struct VerticalAdRecord {
    static constexpr int SlotLength = 342;
    static constexpr int FieldsLength = 172;
    static constexpr int AdTimeLength = 50;
    static constexpr int FlashFileLength = 100;
    static constexpr int AdTypeLength = 20;

    QString AdTime; // "HH:MM"
    QString FlashFile; // inside the vertical ads folder
    int16_t Seconds = 0;
    QString AdType; // kept, never read

    platform::RecordBuffer encode() const;
    static VerticalAdRecord decode(const platform::RecordBuffer &slot);

    bool operator==(const VerticalAdRecord &) const = default;
};

QString verticalSchedulePath();

// The list's rows: time, flash file, seconds, ad type.
using VerticalScheduleRow = QStringList;

// The rows of the file, each field trimmed and the seconds as a number. A missing file gives no
// rows. False (with a message naming the file) when it cannot be read.
bool LoadVerticalSchedule(QList<VerticalScheduleRow> &rows);
// Rewrites the file from the rows, atomically; no rows remove it. Every row is converted first:
// seconds that do not fit their 16-bit field refuse the whole save with a message naming the
// row, and nothing is written. False when nothing was saved.
bool SaveVerticalSchedule(const QList<VerticalScheduleRow> &rows);
