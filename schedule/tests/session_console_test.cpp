/*
 * Drives the session console through starting, stopping, catching up and going live, against a
 * fake output window and monitor, a fixed clock and a test file root. Calls to the fakes land in
 * one journal, in order, and each entry ends with the number of debug lines written by then. The
 * tests then compare the journal, the store, the widgets and the running list on disk. Store,
 * journal and registered windows are shared state, so resetSession() rebuilds them for each test
 * and for each case of most tables.
 */
#include "core/playlist_record.h"
#include "core/running_list.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_cells.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_grid.h"
#include "playlist/playlist_grid_view.h"
#include "schedule/playback_controls.h"
#include "schedule/session_console.h"
#include "schedule/timebased_engine.h"
#include "testing/message_capture.h"
#include "testing/output_window_fake.h"
#include "testing/real_output_window.h"
#include "testing/test_root.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Readable failures for texts and lists of texts.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kData = QStringLiteral("C:\\Kelvane\\Data");
const QString kRunning = QStringLiteral("C:\\Kelvane\\Data\\PlayList.Ref");
const QString kDebug = QStringLiteral("C:\\Kelvane\\Data\\PlayLogs\\DEBUG.txt");

// A missing file counts as no lines. Empty strings are removed because the text after the last
// line break would otherwise count as one more line.
QStringList debugLines()
{
    QFile file(platform::paths::toNative(kDebug));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

// The read has to succeed even where nothing was saved: tests that expect no save rely on a
// missing file reading as an empty list.
QList<PlaylistRecord> runningRows()
{
    QList<PlaylistRecord> rows;
    EXPECT_TRUE(readPlaylistFile(kRunning, rows));
    return rows;
}

// Names are trimmed so that blanks padding a stored name do not matter in the comparison.
QStringList filesOf(const QList<PlaylistRecord> &rows)
{
    QStringList files;
    for (const PlaylistRecord &row : rows)
        files << row.File.trimmed();
    return files;
}

// What the output window and the monitor were asked, in order; each entry carries the number of
// debug lines written by then, so it places the call among the stop's step codes.
QStringList journal;
// For example, StopAllTimers@1 was called after the first debug line and before the second. With
// debugging off, the number stays 0.
void note(const QString &what)
{
    journal << what + QLatin1Char('@') + QString::number(debugLines().size());
}

using RecordingOutput = output_fake::Output;

// What the load found: the session kind, the running list and whether it was shown yet; the
// unload ends the channel as the real one does.
void noteOutput(const QString &procedure, const QVariantList &args)
{
    // This runs inside the load, so it catches the state at that moment. "live=0 rows=2 shown=0"
    // proves that the list was on disk and the session kind settled before the window opened, and
    // that the window was shown only later.
    if (procedure == QLatin1String("Form_Load")) {
        QList<PlaylistRecord> rows;
        readPlaylistFile(kRunning, rows);
        note(QStringLiteral("load live=%1 rows=%2 shown=%3")
                 .arg(store().LiveSession)
                 .arg(rows.size())
                 .arg(output_fake::output()->isVisible()));
    } else if (procedure == QLatin1String("Form_Unload")) {
        note(QStringLiteral("unload"));
        store().ChannelStarted = 0;
    } else {
        // Other calls are noted by name with their arguments, as in "SetOverlayAlpha 1 0".
        note(output_fake::line(procedure, args));
    }
}

// Its entry places the monitor's unload among the output window's calls during a stop. Q_OBJECT in
// a source file needs the generated session_console_test.moc, which has to be included after this
// class.
class RecordingMonitor : public QWidget {
    Q_OBJECT
public slots:
    void Form_Unload() { note(QStringLiteral("frmMonitor unload")); }
};

// One playlist row as the grid shows it: start as day/month/year and time, file name, and duration
// in seconds.
struct Row {
    const char *time;
    const char *file;
    const char *duration;
};

class SessionConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fakes have to be registered before resetSession(), so that a load of frmPlay or
        // frmMonitor by the console gets them.
        platform::windows::registerWindow("frmPlay", [] { return new RecordingOutput; });
        output_fake::setRecorder(noteOutput);
        platform::windows::registerWindow("frmMonitor", [] { return new RecordingMonitor; });
        resetSession();
    }

    void TearDown() override
    {
        // The windows close while the fakes and the recorder are still registered. Only then are
        // the factories replaced by ones that give no window, so that later tests in the program
        // do not get these fakes.
        closeAll();
        platform::windows::registerWindow("frmPlay", [] { return nullptr; });
        platform::windows::registerWindow("frmMonitor", [] { return nullptr; });
        output_fake::setRecorder({});
        resetStore();
    }

    static void closeAll()
    {
        for (const char *name : { "frmPlay", "frmMonitor", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        // Objects given to deleteLater() go only when their event is handled. The tests run no
        // event loop here, so the events are sent by hand; otherwise an old window could live on
        // into the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A fresh store and working window with no session, for each case of a table.
    void resetSession()
    {
        // The old windows go before the store is reset, so whatever their unload writes is wiped
        // too. The folder and file names must be set before frmMovieData loads, and the journal is
        // cleared last so that it starts empty for the case.
        closeAll();
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = kData;
        s.SoftwareName = QStringLiteral("Kelvane");
        QDir().mkpath(root.native(kData + QStringLiteral("\\PlayLogs")));
        // A debug file or running list left by an earlier case would spoil the line counts and the
        // checks on what was saved.
        QFile::remove(platform::paths::toNative(kDebug));
        QFile::remove(platform::paths::toNative(kRunning));
        w = qobject_cast<frmMovieData *>(platform::windows::load(QStringLiteral("frmMovieData")));
        // This ASSERT leaves only resetSession(); the calling test would go on with a null w.
        ASSERT_NE(w, nullptr);
        journal.clear();
        messages.clear();
    }

    void fill(std::initializer_list<Row> rows)
    {
        // One row is kept for the headings, so items start at row 1 and a second fill() replaces
        // the first.
        w->FlexG->setRowCount(1);
        for (const Row &row : rows) {
            const int r = w->FlexG->rowCount();
            w->FlexG->setRowCount(r + 1);
            // The two time cells are the same for each item, 00:00:00 and 00:01:00, even for b.mpg
            // with its 90 seconds. The mark-out of 60 seconds matters for the resume point tests.
            const PlaylistCells cells { QString::fromLatin1(row.time),
                QString::fromLatin1(row.file), QString::fromLatin1(row.duration),
                QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                QStringLiteral("00:00:00"), QStringLiteral("00:01:00"), QString(), QString() };
            grid_cells::setRow(w->FlexG, r, cells);
        }
    }

    // Null while no output window is loaded. Looking it up does not load it, so tests can use this
    // to prove that the console did not load it either.
    static RecordingOutput *output()
    {
        return qobject_cast<RecordingOutput *>(platform::windows::find(QStringLiteral("frmPlay")));
    }

    // Row 1 must exist: with an empty list there is no item to ask.
    static QColor fileColour(const frmMovieData *w)
    {
        return w->FlexG->item(1, PlaylistColumn::File)->foreground().color();
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    // Now is 14 December 2026, 09:30:00. The clock is declared before useClock, which holds its
    // address, so it is also destroyed after it.
    platform::FakeClock clock { QDateTime(QDate(2026, 12, 14), QTime(9, 30, 0)) };
    platform::ScopedClock useClock { &clock };
    frmMovieData *w = nullptr;
};

// Laid against the clock: a.mpg runs from 09:28:20 to 09:29:20 and has passed, b.mpg runs from
// 09:29:20 to 09:30:50 and is 40 seconds in. The list lasts 150 seconds and started 100 seconds
// ago; the catch-up tests build on these numbers.
const std::initializer_list<Row> kTwoItems
    = { { "14/12/2026 09:28:20", "a.mpg", "60" }, { "14/12/2026 09:29:20", "b.mpg", "90" } };

// Only the first two tabs are usable before a session; starting one opens the other two.
TEST_F(SessionConsoleTest, LoadMarksTheWindowAndTakesTheSessionTabsOutOfUse)
{
    EXPECT_EQ(store().MovieDataLoaded, -1);
    EXPECT_TRUE(w->SSTab2->isTabEnabled(0));
    EXPECT_TRUE(w->SSTab2->isTabEnabled(1));
    EXPECT_FALSE(w->SSTab2->isTabEnabled(2));
    EXPECT_FALSE(w->SSTab2->isTabEnabled(3));
    EXPECT_FALSE(w->cmdStopSession->isEnabled());
    EXPECT_EQ(w->Timer1->interval(), 1000);
    EXPECT_EQ(w->tmrTimebasedPlayout->interval(), 1000);
    // w points to a deleted window once the events below are sent. TearDown copes with this
    // because it unloads by name.
    platform::windows::unload(QStringLiteral("frmMovieData"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(store().MovieDataLoaded, 0);
}

TEST_F(SessionConsoleTest, StartPlaySavesTheGridThenLoadsPlacesAndShowsTheOutput)
{
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    const int offDesktop = platform::twipsToPixels(-85000);
    struct Case {
        bool firstOutput;
        int offScreen;
        int crawlers;
        int left;
        int secondScreen;
        double leftPixels;
        bool coverShown;
    };
    // The window's real place and the stored place can differ. In the fourth case the window sits
    // far off the desktop, yet the stored left edge is the first screen's width; in the fifth it
    // is 0, because "first output" is ticked. The cover shows only in the third case, which has
    // crawlers and the second screen.
    const Case cases[] = {
        { true, 0, 1, 0, 0, 0, false },
        { false, 0, 0, screenWidth, -1, double(screenWidth), false },
        { false, 0, 1, screenWidth, -1, double(screenWidth), true },
        { false, 1, 0, offDesktop, -1, double(screenWidth), false },
        { true, 1, 0, offDesktop, 0, 0, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "first output " << c.firstOutput << " off screen "
                                        << c.offScreen << " crawlers " << c.crawlers);
        resetSession();
        SettingsStore &s = store();
        s.OffScreenOutput = int16_t(c.offScreen);
        s.ShowCrawlers = uint8_t(c.crawlers);
        // Logos 1 and 3 are on and 2 and 4 are left off, so the check boxes must follow the store
        // one by one.
        s.ShowLogo1 = 1;
        s.ShowLogo3 = 1;
        // Left over from an earlier session on purpose: a start has to bring these three back to
        // 0.
        s.SessionStopped = 1;
        s.CrawlerRunning = 1;
        s.LiveSession = 1;
        w->Check1->setChecked(c.firstOutput);
        fill(kTwoItems);

        // The main window's direct start reaches the console by name.
        ASSERT_TRUE(platform::windows::call(
            QStringLiteral("frmMovieData"), QStringLiteral("cmdStartPlaylist_Click"))
                        .delivered());

        EXPECT_EQ(filesOf(runningRows()), (QStringList { "a.mpg", "b.mpg" }));
        // A single load, with both rows already saved, LiveSession already 0 and the window still
        // hidden.
        EXPECT_EQ(journal, QStringList { "load live=0 rows=2 shown=0@0" });
        ASSERT_NE(output(), nullptr);
        EXPECT_TRUE(output()->isVisible());
        EXPECT_EQ(output()->x(), c.left);
        EXPECT_EQ(s.OutputOnSecondScreen, c.secondScreen);
        EXPECT_EQ(s.OutputLeftPixels, c.leftPixels);
        EXPECT_EQ(s.SignageLeftPixels, c.leftPixels);
        EXPECT_EQ(w->PictureCover->isVisibleTo(w), c.coverShown);

        EXPECT_EQ(s.SessionStopped, 0);
        EXPECT_EQ(s.LiveSession, 0);
        EXPECT_EQ(s.CrawlerRunning, 0);
        EXPECT_EQ((QList<bool> { w->chkLogo1->isChecked(), w->chkLogo2->isChecked(),
                      w->chkLogo3->isChecked(), w->chkLogo4->isChecked() }),
            (QList<bool> { true, false, true, false }));
        EXPECT_EQ(w->LogoSwitchesArmed, -1);
        EXPECT_TRUE(w->cmdStart1->isEnabled());
        EXPECT_FALSE(w->cmdStart2->isEnabled());
        EXPECT_FALSE(w->cmdStart4->isEnabled());
        EXPECT_TRUE(w->cmdStopSession->isEnabled());
        EXPECT_TRUE(w->cmdMonitor->isEnabled());
        EXPECT_FALSE(w->Command29->isEnabled());
        EXPECT_TRUE(w->SSTab2->isTabEnabled(2));
        EXPECT_TRUE(w->SSTab2->isTabEnabled(3));
        // The playing row gets this colour and bold type. A stop turns the colour back to black
        // but leaves the type bold.
        EXPECT_EQ(fileColour(w), QColor(200, 0, 200));
        EXPECT_TRUE(w->FlexG->item(1, PlaylistColumn::File)->font().bold());
        EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
    }
}

TEST_F(SessionConsoleTest, OnOneScreenTheConsoleSaysTheOutputOpensOnTheSecond)
{
    // The expected texts hold for a single screen only, so the test stops at once on a machine
    // with more.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    const QString unlessTicked = QStringLiteral(
        "This computer has one screen: the output window opens on the second screen, off this "
        "one, unless \"Play in First Output\" is ticked.");
    struct Case {
        bool firstOutput;
        int offScreen;
        bool checkShown;
        QString line;
    };
    // There is no notice when the first output is used or when the output is off screen by
    // setting. When the box is hidden the sentence leaves out the hint to tick it, since the user
    // has nothing to tick.
    const Case cases[] = {
        { false, 0, true, unlessTicked },
        { true, 0, true, QString() },
        { false, 1, false, QString() },
        { false, 0, false,
            QStringLiteral("This computer has one screen: the output window opens on the second "
                           "screen, off this one.") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "first output " << c.firstOutput << " off screen "
                                        << c.offScreen << " box shown " << c.checkShown);
        resetSession();
        store().OffScreenOutput = int16_t(c.offScreen);
        w->Check1->setChecked(c.firstOutput);
        w->Check1->setVisible(c.checkShown);
        fill(kTwoItems);
        EXPECT_FALSE(w->lblOutputScreen->isVisibleTo(w));
        SessionConsole::of(*w).cmdStartPlaylist_Click();
        ASSERT_NE(output(), nullptr);
        EXPECT_EQ(w->lblOutputScreen->text(), c.line);
        EXPECT_EQ(w->lblOutputScreen->isVisibleTo(w), !c.line.isEmpty());
        EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
    }
}

// A stopped session's point the first item starts at: the console says so where it says where
// the output opens. Not when the item starts from its top all the same.
TEST_F(SessionConsoleTest, AResumePointTheFirstItemStartsAtIsSaid)
{
    const QString said = QStringLiteral("%1 starts at 00:00:30, its resume point, not from its "
                                        "top. \"Reset\" on the Play List tab before \"Start "
                                        "Play\" clears the point.");
    struct Case {
        const char *file;
        int point;
        bool live;
        QString line;
    };
    // The line appears only in the first case: a point above 0, before the mark-out, on a real
    // file and in a playlist session. Point 30 reads as 00:00:30. Each other case breaks one of
    // these conditions.
    const Case cases[] = {
        { "a.mpg", 30, false, said.arg("a.mpg") },
        { "a.mpg", 0, false, QString() },
        // At or past the mark-out (60 s) it starts at its mark-in.
        { "a.mpg", 60, false, QString() },
        { "BLANK", 30, false, QString() },
        { "a.mpg", 30, true, QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " at " << c.point << " live " << c.live);
        resetSession();
        // With the first output ticked the one-screen sentence stays away, so the label can be
        // compared as a whole.
        w->Check1->setChecked(true);
        fill({ { "14/12/2026 09:28:20", c.file, "60" } });
        // The running list a stop left, the same item first.
        PlaylistRecord first;
        // The stored item agrees with the grid's row 1 in file, category and mark-out, so the
        // point still belongs to the item about to start.
        first.File = QString::fromLatin1(c.file);
        first.CAT = 1;
        first.Duration = 60;
        first.To = 60;
        ASSERT_TRUE(writePlaylistFile(kRunning, { first }));
        store().PlayPoint = c.point;
        if (c.live)
            SessionConsole::of(*w).cmdStartLive_Click();
        else
            SessionConsole::of(*w).cmdStartPlaylist_Click();
        ASSERT_NE(output(), nullptr);
        EXPECT_EQ(w->lblOutputScreen->text(), c.line);
        EXPECT_EQ(w->lblOutputScreen->isVisibleTo(w), !c.line.isEmpty());
    }
}

// Clear, Open or Reset between sessions remove the point: the notice of the last start no
// longer says the first item starts there.
TEST_F(SessionConsoleTest, TheResumeLineGoesWithThePoint)
{
    // Each entry takes the resume point away by a different route, two of them without telling the
    // console directly. After each route the label must no longer speak of the point.
    const std::pair<const char *, std::function<void(frmMovieData &)>> removals[] = {
        { "Clear", [](frmMovieData &w) { w.grid().ClearThisPlayList(); } },
        { "Reset",
            [](frmMovieData &w) { SessionConsole::of(w).controls().cmdResetTimer_Click(); } },
        { "Open", [](frmMovieData &w) { w.files().forgetResumePoint(); } },
        // The point went with no word to the console; a restore finds none to forget.
        { "Restore after it went",
            [](frmMovieData &w) {
                // The point is already 0 when forgetResumePoint() runs, so the notice must be
                // refreshed even though there is nothing left to forget.
                store().PlayPoint = 0;
                w.files().forgetResumePoint();
            } },
        // The resumed item played to its end, the last of the list: the play loop dropped it
        // and its point. Last: the running list it empties carries into the next case.
        { "Played out",
            [](frmMovieData &) {
                store().PlayPoint = 0;
                removeResumePointFile();
                // The list is read in before its first item is dropped. The ASSERT ends only this
                // lambda.
                ASSERT_TRUE(runningList().pull());
                runningList().removeFirst();
            } },
    };
    for (const auto &[what, remove] : removals) {
        SCOPED_TRACE(what);
        resetSession();
        fill({ { "14/12/2026 09:28:20", "a.mpg", "60" } });
        PlaylistRecord first;
        first.File = QStringLiteral("a.mpg");
        first.CAT = 1;
        first.Duration = 60;
        first.To = 60;
        ASSERT_TRUE(writePlaylistFile(kRunning, { first }));
        store().PlayPoint = 30;
        // Unticked, so that on one screen the label holds two sentences. Only the one about the
        // resume point may go, and the label stays visible for the other.
        w->Check1->setChecked(false);
        SessionConsole::of(*w).cmdStartPlaylist_Click();
        ASSERT_TRUE(w->lblOutputScreen->text().contains("its resume point"))
            << w->lblOutputScreen->text().toStdString();
        const bool oneScreen = QGuiApplication::screens().size() < 2;
        // The session is over; the point it left is still there.
        store().OutputWindowRunning = 0;
        store().PlayPoint = 30;
        remove(*w);
        EXPECT_FALSE(w->lblOutputScreen->text().contains("resume point"))
            << w->lblOutputScreen->text().toStdString();
        // What else the notice said stays.
        EXPECT_EQ(w->lblOutputScreen->isVisibleTo(w), oneScreen);
    }
}

TEST_F(SessionConsoleTest, EditionsDecideTheChromaTab)
{
    struct Case {
        int16_t EditionValues::*edition;
        QList<bool> tabs;
    };
    // The last column is the tab at index 3, open only for the first edition. The last edition
    // leaves just the tab at index 1 open.
    const Case cases[] = {
        { &EditionValues::LumivoEdition, { true, true, true, true } },
        { &EditionValues::QuillorEdition, { true, true, true, false } },
        { &EditionValues::QuillorProEdition, { true, true, true, false } },
        { &EditionValues::SonvelEdition, { false, true, false, false } },
    };
    for (const Case &c : cases) {
        // A fresh store for each case, so that the edition flag of the case before does not count
        // as well.
        resetSession();
        store().*c.edition = 1;
        SessionConsole::of(*w).HideOrShowCetainButtonsForSession();
        QList<bool> tabs;
        for (int t = 0; t < 4; ++t)
            tabs << w->SSTab2->isTabEnabled(t);
        EXPECT_EQ(tabs, c.tabs);
    }
}

TEST_F(SessionConsoleTest, AlwaysCalibrateCatchesTheListUpWithTheClock)
{
    struct Case {
        const char *label;
        int startOffset; // programmed start minus now, seconds
        bool opens;
        QStringList running;
        int gridRows;
        int playPoint;
    };
    // At -100 a.mpg's 60 seconds are over and b.mpg is 100 - 60 = 40 seconds in. At -200 all 150
    // seconds are over: the list is empty and the point 0, yet the output still opens. A start
    // that is now or still ahead opens nothing and leaves the point at 7. gridRows counts the
    // heading row.
    const Case cases[] = {
        { "ahead", 600, false, { "a.mpg", "b.mpg" }, 3, 0 },
        { "now", 0, false, { "a.mpg", "b.mpg" }, 3, 0 },
        { "first elapsed", -100, true, { "b.mpg" }, 2, 40 },
        { "all elapsed", -200, true, {}, 1, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        resetSession();
        store().AlwaysCalibrate = 1;
        store().PlayPoint = 7;
        w->Check1->setChecked(true);
        // An older running list: the catch-up must act on the grid's items, not on it. Its
        // first item is the grid's, so the resume point stays theirs.
        QList<PlaylistRecord> stale(3);
        // Three records, two of them named old.mpg, so a catch-up on the stored list would show up
        // in the running list below.
        for (PlaylistRecord &r : stale)
            r.File = QStringLiteral("old.mpg");
        stale[0].File = QStringLiteral("a.mpg");
        stale[0].CAT = 1;
        stale[0].To = 60;
        ASSERT_TRUE(writePlaylistFile(kRunning, stale));
        fill(kTwoItems);
        // The grid's times are the same in all four cases, so it is this label that makes the
        // results differ.
        w->lblProgFrom->setText(platform::dateToText(platform::now().addSecs(c.startOffset)));

        SessionConsole::of(*w).cmdStartPlaylist_Click();

        // Even when nothing opens, the grid has been saved over the stale list.
        EXPECT_EQ(filesOf(runningRows()), c.running);
        EXPECT_EQ(w->FlexG->rowCount(), c.gridRows);
        EXPECT_EQ(store().PlayPoint, c.opens ? c.playPoint : 7);
        if (c.opens) {
            // The row count is the one after the catch-up, so elapsed items are gone before the
            // window loads.
            EXPECT_EQ(journal,
                QStringList {
                    QStringLiteral("load live=0 rows=%1 shown=0@0").arg(c.running.size()) });
            EXPECT_TRUE(w->cmdStopSession->isEnabled());
        } else {
            EXPECT_TRUE(journal.isEmpty());
            EXPECT_EQ(output(), nullptr);
            EXPECT_FALSE(w->cmdStopSession->isEnabled());
            // The logo switches are armed although no window opened.
            EXPECT_EQ(w->LogoSwitchesArmed, -1);
        }
        // With all items elapsed only the heading row is left, and row 1 cannot be read.
        if (c.gridRows > 1) {
            EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::File), c.running.value(0));
        }
    }
}

TEST_F(SessionConsoleTest, CatchUpGoesThroughALoadedOutputWindow)
{
    store().AlwaysCalibrate = 1;
    // Loading writes its own journal entry, so the journal is cleared before the start being
    // tested.
    platform::windows::load(QStringLiteral("frmPlay"));
    journal.clear();
    fill(kTwoItems);
    w->lblProgFrom->setText(platform::dateToText(platform::now().addSecs(-100)));

    SessionConsole::of(*w).cmdStartPlaylist_Click();

    // The output window drops the record itself; the console does not drop it a second time.
    EXPECT_EQ(journal, QStringList { "DeleteTopVideo@0" });
    // The fake notes the call but removes nothing, so both items are still on disk. If the console
    // dropped one itself, a.mpg would be missing here.
    EXPECT_EQ(filesOf(runningRows()), (QStringList { "a.mpg", "b.mpg" }));
    EXPECT_EQ(store().PlayPoint, 40);

    // An output window that could not drop the record stops the start.
    resetSession();
    store().AlwaysCalibrate = 1;
    platform::windows::load(QStringLiteral("frmPlay"));
    // The fake now reports that the deletion failed. The console must then neither set a point nor
    // switch to a running session.
    output()->topVideoDeleted = false;
    journal.clear();
    fill(kTwoItems);
    w->lblProgFrom->setText(platform::dateToText(platform::now().addSecs(-100)));
    SessionConsole::of(*w).cmdStartPlaylist_Click();
    EXPECT_EQ(journal, QStringList { "DeleteTopVideo@0" });
    EXPECT_EQ(store().PlayPoint, 0);
    EXPECT_FALSE(w->cmdStopSession->isEnabled());
}

TEST_F(SessionConsoleTest, StartPlayOnARunningChannelSwitchesBackWithoutSaving)
{
    real_output::Graphics graphics;
    SettingsStore &s = store();
    platform::windows::load(QStringLiteral("frmPlay"));
    // With the channel marked as started, Start Play returns from live to the playlist instead of
    // opening a session.
    s.ChannelStarted = 1;
    s.LiveIsOn = 1;
    s.AdOverLivePlaying = 1;
    // Both controls start in the state opposite to the expected one, so the checks at the end
    // prove a change.
    w->cmdPause->setEnabled(false);
    w->PictureMP3->setEnabled(true);
    fill(kTwoItems);
    journal.clear();

    SessionConsole::of(*w).cmdStartPlaylist_Click();

    QStringList expected;
    // All ten overlay layers are made transparent, in order, before the top video plays.
    for (int layer = 1; layer <= 10; ++layer)
        expected << QStringLiteral("SetOverlayAlpha %1 0@0").arg(layer);
    expected << "PlayTopVideo@0";
    EXPECT_EQ(journal, expected);
    // The grid holds two items, but nothing was written: the channel goes on with the list it
    // already has.
    EXPECT_TRUE(runningRows().isEmpty());
    EXPECT_EQ(s.LiveIsOn, 0);
    EXPECT_EQ(s.AdOverLivePlaying, 0);
    EXPECT_TRUE(w->cmdPause->isEnabled());
    EXPECT_TRUE(w->Command12->isEnabled());
    EXPECT_FALSE(w->PictureMP3->isEnabled());
}

TEST_F(SessionConsoleTest, StopTearsDownInOrderAndTracesEachStep)
{
    // The codes in the order they are written. Steps 6 and 7 appear only when the grid has items,
    // which is why the second case lacks them.
    const QStringList withItems { "CSS-1", "CSS-2", "CSS-3", "CSS-4", "CSS-5", "CSS-6", "CSS-7",
        "CSS-8", "CSS-9", "CSS-10", "CSS-10.6", "CSS-11", "CSS-12" };
    QStringList withoutItems = withItems;
    withoutItems.removeAll("CSS-6");
    withoutItems.removeAll("CSS-7");
    struct Case {
        int debug;
        bool items;
        QStringList traces;
        QStringList calls;
    };
    // The numbers after @ follow from the codes: with items the monitor unloads after ten lines
    // and the output after eleven, CSS-10.6 included. Without items two codes are missing, so
    // calls after CSS-5 come two lower. With debugging off the calls keep their order and no line
    // is written.
    const Case cases[] = {
        { 1, true, withItems,
            { "StopAllTimers@1", "EndPlayAdForm@7", "CloseScalaPlayer@8", "frmMonitor unload@10",
                "unload@11" } },
        { 1, false, withoutItems,
            { "StopAllTimers@1", "EndPlayAdForm@5", "CloseScalaPlayer@6", "frmMonitor unload@8",
                "unload@9" } },
        { 0, true, {},
            { "StopAllTimers@0", "EndPlayAdForm@0", "CloseScalaPlayer@0", "frmMonitor unload@0",
                "unload@0" } },
    };
    real_output::Graphics graphics;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "debug " << c.debug << " items " << c.items);
        resetSession();
        SettingsStore &s = store();
        // Unticked, the output counts as being on the second screen, so the 0 expected after the
        // stop is a real change.
        w->Check1->setChecked(false);
        if (c.items)
            fill(kTwoItems);
        SessionConsole::of(*w).cmdStartPlaylist_Click();
        ASSERT_NE(output(), nullptr);
        platform::windows::load(QStringLiteral("frmMonitor"));
        // Running, as after the signage player's load.
        QTimer *refresh = graphics.window().timer("tmrRefreshScala");
        ASSERT_NE(refresh, nullptr);
        refresh->start();
        output()->ScrollsRunning = -1;
        s.ChannelStarted = 1;
        s.CrawlerRunning = 1;
        s.LiveIsOn = 1;
        w->Timer1->start();
        // One tick is run by hand to mark the list as running; the start time checked after the
        // stop depends on it.
        SessionConsole::of(*w).controls().Timer1_Timer();
        EXPECT_EQ(s.PlaylistRunning, 1);
        w->RecalShiftSeconds = 30;
        w->Line2->show();
        // Debugging goes on only now, after the start, so that the debug file holds nothing but
        // the stop's lines.
        s.DebugVersion = int16_t(c.debug);
        journal.clear();

        // The output window's key X stops the session by name.
        ASSERT_TRUE(platform::windows::call(
            QStringLiteral("frmMovieData"), QStringLiteral("cmdStopSession_Click"))
                        .delivered());

        EXPECT_EQ(debugLines(), c.traces);
        EXPECT_EQ(journal, c.calls);
        EXPECT_FALSE(refresh->isActive());
        EXPECT_EQ(output(), nullptr);
        EXPECT_EQ(s.SessionStopped, 1);
        EXPECT_EQ(s.ChannelStarted, 0);
        EXPECT_EQ(s.CrawlerRunning, 0);
        EXPECT_EQ(s.PlaylistRunning, 0);
        EXPECT_EQ(s.LiveIsOn, 0);
        EXPECT_EQ(s.OutputOnSecondScreen, 0);
        EXPECT_EQ(w->ProgressTimerRunning, 0);
        EXPECT_FALSE(w->Timer1->isActive());
        EXPECT_FALSE(w->cmdStopSession->isEnabled());
        EXPECT_FALSE(w->cmdMonitor->isEnabled());
        EXPECT_FALSE(w->Command12->isEnabled());
        EXPECT_TRUE(w->cmdExit->isEnabled());
        EXPECT_TRUE(w->Command29->isEnabled());
        EXPECT_TRUE(w->CommandLoad->isEnabled());
        EXPECT_FALSE(w->SSTab2->isTabEnabled(2));
        EXPECT_FALSE(w->SSTab2->isTabEnabled(3));
        EXPECT_FALSE(w->Line2->isVisibleTo(w));
        // Without items there is no row 1 whose start time and colour could be checked.
        if (c.items) {
            // Row 1's start less the recalculation's shift; the reload keeps it while a list ran.
            EXPECT_EQ(w->txtStartTime->text(), "092750");
            // 09:28:20 less 30 seconds is 09:27:50. The shift is set to 0 once it has been
            // applied, so it cannot count twice.
            EXPECT_EQ(w->RecalShiftSeconds, 0);
            EXPECT_EQ(fileColour(w), QColor(Qt::black));
            EXPECT_TRUE(w->FlexG->item(1, PlaylistColumn::File)->font().bold());
        }

        // A second stop finds no output window and does not load one.
        journal.clear();
        SessionConsole::of(*w).cmdStopSession_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(output(), nullptr);
        EXPECT_TRUE(journal.isEmpty());
    }
}

TEST_F(SessionConsoleTest, StartLiveFreshOpensALiveSession)
{
    SettingsStore &s = store();
    s.ShowLogo2 = 1;
    w->Check1->setChecked(true);
    fill(kTwoItems);
    // Both are set against the expected result, so that the start has to change them.
    w->cmdPause->setEnabled(true);
    w->PictureMP3->setEnabled(false);

    SessionConsole::of(*w).cmdStartLive_Click();

    // live=1 shows that the session kind is set before the window loads; rows=2 shows that a live
    // start saves the grid as well.
    EXPECT_EQ(journal, QStringList { "load live=1 rows=2 shown=0@0" });
    EXPECT_TRUE(output()->isVisible());
    EXPECT_EQ(s.LiveSession, 1);
    EXPECT_EQ(s.LiveIsOn, 1);
    EXPECT_EQ(s.SessionStopped, 0);
    EXPECT_TRUE(w->chkLogo2->isChecked());
    EXPECT_EQ(w->LogoSwitchesArmed, -1);
    // A live session marks no row of the list.
    EXPECT_NE(fileColour(w), QColor(200, 0, 200));
    EXPECT_FALSE(w->cmdPause->isEnabled());
    EXPECT_FALSE(w->cmdForward->isEnabled());
    for (QWidget *c : std::initializer_list<QWidget *> { w->cmdStart1, w->cmdStart2, w->Command12,
             w->cmdMonitor, w->PictureMP3, w->cmdStopSession })
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(w->Command29->isEnabled());
}

TEST_F(SessionConsoleTest, StartLiveOnARunningChannelSwitchesToLive)
{
    SettingsStore &s = store();
    s.SoftwareName = QStringLiteral("Quillor 3");
    platform::windows::load(QStringLiteral("frmPlay"));
    // With picture-in-picture on, it has to be hidden before live starts; the journal checks the
    // order.
    output()->PIPIsRrunning = 1;
    s.ChannelStarted = 1;
    s.PlaylistRunning = 1;
    s.AdOverLivePlaying = 1;
    w->Command29->setEnabled(false);
    w->SSTab2->setCurrentIndex(1);
    journal.clear();

    SessionConsole::of(*w).cmdStartLive_Click();

    EXPECT_EQ(journal, (QStringList { "HidePIP@0", "LiveStart@0" }));
    EXPECT_EQ(s.LiveSession, 1);
    EXPECT_EQ(s.PlaylistRunning, 0);
    EXPECT_EQ(s.AdOverLivePlaying, 0);
    EXPECT_FALSE(w->cmdStartLive->isEnabled());
    // The console returns from the second tab to the first.
    EXPECT_EQ(w->SSTab2->currentIndex(), 0);
    EXPECT_TRUE(w->Command29->isEnabled());
    EXPECT_FALSE(w->cmdNextVideo->isEnabled());
    EXPECT_TRUE(runningRows().isEmpty());
}

} // namespace

