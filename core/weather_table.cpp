/*
 * Keeps the weather table as fixed-size records on disk and draws a small picture for each weather
 * condition. Both readers pass through openTable first, then turn slots into WeatherRecord values
 * with fromBuffer; writing goes the other way through toBuffer and replaces the whole table. The
 * Icon text links the two halves: iconIndex makes it a number, which picks a name in kNames and a
 * row in kLooks. picture paints that row's parts one over another, from the sky to the special
 * shape.
 */
#include "core/weather_table.h"

#include "core/store.h"
#include "platform/paths.h"
#include "platform/value_rules.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using platform::RecordBuffer;
using platform::RecordFile;

namespace {

// Zeros become blanks before the trim, so a field padded with zeros and one padded with spaces
// read the same. A zero inside the text stays as a space.
QString field(const RecordBuffer &r, int offset, int length)
{
    QString text = r.text(offset, length);
    text.replace(QChar(0), QLatin1Char(' '));
    return platform::trimBlanks(text).toString();
}

} // namespace

RecordBuffer WeatherRecord::toBuffer() const
{
    // The fields lie end to end: City from 0, Min from 100, Max from 130, Climate from 160 and
    // Icon from 208 to 210. Changing one length moves those after it, and tables already stored
    // would be misread.
    RecordBuffer r(kSlot);
    r.setText(kCity, kCityLength, City);
    r.setText(kMin, kMinLength, Min);
    r.setText(kMax, kMaxLength, Max);
    r.setText(kClimate, kClimateLength, Climate);
    r.setText(kIcon, kIconLength, Icon);
    return r;
}

WeatherRecord WeatherRecord::fromBuffer(const RecordBuffer &r)
{
    WeatherRecord w;
    w.City = field(r, kCity, kCityLength);
    w.Min = field(r, kMin, kMinLength);
    w.Max = field(r, kMax, kMaxLength);
    w.Climate = field(r, kClimate, kClimateLength);
    w.Icon = field(r, kIcon, kIconLength);
    return w;
}

QString weatherTablePath()
{
    return platform::paths::join(store().DataFolder, QStringLiteral("Weather.Ref"));
}

int16_t weatherCount(qint64 fileLength)
{
    // 633 bytes are one and a half slots and count as 2, so the last record counted may be only
    // partly in the file.
    return RecordFile::countFor(fileLength, WeatherRecord::kSlot);
}

namespace {

// The file opened for reading when it holds a record.
std::optional<int> openTable(RecordFile &file)
{
    // QFileInfo needs the native form of the path, while RecordFile is given the stored form.
    // Looking at the size first means a missing or too short table is never opened.
    const QFileInfo info(platform::paths::toNative(weatherTablePath()));
    if (!info.exists() || weatherCount(info.size()) == 0)
        return std::nullopt;
    if (!file.openReadOnly())
        return std::nullopt;
    return int(file.count());
}

} // namespace

std::optional<WeatherRows> readWeatherRows()
{
    RecordFile file(weatherTablePath(), WeatherRecord::kSlot);
    if (!openTable(file))
        return std::nullopt;
    WeatherRows rows;
    RecordBuffer r(WeatherRecord::kSlot);
    for (int n = 1; n <= int(rows.size()); ++n) {
        // The buffer is shared by all rows; without the clear, a failed read would show the
        // previous row's values again. Records count from 1, the array from 0.
        if (!file.read(n, r))
            r.clear();
        rows[size_t(n - 1)] = WeatherRecord::fromBuffer(r);
    }
    return rows;
}

std::optional<QList<WeatherRecord>> readWeatherCities()
{
    RecordFile file(weatherTablePath(), WeatherRecord::kSlot);
    if (!openTable(file))
        return std::nullopt;
    QList<WeatherRecord> cities;
    RecordBuffer r(WeatherRecord::kSlot);
    // The limit matches the 100 rows of the editor. A failed read ends the list just as a blank
    // city does, and if that happens at record 1 the result is an empty list, not nullopt.
    for (int n = 1; n <= 100; ++n) {
        if (!file.read(n, r))
            break;
        WeatherRecord w = WeatherRecord::fromBuffer(r);
        if (w.City.isEmpty())
            break;
        cities.append(std::move(w));
    }
    return cities;
}

