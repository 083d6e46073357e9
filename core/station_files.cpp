/*
 * Builds small Flash movies and pictures in memory, stores them where a station has none, and
 * judges whether a station has been set up yet. writeMissingStationFiles pairs each path with a
 * function that makes its bytes; writeUnlessPresent calls that function for an absent file and
 * queues the result on the background writer. Registered steps wait in one list until
 * runNewStationSteps calls them. writeMissingCategoryFolders works on the calling thread instead:
 * folders, then the category file, then the store. Paths and picture sizes come from the settings
 * store, so it has to be filled before these functions run.
 */
#include "core/station_files.h"

#include "core/debug_trace.h"
#include "core/held_writes.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/background_writes.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/swf_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <functional>
#include <vector>

namespace {

// A static inside the function is built on first use, so a step registered while another source
// file's globals are being initialised still finds a constructed list.
std::vector<NewStationStep> &newStationSteps()
{
    static std::vector<NewStationStep> steps;
    return steps;
}

} // namespace

void station_files::writeUnlessPresent(const QString &stored, const std::function<QByteArray()> &make)
{
    // One still on its way to disk is there already: it is not made and queued again.
    if (platform::paths::isFile(stored))
        return;
    // Empty bytes mean the maker failed, as encoded() signals it; queuing them would leave an
    // empty file that later starts take for present.
    const QByteArray bytes = make();
    if (bytes.isEmpty()) {
        appendDebugTrace(stored + QStringLiteral(" could not be written"));
        return;
    }
    // The callback may run after this function has returned, so it holds its own copies of the
    // path and the bytes; the retry below needs both.
    platform::background::write(stored, bytes, true, [stored, bytes](const QString &error) {
        if (error.isEmpty())
            return;
        appendDebugTrace(stored + QStringLiteral(" could not be written: ") + error);
        // A full disk, or one that refuses writes, takes it once it can.
        if (platform::isOutOfRoomText(error))
            held_writes::replace(platform::paths::toNative(stored), bytes, stored, true);
    });
}

namespace {

// Saves through a memory buffer, since the background writer takes bytes and not a picture. A
// failed save gives an empty array, which writeUnlessPresent turns into a trace line.
QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format))
        return {};
    return bytes;
}

} // namespace

