#include "app/frmMain.h"

#include "app/tests/main_window/frm_main_fixture.h"

#include "core/frmLoading.h"
#include "core/frmYesNo.h"
#include "core/playlist_record.h"
#include "core/extra_category_record.h"
#include "core/store.h"
#include "core/companion_program.h"
#include "platform/launcher.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <sys/resource.h>

namespace {

// Stands in for the working window, which lives above core: it records the session starts.
class RecordingMovieData : public QWidget {
    Q_OBJECT
public:
    int startPlaylistCalls = 0;
    int startLiveCalls = 0;
public slots:
    void cmdStartPlaylist_Click() { ++startPlaylistCalls; }
    void cmdStartLive_Click() { ++startLiveCalls; }
};

// Names registered before a test when nothing else provides them, and unloaded between cases. A
// window opened by a new menu entry belongs here too, or it would stay loaded into the next case.
const char *const kOpened[] = {"frmMovieData",     "frmCat",           "frmScriptsForEdit",
                               "frmPref",          "frmChannelLogos",  "frmNewsRelevant",
                               "frmVexumo",        "frmSupportTicket", "frmYesNo",
                               "frmLoading",       "frmMsgBox"};

class MainMenu : public FrmMainFixture {
protected:
    void SetUp() override
    {
        FrmMainFixture::SetUp();
        // The step captures this fixture, so TearDown has to clear it before the object goes. With
        // it in place, answering yes to the exit question only raises the count.
        frmMain::setQuitStep([this] { ++quits; });
        // Other tests may have put another stand-in under the working window's name.
        platform::windows::registerWindow("frmMovieData", [] { return new RecordingMovieData; });
        // The other windows of the modules above core: a plain window stands for each.
        for (const char *name : kOpened) {
            // A name that already has a window keeps it. The tests rely on this for frmYesNo and
            // frmLoading, which they cast to their real classes; a plain QWidget would make those
            // casts null.
            if (!platform::windows::isRegistered(name))
                platform::windows::registerWindow(name, [] { return new QWidget; });
        }
        // The opener is process-wide, so the old one is kept for TearDown. The program put in its
        // place exits at once with success, so nothing appears on the desktop.
        m_opener = platform::launcher::desktopOpener();
        platform::launcher::setDesktopOpener(QStandardPaths::findExecutable("true"));
    }

    void TearDown() override
    {
        for (const char *name : kOpened)
            platform::windows::unload(name);
        // No event loop runs here, so pending deferred deletions are delivered by hand, while the
        // store and the fixture's settings are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::launcher::setDesktopOpener(m_opener);
        frmMain::setQuitStep(nullptr);
        FrmMainFixture::TearDown();
    }

    // Hides the base's load, which leaves the window hidden. Showing it matters because
    // isVisible() is false for a child whose parent window is not shown, and the panel and button
    // checks depend on it.
    std::unique_ptr<frmMain> load(const char *product)
    {
        auto window = FrmMainFixture::load(product);
        window->show();
        return window;
    }

    static RecordingMovieData *working()
    {
        // Null when the window is not loaded or is of another class, so callers test the pointer
        // before reading the counts.
        return qobject_cast<RecordingMovieData *>(platform::windows::find("frmMovieData"));
    }

    static bool shown(const char *name)
    {
        // False both for a window that is not loaded and for one loaded but kept hidden.
        const QWidget *w = platform::windows::find(QString::fromLatin1(name));
        return w && w->isVisible();
    }

    int quits = 0;

private:
    QString m_opener;
};

} // namespace