bool writeWeatherRows(const WeatherRows &rows, QString *error)
{
    QList<RecordBuffer> records;
    records.reserve(int(rows.size()));
    // Row order is record order, and rows without a city are written too, so each row keeps its
    // place when read back.
    for (const WeatherRecord &w : rows)
        records.append(w.toBuffer());
    return RecordFile::rewrite(weatherTablePath(), records, error);
}

namespace WeatherCondition {

namespace {

// The position in this list is the number stored in Icon, and kLooks follows the same order.
// Inserting or moving a name changes the meaning of tables already saved.
const char *const kNames[kCount]
    = { "NO REPORT ICON", "CLOUDY", "DENSE FOG", "EARLY FOG", "FLOOD", "HAIL", "HAZE", "HEAVY RAIN",
          "HEAVY SNOW", "HIGH CLOUDS", "HURRICANE", "ICE FOG", "LIGHT FOG", "LIGHT SNOW",
          "MOSTLY CLOUDY", "MOSTLY SUNNY", "NIGHT CLEAR", "NIGHT HIGH CLOUDS", "NIGHT MOSTLY CLEAR",
          "NIGHT MOSTLY CLOUDY", "NIGHT PARTLY CLOUDY", "NIGHT SPRINKLES", "NIGHT THUNDERSTORMS",
          "PARTLY CLOUDY", "RAIN", "SANDSTORM", "SCATTERED TSTORMS", "SEVERE TSTORMS", "SHOWERS",
          "SLEET", "SNOW", "SNOW RAIN MIX", "SPRINKLES", "SUNNY", "TORNADO", "TSTORMS" };

enum Sky { NoSky, Sun, Moon };
// Thin is two flat streaks, the others are puffed clouds of growing size. Medium and Big also push
// the sun or moon up into the corner.
enum Cloud { NoCloud, Thin, Small, Medium, Big };
enum Special { Plain, Question, Waves, Spiral, Sand, Funnel };

// What each pictogram is made of; no two rows alike, so every condition has its own picture.
struct Look {
    Sky sky;
    Cloud cloud;
    // Darkens the puffed clouds only; Thin has a fixed colour.
    bool dark;
    // The first three share one row under the cloud, so their sum sets the spacing; fog counts
    // horizontal lines.
    int drops, flakes, hail, bolts, fog;
    Special special;
};

// Row n belongs to kNames[n]: row 29, for example, is SLEET, with two drops and two hailstones
// under a medium cloud. Rows with a special shape leave all else empty, since that shape fills the
// picture.
const Look kLooks[kCount] = {
    { NoSky, NoCloud, false, 0, 0, 0, 0, 0, Question }, // no report
    { NoSky, Big, false, 0, 0, 0, 0, 0, Plain }, // cloudy
    { NoSky, NoCloud, false, 0, 0, 0, 0, 5, Plain }, // dense fog
    { Sun, NoCloud, false, 0, 0, 0, 0, 3, Plain }, // early fog
    { NoSky, NoCloud, false, 0, 0, 0, 0, 0, Waves }, // flood
    { NoSky, Medium, false, 0, 0, 4, 0, 0, Plain }, // hail
    { Sun, NoCloud, false, 0, 0, 0, 0, 2, Plain }, // haze
    { NoSky, Big, true, 6, 0, 0, 0, 0, Plain }, // heavy rain
    { NoSky, Big, true, 0, 6, 0, 0, 0, Plain }, // heavy snow
    { Sun, Thin, false, 0, 0, 0, 0, 0, Plain }, // high clouds
    { NoSky, NoCloud, false, 0, 0, 0, 0, 0, Spiral }, // hurricane
    { NoSky, NoCloud, false, 0, 2, 0, 0, 3, Plain }, // ice fog
    { NoSky, NoCloud, false, 0, 0, 0, 0, 2, Plain }, // light fog
    { NoSky, Medium, false, 0, 2, 0, 0, 0, Plain }, // light snow
    { Sun, Big, false, 0, 0, 0, 0, 0, Plain }, // mostly cloudy
    { Sun, Small, false, 0, 0, 0, 0, 0, Plain }, // mostly sunny
    { Moon, NoCloud, false, 0, 0, 0, 0, 0, Plain }, // night clear
    { Moon, Thin, false, 0, 0, 0, 0, 0, Plain }, // night high clouds
    { Moon, Small, false, 0, 0, 0, 0, 0, Plain }, // night mostly clear
    { Moon, Big, false, 0, 0, 0, 0, 0, Plain }, // night mostly cloudy
    { Moon, Medium, false, 0, 0, 0, 0, 0, Plain }, // night partly cloudy
    { Moon, Medium, false, 2, 0, 0, 0, 0, Plain }, // night sprinkles
    { Moon, Medium, true, 0, 0, 0, 1, 0, Plain }, // night thunderstorms
    { Sun, Medium, false, 0, 0, 0, 0, 0, Plain }, // partly cloudy
    { NoSky, Medium, false, 4, 0, 0, 0, 0, Plain }, // rain
    { NoSky, NoCloud, false, 0, 0, 0, 0, 0, Sand }, // sandstorm
    { Sun, Medium, true, 0, 0, 0, 1, 0, Plain }, // scattered thunderstorms
    { NoSky, Big, true, 0, 0, 0, 2, 0, Plain }, // severe thunderstorms
    { Sun, Medium, false, 3, 0, 0, 0, 0, Plain }, // showers
    { NoSky, Medium, false, 2, 0, 2, 0, 0, Plain }, // sleet
    { NoSky, Medium, false, 0, 4, 0, 0, 0, Plain }, // snow
    { NoSky, Medium, false, 2, 2, 0, 0, 0, Plain }, // snow rain mix
    { NoSky, Medium, false, 2, 0, 0, 0, 0, Plain }, // sprinkles
    { Sun, NoCloud, false, 0, 0, 0, 0, 0, Plain }, // sunny
    { NoSky, NoCloud, false, 0, 0, 0, 0, 0, Funnel }, // tornado
    { NoSky, Medium, true, 2, 0, 0, 1, 0, Plain }, // thunderstorms
};

void drawSun(QPainter &p, bool behind)
{
    // Behind a cloud or fog the sun is smaller and sits up to the right, so its upper part still
    // shows. Its rays reach 15 pixels from the centre, up to y = 1, just inside the picture.
    const QPointF c = behind ? QPointF(32, 16) : QPointF(25, 22);
    const double r = behind ? 9 : 11;
    p.setPen(QPen(QColor(255, 190, 0), 2));
    for (int i = 0; i < 8; ++i) {
        // Eight rays, 45 degrees apart, start 2 pixels outside the disc and are 4 long.
        const double a = i * M_PI / 4;
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * (r + 2),
            c + QPointF(std::cos(a), std::sin(a)) * (r + 6));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 0));
    p.drawEllipse(c, r, r);
}

