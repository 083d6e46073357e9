/*
 * Loads frmMain under different product names and checks what start-up leaves behind: the settings
 * store, the folders made on a temporary drive tree, the visible pictures, the messages and the
 * timers. Tests first write the ini files and folders that start-up reads, then call load, then
 * inspect the window and store(). The store is shared by the whole process, so a test that loads
 * more than once calls resetStore before each new load. A fake frmMovieData records direct-start
 * calls, and real processes and sockets stand for a second copy, a taken port and the companion
 * program.
 */
#include "app/frmMain.h"

#include "app/tests/main_window/frm_main_fixture.h"

#include "core/companion_program.h"
#include "core/edition.h"
#include "core/instance_guard.h"
#include "core/store.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <sys/resource.h>

namespace {

// Stands in for the working window, recording the procedures called on it.
class FakeMovieData : public QWidget {
    Q_OBJECT
public:
    // The list belongs to the class, not to a window, so the test can read it without holding the
    // instance that the registered factory made. It keeps growing until it is cleared.
    static QStringList &calls()
    {
        static QStringList c;
        return c;
    }
public slots:
    // Q_OBJECT and the slots section put these procedures in the meta-object, where they can be
    // found by name. Each records its own name, so the list shows which one ran and how often.
    void cmdStartPlaylist_Click() { calls() << QStringLiteral("cmdStartPlaylist_Click"); }
    void cmdStartLive_Click() { calls() << QStringLiteral("cmdStartLive_Click"); }
};

class Startup : public FrmMainFixture {
protected:
    bool exists(const QString &stored) const { return QFileInfo::exists(root.native(stored)); }

    // Puts the section header in front, so callers pass only key lines, each with its own CRLF.
    // Empty lines give a file that exists but has no keys.
    void writeEditionFile(const QString &stored, const QByteArray &lines) const
    {
        root.writeFile(stored, "[General]\r\n" + lines);
    }
};

// Expected word for word, and only when no drive.ini exists.
const QString kDefaultDrive =
    QStringLiteral("Default drive Set to C:\\... Change it in Settings if needed...");

} // namespace

