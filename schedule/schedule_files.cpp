/*
 * Turns failures on the schedule's files into messages for the operator and deletes files that are
 * no longer needed. Read failures arrive as run-time error numbers and go through errorText, while
 * write and removal failures bring their own text. The header's replaceOrRemove ends in remove
 * when there are no records.
 */
#include "schedule/schedule_files.h"

#include "platform/value_rules.h"

namespace schedule_files {

QString errorText(int number)
{
    using platform::RuntimeError;
    switch (number) {
    case RuntimeError::Overflow:
        return QStringLiteral("Overflow");
    case RuntimeError::BadFileName:
        return QStringLiteral("Bad file name or number");
    case RuntimeError::DeviceIoError:
        return QStringLiteral("Device I/O error");
    case RuntimeError::FileAccessError:
        return QStringLiteral("Path/File access error");
    case RuntimeError::PathNotFound:
        return QStringLiteral("Path not found");
    default:
        return QStringLiteral("Error %1").arg(number);
    }
}

void reportReadFailure(const QString &storedPath, int error)
{
    // Both values go in through one arg call, so a percent sign in the path is not taken for a
    // place marker.
    ShowMsg(QStringLiteral("%1 could not be read: %2").arg(storedPath, errorText(error)));
}

void reportWriteFailure(const QString &storedPath, const QString &error)
{
    ShowMsg(QStringLiteral("%1 could not be saved: %2").arg(storedPath, error));
}

void reportRefusedRow(const QString &storedPath, int row, const QString &value)
{
    ShowMsg(QStringLiteral("%1 was not saved: row %2 holds %3, which cannot be stored.")
                .arg(storedPath)
                .arg(row)
                .arg(value));
}

bool remove(const QString &storedPath)
{
    QFile file(platform::paths::toNative(storedPath));
    // A file that was never there counts as removed, so clearing an empty list twice reports
    // nothing.
    if (!file.exists() || file.remove())
        return true;
    ShowMsg(QStringLiteral("%1 could not be removed: %2").arg(storedPath, file.errorString()));
    return false;
}

} // namespace schedule_files
