// The whole program on a station whose files a long unattended run can leave damaged, with every
// on-air graphic switched on that needs no device: a scroll ad whose background colour does not
// fit its number, a breaking-news line of megabytes on air, a number too large for its value in
// each settings file that holds numbers, a logo whose picture is gone. Air goes on: each item of
// the list plays to its end, and a signal still ends the program normally.
#include "ads/ad_file_record.h"
#include "ads/ad_group_record.h"
#include "app/tests/station_setup.h"
#include "core/playlist_record.h"
#include "core/settings_loader.h"
#include "platform/paths.h"
#include "platform/swf_writer.h"
#include "platform/value_rules.h"
#include "player/tests/media_fixtures.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::waitFor;

constexpr int64_t MiB = int64_t(1) << 20;
// One text picture may take 256 MiB; the rest of the program takes far less than the margin.
constexpr int64_t MemoryBound = 1024 * MiB;
constexpr int ListEndMs = 90000;

const char *const Items[]
    = { "ONE.AVI", "TWO.AVI", "THREE.AVI", "FOUR.AVI", "FIVE.AVI", "SIX.AVI" };

// VmRSS of a process; -1 when it cannot be read.
int64_t residentBytesOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).simplified().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

QByteArray iniOf(const QList<std::pair<QString, QString>> &entries)
{
    QByteArray text = "[General]\r\n";
    for (const auto &[key, value] : entries)
        text += key.toLatin1() + '=' + value.toLatin1() + "\r\n";
    return text;
}

// The station's own values: the direct start, and the graphics switched on.
const QList<std::pair<QString, QString>> &stationValues()
{
    static const QList<std::pair<QString, QString>> values = {
        { "DIRECTSTART", "1" },
        { "AlwaysCalibrate", "0" },
        { "TimeBasedPlayout", "0" },
        { "RefHz", "25" },
        { "ShowCrawlers", "1" },
        { "ScrollFileForSession", "Day.SC" },
        { "ShowTimeBox", "1" },
        { "ShowMagicBars", "1" },
        { "MagicBar1Top", "20" },
        { "MagicBar2Top", "150" },
        { "ShowMovieNameCont", "1" },
        { "ShowPolls", "1" },
        { "WeatherOnStartup", "1" },
        { "InfoLine1show", "1" },
        { "ShowNewsbar1", "1" },
        { "InfoLine1Top", "600" },
        { "InfoLine1Height", "40" },
        { "InfoLine1Speed", "2" },
        { "InfoLine1Trans", "255" },
        { "RTFNEWSCOLOR1", "0" },
        { "BnewsAutoStart", "1" },
        { "BnewsSWF", "C:\\Keldra3\\skins\\bn\\bn001.png" },
        { "BNFont", "DejaVu Sans" },
        // Too large for its byte, read without the leading-number rule.
        { "DecklinkVol", "300" },
        // Colour and end-point numbers the settings hold as text.
        { "FLCBGCOLOR", "1e400" },
        { "MsgbgCol1", "94d824" },
        { "ENDPOINTRTF1", "1e400" },
        // A live input key of the same file.
        { "ChromaTolerance1", "1e400" },
    };
    return values;
}

// A number too large for the key's value in what its buffer lets arrive; empty when none fits.
QString overflowFor(const settings_loader::KeyDescriptor &d, int &turn)
{
    int arrives = d.buffer - 1;
    if (d.reading == settings_loader::Reading::NumberFirst)
        arrives = std::min(arrives, d.first);
    if (arrives >= 6)
        return turn++ % 2 ? QStringLiteral("94d824") : QStringLiteral("1e400");
    if (arrives == 5)
        return QStringLiteral("1e400");
    if (arrives >= 3 && d.type != settings_loader::ValueType::F64)
        return QStringLiteral("9d9");
    return {};
}