// Each row gets its own TestRoot, so folders and ini files made for one edition cannot decide the
// result of the next.
TEST_F(Startup, ValuesFinalPerEdition)
{
    struct Case {
        const char *product;
        const char *drive;            // drive.ini's value; nullptr = no file
        const char *dataFolder;       // made before start-up when not empty
        const char *iniPath;
        const char *softwareName;
        int16_t resolution;
        const char *panel;            // the panel shown, nullptr = Picture1 alone
        bool picture1Shown;
        bool picture1HasPicture;
        // Counts from index 0: 4 hides lblYear 0 to 3 and leaves number 4.
        int yearLabelsHidden;
        const char *title;            // nullptr: the build's
        const char *subFolder;        // one that start-up makes
    };
    // The Rivulen2 row names drive E in drive.ini but has its folder on C, and the data is
    // expected on C. Row order matters for titles too: Numbrelo follows Rivulen and must show the
    // build's title, so one left over from the row before would fail.
    const Case cases[] = {
        {"Keldra3", "E", "E:\\Keldra3", "E:\\Keldra3\\keldra.ini", "Keldra 3", 1280, "picKeldra",
         true, false, 0, "Keldra", "E:\\Keldra3\\playlists\\Ads"},
        {"Rivulen2", "E", "C:\\Kelvane", "C:\\Kelvane\\tzvo.ini", "Rivulen 2", 720, "picTZVO",
         false, false, 0, "Rivulen", "C:\\Kelvane\\skins\\VideoBar"},
        {"Numbrelo", nullptr, "C:\\Numbrel5", "C:\\Numbrel5\\numbrel.ini", "Numbrelo 5", 720,
         nullptr, true, true, 4, nullptr, "C:\\Numbrel5\\PlayLogs"},
        {"Sonvel2", nullptr, "C:\\Sonvel2", "C:\\Sonvel2\\snvq.ini", "Sonvel 2", 720, "picSonvel",
         true, false, 0, "Sonvel", "C:\\Sonvel2\\Mp3"},
        {"Pyrrell3", "C", "C:\\Pyrrell3", "C:\\Pyrrell3\\pyrel.ini", "Pyrrell", 720, "picYB",
         true, false, 0, "Pyrrell", "C:\\Pyrrell3\\NewsText"},
        // No edition: the folders stay empty and every path lies on drive C of the root.
        {"Kelvane", nullptr, "", "\\", "", 720, nullptr, true, true, 0, nullptr, "C:\\scripts"},
    };
    // Every panel is checked in every row, so a second panel left visible fails as surely as a
    // missing one.
    const char *panels[] = {"picYB",   "picQlvrplus", "picCscore", "picSonvel", "picQlvr",
                            "picTZVO", "picZelt",     "picKeldra", "picParvel"};
    QCoreApplication::setApplicationName(QStringLiteral("Kelvane"));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.product);
        resetStore();
        messages.clear();
        testing_support::TestRoot caseRoot;
        // Must come before load, since start-up looks for other copies through these paths. The
        // fixture's own root is not used in this loop.
        frmMain::setGuardOptions({caseRoot.path(), caseRoot.path() + "/kelvane", 0});
        caseRoot.makeDrive('E');
        if (c.drive)
            caseRoot.writeFile("C:\\Kelvane\\drive.ini",
                               QByteArray("[General]\r\nNetworkDrivename=") + c.drive + "\r\n");
        if (*c.dataFolder)
            QDir().mkpath(caseRoot.native(c.dataFolder));

        const auto w = load(c.product);
        const SettingsStore &s = store();
        EXPECT_FALSE(w->startupEnded());
        EXPECT_EQ(s.DataFolder, c.dataFolder);
        // The drive is the first letter of the folder, so an empty folder gives an empty drive.
        EXPECT_EQ(s.DataDrive, QString::fromLatin1(c.dataFolder).left(1));
        EXPECT_EQ(s.IniPath, c.iniPath);
        EXPECT_EQ(s.SoftwareName, c.softwareName);
        EXPECT_EQ(s.Resolution, c.resolution);
        EXPECT_EQ(s.VersionYear, "2025");
        // The Sonvel edition always plays on screen 4.
        EXPECT_EQ(s.DisplayUnitNumber, qstrcmp(c.product, "Sonvel2") == 0 ? 4 : 1);
        EXPECT_EQ(s.OutputOnSecondScreen, 0);
        EXPECT_FALSE(s.WinDir.isEmpty());
        EXPECT_FALSE(s.MediaFilter.isEmpty());
        EXPECT_TRUE(w->KeyPreview);
        EXPECT_EQ(w->pelmoraPid(), 0);
        // The message depends on the file, not on the drive: Pyrrell3 names C in drive.ini and
        // gets no message, though C is also the default.
        EXPECT_EQ(messages.texts().contains(kDefaultDrive), c.drive == nullptr);
        EXPECT_TRUE(QFileInfo(caseRoot.native(c.subFolder)).isDir());
        EXPECT_FALSE(platform::windows::isLoaded("frmLoading"));

        for (const char *panel : panels) {
            const QLabel *p = w->findChild<QLabel *>(panel);
            ASSERT_NE(p, nullptr) << panel;
            // isVisibleTo asks whether the panel would show if the window did, so the check does
            // not depend on the window being on screen.
            EXPECT_EQ(p->isVisibleTo(w.get()), c.panel && qstrcmp(panel, c.panel) == 0) << panel;
        }
        EXPECT_EQ(w->Picture1->isVisibleTo(w.get()), c.picture1Shown);
        EXPECT_EQ(!w->Picture1->pixmap().isNull(), c.picture1HasPicture);
        // For Rivulen2 no label is hidden by itself, but Picture1 is, so labels 0 to 3 vanish with
        // it and only 4 shows. For Numbrelo Picture1 shows, yet only 4 passes i >= 4.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(w->lblYear[i]->text(), "2025");
            // Four of them lie on the main panel.
            const bool shown = i >= c.yearLabelsHidden && (i == 4 || c.picture1Shown);
            EXPECT_EQ(w->lblYear[i]->isVisibleTo(w.get()), shown) << i;
        }
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), c.title ? c.title : "Kelvane");

        w->Form_Activate();
        EXPECT_EQ(w->windowTitle(), captionFor(selectEdition(c.product), buildVersionText(), s.DisplayUnitNumber));
    }
}

TEST_F(Startup, EditionPicturesTakeTheirSource)
{
    struct Case {
        const char *product;
        const char *source;
    };
    const Case cases[] = {
        {"Vistrel3", "Picture8"},
        {"Vistrel2", "PictureVistrel"},
        {"Numbrelo", "picNumbrel"},
        {"Lumivo5P", "picLVO5plus"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.product);
        resetStore();
        const auto w = load(c.product);
        const QLabel *source = w->findChild<QLabel *>(c.source);
        ASSERT_NE(source, nullptr);
        // Pixmaps have no comparison of their own, so the contents are compared as images.
        EXPECT_EQ(w->Picture1->pixmap().toImage(), source->pixmap().toImage());
        EXPECT_FALSE(source->isVisibleTo(w.get()));
    }
    // The Quillor and Fennick editions hide the logo animation and take the icon picture.
    for (const char *product : {"Quillor3", "Fennick3"}) {
        resetStore();
        const auto w = load(product);
        EXPECT_FALSE(w->ShockwaveFlash1->isVisibleTo(w.get())) << product;
        EXPECT_EQ(w->windowIcon().pixmap(32, 32).toImage().pixel(16, 16),
                  w->Picture5->pixmap().toImage().pixel(16, 16))
            << product;
    }
}

