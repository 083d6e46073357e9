#pragma once

#include "core/bookkeeping_writer.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/record_file.h"
#include "platform/value_rules.h"

#include <QFile>
#include <QList>
#include <QString>

// Whole-file reads and writes of a record type with SlotLength, FieldsLength, encode() and
// decode().

// Every record of the file, opened for reading only. A missing file reads as no records and is
// created empty only with createMissing (as far as its folder takes it). False when the file cannot be opened or read; *error gets the error number
// (76 path not found, 52 bad file name, 6 more than 32767 records, 57 a failed read).
template <typename Record>
bool readRecordList(const QString &storedPath, QList<Record> &rows, int *error = nullptr,
    bool createMissing = false)
{
    rows.clear();
    auto fail = [error](int number) {
        if (error)
            *error = number;
        return false;
    };
    if (error)
        *error = 0;
    // A content the session's writer is still putting in place is the list's already.
    const QString native = platform::paths::toNative(storedPath);
    if (bookkeeping::hasWaiting(native)) {
        QFile onDisk(native);
        const QByteArray bytes = bookkeeping::contentOver(
            native, onDisk.open(QIODevice::ReadOnly) ? onDisk.readAll() : QByteArray());
        int16_t count = 0;
        try {
            count = platform::RecordFile::countFor(bytes.size(), Record::SlotLength);
        } catch (const platform::RuntimeError &e) {
            return fail(e.number());
        }
        platform::RecordBuffer slot(Record::SlotLength);
        for (int n = 0; n < count; ++n) {
            slot.clear();
            const QByteArray part = bytes.mid(qsizetype(n) * Record::SlotLength, Record::SlotLength);
            std::copy(part.begin(), part.end(), slot.bytes().begin());
            rows.append(Record::decode(slot));
        }
        return true;
    }
    const bool exists = platform::paths::isFile(storedPath);
    if (!createMissing && !exists)
        return true;
    platform::RecordFile file(storedPath, Record::SlotLength);
    // Read only: a folder that refuses writes (read-only, no permission) still gives its list.
    if (exists && !file.openReadOnly()) {
        if (file.openError() != platform::RecordFile::kFileNotFound)
            return fail(file.openError());
        // Gone since: as missing.
    }
    if (!file.isOpen()) {
        // A list that cannot be made where the folder refuses writes holds no records either.
        if (!file.open() && file.openError() == platform::RuntimeError::PathNotFound)
            return fail(file.openError());
        return true;
    }
    int16_t count = 0;
    try {
        count = file.count();
    } catch (const platform::RuntimeError &e) {
        return fail(e.number());
    }
    platform::RecordBuffer slot(Record::SlotLength);
    for (int n = 1; n <= count; ++n) {
        if (!file.read(n, slot)) {
            rows.clear();
            return fail(platform::RuntimeError::DeviceIoError);
        }
        rows.append(Record::decode(slot));
    }
    return true;
}

// Replaces the file whole with the records, atomically: a failure leaves the old file as it was.
// The file ends right after the last record's data, or with endAfterData false after its whole
// slot.
template <typename Record>
bool writeRecordList(const QString &storedPath, const QList<Record> &rows, QString *error = nullptr,
    bool endAfterData = true);

// Each row's slot, in order.
template <typename Record>
QList<platform::RecordBuffer> recordBuffers(const QList<Record> &rows)
{
    QList<platform::RecordBuffer> buffers;
    buffers.reserve(rows.size());
    for (const Record &row : rows)
        buffers.append(row.encode());
    return buffers;
}

// The bytes writeRecordList() puts in the file.
template <typename Record>
QByteArray recordListBytes(const QList<Record> &rows, bool endAfterData = true)
{
    return platform::RecordFile::bytesOf(
        recordBuffers(rows), endAfterData ? Record::FieldsLength : 0);
}

template <typename Record>
bool writeRecordList(const QString &storedPath, const QList<Record> &rows, QString *error,
    bool endAfterData)
{
    return platform::writeFileAtomically(
        platform::paths::toNative(storedPath), recordListBytes(rows, endAfterData), error);
}