// The edition's settings file: the station's values, and every other number key overflowing.
QByteArray editionSettings()
{
    QList<std::pair<QString, QString>> entries = stationValues();
    QSet<QString> taken;
    for (const auto &entry : entries)
        taken.insert(entry.first.toLower());
    SettingsValues values;
    int turn = 0;
    for (const settings_loader::KeyDescriptor &d : settings_loader::keyTable(values)) {
        const QString key = QString::fromLatin1(d.key).trimmed();
        if (d.stage == settings_loader::Stage::PollCounters
            || d.type == settings_loader::ValueType::Text
            || d.reading == settings_loader::Reading::StraightU8 || taken.contains(key.toLower()))
            continue;
        const QString overflow = overflowFor(d, turn);
        if (!overflow.isEmpty())
            entries.append({ key, overflow });
    }
    return iniOf(entries);
}

class DamagedStation : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        const ScriptRun run = setupStation(root.path(), "Keldra3");
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        writeFiles();
        if (HasFatalFailure())
            return;
        makeList();
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

    void picture(const QString &storedPath, QSize size, QRgb colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        root.writeFile(storedPath, {});
        ASSERT_TRUE(image.save(root.native(storedPath))) << storedPath.toStdString();
    }

    void movie(const QString &storedPath, QSize stage)
    {
        platform::SwfWriter swf(stage);
        swf.setBackground(Qt::darkBlue);
        root.writeFile(storedPath, swf.bytes(true));
    }

    void scrollAd(const QString &name, double backColour)
    {
        ScrollLayout layout;
        layout.ScrollSpeed = 10;
        layout.ScrollLevel = 500;
        layout.TextTop = 60;
        layout.TextBoxHeight = 40;
        layout.FontSize = 20;
        AdFileRecord header;
        header.B = ScrollPositionString::make(layout, 720).text;
        header.C = -200;
        header.E = backColour;
        AdFileRecord graphic;
        graphic.B = QStringLiteral("still.bmp");
        graphic.D = 1;
        ASSERT_TRUE(writeAdFile("C:\\Keldra3\\ads\\" + name, header, { graphic }));
        root.writeFile("C:\\Keldra3\\ads\\" + name.left(name.size() - 3) + ".mt",
            "{\\rtf1\\ansi\\fs40 Market hall opens}");
    }

    void writeFiles()
    {
        root.writeFile("C:\\Keldra3\\keldra.ini", editionSettings());
        root.writeFile("C:\\Kelvane\\Resolution.ini", "[General]\r\nResolution=1e400\r\n");
        root.writeFile("C:\\Keldra3\\Poll.ini", "[General]\r\nPolly=1e400\r\nPolln=94d824\r\n");

        // Scroll ads: the first one's colour fits no 32-bit number.
        for (const char *folder : { "C:\\Keldra3\\ads", "C:\\Keldra3\\scripts" })
            QDir().mkpath(root.native(QLatin1String(folder)));
        picture("C:\\Keldra3\\images\\still.bmp", { 200, 50 }, qRgb(255, 0, 0));
        scrollAd("BAD.AD", 1e12);
        scrollAd("GOOD.AD", 65280);
        QList<AdGroupRecord> entries;
        for (const char *ad : { "BAD.AD", "GOOD.AD" }) {
            AdGroupRecord e;
            e.Ad = QLatin1String(ad);
            e.FromDate = "01-Jan-2000";
            e.ToDate = "31-Dec-2099";
            entries << e;
        }
        ASSERT_TRUE(writeGroupFile("C:\\Keldra3\\scripts\\Day.SC", entries));

        // Breaking news: the long line first, so it goes on air with the sequence.
        const QByteArray longLine(GetParam() * MiB, 'W');
        root.writeFile("C:\\Keldra3\\breakingnews.txt", longLine + "\r\nCouncil meets today\r\n");
        for (const char *name : { "bn001.png", "bn002.png", "bn003.png" })
            picture("C:\\Keldra3\\skins\\bn\\" + QString::fromLatin1(name), { 420, 70 },
                qRgb(255, 0, 255));

        // The movies of the magic bars, the time box and the bar.
        movie("C:\\Keldra3\\skins\\starsd.swf", { 720, 40 });
        movie("C:\\Keldra3\\skins\\starsu.swf", { 720, 40 });
        movie("C:\\Keldra3\\skins\\timebox\\timebox.swf", { 100, 40 });
        movie("C:\\Keldra3\\skins\\videobar\\YouAre390-Pink.swf", { 390, 60 });

        // Info line 1: a text-line message whose font colour and size and end point overflow,
        // and a rich-text message with a real end point.
        picture("C:\\Keldra3\\skins\\newsbar1.bmp", { 1280, 40 }, qRgb(0, 0, 128));
        root.writeFile("C:\\Keldra3\\Info1\\ALERT.UTF", "Roads closed\r\n");
        root.writeFile("C:\\Keldra3\\Info1\\ALERT.INI",
            iniOf({ { "IsUTF", "1" }, { "UTFFontName", "DejaVu Sans" }, { "UTFFontColor", "1e400" },
                { "UTFFontSize", "94d824" }, { "UTFFontBold", "1" } }));
        root.writeFile("C:\\Keldra3\\Info1\\ALERT.txt", "1e400\r\n");
        root.writeFile("C:\\Keldra3\\Info1\\MARKET.RTF", "{\\rtf1\\ansi\\fs40 Market hall opens}");
        root.writeFile("C:\\Keldra3\\Info1\\MARKET.txt", "-400\r\n");

        // Logos: slot 1's picture is gone, slot 2 shows, slot 3's movie has a size file that
        // overflows; the logo file's last key overflows too.
        picture("C:\\Keldra3\\logo2.bmp", { 32, 24 }, qRgb(0, 255, 0));
        movie("C:\\Keldra3\\spin.swf", { 60, 40 });
        root.writeFile(
            "C:\\Keldra3\\spin.swf.set", iniOf({ { "Height", "1e400" }, { "Width", "4e9" } }));
        picture("C:\\Keldra3\\wm.bmp", { 64, 48 }, qRgb(255, 255, 0));
        root.writeFile("C:\\Keldra3\\chlogo.ini",
            iniOf({ { "ShowLogo1", "1" }, { "LogoName1", "gone.bmp" }, { "LogoLeft1", "40" },
                { "LogoTop1", "40" }, { "LogoTrans1", "255" }, { "ShowLogo2", "1" },
                { "LogoName2", "logo2.bmp" }, { "LogoLeft2", "120" }, { "LogoTop2", "40" },
                { "LogoTrans2", "255" }, { "ShowLogo3", "1" }, { "LogoName3", "spin.swf" },
                { "LogoLeft3", "200" }, { "LogoTop3", "40" }, { "LogoTrans3", "255" },
                { "ShowLogo5", "1" }, { "LogoName5", "wm.bmp" }, { "LogoLeft5", "300" },
                { "LogoTop5", "40" }, { "WMARKTRANS", "255" }, { "LogoInterval4", "1e400" } }));
    }

    // Six clips of 2 s in the first category, as the saved list.
    void makeList()
    {
        media_fixtures::Clip clip;
        clip.seconds = 2;
        clip.colour = 0x0000ff;
        const QString first
            = root.native(QStringLiteral("C:\\Keldra3\\Media\\Movies\\") + Items[0]);
        QString error;
        ASSERT_TRUE(media_fixtures::makeMedia(first, media_fixtures::Media::Avi, clip, &error))
            << error.toStdString();
        QList<PlaylistRecord> rows;
        for (const char *name : Items) {
            const QString path = root.native(QStringLiteral("C:\\Keldra3\\Media\\Movies\\") + name);
            ASSERT_TRUE(path == first || QFile::copy(first, path)) << name;
            PlaylistRecord row;
            row.File = QLatin1String(name);
            row.CAT = 1;
            row.Duration = 2;
            row.Time = QStringLiteral("17/12/2026 10:00:00");
            rows << row;
        }
        ASSERT_TRUE(writePlaylistFile("C:\\Keldra3\\PlayList.Ref", rows));
    }

    void start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KELVANE_NO_SOUND", "1");
        env.insert("KELVANE_AUTO_ANSWER", "1");
        env.insert("KELVANE_MESSAGE_LOG", root.path() + "/messages.log");
        env.insert("KELVANE_POWER_OFF_LOG", root.path() + "/power-off.log");
        // The single-copy lock of this run only.
        QDir().mkpath(root.path() + "/tmp");
        env.insert("TMPDIR", root.path() + "/tmp");
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        started = QDate::currentDate();
        program.start(KELVANE_BINARY, { "--root", root.path(), "--product", "Keldra3" });
    }

    // A file of the data folder, its folders matched without regard to case as the program
    // writes them.
    QString dataFile(const QString &name) const
    {
        QFile file(platform::paths::toNative("C:\\Keldra3\\" + name));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // The day's play log, whichever day the items played on.
    QString playLog() const
    {
        const auto day = [&](const QDate &date) {
            return dataFile("PlayLogs\\" + platform::formatDDMMMYYYY(date) + ".txt");
        };
        const QDate today = QDate::currentDate();
        return today == started ? day(started) : day(started) + day(today);
    }

    QString scrollLog() const
    {
        return dataFile("playLogs\\ScrollAds-" + platform::formatDDMMMYYYY(started) + ".txt");
    }

    bool listEnded() const
    {
        const QString log = playLog();
        for (const char *name : Items) {
            if (!log.contains(QStringLiteral("  -  ") + name + QStringLiteral(" - ")))
                return false;
        }
        return rowsLeft() == 0;
    }

    int rowsLeft() const
    {
        QList<PlaylistRecord> rows;
        return readPlaylistFile("C:\\Keldra3\\PlayList.Ref", rows) ? int(rows.size()) : -1;
    }

    std::string said() const
    {
        QFile log(root.path() + "/messages.log");
        return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
    }

    testing_support::TestRoot root;
    QProcess program;
    QDate started;
};

} // namespace

