#pragma once

#include "platform/record_file.h"

#include <QList>
#include <QString>

#include <cstdint>

// One spot ad of an ad-wizard slot file AD-<SlotKey>.ref. Text fields hold what the slot holds,
// blanks included; the reserved areas are written as zero bytes.
struct AdSlotRecord {
    static constexpr int SlotLength = 2364;
    static constexpr int FieldsLength = 1204;
    static constexpr int AdFileLength = 180;
    static constexpr int DateLength = 100;

    int16_t Sno = 0;
    QString AdFile; // inside the spot-ad folder
    QString FromDate; // "DD-MM-YYYY"
    QString ToDate;
    int16_t Dur = 0; // whole seconds

    platform::RecordBuffer encode() const;
    static AdSlotRecord decode(const platform::RecordBuffer &slot);

    bool operator==(const AdSlotRecord &) const = default;
};

// Every record of a slot file; a missing file reads as none and is not created.
bool readAdSlotFile(const QString &storedPath, QList<AdSlotRecord> &rows, int *error = nullptr);
// Replaces the slot file whole, atomically.
bool writeAdSlotFile(
    const QString &storedPath, const QList<AdSlotRecord> &rows, QString *error = nullptr);
