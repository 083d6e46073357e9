#pragma once

#include "platform/record_file.h"

#include <QString>

#include <cstdint>

// One record of extracats.ref in the data folder. Text fields hold what the slot holds, blanks
// included.
struct ExtraCategoryRecord {
    static constexpr int SlotLength = 1444;
    static constexpr int TextLength = 180;
    static constexpr int NoOffset = 0;
    static constexpr int TitleOffset = 2;
    static constexpr int PathOffset = 182;
    static constexpr int Text3Offset = 362;
    static constexpr int Text4Offset = 542;
    static constexpr int ClosingOffset = 722;

    int16_t No = 0;
    QString Title;
    QString Path;
    QString Text3;
    QString Text4;
    int16_t Closing = 0;

    // Fields padded with blanks (or cut), the unused tail zero.
    platform::RecordBuffer encode() const;
    static ExtraCategoryRecord decode(const platform::RecordBuffer &slot);

    bool operator==(const ExtraCategoryRecord &) const = default;
};