TEST_F(MainMenu, PanelButtonsOpenTheirWindows)
{
    struct Case {
        const char *product;
        const char *panel;
        const char *button;
        int element;              // among the panel's buttons of that name
        const char *opens;
        bool stopsDirectStart;
    };
    const Case cases[] = {
        {"Keldra3", "picKeldra", "StyleButton1", 0, "frmMovieData", true},
        {"Keldra3", "picKeldra", "StyleButton2", 0, "frmCat", false},
        {"Keldra3", "picKeldra", "StyleButton3", 0, "frmScriptsForEdit", true},
        {"Keldra3", "picKeldra", "StyleButton4", 0, "frmPref", true},
        {"Keldra3", "picKeldra", "StyleButton5", 0, "frmYesNo", false},
        {"Keldra3", "picKeldra", "StyleButton50", 0, "frmChannelLogos", false},
        {"Quillor3", "picQlvr", "StyleButtonNews", 0, "frmNewsRelevant", false},
        {"Quillor3", "picQlvr", "StyleButton2", 0, "frmCat", false},
        {"Sonvel2", "picSonvel", "StyleButton1", 0, "frmMovieData", true},
        {"Pyrrell3", "picYB", "StyleButton4", 0, "frmPref", true},
        {"Lumivo5", "Picture1", "StyleButtonLVO", 0, "frmCat", true},
        {"Lumivo5", "Picture1", "StyleButtonLVO", 1, "frmMovieData", true},
        {"Lumivo5", "Picture1", "StyleButtonLVO", 2, "frmScriptsForEdit", true},
        {"Lumivo5", "Picture1", "StyleButtonLVO", 3, "frmPref", true},
        {"Lumivo5", "Picture1", "StyleButtonLVO", 4, "frmYesNo", false},
        {"QuillorPro", "picQlvrplus", "StyleButtonNP", 0, "frmMovieData", true},
        {"QuillorPro", "picQlvrplus", "StyleButtonNP", 1, "frmScriptsForEdit", true},
        {"QuillorPro", "picQlvrplus", "StyleButtonNP", 2, "frmCat", false},
        {"QuillorPro", "picQlvrplus", "StyleButtonNP", 3, "frmNewsRelevant", false},
        {"QuillorPro", "picQlvrplus", "StyleButtonNP", 4, "frmPref", true},
        {"QuillorPro", "picQlvrplus", "StyleButtonNP", 5, "frmYesNo", false},
    };
    std::unique_ptr<frmMain> w;
    QString product;
    // Neighbouring rows of one product share a window; a change of product starts a new one on a
    // fresh store.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " " << c.button << " " << c.element);
        if (product != c.product) {
            // Dropped explicitly first: assigning the result of load() alone would destroy the old
            // window only after the new one had been built, and after the store had been reset
            // under it.
            w.reset();
            resetStore();
            w = load(c.product);
            product = c.product;
        }
        QWidget *panel = w->findChild<QLabel *>(c.panel);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        // The name must match whole, with an optional index in brackets. For StyleButton5 this
        // takes "StyleButton5" and "StyleButton5(0)" but not "StyleButton50", which is a different
        // button on the same panel.
        const QRegularExpression named(
            QStringLiteral(R"(^%1(\(\d+\))?$)").arg(QLatin1String(c.button)));
        QList<QPushButton *> buttons
            = panel->findChildren<QPushButton *>(named, Qt::FindDirectChildrenOnly);
        // findChildren gives no order by index, so the buttons are sorted on their Index property
        // to make element 3 mean the fourth one. A button without the property reads as 0.
        std::sort(buttons.begin(), buttons.end(), [](const QPushButton *a, const QPushButton *b) {
            return a->property("Index").toInt() < b->property("Index").toInt();
        });
        ASSERT_GT(buttons.size(), c.element);
        QPushButton *button = buttons[c.element];
        EXPECT_TRUE(button->isVisible());

        // Started afresh for each row, so that its state after the click shows what this button
        // did and not what an earlier one left.
        w->tmrDirectStart->start();
        button->click();
        EXPECT_TRUE(shown(c.opens));
        // The window opened does not settle this: frmCat leaves the countdown running from
        // Keldra3's StyleButton2 but stops it from Lumivo5's first button.
        EXPECT_EQ(w->tmrDirectStart->isActive(), !c.stopsDirectStart);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(platform::windows::isLoaded("frmLoading"));
        // Without this, a window left by one row would satisfy shown() for a later row that opens
        // the same name.
        for (const char *name : kOpened)
            platform::windows::unload(name);
    }
}

