// A first run as the README tells it: the station set up by scripts/setup-station, the program's
// first start, and a list made and played through the windows' own buttons.
#include "core/edition.h"
#include "app/frmMain.h"
#include "app/tests/station_setup.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/product.h"
#include "platform/profile.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/tests/media_fixtures.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "playout/frmPlay.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

bool isFolder(const QString &stored)
{
    return QFileInfo(platform::paths::toNative(stored)).isDir();
}

QString categoryKey(const QString &categoryFile, const QString &key)
{
    return platform::profile::readString(categoryFile, "General", key, QString(), 48).trimmed();
}

using testing_support::waitFor;

constexpr int WaitMs = 60000;

QPushButton *buttonCaptioned(const QWidget *window, const QString &caption)
{
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

// Clicks the button of that caption; false when the window has none that is enabled.
bool click(const QWidget *window, const QString &caption)
{
    QPushButton *button = buttonCaptioned(window, caption);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace

// The script knows every edition's data folder and settings file as the program does: each
// edition's first start finds its data folder, drive.ini and category folders.
TEST(SetupStation, EveryEditionGetsWhatItsStartLooksFor)
{
    for (const EditionRow &row : editionTable()) {
        SCOPED_TRACE(row.productName);
        testing_support::TestRoot root;
        const ScriptRun run = setupStation(root.path(), row.productName);
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

        testing_support::MessageCapture messages;
        const QString drive = readDataDrive();
        EXPECT_EQ(drive, "C");
        EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
        const QString dataFolder = dataFolderFor(&row, drive);
        EXPECT_TRUE(isFolder(dataFolder)) << dataFolder.toStdString();

        const QString categoryFile
            = platform::paths::join(platform::paths::appPath(), iniFileNameFor(&row));
        ASSERT_TRUE(platform::paths::isFile(categoryFile)) << categoryFile.toStdString();
        QStringList keys { "AdPath" };
        for (int i = 1; i <= 10; ++i)
            keys << QStringLiteral("VideoPath%1").arg(i);
        for (const QString &key : keys) {
            const QString folder = categoryKey(categoryFile, key);
            EXPECT_TRUE(folder.startsWith(dataFolder + '\\'))
                << key.toStdString() << "=" << folder.toStdString();
            EXPECT_TRUE(isFolder(folder)) << key.toStdString() << "=" << folder.toStdString();
            // The start-up keeps 47 characters of a folder.
            EXPECT_LE(folder.size(), 47) << folder.toStdString();
        }
        EXPECT_FALSE(categoryKey(categoryFile, "catName1").isEmpty());
    }
}

// A station that exists keeps its files: the drive.ini's drive is set up, a file spelt in
// another case is the same file, and a drive.ini naming no drive letter stops the set-up.
TEST(SetupStation, KeepsAnExistingStation)
{
    testing_support::TestRoot root;
    QDir(root.path() + "/drives/C").rename("Kelvane", "kelvane");
    const QByteArray driveIni = "[general]\r\n networkdrivename = \"e\" \r\n";
    const QByteArray categories = "[General]\r\nVideoPath1=E:\\Films\r\n";
    root.writeFile("C:\\kelvane\\DRIVE.INI", driveIni);
    root.writeFile("C:\\kelvane\\KELDRA.INI", categories);
    const auto program
        = [&] { return QDir(root.path() + "/drives/C/kelvane").entryList(QDir::Files); };
    const QStringList before = program();

    for (int run = 0; run < 2; ++run) {
        const ScriptRun result = setupStation(root.path(), "Keldra3");
        ASSERT_EQ(result.exitCode, 0) << result.output.toStdString();
    }
    EXPECT_EQ(QDir(root.path() + "/drives/C").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { "kelvane" });
    EXPECT_EQ(program(), before);
    EXPECT_EQ(root.readFile("C:\\kelvane\\DRIVE.INI"), driveIni);
    EXPECT_EQ(root.readFile("C:\\kelvane\\KELDRA.INI"), categories);
    EXPECT_TRUE(QFileInfo(root.path() + "/drives/E/Keldra3").isDir());
    // The category file is the station's: no media folders of the script's own.
    EXPECT_FALSE(QFileInfo(root.path() + "/drives/E/Keldra3/Media").exists());

    root.writeFile("C:\\kelvane\\DRIVE.INI", "[General]\r\nNetworkDrivename=/srv/media\r\n");
    const ScriptRun refused = setupStation(root.path(), "Parvel5");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.output.contains("/srv/media")) << refused.output.toStdString();
    EXPECT_FALSE(QFileInfo(root.path() + "/drives/C/Parvel5").exists());
    EXPECT_FALSE(QFileInfo(root.path() + "/drives/C/kelvane/pvrz.ini").exists());

    EXPECT_NE(setupStation(root.path(), "Kelvane").exitCode, 0);
}

// The built program's first start on a station the script set up: the build's own product is
// Keldra3, which starts without a message and makes its folders in its data folder only.
TEST(FirstRun, ProgramStartsWithoutAMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath("root");
    const ScriptRun run = setupStation(root, "Keldra3");
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QStringList driveC
        = QDir(root + "/drives/C").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KELVANE_AUTO_ANSWER", "1");
    env.insert("KELVANE_MESSAGE_LOG", dir.filePath("messages.log"));
    env.insert("KELVANE_POWER_OFF_LOG", dir.filePath("power-off.log"));
    // The single-copy lock of this run only.
    QDir().mkpath(dir.filePath("tmp"));
    env.insert("TMPDIR", dir.filePath("tmp"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(KELVANE_BINARY, { "--root", root });
    ASSERT_TRUE(program.waitForStarted());
    // The data sub-folders come near the end of the start-up, the last one made is "tmp"; a
    // message or an end comes sooner.
    const QString data = root + "/drives/C/Keldra3";
    QFile log(dir.filePath("messages.log"));
    ASSERT_TRUE(waitFor(
        [&] {
            return QFileInfo(data + "/tmp").isDir() || log.size() > 0
                || program.state() != QProcess::Running;
        },
        WaitMs));
    // The start-up runs to its end before a signal ends the program.
    if (program.state() == QProcess::Running) {
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(30000));
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_FALSE(log.exists() && log.size() > 0)
        << (log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string());
    for (const char *folder : { "scripts", "PlayLogs", "playlists/Ads", "skins/VideoBar" })
        EXPECT_TRUE(QFileInfo(data + "/" + folder).isDir()) << folder;
    EXPECT_TRUE(QFileInfo(data + "/PlayList.Ref").isFile());
    EXPECT_EQ(QDir(root + "/drives/C").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), driveC);
}

// The README's way to play in the program: the main menu's Start, a clip of a category double-
// clicked in the media browser, Add, Save, Start Play.
class ReadmeSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetStore();
        frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
        platform::setProductName(QStringLiteral("Keldra3"));
    }

    void TearDown() override
    {
        for (const char *name : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        main.reset();
        ::setpriority(PRIO_PROCESS, 0, m_nice);
        frmMain::setGuardOptions({});
        platform::setProductName(m_product);
        resetStore();
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    std::unique_ptr<frmMain> main;

private:
    const QString m_product = platform::productName();
    const int m_nice = ::getpriority(PRIO_PROCESS, 0);
};

TEST_F(ReadmeSession, AListMadeInTheWindowsPlays)
{
    const ScriptRun run = setupStation(root.path(), "Keldra3");
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const char *name : { "ONE.AVI", "TWO.AVI" }) {
        media_fixtures::Clip clip;
        clip.seconds = 1;
        QString error;
        ASSERT_TRUE(media_fixtures::makeMedia(
            root.native(QStringLiteral("C:\\Keldra3\\Media\\Movies\\") + name),
            media_fixtures::Media::Avi, clip, &error))
            << error.toStdString();
    }

    main = std::make_unique<frmMain>();
    main->Form_Load();
    main->show();
    ASSERT_TRUE(click(main->picKeldra, "Start"));
    auto *working = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(working, nullptr);
    ASSERT_TRUE(working->isVisible());
    EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();

    MediaBrowser *browser = working->MediaBrowser1;
    ASSERT_EQ(browser->SSTab1->tabText(0).trimmed(), "Movies");
    browser->SSTab1->setCurrentIndex(0);
    FileListBox *movies = browser->FileForTab[0];
    ASSERT_EQ(movies->count(), 2);
    QPushButton *add = buttonCaptioned(working, "Add");
    ASSERT_NE(add, nullptr);
    for (int row = 0; row < 2; ++row) {
        movies->setCurrentRow(row);
        emit movies->itemDoubleClicked(movies->item(row));
        ASSERT_TRUE(waitFor([&] { return add->isEnabled(); }, 10000));
        ASSERT_TRUE(click(working, "Add"));
    }
    ASSERT_TRUE(click(working, "Save"));
    QList<PlaylistRecord> saved;
    ASSERT_TRUE(readPlaylistFile("C:\\Keldra3\\PlayList.Ref", saved));
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].File.trimmed(), "ONE.AVI");
    EXPECT_EQ(saved[1].File.trimmed(), "TWO.AVI");
    EXPECT_EQ(saved[1].CAT, 1);

    const QDate started = QDate::currentDate();
    ASSERT_TRUE(click(working, "Start Play"));
    ASSERT_NE(qobject_cast<frmPlay *>(platform::windows::find("frmPlay")), nullptr);
    // The day's log, whichever day the items played on.
    const auto playLog = [&] {
        const auto day = [&](const QDate &date) {
            return QString::fromLatin1(root.readFile(
                "C:\\Keldra3\\PlayLogs\\" + platform::formatDDMMMYYYY(date) + ".txt"));
        };
        const QDate today = QDate::currentDate();
        return today == started ? day(started) : day(started) + day(today);
    };
    EXPECT_TRUE(waitFor(
        [&] {
            return playLog().contains("ONE.AVI") && playLog().contains("TWO.AVI")
                && readPlaylistFile("C:\\Keldra3\\PlayList.Ref", saved) && saved.isEmpty();
        },
        WaitMs))
        << playLog().toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.all().join('\n').toStdString();
}
