#pragma once

#include "platform/record_file.h"

#include <QList>
#include <QString>

// Every record of a record file, read without opening it for writing: a missing file reads as
// no records and is not made. The count follows the record-file rule (length / slot rounded);
// bytes past the end of a short last record read as zero.
QList<platform::RecordBuffer> readRecordsOf(const QString &storedPath, int slotLength);