namespace station_files {

QString defaultBarSkin()
{
    return store().DataFolder + QStringLiteral("\\skins\\videobar\\YouAre390-Pink.swf");
}

QString timeBoxMovie()
{
    return store().DataFolder + QStringLiteral("\\skins\\timebox\\timebox.swf");
}

// The output window's bar box is 390 x 130; ten seconds, after which the bar goes off. The bar
// is laid over the video without its background, so its panel is a bordered field.
QByteArray nowNextBarMovie()
{
    platform::SwfWriter movie(QSize(390, 130), 25);
    movie.setBackground(QColor(190, 30, 110));
    movie.defineFont(1, QStringLiteral("Arial"), true);
    const QColor pink(190, 30, 110);
    const QColor plum(90, 10, 60);
    const struct {
        QRect place;
        int height;
        QColor colour;
        const char *variable;
        const char *text;
        bool border;
    } fields[] = {
        { { 0, 0, 390, 130 }, 12, pink, "", "", true },
        { { 10, 6, 370, 20 }, 14, pink, "", "YOU ARE WATCHING", false },
        { { 10, 26, 370, 36 }, 26, plum, "nowmov", "", false },
        { { 10, 68, 260, 20 }, 14, pink, "", "NEXT", false },
        { { 270, 68, 110, 20 }, 14, pink, "nexttime", "", false },
        { { 10, 88, 370, 36 }, 22, plum, "nextmov", "", false },
        // Set by the output, shown nowhere: kept off the stage.
        { { 0, 400, 60, 20 }, 12, pink, "txtcuthere", "", false },
    };
    // Id 1 is the font, so the seven fields take ids 2 to 8 and depths 1 to 7. The bordered panel
    // comes first in the table and so lies beneath the texts; keep it first.
    int id = 2;
    for (const auto &f : fields) {
        platform::SwfEditText text = platform::swfTextField(id, f.place.size(), 1, f.height,
            f.colour, QString::fromLatin1(f.variable), QString::fromLatin1(f.text));
        text.border = f.border;
        movie.defineEditText(text);
        movie.place(id - 1, id, f.place.topLeft());
        ++id;
    }
    // 250 frames at 25 a second make the ten seconds; changing the rate above means changing this
    // count too.
    for (int frame = 0; frame < 250; ++frame)
        movie.showFrame();
    return movie.bytes();
}

// The layout editor's clock box at the standard resolution; the output scales the stage.
QByteArray timeBoxMovieBytes()
{
    platform::SwfWriter movie(QSize(90, 32), 12);
    movie.setBackground(QColor(0, 40, 110));
    movie.defineFont(1, QStringLiteral("Arial"), true);
    movie.defineEditText(
        platform::swfTextField(2, QSize(90, 17), 1, 14, Qt::white, QStringLiteral("txttime")));
    movie.defineEditText(platform::swfTextField(
        3, QSize(90, 14), 1, 11, QColor(200, 220, 255), QStringLiteral("txtDate")));
    movie.place(1, 2, QPoint(4, 1));
    movie.place(2, 3, QPoint(4, 17));
    // Twelve frames at 12 a second make a one-second movie; the texts arrive through the variables
    // txttime and txtDate.
    for (int frame = 0; frame < 12; ++frame)
        movie.showFrame();
    return movie.bytes();
}

QImage newsBarPicture(int width)
{
    // A width of 0 or less would give a null image that cannot be painted or saved, so the bar is
    // at least 1 pixel wide.
    QImage bar(std::max(width, 1), 40, QImage::Format_RGB32);
    QPainter paint(&bar);
    QLinearGradient shade(0, 0, 0, bar.height());
    shade.setColorAt(0, QColor(20, 50, 140));
    shade.setColorAt(1, QColor(5, 15, 60));
    paint.fillRect(bar.rect(), shade);
    return bar;
}

} // namespace station_files

void writeMissingStationFiles()
{
    const SettingsStore &s = store();
    // A data folder that is absent, for instance on a drive not connected, ends the work here
    // before anything is made.
    if (!QFileInfo(platform::paths::toNative(s.DataFolder)).isDir())
        return;
    // Only the bar the default settings name: a station's own choice stays its own.
    if (s.BarSkin.compare(station_files::defaultBarSkin(), Qt::CaseInsensitive) == 0)
        station_files::writeUnlessPresent(s.BarSkin, &station_files::nowNextBarMovie);
    station_files::writeUnlessPresent(station_files::timeBoxMovie(), &station_files::timeBoxMovieBytes);
    // Capturing by reference is sound because writeUnlessPresent calls the maker before it
    // returns. The picture is drawn anew for each absent bar file, and not at all when the eight
    // are there.
    const auto bar = [&] { return encoded(station_files::newsBarPicture(s.Resolution), "BMP"); };
    for (int n = 1; n <= 4; ++n) {
        station_files::writeUnlessPresent(s.DataFolder + QStringLiteral("\\skins\\newsbar%1.bmp").arg(n), bar);
        station_files::writeUnlessPresent(s.DataFolder + QStringLiteral("\\skins\\Gradient%1.bmp").arg(n), bar);
    }
    // The picker's preview plays it as the frame behind a skin.
    station_files::writeUnlessPresent(s.DataFolder + QStringLiteral("\\Skins\\checks.jpg"), [&] {
        QImage checks(
            std::max(int(s.FrameWidth), 1), std::max(int(s.FrameHeight), 1), QImage::Format_RGB32);
        QPainter paint(&checks);
        paint.fillRect(checks.rect(), Qt::white);
        // Grey squares of 16 pixels are drawn on white, shifted by one square in every other row:
        // at y = 0 they start at x = 0, 32, 64, at y = 16 at x = 16, 48, 80.
        for (int y = 0; y < checks.height(); y += 16)
            for (int x = (y / 16) % 2 * 16; x < checks.width(); x += 32)
                paint.fillRect(x, y, 16, 16, QColor(204, 204, 204));
        // Painting is ended before the picture is encoded, so that the image is no longer in use
        // by the painter.
        paint.end();
        return encoded(checks, "JPG");
    });
}

