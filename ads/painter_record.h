#pragma once

#include "ads/painter_painting.h"
#include "platform/record_file.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// One slot of a painter's .raw file: three texts and five 16-bit numbers in the first 510
// bytes; the rest of the slot carries nothing and is written as zero.
struct PainterRecord {
    static constexpr int kSlotLength = 1010;
    static constexpr int kRecords = 10; // the background, then layers 1 to 9

    QString F1, F2, F3;
    int16_t A = 0, B = 0, C = 0, D = 0, E = 0;

    bool operator==(const PainterRecord &) const = default;

    platform::RecordBuffer toBuffer() const;
    static PainterRecord fromBuffer(const platform::RecordBuffer &buffer);
};

namespace painter_record {

// A: 1 and 2 the gradients, 100 + n pattern n.
PainterRecord backgroundRecord(const PainterBackground &background);
// A holds the size's number held to 16 bits (0 when it is none).
PainterRecord layerRecord(const PainterLayer &layer);

// The 10 records of a painting, as the .raw file holds them.
QByteArray rawBytes(const PainterBackground &background, const PainterLayers &layers);

// A stored colour or number field; nothing when it does not read as a 32-bit whole number.
std::optional<int32_t> numberField(const QString &text);

// What a record gives back to the painting; fields that do not read keep the painting's.
void readBackground(const PainterRecord &record, PainterBackground &background);
void readLayer(const PainterRecord &record, PainterLayer &layer);

// The records of a .raw file (a stored path); none for a missing or empty file.
QList<PainterRecord> readRawFile(const QString &storedPath);

// Writes the canvas as a 24-bit .bmp and the .raw, both to temporaries first, then renamed into
// place .bmp first, so a failure before the renames leaves both old files. On failure
// failedFile is the native path of the file that could not be written.
bool writePictureFiles(const QString &bmpNative, const QImage &canvas, const QString &rawNative,
    const QByteArray &raw, QString *failedFile, QString *error);

} // namespace painter_record
