#pragma once

#include "platform/record_file.h"

#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// One row of the weather table, a 422-byte slot of Weather.Ref; only the first 211 bytes carry
// fields, the rest is written as zeros.
struct WeatherRecord {
    static constexpr int kSlot = 422;
    static constexpr int kCity = 0, kCityLength = 100;
    static constexpr int kMin = 100, kMinLength = 30;
    static constexpr int kMax = 130, kMaxLength = 30;
    static constexpr int kClimate = 160, kClimateLength = 48;
    static constexpr int kIcon = 208, kIconLength = 3;

    QString City, Min, Max, Climate, Icon;

    platform::RecordBuffer toBuffer() const;
    // Each field trimmed of blanks; bytes past a file's end (zeros) read as blanks.
    static WeatherRecord fromBuffer(const platform::RecordBuffer &record);
};

// The editor's table: rows 1 to 100 at indexes 0 to 99.
using WeatherRows = std::array<WeatherRecord, 100>;

QString weatherTablePath(); // the stored path in the data folder
// Records a file of that length holds, rounded half to even: 211 bytes or less count as none.
int16_t weatherCount(qint64 fileLength);

// The editor's read: nothing when the file is missing or counts no record; otherwise all 100
// rows, whatever the count. Never creates the file.
std::optional<WeatherRows> readWeatherRows();
// The output's read: nothing when the table is empty (count 0); otherwise the rows above the
// first one without a city.
std::optional<QList<WeatherRecord>> readWeatherCities();
// Writes the 100 rows, replacing the file atomically; the old file stays whole on failure.
bool writeWeatherRows(const WeatherRows &rows, QString *error = nullptr);

// The fixed weather conditions: their index is the number stored in Icon.
namespace WeatherCondition {
constexpr int kCount = 36;
QString name(int index); // empty outside 0 to 35
// Index of a name, or -1.
int indexOf(const QString &name);
// The condition's 50 x 50 pictogram; an index outside 0 to 35 gives picture 0.
QImage picture(int index);
// The picture of an Icon text: its number, rounded; empty text is 0.
int iconIndex(const QString &iconText);
} // namespace WeatherCondition
