#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The five-minute slots of a day schedule and the keys of the ad-wizard slot files.
namespace DaySlot {

constexpr int SlotSeconds = 300;
constexpr int SlotsPerDay = 288;
// Records of a saved day: the 288 slots and the spare row.
constexpr int Records = 289;
// Grid rows: headings, an empty row, the slots, the spare row.
constexpr int GridRows = 291;
constexpr int GridColumns = 10;
constexpr int FirstSlotRow = 2;
constexpr int LastSlotRow = 289;
constexpr int SpareRow = 290;

// Record n sits in grid row n + 1.
constexpr int rowOfRecord(int n)
{
    return n + 1;
}
// Seconds after midnight at which the slot of a grid row nominally starts.
constexpr int nominalStart(int row)
{
    return (row - FirstSlotRow) * SlotSeconds;
}
// The row of hour h.
constexpr int rowOfHour(int h)
{
    return h * 12 + FirstSlotRow;
}

} // namespace DaySlot

// The schedule date as every file name carries it: "DD-MM-YYYY".
QString scheduleDateText(const QDate &date);
// The date of such a text; nothing for any other text, so a file name is never built from it.
std::optional<QDate> scheduleDate(const QString &text);

// Two digits: "01" Sunday to "07" Saturday, from the date itself; "00" stands for every day.
QString WeekdayCode(const QDate &date);
inline const QString EveryDayCode = QStringLiteral("00");

// The day code followed by the slot start as HHMM: "001230", "031230".
QString SlotKey(const QString &weekdayCode, int slotStartSeconds);
// The same from a slot start "HH:MM:SS": its first four digits once the colons are gone.
QString SlotKey(const QString &weekdayCode, const QString &slotTime);
// Six digits, as every key is: only such a key names a slot file.
bool isSlotKey(const QString &key);

// The files of a date "DD-MM-YYYY" and of a slot key, in the data folder.
QString dayFilePath(const QString &date);
QString timeListPath(const QString &date);
QString slotFilePath(const QString &key);