TEST_F(Startup, DirectStartOnlyWhenSet)
{
    // Registered before any load, so that the window the timer procedure asks for by name is the
    // fake.
    platform::windows::registerWindow("frmMovieData", [] { return new FakeMovieData; });
    struct Case {
        const char *product;
        const char *file;
        const char *value; // nullptr: no DIRECTSTART key
        const char *procedure;
    };
    // The value only decides whether playout starts: 1 and 2 act alike. Which procedure is called
    // follows from the edition.
    const Case cases[] = {
        {"Keldra3", "C:\\Keldra3\\keldra.ini", nullptr, nullptr},
        {"Keldra3", "C:\\Keldra3\\keldra.ini", "0", nullptr},
        {"Keldra3", "C:\\Keldra3\\keldra.ini", "1", "cmdStartPlaylist_Click"},
        {"Keldra3", "C:\\Keldra3\\keldra.ini", "2", "cmdStartPlaylist_Click"},
        {"Pyrrell3", "C:\\Pyrrell3\\pyrel.ini", "1", "cmdStartLive_Click"},
        {"Pyrrell3", "C:\\Pyrrell3\\pyrel.ini", "2", "cmdStartLive_Click"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " " << (c.value ? c.value : "(none)"));
        resetStore();
        FakeMovieData::calls().clear();
        // The cases share one root, so the file is written for each of them, even without the key.
        writeEditionFile(c.file, c.value ? QByteArray("DIRECTSTART=") + c.value + "\r\n" : "");
        const auto w = load(c.product);
        EXPECT_EQ(w->tmrDirectStart->isActive(), c.procedure != nullptr);
        // The interval is 3000 ms even where the timer stays off.
        EXPECT_EQ(w->tmrDirectStart->interval(), 3000);
        if (!c.procedure)
            continue;
        // Two ticks start the playout once.
        w->tmrDirectStart_Timer();
        w->tmrDirectStart_Timer();
        EXPECT_EQ(FakeMovieData::calls(), QStringList{c.procedure});
        EXPECT_FALSE(w->tmrDirectStart->isActive());
        EXPECT_FALSE(platform::windows::find("frmMovieData")->isVisible());
        // Unloaded so that the next case starts without a working window. Cases that expect no
        // start have left the loop body before this.
        platform::windows::unload("frmMovieData");
    }
    // Without the working window the call is simply not delivered.
    platform::windows::registerWindow("frmMovieData", [] { return nullptr; });
    resetStore();
    writeEditionFile("C:\\Keldra3\\keldra.ini", "DIRECTSTART=1\r\n");
    const auto w = load("Keldra3");
    w->tmrDirectStart_Timer();
    // The start counts as used even though nobody received the call.
    EXPECT_EQ(w->DirectStartFired, 1);
}

TEST_F(Startup, FillerFolderTakesFirstFolder)
{
    // A missing key, an empty value and one of spaces alone all count as unset, and entry 10 then
    // takes entry 0. A real value is kept.
    const std::pair<const char *, const char *> cases[] = {
        {"", "D:\\Fillers"},
        {"VideoPath10=\r\n", "D:\\Fillers"},
        {"VideoPath10=   \r\n", "D:\\Fillers"},
        {"VideoPath10=E:\\Own\r\n", "E:\\Own"},
    };
    QDir().mkpath(root.native("C:\\Keldra3"));
    for (const auto &[lines, expected] : cases) {
        SCOPED_TRACE(lines);
        resetStore();
        // Has to follow resetStore, which would wipe it, and precede load, which reads it.
        store().VideoPath[0] = "D:\\Fillers";
        writeEditionFile("C:\\Kelvane\\keldra.ini", lines);
        const auto w = load("Keldra3");
        EXPECT_EQ(store().VideoPath[10], expected);
        EXPECT_EQ(store().VideoPath[0], "D:\\Fillers");
    }
}