void drawMoon(QPainter &p, bool behind)
{
    const QPointF c = behind ? QPointF(32, 15) : QPointF(25, 22);
    const double r = behind ? 10 : 14;
    QPainterPath moon;
    moon.addEllipse(c, r, r);
    QPainterPath bite;
    // The bite is a slightly smaller circle shifted right and up, which leaves a crescent open to
    // the upper right. With r = 14 it has radius 12.6 and is moved by 7.7 and 4.9.
    bite.addEllipse(c + QPointF(r * 0.55, -r * 0.35), r * 0.9, r * 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 170));
    p.drawPath(moon.subtracted(bite));
}

void drawCloud(QPainter &p, Cloud cloud, bool dark)
{
    if (cloud == NoCloud)
        return;
    p.setPen(Qt::NoPen);
    if (cloud == Thin) {
        p.setBrush(QColor(230, 230, 240));
        p.drawRoundedRect(QRectF(6, 30, 38, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(12, 38, 30, 4), 2, 2);
        return;
    }
    const double scale = cloud == Small ? 0.6 : cloud == Medium ? 0.8 : 1.0;
    const QColor fill = dark ? QColor(95, 100, 115) : QColor(215, 220, 230);
    p.setBrush(fill);
    // The cloud is designed in a box of 44 by 26 units, then scaled and moved here. Big covers x 3
    // to 47 and y 12 to 38; Medium ends near y = 39, so the rain starting at 38 meets either one.
    const QPointF o(cloud == Small ? 16 : cloud == Medium ? 8 : 3, cloud == Big ? 12 : 18);
    const auto at = [&](double x, double y, double w, double h) {
        p.drawEllipse(QRectF(o.x() + x * scale, o.y() + y * scale, w * scale, h * scale));
    };
    at(0, 10, 20, 16);
    at(10, 0, 24, 24);
    at(26, 6, 18, 18);
    // The bar fills the gaps between the three circles and gives the cloud a flat base.
    p.drawRoundedRect(QRectF(o.x() + 4 * scale, o.y() + 14 * scale, 38 * scale, 12 * scale), 4, 4);
}

void drawFalling(QPainter &p, const Look &l)
{
    // Drops, flakes and hailstones share the slots under the cloud, left to right.
    const int total = l.drops + l.flakes + l.hail;
    if (total == 0)
        return;
    // The row is 40 pixels wide from x = 7. Four items get a step of 10 and stand at x = 12, 22,
    // 32 and 42; slot runs on through the three loops, so sleet has drops at the first two places
    // and hail at the last two.
    const double step = 40.0 / total;
    int slot = 0;
    const auto xAt = [&] { return 7 + step * (slot + 0.5); };
    p.setPen(QPen(QColor(40, 110, 230), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < l.drops; ++i, ++slot) {
        // Odd slots hang 4 pixels lower, which breaks up the row; the lowest drop ends at y = 48.
        const double x = xAt(), y = 38 + (slot % 2) * 4;
        p.drawLine(QPointF(x + 1.5, y), QPointF(x - 1.5, y + 6));
    }
    p.setPen(QPen(QColor(250, 250, 255), 1.5));
    for (int i = 0; i < l.flakes; ++i, ++slot) {
        const QPointF c(xAt(), 42 + (slot % 2) * 3);
        // Three lines through the centre, 60 degrees apart, make a flake with six arms.
        for (int k = 0; k < 3; ++k) {
            const double a = k * M_PI / 3;
            const QPointF d(std::cos(a) * 3.5, std::sin(a) * 3.5);
            p.drawLine(c - d, c + d);
        }
    }
    p.setPen(QPen(QColor(120, 160, 190), 1));
    p.setBrush(QColor(245, 250, 255));
    for (int i = 0; i < l.hail; ++i, ++slot)
        p.drawEllipse(QPointF(xAt(), 42 + (slot % 2) * 3), 3, 3);
}

void drawBolts(QPainter &p, int bolts)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 40));
    for (int i = 0; i < bolts; ++i) {
        // A single bolt stands near the middle, two stand at x = 14 and 30. They start at y = 33,
        // over the lower edge of the cloud, so drawBolts must come after drawCloud.
        const double x = bolts == 1 ? 22 : 14 + i * 16;
        const QPointF bolt[] = { { x + 4, 33 }, { x - 2, 42 }, { x + 2, 42 }, { x - 2, 49 },
            { x + 7, 39 }, { x + 3, 39 }, { x + 7, 33 } };
        p.drawPolygon(bolt, 7);
    }
}