#include "playlist/playlist_files.h"
#include "session_console_test.moc"

// The buttons do not control the player themselves: each sends a key code to the output window's
// Form_KeyDown. Pause sends 80 and Resume sends 32, so the console tracks in FilmPaused which one
// comes next.
TEST_F(SessionConsoleTest, PlaybackButtonsHandTheirKeysToTheOutput)
{
    // Without the output window nothing is sent, and nothing loads it.
    w->cmdNextVideo->click();
    EXPECT_EQ(output(), nullptr);

    platform::windows::load(QStringLiteral("frmPlay"));
    journal.clear();
    w->cmdPause->click();
    EXPECT_EQ(w->cmdPause->text(), "Resume");
    EXPECT_EQ(w->FilmPaused, 1);
    w->cmdPause->click();
    EXPECT_EQ(w->cmdPause->text(), "Pause");
    EXPECT_EQ(w->FilmPaused, 0);
    w->cmdNextVideo->click();
    w->cmdRewind1->click();
    w->cmdForward->click();
    EXPECT_EQ(journal,
        (QStringList { "Form_KeyDown 80 0@0", "Form_KeyDown 32 0@0", "Form_KeyDown 119 0@0",
            "Form_KeyDown 120 0@0", "Form_KeyDown 121 0@0" }));

    // Random shows the filler random list as the filler list.
    w->cmdRandomFillers->click();
    QWidget *fillers = platform::windows::find(QStringLiteral("frmRandomList"));
    ASSERT_NE(fillers, nullptr);
    EXPECT_TRUE(fillers->isVisible());
    EXPECT_EQ(fillers->windowTitle(), "Current Filler Random List");
}

