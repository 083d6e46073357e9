// The whole program's station for the benches that run it: a fresh root set up as the installer
// does, with the direct start, the output size, the clips in the movies folder, a playlist and,
// when asked, the on-air stack switched on through the station's settings and files.
#pragma once

#include "bench_scroll_ad.h"

#include "core/playlist_record.h"
#include "core/store.h"
#include "core/weather_table.h"
#include "platform/paths.h"
#include "platform/swf_writer.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace bench {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The settings of the on-air stack, as the edition's settings file holds them.
inline QByteArray onAirSettings()
{
    QByteArray keys
        = "ShowCrawlers=1\r\nShowTimeBox=1\r\nShowMagicBars=1\r\nShowMovieNameCont=1\r\n";
    const char *tops[] = { "700", "780", "860", "940" };
    for (int n = 1; n <= 4; ++n) {
        const QByteArray i = QByteArray::number(n);
        keys += "InfoLine" + i + "show=1\r\nInfoLine" + i + "Top=" + tops[n - 1] + "\r\nInfoLine"
            + i + "Height=60\r\nInfoLine" + i + "Speed=4\r\nInfoLine" + i
            + "Trans=220\r\nShowNewsbar" + i + "=1\r\nRTFNEWSCOLOR" + i + "=0\r\n";
    }
    keys += "BnewsSWF=C:\\Keldra3\\skins\\bn\\bn001.png\r\nBNEWSLEFT=100\r\nBNEWSTOP=560\r\n"
            "BNTextMarginLeft=40\r\nBNTextMarginTop=20\r\nBNFont=Arial\r\nBNSize=36\r\n"
            "BnewsAutoStart=1\r\n"
            "CLOCKLEFT=1700\r\nCLOCKTOP=60\r\nWEATHERLEFT=1700\r\nWEATHERTOP=200\r\n"
            "WeatherAlpha=255\r\nWeatherOnStartup=1\r\nShowPolls=1\r\n"
            "ScrollFileForSession=Bench.SC\r\nSWFBANNERWIDTH=720\r\nSWFBANNEHEIGHT=100\r\n";
    return keys;
}

inline bool savePicture(const QString &path, const QImage &picture, const char *format)
{
    QDir().mkpath(QFileInfo(path).path());
    return picture.save(path, format);
}

// The on-air stack's files in the data folder C:\Keldra3 (stored paths under the root in force):
// the info lines' messages and bars, the breaking-news sequence and items, the time box's
// movie, two weather cities and a scroll ad of a still graphic and a text strip in its group.
inline bool writeOnAirFiles(const QString &data)
{
    for (int n = 1; n <= 4; ++n) {
        for (int m = 1; m <= 3; ++m) {
            const QString name = data + QStringLiteral("/Info%1/m%2").arg(n).arg(m);
            const QByteArray text
                = "{\\rtf1{\\colortbl;\\red255\\green255\\blue255;}\\cf1\\b\\fs60 Line "
                + QByteArray::number(n) + " message " + QByteArray::number(m)
                + ": the council meets tonight}";
            if (!writeFile(name + ".rtf", text) || !writeFile(name + ".txt", "-900\r\n"))
                return false;
        }
        QImage bar(1920, 60, QImage::Format_RGB32);
        bar.fill(QColor(20 * n, 30, 120));
        if (!savePicture(data + QStringLiteral("/skins/newsbar%1.bmp").arg(n), bar, "BMP"))
            return false;
    }
    QImage sequence(1200, 110, QImage::Format_ARGB32);
    for (int frame = 1; frame <= 25; ++frame) {
        sequence.fill(QColor(150 + 4 * frame, 0, 0));
        if (!savePicture(data + QStringLiteral("/skins/bn/bn%1.png").arg(frame, 3, 10, QChar(u'0')),
                sequence, "PNG"))
            return false;
    }
    platform::SwfWriter clock(QSize(120, 50), 25);
    clock.setBackground(QColor(200, 200, 0));
    clock.showFrame();
    QImage still(300, 90, QImage::Format_RGB32);
    still.fill(QColor(200, 160, 0));
    if (!writeFile(data + QStringLiteral("/breakingnews.txt"),
            "Storm warning for the coast\r\nSchools closed tomorrow\r\nRoads reopen at noon\r\n")
        || !writeFile(data + QStringLiteral("/skins/timebox/timebox.swf"), clock.bytes())
        || !savePicture(data + QStringLiteral("/images/still.bmp"), still, "BMP")
        || !writeFile(data + QStringLiteral("/ads/Bench.mt"), kBenchScrollAdText))
        return false;
    QDir().mkpath(data + QStringLiteral("/scripts"));

    // The records are written by their own codecs, against the data folder as stored paths.
    SettingsStore &s = store();
    s.DataFolder = QStringLiteral("C:\\Keldra3");
    WeatherRows cities;
    cities[0].City = QStringLiteral("PUNE");
    cities[1].City = QStringLiteral("GOA");
    return writeWeatherRows(cities) && writeBenchScrollAd(QStringLiteral("C:\\Keldra3"));
}