void drawFog(QPainter &p, int lines)
{
    p.setPen(QPen(QColor(200, 200, 205), 3, Qt::SolidLine, Qt::RoundCap));
    // The lines are stacked up from the bottom, 7 pixels apart, with the last at y = 45 whatever
    // the count: two lines lie at 38 and 45, five begin at 17.
    const double top = 49 - lines * 7;
    for (int i = 0; i < lines; ++i) {
        const double y = top + i * 7 + 3;
        // Even lines run from x = 6 to 40, odd ones from 10 to 44, so the bank looks staggered.
        p.drawLine(QPointF(6 + (i % 2) * 4, y), QPointF(44 - ((i + 1) % 2) * 4, y));
    }
}

void drawSpecial(QPainter &p, Special special)
{
    switch (special) {
    case Plain:
        return;
    case Question: {
        p.setPen(QPen(QColor(150, 150, 150), 2));
        p.setBrush(QColor(70, 70, 70));
        p.drawEllipse(QRectF(6, 6, 38, 38));
        QFont f(QStringLiteral("DejaVu Sans"));
        // A size in pixels keeps the sign fitted to the 38-pixel disc whatever the screen
        // resolution.
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(6, 6, 38, 38), Qt::AlignCenter, QStringLiteral("?"));
        return;
    }
    case Waves: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(30, 100, 210), 3, Qt::SolidLine, Qt::RoundCap));
        for (int row = 0; row < 3; ++row) {
            QPainterPath wave;
            const double y = 20 + row * 10;
            wave.moveTo(4, y);
            // Four arcs of 11 pixels join from x = 4 to 48, bending up and down in turn. The
            // control point lies 5 off the line, so the curve itself swings only 2.5.
            for (int k = 0; k < 4; ++k)
                wave.quadTo(4 + k * 11 + 5.5, y + (k % 2 ? 5 : -5), 4 + (k + 1) * 11, y);
            p.drawPath(wave);
        }
        return;
    }
    case Spiral: {
        QPainterPath spiral;
        spiral.moveTo(25, 25);
        // Angle and radius grow together: 80 steps reach 16 radians, about two and a half turns,
        // and a radius of 20.8, which keeps the thick line inside the picture.
        for (int i = 1; i <= 80; ++i) {
            const double a = i * 0.2, r = i * 0.26;
            spiral.lineTo(25 + r * std::cos(a), 25 + r * std::sin(a));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(180, 60, 200), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(spiral);
        return;
    }
    case Sand:
        p.setPen(QPen(QColor(205, 160, 90), 3, Qt::DashLine, Qt::RoundCap));
        // Each streak rises 2 pixels to the right and is 5 shorter than the one above, from 42
        // down to 27.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(4 + i * 2, 12 + i * 9), QPointF(46 - i * 3, 10 + i * 9));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 140, 70));
        p.drawEllipse(QPointF(38, 44), 3, 2);
        return;
    case Funnel: {
        const QPointF funnel[]
            = { { 6, 6 }, { 44, 6 }, { 30, 26 }, { 27, 44 }, { 22, 44 }, { 20, 26 } };
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 110, 120));
        p.drawPolygon(funnel, 6);
        return;
    }
    }
}

} // namespace