// The unplayed time is the total less the play point: 150 - 145 = 5 saves the list and shows the
// cover, while 6 and 4 do neither. With the first output ticked the tick leaves the label alone
// and saves nothing, even at 5.
TEST_F(SessionConsoleTest, PlayingProgressSavesAtExactlyFiveSecondsLeft)
{
    auto *controls = w->findChild<QWidget *>(QStringLiteral("PictureShield"));
    ASSERT_NE(controls, nullptr);
    fill(kTwoItems);
    w->lblTotalDurn->setText(QStringLiteral("150"));
    // The mark "x" shows whether a tick wrote to the label. It is set once, before the loop, so
    // the case that must leave it alone has to come first.
    w->lblUnplayedDurn->setText(QStringLiteral("x"));
    struct Case {
        bool firstOutput;
        int playPoint;
        const char *unplayed;
        bool saved;
    };
    for (const Case c : { Case { true, 145, "x", false }, Case { false, 144, "6", false },
             Case { false, 146, "4", false }, Case { false, 145, "5", true } }) {
        SCOPED_TRACE(c.playPoint);
        // Removed for each case, so that a file found afterwards was written by this tick.
        QFile::remove(platform::paths::toNative(kRunning));
        store().PlaylistRunning = 0;
        w->Check1->setChecked(c.firstOutput);
        store().PlayPoint = c.playPoint;
        SessionConsole::of(*w).controls().Timer1_Timer();
        EXPECT_EQ(store().PlaylistRunning, 1);
        EXPECT_EQ(w->lblUnplayedDurn->text(), c.unplayed);
        EXPECT_EQ(QFile::exists(platform::paths::toNative(kRunning)), c.saved);
        // isHidden() looks at the cover's own state, so the result does not depend on the console
        // window being on screen.
        EXPECT_EQ(!controls->isHidden(), c.saved);
    }
    // This is the clock's time, not the 09:28:20 of row 1.
    EXPECT_EQ(w->txtStartTime->text(), "093000");
    EXPECT_EQ(controls->width(), 8);
    // A click on the cover hides it.
    QTest::mouseClick(controls, Qt::LeftButton);
    EXPECT_TRUE(controls->isHidden());
}