// What a station is made of: the on-air stack or none, the output size, the clips linked into
// C:\Keldra3\Media\Movies (name there, file it stands for), the rows of PlayList.Ref (and of
// PlayList.bak when the list loops) and settings keys after the direct start's own.
struct StationSetup {
    bool onAir = false;
    bool sd = false;
    QList<std::pair<QString, QString>> clips;
    QList<PlaylistRecord> rows;
    bool backupToo = false;
    QByteArray settings;
};

inline bool prepareStation(const QString &root, const StationSetup &station)
{
    QProcess setup;
    setup.start(QStringLiteral("bash"),
        { QStringLiteral(KELVANE_SOURCE_DIR "/scripts/setup-station"), QStringLiteral("--root"),
            root, QStringLiteral("--product"), QStringLiteral("Keldra3") });
    if (!setup.waitForFinished(60000) || setup.exitCode() != 0) {
        std::printf("setup-station failed: %s\n", setup.readAllStandardError().constData());
        return false;
    }
    const QString drive = root + QStringLiteral("/drives/C");
    QByteArray settings
        = "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n";
    if (station.onAir)
        settings += onAirSettings();
    settings += station.settings;
    if (!writeFile(drive + QStringLiteral("/Keldra3/keldra.ini"), settings)
        || !writeFile(drive + QStringLiteral("/Kelvane/Resolution.ini"),
            station.sd ? "[General]\r\nResolution=720\r\n" : "[General]\r\nResolution=1920\r\n"))
        return false;
    for (const auto &[name, clip] : station.clips) {
        const QString inMovies = drive + QStringLiteral("/Keldra3/Media/Movies/") + name;
        QFile::remove(inMovies);
        if (!QFile::link(QFileInfo(clip).absoluteFilePath(), inMovies))
            return false;
    }
    const QString oldRoot = platform::paths::root();
    platform::paths::setRoot(root);
    if (station.onAir && !writeOnAirFiles(drive + QStringLiteral("/Keldra3"))) {
        platform::paths::setRoot(oldRoot);
        std::printf("the on-air files cannot be written\n");
        return false;
    }
    const bool written = writePlaylistFile(QStringLiteral("C:\\Keldra3\\PlayList.Ref"), station.rows)
        && (!station.backupToo
            || writePlaylistFile(QStringLiteral("C:\\Keldra3\\PlayList.bak"), station.rows));
    platform::paths::setRoot(oldRoot);
    return written;
}

// The program's environment for a run on a station: headless unless the caller says otherwise,
// no sound device, every message answered by itself and logged to messages.
inline QProcessEnvironment programEnvironment(const QString &messages)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KELVANE_NO_SOUND"), QStringLiteral("1"));
    env.insert(QStringLiteral("KELVANE_AUTO_ANSWER"), QStringLiteral("1"));
    env.insert(QStringLiteral("KELVANE_MESSAGE_LOG"), messages);
    return env;
}

// The program's arguments for the station at root.
inline QStringList programArguments(const QString &root)
{
    return { QStringLiteral("--root"), root, QStringLiteral("--product"), QStringLiteral("Keldra3") };
}

// The messages the program logged, one line each.
inline void printMessages(const QString &messages)
{
    QFile log(messages);
    if (!log.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            std::printf("    message: %s\n", line.trimmed().constData());
    }
}

} // namespace bench