QString name(int index)
{
    return index >= 0 && index < kCount ? QString::fromLatin1(kNames[index]) : QString();
}

int indexOf(const QString &text)
{
    // The match is exact, including case and blanks, so "cloudy" gives -1.
    for (int i = 0; i < kCount; ++i)
        if (text == QLatin1String(kNames[i]))
            return i;
    return -1;
}

int iconIndex(const QString &iconText)
{
    // The range is tested on the double before the cast, so a huge number cannot overflow int. 2.5
    // rounds to 2 and 3.5 to 4, while 35.5 becomes 36, is out of range and gives 0.
    const double v = platform::roundHalfEven(platform::leadingNumber(iconText));
    return v >= 0 && v < kCount ? int(v) : 0;
}

QImage picture(int index)
{
    const Look &l = kLooks[index >= 0 && index < kCount ? index : 0];
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(20, 40, 90));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Small and Thin clouds leave the sun or moon in the middle at full size. Fog moves only the
    // sun, as no row of kLooks joins a moon with fog.
    const bool behind = l.cloud == Medium || l.cloud == Big;
    if (l.sky == Sun)
        drawSun(p, behind || l.fog > 0);
    else if (l.sky == Moon)
        drawMoon(p, behind);
    // The order of these calls is the depth of the picture: each part covers the ones before it,
    // so the cloud hides part of the sky and the rain and bolts lie over the cloud.
    drawCloud(p, l.cloud, l.dark);
    drawFalling(p, l);
    drawBolts(p, l.bolts);
    drawFog(p, l.fog);
    drawSpecial(p, l.special);
    return image;
}

} // namespace WeatherCondition