// Looks for one key that is not a category key: a line "VideoPath3=..." leaves the station new,
// while "SCROLLTOP=450" makes it a configured one.
bool isNewStation()
{
    const SettingsStore &s = store();
    QFile file(platform::paths::toNative(s.DataFolder + QLatin1Char('\\') + s.IniFileName));
    if (!file.exists())
        return true;
    // Where the data folder is the program's, the file is the category file too: only its
    // category keys mean nothing was configured yet.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression categoryKey(
        QStringLiteral("^\\s*(VideoPath\\d+|catName\\d+|AdPath)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Lines without "=" or with nothing before it, such as a section heading, say nothing either
    // way. The key is compared without regard to case or to blanks around it.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && !categoryKey.match(QString::fromLatin1(line.left(equals))).hasMatch())
            return false;
    }
    return true;
}

// The constant result lets a module register its step from the initialiser of a global variable.
bool registerNewStationStep(NewStationStep step)
{
    newStationSteps().push_back(step);
    return true;
}

// The list is kept, so a second call runs the steps again. A step must not register another one:
// growing the vector would invalidate this loop's iterators.
void runNewStationSteps()
{
    for (NewStationStep step : newStationSteps())
        step();
}

// The store is changed last, after the folders and the file have succeeded. A failure on the way
// returns early with the store as it was; folders already made stay, and mkpath accepts them on
// the next attempt.
void writeMissingCategoryFolders()
{
    SettingsStore &s = store();
    const QString file = platform::paths::join(platform::paths::appPath(), s.IniFileName);
    if (QFileInfo::exists(platform::paths::toNative(file))
        || !QFileInfo(platform::paths::toNative(s.DataFolder)).isDir())
        return;
    static const char *const names[] = { "Movies", "Songs", "Shows", "News", "Promos", "Sports",
        "Kids", "Other", "NoScroll", "Fillers" };
    const QString media = s.DataFolder + QStringLiteral("\\Media\\");
    QList<std::pair<QString, QString>> keys;
    for (int i = 0; i < 10; ++i) {
        const QString folder = media + QLatin1String(names[i]);
        if (!QDir().mkpath(platform::paths::toNative(folder)))
            return;
        // The first eight folders are named categories; NoScroll and Fillers get a path but no
        // name. Keys count from 1, so i = 0 gives catName1 and VideoPath1 for Movies, and i = 9
        // gives VideoPath10 alone.
        if (i < 8)
            keys.append({ QStringLiteral("catName%1").arg(i + 1), QLatin1String(names[i]) });
        keys.append({ QStringLiteral("VideoPath%1").arg(i + 1), folder });
    }
    if (!QDir().mkpath(platform::paths::toNative(media + QStringLiteral("Ads"))))
        return;
    keys.append({ QStringLiteral("AdPath"), media + QStringLiteral("Ads") });
    if (!platform::profile::writeStrings(file, QStringLiteral("General"), keys)) {
        appendDebugTrace(file + QStringLiteral(" could not be written"));
        return;
    }
    // Mirrors the keys just written, so the store and the file agree. Slots 0 and 11 of both
    // arrays are left alone, as are names 9 and 10.
    for (int i = 0; i < 10; ++i) {
        s.VideoPath[size_t(i + 1)] = media + QLatin1String(names[i]);
        if (i < 8)
            s.catName[size_t(i + 1)] = QLatin1String(names[i]);
    }
    s.AdPath = media + QStringLiteral("Ads");
}
