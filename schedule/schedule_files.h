#pragma once

#include "core/dialogs.h"
#include "core/record_list.h"
#include "platform/paths.h"

#include <QFile>
#include <QList>
#include <QString>

// Failure reports and whole-file replacement shared by the schedule's files.
namespace schedule_files {

// The description of a run-time error number the file routines give.
QString errorText(int number);
void reportReadFailure(const QString &storedPath, int error);
void reportWriteFailure(const QString &storedPath, const QString &error);
// A row whose value does not fit its field; row is as the operator counts it.
void reportRefusedRow(const QString &storedPath, int row, const QString &value);

// Removes the file; true when it is gone (or was never there).
bool remove(const QString &storedPath);

// Replaces the file whole with the records, atomically, or removes it when there are none.
// A failure is reported naming the file and leaves the old file as it was.
template <typename Record>
bool replaceOrRemove(const QString &storedPath, const QList<Record> &records)
{
    if (records.isEmpty())
        return remove(storedPath);
    QString error;
    if (!writeRecordList(storedPath, records, &error)) {
        reportWriteFailure(storedPath, error);
        return false;
    }
    return true;
}

} // namespace schedule_files