TEST_F(SessionConsoleTest, ClickingTheScheduleClockSetsItFromTheSystemTime)
{
    TimeBasedEngine &engine = SessionConsole::of(*w).engine();
    // Hour, minute and second all differ from the new time, so a field left unset would be
    // noticed.
    engine.ClockHours = 3;
    engine.ClockMinutes = 4;
    engine.ClockSeconds = 5;
    clock.set(QDateTime(QDate(2026, 12, 14), QTime(17, 42, 31)));
    QTest::mouseClick(w->findChild<QLabel *>(QStringLiteral("lblTBTime")), Qt::LeftButton);
    EXPECT_EQ(engine.ClockHours, 17);
    EXPECT_EQ(engine.ClockMinutes, 42);
    EXPECT_EQ(engine.ClockSeconds, 31);
    // Only the clock: the schedule's timer is not started by it.
    EXPECT_FALSE(w->tmrTimebasedPlayout->isActive());
}

TEST_F(SessionConsoleTest, ResetClearsTheResumePointWithOrWithoutItsFile)
{
    const QString point = platform::paths::toNative(kData + QStringLiteral("\\point.txt"));
    w->lblTotalDurn->setText(QStringLiteral("150"));
    // Once without the file and once with it: a missing point.txt must not keep the reset from
    // finishing. The unplayed time goes from 150 - 40 = 110 back to the full 150.
    for (bool withFile : { false, true }) {
        if (withFile)
            root.writeFile(kData + QStringLiteral("\\point.txt"), "40");
        store().PlayPoint = 40;
        w->lblUnplayedDurn->setText(QStringLiteral("110"));
        w->findChild<QPushButton *>(QStringLiteral("cmdResetTimer"))->click();
        EXPECT_EQ(store().PlayPoint, 0);
        EXPECT_FALSE(QFile::exists(point));
        EXPECT_EQ(w->lblUnplayedDurn->text(), "150");
    }
}