TEST_P(DamagedStation, EveryItemPlaysToItsEndAndTheProgramEndsNormally)
{
    start();
    ASSERT_TRUE(program.waitForStarted(10000));
    const qint64 pid = program.processId();
    int64_t peak = 0;
    // Past the bound the program is stopped at once, before it takes the machine's memory.
    waitFor(
        [&] {
            peak = std::max(peak, residentBytesOf(pid));
            return program.state() != QProcess::Running || peak > MemoryBound || listEnded();
        },
        ListEndMs);
    const bool running = program.state() == QProcess::Running;
    if (peak > MemoryBound) {
        program.kill();
        program.waitForFinished(10000);
    }
    EXPECT_LT(peak, MemoryBound) << "resident at most " << peak / MiB << " MiB";
    EXPECT_TRUE(running) << "exit status " << program.exitStatus() << ", code "
                         << program.exitCode() << "\n"
                         << said();
    EXPECT_TRUE(listEnded()) << playLog().toStdString() << "\nrows left: " << rowsLeft();

    // The damaged ad is passed over with a line in DEBUG.txt; the walk goes on to the next.
    const QStringList trace = dataFile("playLogs\\DEBUG.txt").split("\r\n");
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const QString &line) {
        return line.contains("skipped")
            && (line.contains("BAD.AD") || line.contains("record 2 of Day.SC"));
    })) << trace.join('\n').toStdString();
    EXPECT_TRUE(scrollLog().contains(" GOOD.AD\r\n")) << scrollLog().toStdString();
    EXPECT_FALSE(scrollLog().contains(" BAD.AD")) << scrollLog().toStdString();

    if (program.state() == QProcess::Running) {
        program.terminate();
        EXPECT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
}

// A breaking-news line of 1 MB, then one of 10 MB.
INSTANTIATE_TEST_SUITE_P(LongLine, DamagedStation, ::testing::Values(1, 10),
    [](const ::testing::TestParamInfo<int> &info) { return std::to_string(info.param) + "MB"; });
