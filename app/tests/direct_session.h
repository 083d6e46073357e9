#pragma once

// What the in-process direct-start sessions share: the list they play and the composed frame
// they read.
#include "app/frmMain.h"
#include "core/edition.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "platform/product.h"
#include "platform/swf_writer.h"
#include "platform/value_rules.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/tests/media_fixtures.h"
#include "playout/frmPlay.h"
#include "testing/test_root.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdlib>

namespace session_frame {

// A clock movie of 100 by 50: the time over the date in the text colour on the background.
inline QByteArray clockMovie(QRgb background, QRgb text, int frames)
{
    platform::SwfWriter movie(QSize(100, 50), 25);
    movie.setBackground(QColor(background));
    movie.defineFont(1, QStringLiteral("Arial"), true);
    for (int id : { 2, 3 }) {
        platform::SwfEditText field;
        field.id = id;
        field.bounds = QRect(0, 0, 100, 25);
        field.fontId = 1;
        field.fontHeight = 18;
        field.color = QColor(text);
        field.variable = id == 2 ? QStringLiteral("txttime") : QStringLiteral("txtDate");
        movie.defineEditText(field);
        movie.place(id, id, QPoint(0, id == 2 ? 0 : 25));
    }
    for (int frame = 0; frame < frames; ++frame)
        movie.showFrame();
    return movie.bytes();
}

inline bool near(QRgb p, QRgb want, int tolerance = 50)
{
    return std::abs(qRed(p) - qRed(want)) < tolerance
        && std::abs(qGreen(p) - qGreen(want)) < tolerance
        && std::abs(qBlue(p) - qBlue(want)) < tolerance;
}

// The output's composed frame, a copy; null while none is kept. Grab once to read many pixels.
inline QImage grab(frmPlay *output)
{
    output->Pexor1->compositor().keepFrames(true);
    return output->Pexor1->compositor().lastFrame();
}

inline QRgb pixelAt(const QImage &frame, int x, int y)
{
    return frame.isNull() || !frame.rect().contains(x, y) ? 0 : frame.pixel(x, y);
}

// A pixel of the output's composed frame; 0 while none is kept.
inline QRgb pixelAt(frmPlay *output, int x, int y)
{
    return pixelAt(grab(output), x, y);
}

// How many pixels of the output's composed frame in rect are near the colour.
inline int pixelsNear(frmPlay *output, const QRect &rect, QRgb colour, int tolerance = 40)
{
    const QImage frame = grab(output);
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += frame.rect().contains(x, y) && near(frame.pixel(x, y), colour, tolerance);
    return count;
}

} // namespace session_frame

// A station of the product (Keldra3 unless named) whose saved list the direct start plays when
// the program starts: the categories in the program folder's settings file (C:\Clips the first),
// the session's in the data folder's on drive C, with extra keys after the direct start's own.
inline void prepareDirectStart(testing_support::TestRoot &root, const QByteArray &settings = {},
    const char *product = "Keldra3")
{
    qputenv("KELVANE_AUTO_ANSWER", "1");
    resetStore();
    frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
    platform::setProductName(QString::fromLatin1(product));
    const EditionRow *edition = selectEdition(QString::fromLatin1(product));
    const QString ini = iniFileNameFor(edition);
    root.writeFile("C:\\Kelvane\\" + ini, "[General]\r\nVideoPath1=C:\\Clips\r\n");
    root.writeFile(dataFolderFor(edition, QStringLiteral("C")) + u'\\' + ini,
        "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n" + settings);
    QDir().mkpath(root.native("C:\\Clips"));
}

// One blue clip in C:\Clips as the station's saved playlist, which a direct start plays.
// The list goes to the data folder given, Keldra3's unless named.
inline bool writeBlueClipList(testing_support::TestRoot &root, int seconds, QString *error,
    const QString &folder = QStringLiteral("C:\\Keldra3"))
{
    media_fixtures::Clip clip;
    clip.seconds = seconds;
    clip.colour = 0x0000ff;
    QDir().mkpath(root.native("C:\\Clips"));
    if (!media_fixtures::makeMedia(
            root.native("C:\\Clips\\BLUE.AVI"), media_fixtures::Media::Avi, clip, error))
        return false;
    PlaylistRecord row;
    row.File = QStringLiteral("BLUE.AVI");
    row.CAT = 1;
    row.Duration = seconds;
    row.Time = QStringLiteral("17/12/2026 10:00:00");
    if (!writePlaylistFile(folder + QStringLiteral("\\PlayList.Ref"), { row })) {
        *error = QStringLiteral("the playlist could not be written");
        return false;
    }
    return true;
}

// The name of item i of a list of copied clips.
inline QString copiedClipName(const QString &prefix, int i)
{
    return QStringLiteral("%1%2.AVI").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
}

// A long list of short items as a station plays it: items copies of one solid clip in C:\Clips
// as the station's saved playlist, named by copiedClipName.
inline bool writeCopiedClipList(testing_support::TestRoot &root, const QString &prefix, int items,
    int seconds, int32_t colour, QString *error)
{
    media_fixtures::Clip clip;
    clip.seconds = seconds;
    clip.colour = colour;
    QDir().mkpath(root.native("C:\\Clips"));
    const QString first = root.native("C:\\Clips\\" + copiedClipName(prefix, 0));
    if (!media_fixtures::makeMedia(first, media_fixtures::Media::Avi, clip, error))
        return false;
    QList<PlaylistRecord> rows;
    for (int i = 0; i < items; ++i) {
        const QString name = copiedClipName(prefix, i);
        if (i > 0 && !QFile::copy(first, root.native("C:\\Clips\\" + name))) {
            *error = name + QStringLiteral(" could not be copied");
            return false;
        }
        PlaylistRecord row;
        row.File = name;
        row.CAT = 1;
        row.Duration = int16_t(seconds);
        row.Time = QStringLiteral("17/12/2026 10:00:00");
        rows << row;
    }
    if (!writePlaylistFile("C:\\Keldra3\\PlayList.Ref", rows)) {
        *error = QStringLiteral("the playlist could not be written");
        return false;
    }
    return true;
}

// The items of a list of copied clips that the day play logs list, from the day since to today.
inline int copiedItemsLogged(
    const testing_support::TestRoot &root, const QString &prefix, const QDate &since)
{
    int count = 0;
    for (QDate day = since; day <= QDate::currentDate(); day = day.addDays(1))
        count += QString::fromLatin1(
            root.readFile("C:\\Keldra3\\PlayLogs\\" + platform::formatDDMMMYYYY(day) + ".txt"))
                     .count(QStringLiteral("  -  ") + prefix);
    return count;
}