TEST_F(SessionConsoleTest, AlignSavesUnsavedEditsThenDropsWhatHasPassed)
{
    // The button only has to ask here; the alignment itself is run below by calling GA11().
    w->Command29->click();
    EXPECT_EQ(messages.all(),
        QStringList { "Clear!|All entries of Past Playtime will be deleted...\r\nContinue Anyway?" });

    // The grid's edits are not in PlayList.Ref yet; the output window is not loaded.
    fill({ { "14/12/2026 09:00:00", "old.mpg", "60" } });
    // old.mpg goes to disk first, so the stored list differs from the grid. If GA11() aligned the
    // stored list without saving the grid, b.mpg could not be the result.
    w->files().JustSave();
    fill(kTwoItems);
    // fill() writes the cells without setting this flag, so the test marks the list as edited
    // itself.
    w->ListChanged = true;
    store().PlayPoint = 7;
    SessionConsole::of(*w).controls().GA11();
    EXPECT_EQ(output(), nullptr) << "aligning never loads the output window";
    EXPECT_EQ(filesOf(runningRows()), QStringList { "b.mpg" });
    // The old point of 7 belonged to the dropped item; at 09:30:00 b.mpg is 40 seconds in.
    EXPECT_EQ(store().PlayPoint, 40);
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::File), "b.mpg");

    // A loaded output window aligns its own list.
    platform::windows::load(QStringLiteral("frmPlay"));
    journal.clear();
    SessionConsole::of(*w).controls().GA11();
    EXPECT_EQ(journal, QStringList { "DeletePowerOffVideos@0" });
}

