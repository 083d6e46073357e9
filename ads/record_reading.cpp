/*
 * Reads a whole record file into memory and cuts it into slot-sized buffers, the last one possibly
 * part filled.
 */
#include "ads/record_reading.h"

#include "platform/paths.h"

#include <QFile>

#include <algorithm>
#include <cstring>

QList<platform::RecordBuffer> readRecordsOf(const QString &storedPath, int slotLength)
{
    QList<platform::RecordBuffer> records;
    QFile file(platform::paths::toNative(storedPath));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return records;
    const QByteArray bytes = file.readAll();
    const int count = platform::RecordFile::countFor(bytes.size(), slotLength);
    for (int n = 0; n < count; ++n) {
        platform::RecordBuffer record(slotLength);
        const qsizetype at = qsizetype(n) * slotLength;
        // With 1010-byte slots a 1600-byte file counts as 2 records, and the second copies the 590
        // bytes that are left.
        const qsizetype length = std::clamp<qsizetype>(bytes.size() - at, 0, slotLength);
        if (length > 0)
            std::memcpy(record.bytes().data(), bytes.constData() + at, size_t(length));
        records.append(record);
    }
    return records;
}