TEST_F(MainMenu, LinksOpenSupportReportsAndTheNotice)
{
    const auto w = load("Quillor3");
    QTest::mouseClick(w->lblWarn, Qt::LeftButton);
    EXPECT_TRUE(shown("frmSupportTicket"));
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    EXPECT_TRUE(shown("frmVexumo"));

    // The link turns red while held and blue when let go.
    QTest::mousePress(w->Label7, Qt::LeftButton);
    // Press and release are sent apart so the colour can be read in between, which a single
    // mouseClick would not allow.
    EXPECT_TRUE(w->Label7->styleSheet().contains("rgb(255, 0, 0)"));
    QTest::mouseRelease(w->Label7, Qt::LeftButton);
    EXPECT_TRUE(w->Label7->styleSheet().contains("rgb(0, 0, 255)"));

    const auto yb = load("Pyrrell3");
    QTest::mouseClick(yb->Label8, Qt::LeftButton);
    const auto *notice = qobject_cast<frmLoading *>(platform::windows::find("frmLoading"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->CanStop, 1);
}

TEST_F(MainMenu, DirectStartFiresOnceUnlessCancelled)
{
    struct Case {
        const char *product;
        const char *file;
        const char *action;  // what the operator does before the tick
        bool starts;
    };
    // Opening the exit question does not cancel the start, while Settings does. The two Folders
    // rows differ in the same way: the panel button leaves the countdown alone, Command6 ends it.
    const Case cases[] = {
        {"Keldra3", "C:\\Keldra3\\keldra.ini", "", true},
        {"Keldra3", "C:\\Keldra3\\keldra.ini", "key a", false},
        {"Keldra3", "C:\\Keldra3\\keldra.ini", "key Enter", false},
        {"Keldra3", "C:\\Keldra3\\keldra.ini", "key F5", true},
        {"Keldra3", "C:\\Keldra3\\keldra.ini", "Exit", true},
        {"Keldra3", "C:\\Keldra3\\keldra.ini", "Settings", false},
        {"Quillor3", "C:\\Quillor3\\qlvr.ini", "Folders button", true},
        {"Quillor3", "C:\\Quillor3\\qlvr.ini", "Folders action", false},
        {"Pyrrell3", "C:\\Pyrrell3\\pyrel.ini", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " " << c.action);
        resetStore();
        // Written before load, because the countdown must already be running when load returns.
        root.writeFile(c.file, "[General]\r\nDIRECTSTART=1\r\n");
        const auto menu = load(c.product);
        ASSERT_TRUE(menu->tmrDirectStart->isActive());
        const QString action = QString::fromLatin1(c.action);
        if (action == "key a")
            QTest::keyClick(menu->lblWarn, Qt::Key_A);
        else if (action == "key Enter")
            QTest::keyClick(menu.get(), Qt::Key_Return);
        else if (action == "key F5")
            QTest::keyClick(menu.get(), Qt::Key_F5);
        else if (action == "Exit")
            menu->Command3->click();
        else if (action == "Settings")
            menu->Command4->click();
        else if (action == "Folders button")
            menu->StyleButton2[0]->click();
        else if (action == "Folders action")
            menu->Command6->click();

        // A cancelled countdown skips the wait and goes straight to the counts.
        if (menu->tmrDirectStart->isActive()) {
            // The timer itself, sooner than its three seconds.
            menu->tmrDirectStart->setInterval(1);
            menu->tmrDirectStart->start();
            (void)QTest::qWaitFor([&] { return menu->DirectStartFired != 0; }, 10000);
            // A later tick starts nothing more.
            menu->tmrDirectStart_Timer();
        }
        // Null when the start was cancelled, as nothing then loaded the working window; that
        // counts as zero calls.
        const RecordingMovieData *movieData = working();
        const int calls = movieData ? movieData->startPlaylistCalls + movieData->startLiveCalls : 0;
        EXPECT_EQ(calls, c.starts ? 1 : 0);
        EXPECT_FALSE(menu->tmrDirectStart->isActive());
        if (movieData) {
            // The sum above only proves one start. For Pyrrell3 a live count of 1 out of a total
            // of 1 means the playlist slot was not called; the other products must show 0 here.
            EXPECT_EQ(movieData->startLiveCalls, qstrcmp(c.product, "Pyrrell3") == 0 ? 1 : 0);
            // Loaded for the call, not shown.
            EXPECT_FALSE(movieData->isVisible());
        }
        for (const char *name : kOpened)
            platform::windows::unload(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainMenu, StartChecksTheListThenOpensTheWorkingWindow)
{
    const auto w = load("Keldra3");
    SettingsStore &s = store();
    s.VideoPath[1] = "C:\\Clips";
    root.writeFile("C:\\Clips\\a.avi", "media");
    root.writeFile("C:\\E4\\x.avi", "media");
    // Five extra categories: category 104 lies in the fourth one's folder.
    QByteArray cats;
    // Record k points to folder C:\Ek, so category 104 belongs to number 4 and x.avi is found in
    // C:\E4. The encoded records are laid end to end in the file.
    for (int k = 1; k <= 5; ++k) {
        ExtraCategoryRecord r;
        r.No = int16_t(k);
        r.Path = QStringLiteral("C:\\E%1").arg(k);
        cats += r.encode().bytes();
    }
    root.writeFile(s.DataFolder + "\\extracats.ref", cats);
    PlaylistRecord good;
    good.File = "a.avi";
    good.CAT = 1;
    PlaylistRecord extra = good;
    extra.File = "x.avi";
    extra.CAT = 104;
    // The file is the same existing a.avi, so the category alone makes this row bad.
    PlaylistRecord bad = good;
    bad.CAT = 15;
    const QString list = s.DataFolder + "\\PlayList.Ref";
    const QString report = root.native(s.DataFolder + "\\Missing.txt");

    struct Case {
        const char *name;
        QList<PlaylistRecord> rows;
        uint8_t timeBased;
        bool opens;
    };
    const Case cases[] = {
        {"good list", {good, extra}, 0, true},
        {"unreadable list", {good, bad}, 0, false},
        {"unreadable list, time-based playout", {bad}, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // The second case leaves a report behind, and the third expects none, so a stale file
        // would fail it.
        QFile::remove(report);
        ASSERT_TRUE(writePlaylistFile(list, c.rows));
        s.TimeBasedPlayout = c.timeBased;
        w->tmrDirectStart->start();
        w->Command2->click();
        // The category file was written after the window loaded, so the count of 5 has to come
        // from this click.
        EXPECT_EQ(s.ExtraCategoryCount, 5);
        EXPECT_FALSE(w->tmrDirectStart->isActive());
        // The report is written for the good list as well as the bad one. Time-based playout
        // writes none and opens the window even with the bad row.
        EXPECT_EQ(QFileInfo::exists(report), c.timeBased == 0);
        EXPECT_EQ(shown("frmMovieData"), c.opens);
        if (c.opens) {
            EXPECT_EQ(working()->frameGeometry().left(), 0);
        } else {
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts()[0].contains("from " + s.DataFolder + " folder"));
        }
        // Never a start-up refusal: the menu stays.
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(quits, 0);
        platform::windows::unload("frmMovieData");
    }
}

TEST_F(MainMenu, ExitAsksAndYesClosesTheCompanionInTheDataFolder)
{
    // A copy of sleep under the companion's name gives a real process that outlasts the case
    // unless the exit closes it.
    const QString sleep = QStandardPaths::findExecutable("sleep");
    ASSERT_FALSE(sleep.isEmpty());
    const QString companion = root.native("C:\\Kelvane\\Pelmora.exe");
    ASSERT_TRUE(QFile::copy(sleep, companion));
    // A data folder of its own, apart from the program folder.
    platform::setProductName("Keldra3");
    ASSERT_TRUE(QDir().mkpath(root.native("C:\\Keldra3")));

    struct Case {
        const char *name;
        bool inDataFolder;
        bool yes;
        bool companionClosed;
    };
    const Case cases[] = {
        {"no", true, false, false},
        {"yes, companion only in the program folder", false, true, false},
        {"yes, companion in the data folder", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetStore();
        quits = 0;
        QProcess running;
        running.start(companion, {"60"});
        ASSERT_TRUE(running.waitForStarted());
        auto *w = qobject_cast<frmMain *>(platform::windows::load("frmMain"));
        ASSERT_NE(w, nullptr);
        w->show();
        const QString inData = root.native(store().DataFolder + "\\Pelmora.exe");
        // The first case puts a file here, and the second needs the data folder without one.
        QFile::remove(inData);
        // The process runs from the program folder in all three cases; this file is plain text and
        // only its presence differs.
        if (c.inDataFolder)
            root.writeFile(store().DataFolder + "\\Pelmora.exe", "file");

        messages.clear();
        w->StyleButton5[0]->click();
        EXPECT_EQ(messages.all(), QStringList{"Exit|Are you sure you want to leave?"});
        auto *question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->lblCode->text(), "1");
        (c.yes ? question->Command1 : question->Command2)->click();

        EXPECT_EQ(quits, c.yes ? 1 : 0);
        // With a zero timeout the call just reports whether the process has ended, so the cases
        // that must leave it running cost no wait.
        EXPECT_EQ(running.waitForFinished(c.companionClosed ? 10000 : 0), c.companionClosed);
        // Only the program's own exit lets the window close.
        EXPECT_EQ(w->close(), c.yes);
        if (running.state() != QProcess::NotRunning) {
            running.kill();
            running.waitForFinished();
        }
        // After a no the window still refuses to close, so the refusal is lifted before it is
        // unloaded.
        w->allowClose();
        platform::windows::unload("frmMain");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainMenu, CloseRequestsAreRefused)
{
    const auto w = load("Rivulen2");
    // A QCloseEvent starts out accepted, so finding it not accepted proves the window turned it
    // down. Sending it directly keeps the event at hand to read.
    QCloseEvent request;
    QApplication::sendEvent(w.get(), &request);
    EXPECT_FALSE(request.isAccepted());
    QTest::keyClick(w.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(w->isVisible());
    // This call must neither open the way for a close nor run the quit step.
    w->GA1(7);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(quits, 0);
}

#include "main_menu_test.moc"