TEST_F(SessionConsoleTest, ExtendAddsWholeEntriesToTheLiveOrBlankMinutes)
{
    // The button only asks for the minutes. The answer comes back through GoaheadEX, which the
    // cases call directly.
    w->findChild<QPushButton *>(QStringLiteral("Command38"))->click();
    EXPECT_EQ(messages.all(),
        QStringList { "Extend Time|Enter Time in Minutes to Extend Live or Blank By" });
    auto *left = w->findChild<QLabel *>(QStringLiteral("LBLTIME"));
    ASSERT_NE(left, nullptr);
    struct Case {
        const char *entry;
        const char *after;
    };
    // An entry counts only if the whole text is a number above 0. A leading blank and a fraction
    // are accepted: 3 + 2.5 = 5.5. 1e400 is too large for a double, and 94d824 must not be read as
    // 94, which would give 97.
    for (const Case c :
        { Case { "10", "13" }, Case { "0", "3" }, Case { "-2", "3" }, Case { "abc", "3" },
            Case { " 2.5", "5.5" }, Case { "1e400", "3" }, Case { "94d824", "3" } }) {
        SCOPED_TRACE(c.entry);
        // Set back for each case, because an accepted entry changes the label.
        left->setText(QStringLiteral("3"));
        // The input box answers by name.
        ASSERT_TRUE(platform::windows::call(QStringLiteral("frmMovieData"),
            QStringLiteral("GoaheadEX"), { QString::fromLatin1(c.entry) })
                        .delivered());
        EXPECT_EQ(left->text(), c.after);
    }
}
