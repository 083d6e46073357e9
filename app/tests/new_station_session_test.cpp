// A new station's first hour: the station set up by scripts/setup-station, its first start, the
// on-air graphics switched on in its settings, and a direct-start session whose composed frame
// shows each graphic at its default place.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/station_setup.h"
#include "core/edition.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "layout/screen_layout.h"
#include "platform/background_writes.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/profile.h"
#include "platform/swf_header.h"
#include "platform/windows.h"
#include "player/tests/media_fixtures.h"
#include "playout/frmPlay.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

using session_frame::grab;
using session_frame::near;
using testing_support::waitFor;

constexpr int WaitMs = 30000;

struct EditionCase {
    const char *product;
    int resolution; // written to Resolution.ini before the set-up; 0 for none
    QSize frame;
};

// Whether the frame holds at least `least` pixels in rect that are neither black nor the
// clip's blue: a graphic laid over the video.
bool graphicIn(const QImage &frame, const QRect &rect, int least)
{
    int count = 0;
    const QRect inside = rect.intersected(frame.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = frame.pixel(x, y);
            count += !near(p, qRgb(0, 0, 255), 60) && !near(p, qRgb(0, 0, 0), 30);
        }
    }
    return count >= least;
}

class NewStationSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("KELVANE_AUTO_ANSWER", "1");
        resetStore();
        frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
    }

    void TearDown() override
    {
        stop();
        frmMain::setGuardOptions({});
        platform::setProductName(m_product);
        resetStore();
    }

    void start(const char *product)
    {
        resetStore();
        platform::setProductName(QString::fromLatin1(product));
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
    }

    void stop()
    {
        for (const char *name : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
    }

    std::string said() const { return messages.all().join('\n').toStdString(); }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    std::unique_ptr<frmMain> m_main;

private:
    const QString m_product = platform::productName();
};

} // namespace