TEST_F(Startup, SecondCopyEndsBeforeAnythingElse)
{
    // Declared before the window, so the first copy holds its claim until the second has been
    // destroyed.
    InstanceGuard first(root.path());
    ASSERT_EQ(first.checkPreviousInstance(root.path() + "/kelvane"), GuardOutcome::GoOn);
    // A runnable companion is in place, so a zero pelmoraPid below means that start-up ended
    // before reaching it, not that there was nothing to start.
    root.writeFile("C:\\Kelvane\\Pelmora.exe", "#!/bin/sh\ntouch started\n");
    QFile::setPermissions(root.native("C:\\Kelvane\\Pelmora.exe"), QFile::ReadOwner | QFile::ExeOwner);

    const auto w = load("Keldra3");
    EXPECT_TRUE(w->startupEnded());
    EXPECT_NE(w->exitCode(), 0);
    EXPECT_EQ(messages.texts(), QStringList{"Software is Already running..."});
    EXPECT_EQ(w->pelmoraPid(), 0);
    // An empty WinDir and an unset edition show that the settings were never filled in.
    EXPECT_TRUE(store().WinDir.isEmpty());
    EXPECT_EQ(store().KeldraEdition, 0);
    EXPECT_FALSE(platform::windows::isLoaded("frmLoading"));
}

TEST_F(Startup, TakenPortEndsAfterSettings)
{
    QTcpServer holder;
    // Port 0 lets the system pick a free port, and the guard is then given that number. The holder
    // keeps listening throughout the load.
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    frmMain::setGuardOptions({root.path(), root.path() + "/kelvane", holder.serverPort()});
    QDir().mkpath(root.native("C:\\Keldra3"));

    const auto w = load("Keldra3");
    EXPECT_TRUE(w->startupEnded());
    EXPECT_NE(w->exitCode(), 0);
    // Only the last message is compared, because without drive.ini the default-drive message comes
    // earlier.
    EXPECT_EQ(messages.texts().last(), "Keldra 3 is Already running...");
    // The folder exists, so the port check came after the settings and folders were set up, unlike
    // the check for a second copy.
    EXPECT_TRUE(QFileInfo(root.native("C:\\Keldra3\\PlayLogs")).isDir());
    EXPECT_FALSE(w->tmrDirectStart->isActive());
    EXPECT_FALSE(platform::windows::isLoaded("frmLoading"));
}

TEST_F(Startup, CompanionProgramStartsOnce)
{
    const QString file = root.native("C:\\Kelvane\\Pelmora.exe");

    // Present and not running: started from the program folder.
    root.writeFile("C:\\Kelvane\\Pelmora.exe", "#!/bin/sh\ntouch started\n");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        const auto w = load("Keldra3");
        EXPECT_NE(w->pelmoraPid(), 0);
        QDeadlineTimer deadline(10000);
        // The script touches a relative name, so the file appears in C:\Kelvane only if the
        // program was started with that working folder. qWait keeps events running while polling,
        // for at most 10 seconds.
        while (!exists("C:\\Kelvane\\started") && !deadline.hasExpired())
            QTest::qWait(20);
        EXPECT_TRUE(exists("C:\\Kelvane\\started"));
    }

    // Already running from that file: left alone, and closed on request.
    QFile::remove(file);
    const QString sleep = QStandardPaths::findExecutable("sleep");
    ASSERT_FALSE(sleep.isEmpty());
    // QFile::copy does not overwrite, so the script had to be removed first. A real binary is
    // needed because a running script shows up as its shell, not as this file.
    ASSERT_TRUE(QFile::copy(sleep, file));
    QProcess running;
    running.start(file, {"60"});
    ASSERT_TRUE(running.waitForStarted());
    EXPECT_EQ(companion::processesOf(file), QList<qint64>{running.processId()});
    resetStore();
    {
        const auto w = load("Keldra3");
        // Zero here means that this window started nothing, although the program is running.
        EXPECT_EQ(w->pelmoraPid(), 0);
    }
    EXPECT_EQ(ClosePelmora(), 1);
    EXPECT_TRUE(running.waitForFinished(10000));
    // QProcess reports a process ended by a signal as CrashExit. The sleep of 60 seconds could not
    // have finished by itself within the 10-second wait.
    EXPECT_EQ(running.exitStatus(), QProcess::CrashExit);
}

TEST_F(Startup, WindowClosesOnlyThroughExit)
{
    const auto w = load("Keldra3");
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    w->show();
    // close() returns false when the window refuses the close event. The window is shown first so
    // that staying visible proves something.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    w->allowClose();
    EXPECT_TRUE(w->close());
}

#include "startup_test.moc"
