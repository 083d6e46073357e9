/*
 * Turns dates and slot starts into the text that names schedule files, and reads such date text
 * back. A weekday code and a slot start form the six-digit key of a slot file. The path functions
 * insert their argument as given; scheduleDate and isSlotKey are the tests for it.
 */
#include "schedule/day_slot.h"

#include "core/day_schedule_record.h"
#include "core/store.h"
#include "platform/paths.h"

QString scheduleDateText(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

std::optional<QDate> scheduleDate(const QString &text)
{
    if (text.size() != 10 || text[2] != QLatin1Char('-') || text[5] != QLatin1Char('-'))
        return std::nullopt;
    // toInt would also take a sign, as in "+1", so each of these positions must hold an ASCII
    // digit first.
    for (int i : { 0, 1, 3, 4, 6, 7, 8, 9 })
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    const QDate date(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Sunday gives 7 % 7 + 1 = 1, so "01"; Saturday gives "07".
QString WeekdayCode(const QDate &date)
{
    // dayOfWeek counts Monday as 1 and Sunday as 7 whatever the locale.
    return QStringLiteral("0%1").arg(date.dayOfWeek() % 7 + 1);
}

QString SlotKey(const QString &weekdayCode, int slotStartSeconds)
{
    // 45000 seconds are 750 minutes and give "1230"; 86400 wraps round to "0000".
    const int minutes = slotStartSeconds / 60;
    return weekdayCode
        + QStringLiteral("%1%2")
              .arg(minutes / 60 % 24, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString SlotKey(const QString &weekdayCode, const QString &slotTime)
{
    QString digits = slotTime;
    digits.remove(QLatin1Char(':'));
    return weekdayCode + digits.left(4);
}

bool isSlotKey(const QString &key)
{
    if (key.size() != 6)
        return false;
    for (QChar c : key)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString dayFilePath(const QString &date)
{
    return dayScheduleFilePath(date);
}

QString timeListPath(const QString &date)
{
    return platform::paths::join(
        store().DataFolder, QStringLiteral("PlayLogs\\TimeList-") + date + QStringLiteral(".txt"));
}

QString slotFilePath(const QString &key)
{
    return platform::paths::join(
        store().DataFolder, QStringLiteral("AdRef\\AD-") + key + QStringLiteral(".ref"));
}