TEST_F(NewStationSession, GraphicsShowAtTheirDefaultPlacesWithoutAMessage)
{
    const EditionCase cases[] = {
        { "Parvel5", 0, QSize(720, 576) },
        { "Rivulen2", 0, QSize(720, 576) },
        { "Keldra3", 1920, QSize(1920, 1080) },
    };
    for (const EditionCase &c : cases) {
        SCOPED_TRACE(c.product);
        testing_support::TestRoot station;
        messages.clear();
        if (c.resolution)
            station.writeFile("C:\\Kelvane\\Resolution.ini",
                "[General]\r\nResolution=" + QByteArray::number(c.resolution) + "\r\n");
        const ScriptRun run = setupStation(station.path(), QString::fromLatin1(c.product));
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        frmMain::setGuardOptions({ station.path(), station.path() + "/kelvane", 0 });

        // The first start, then the graphics switched on in the settings and a message on the
        // first info line.
        start(c.product);
        const QString data = store().DataFolder;
        const QString settings = data + '\\' + store().IniFileName;
        // The movies and skins the settings name, in the sizes the output and the pickers use.
        const SettingsStore &first = store();
        const auto stage = [&](const QString &stored) {
            const platform::SwfHeader header
                = platform::readSwfHeaderOfFile(platform::paths::toNative(stored));
            return QSize(int(header.width), int(header.height));
        };
        EXPECT_EQ(stage(first.BarSkin), QSize(390, 130));
        EXPECT_EQ(stage(data + "\\skins\\timebox\\timebox.swf"), QSize(90, 32));
        for (const char *skin :
            { "newsbar1.bmp", "newsbar4.bmp", "Gradient1.bmp", "Gradient4.bmp" })
            EXPECT_EQ(QImage(platform::paths::toNative(data + "\\skins\\" + skin)).size(),
                QSize(first.Resolution, 40))
                << skin;
        EXPECT_EQ(QImage(platform::paths::toNative(data + "\\Skins\\checks.jpg")).size(), c.frame);
        // The settings window finds the bar it checks.
        m_main->Command4->click();
        EXPECT_NE(platform::windows::find("frmPref"), nullptr);
        platform::windows::unload(QStringLiteral("frmPref"));
        stop();
        for (const auto &[key, value] : { std::pair { "DIRECTSTART", "1" },
                 { "AlwaysCalibrate", "0" }, { "TimeBasedPlayout", "0" }, { "ShowTimeBox", "1" },
                 { "InfoLine1show", "1" }, { "InfoLine1Height", "40" }, { "InfoLine1Speed", "2" },
                 { "InfoLine1Trans", "255" } })
            ASSERT_TRUE(platform::profile::writeString(
                settings, "General", QString::fromLatin1(key), QString::fromLatin1(value)));
        station.writeFile(data + "\\Info1\\news.rtf",
            "{\\rtf1{\\colortbl;\\red255\\green255\\blue255;}\\cf1 Roads close at noon}");
        media_fixtures::Clip clip;
        clip.seconds = 20;
        clip.colour = 0x0000ff;
        QString error;
        ASSERT_TRUE(media_fixtures::makeMedia(station.native(data + "\\Media\\Movies\\BLUE.AVI"),
            media_fixtures::Media::Avi, clip, &error))
            << error.toStdString();
        PlaylistRecord row;
        row.File = QStringLiteral("BLUE.AVI");
        row.CAT = 1;
        row.Duration = 20;
        row.Time = QStringLiteral("17/12/2026 10:00:00");
        row.COMT = 1;
        ASSERT_TRUE(writePlaylistFile(data + "\\PlayList.Ref", { row, row }));

        start(c.product);
        m_main->tmrDirectStart_Timer();
        auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        ASSERT_NE(output, nullptr) << said();
        const SettingsStore &s = store();
        ASSERT_EQ(QSize(int(s.FrameWidth), int(s.FrameHeight)), c.frame);

        // The places the layout editor gives the station's resolution, where no graphic before
        // it lies there already.
        LayoutModel defaults;
        applyDefaultLayout(defaults, s.Resolution, s.FrameWidth, s.FrameHeight);
        const auto number = [](const QString &label) { return label.toInt(); };
        EXPECT_EQ(s.CLOCKLEFT, number(defaults.left[layout_no::Clock]));
        EXPECT_EQ(s.CLOCKTOP, number(defaults.top[layout_no::Clock]));
        // The sizes the first layout keeps its graphics apart by are the output's own.
        const struct {
            int no;
            const char *box;
        } sized[] = { { layout_no::Clock, "PicShockwaveTimeBox" }, { 2, "picWeatherBox" },
            { layout_no::Captions, "picCaptionswf" }, { 12, "picDirectCricketScore" },
            { 13, "picYoureDecklink" }, { 14, "picPollswf" } };
        for (const auto &g : sized) {
            const QWidget *w = output->findChild<QWidget *>(QLatin1String(g.box));
            ASSERT_NE(w, nullptr) << g.box;
            EXPECT_EQ(w->size(), onAirSize(g.no, defaults)) << g.box;
        }

        // The console's "Coming Up" once the list's first item is on air.
        ASSERT_TRUE(waitFor(
            [&] {
                return near(
                    session_frame::pixelAt(output, c.frame.width() / 2, c.frame.height() - 20),
                    qRgb(0, 0, 255));
            },
            WaitMs))
            << said();
        ASSERT_TRUE(platform::windows::call("frmPlay", "ShowComingBAR").delivered());
        const auto box = [&](const char *name, int left, int top) {
            const QWidget *w = output->findChild<QWidget *>(QLatin1String(name));
            return w ? QRect(QPoint(left, top), w->size()) : QRect();
        };
        const QRect clock = box("PicShockwaveTimeBox", s.CLOCKLEFT, s.CLOCKTOP);
        const QRect bar = box("picYoureDecklink", s.ComingLEFT, s.ComingTOP);
        const QRect line(0, s.InfoLine1Top, int(s.FrameWidth), 30);
        QImage frame;
        EXPECT_TRUE(waitFor(
            [&] {
                frame = grab(output);
                return !frame.isNull() && graphicIn(frame, clock, 50) && graphicIn(frame, bar, 500)
                    && graphicIn(frame, line, 20);
            },
            WaitMs))
            << said();
        EXPECT_FALSE(clock.intersects(bar));
        EXPECT_FALSE(clock.intersects(line));
        EXPECT_FALSE(bar.intersects(line));

        EXPECT_TRUE(messages.all().isEmpty()) << said();
        const QString debug = QString::fromLatin1(station.readFile(data + "\\PlayLogs\\DEBUG.txt"));
        static const QRegularExpression missing(
            QStringLiteral("missing|not found|not read|could not"),
            QRegularExpression::CaseInsensitiveOption);
        EXPECT_FALSE(debug.contains(missing)) << debug.toStdString();
        stop();
    }
}

// The start-up's set-up keeps whatever the station has: its own movies and skins, in any case of
// their names, and the layout of a station that has saved its settings.
TEST_F(NewStationSession, AStationsOwnFilesAreKept)
{
    const ScriptRun run = setupStation(root.path(), "Keldra3");
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const struct {
        const char *stored;
        QByteArray bytes;
    } own[] = {
        { "C:\\Keldra3\\skins\\videobar\\YouAre390-Pink.swf", "own bar" },
        { "C:\\Keldra3\\skins\\TimeBox\\TIMEBOX.SWF", "own clock" },
        { "C:\\Keldra3\\skins\\newsbar1.bmp", "own bar 1" },
        { "C:\\Keldra3\\skins\\Gradient4.bmp", "own gradient 4" },
        { "C:\\Keldra3\\skins\\checks.jpg", "own checks" },
        { "C:\\Keldra3\\keldra.ini", "[General]\r\nStationName=Own\r\n" },
    };
    for (const auto &file : own)
        root.writeFile(QString::fromLatin1(file.stored), file.bytes);
    const QByteArray categories = root.readFile("C:\\Kelvane\\keldra.ini");
    const auto listing
        = [&](const QString &folder) { return QDir(root.path() + folder).entryList(QDir::Files); };
    const QStringList skins = listing("/drives/C/Keldra3/skins");
    const QStringList timeBox = listing("/drives/C/Keldra3/skins/TimeBox");

    start("Keldra3");
    // What was missing goes in off the window's thread.
    platform::background::settle();
    EXPECT_TRUE(messages.all().isEmpty()) << said();
    for (const auto &file : own)
        EXPECT_EQ(root.readFile(QString::fromLatin1(file.stored)), file.bytes) << file.stored;
    EXPECT_EQ(root.readFile("C:\\Kelvane\\keldra.ini"), categories);
    // Only what was missing was added, in the folders of the station's own spelling.
    QStringList added = listing("/drives/C/Keldra3/skins");
    for (const QString &name : skins)
        added.removeAll(name);
    added.sort();
    EXPECT_EQ(added,
        (QStringList { "Gradient1.bmp", "Gradient2.bmp", "Gradient3.bmp", "newsbar2.bmp",
            "newsbar3.bmp", "newsbar4.bmp" }));
    EXPECT_EQ(listing("/drives/C/Keldra3/skins/TimeBox"), timeBox);
    EXPECT_FALSE(QFileInfo::exists(root.native("C:\\Keldra3\\chlogo.ini")));
    EXPECT_EQ(store().CLOCKTOP, 0);
    EXPECT_EQ(store().ComingTOP, 0);
}

// A station started without the set-up script gets its category folders at its first start, so
// its media lists open without a message.
TEST_F(NewStationSession, AStationWithoutCategoriesGetsItsMediaFolders)
{
    root.writeFile("C:\\Kelvane\\drive.ini", "[General]\r\nNetworkDrivename=C\r\n");
    QDir().mkpath(root.native("C:\\Keldra3"));
    start("Keldra3");
    m_main->Command2->click();
    EXPECT_TRUE(messages.all().isEmpty()) << said();
    const SettingsStore &s = store();
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(QFileInfo(root.native(s.VideoPath[size_t(i)])).isDir()) << i;
    EXPECT_EQ(s.VideoPath[1], "C:\\Keldra3\\Media\\Movies");
    EXPECT_EQ(s.AdPath, "C:\\Keldra3\\Media\\Ads");
    EXPECT_EQ(platform::profile::readString(
                  "C:\\Kelvane\\keldra.ini", "General", "VideoPath10", QString(), 48),
        "C:\\Keldra3\\Media\\Fillers");
}

// A new station's default layout leaves the places it already has, as the logo window writes
// them before any settings are saved.
TEST_F(NewStationSession, TheDefaultLayoutKeepsThePlacesAStationHas)
{
    const ScriptRun run = setupStation(root.path(), "Parvel5");
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // A logo at the top edge: a top of 0 is a place too.
    root.writeFile("C:\\Parvel5\\chlogo.ini", "[General]\r\nLogoTop1=0\r\nLogoLeft1=88\r\n");
    start("Parvel5");
    const SettingsStore &s = store();
    EXPECT_EQ(s.LogoTop1, 0);
    EXPECT_EQ(s.LogoLeft1, 88);
    EXPECT_EQ(platform::profile::readString("C:\\Parvel5\\chlogo.ini", "General", "LogoLeft1",
                  QString(), 8),
        "88");
    // The rest takes the default places of the station's resolution.
    EXPECT_EQ(s.CLOCKTOP, 120);
    EXPECT_EQ(s.LogoLeft2, 600);
    EXPECT_EQ(platform::profile::readString("C:\\Parvel5\\pvrz.ini", "General", "CLOCKLEFT",
                  QString(), 8),
        "600");
}
