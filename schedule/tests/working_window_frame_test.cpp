/*
 * Tests the frame around the playlist window: what loading shows for an edition, how tabs and
 * buttons switch panels, and how the window exits or reacts to a load error. The usual path is
 * prepare(), then settings in the store, then open(), then a look at the widgets. That order
 * matters, because prepare() closes the windows and resets the store, and loading reads the
 * settings. Clicks are followed by sending posted events by hand, as no event loop runs. A fixed
 * clock makes the date and time labels predictable.
 */
#include "core/folder_lists.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "platform/back_color.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid_view.h"
#include "playlist/working_window_frame.h"
#include "schedule/live_video_panel.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kData = QStringLiteral("C:\\Kelvane\\Data");

// Takes the place of the frmCat window and counts calls to HideFrmData. The method is a slot so
// that it can be called by name, which is why the class needs Q_OBJECT and the moc file included
// at the end.
class RecordingCat : public QWidget {
    Q_OBJECT
public:
    // Static, so the count can be read without a pointer to the window and survives it. A test has
    // to set it to 0 itself.
    static inline int hidden = 0;
public slots:
    void HideFrmData() { ++hidden; }
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { prepare(); }

    void TearDown() override
    {
        closeAll();
        // The registration outlasts a test, so the counting window is replaced by a factory that
        // yields nothing.
        platform::windows::registerWindow("frmCat", [] { return nullptr; });
        resetStore();
    }

    static void closeAll()
    {
        for (const char *name : { "frmMovieData", "frmYesNo", "frmCat" })
            platform::windows::unload(QString::fromLatin1(name));
        // Deletions left to the event loop are carried out now, so the next open() does not meet a
        // dying window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns the fixture to its starting state. Table tests call it again for every case, so
    // whatever a case needs in the store must be set after it. Files under the root are not
    // removed.
    void prepare()
    {
        // Closing writes to the store, MovieDataLoaded for one, so the windows go before the store
        // is reset.
        closeAll();
        resetStore();
        SettingsStore &s = store();
        s.DataFolder = kData;
        s.SoftwareName = QStringLiteral("Kelvane");
        s.Resolution = 720;
        QDir().mkpath(root.native(kData + QStringLiteral("\\PlayLogs")));
        messages.clear();
    }

    frmMovieData *open()
    {
        auto *w = qobject_cast<frmMovieData *>(platform::windows::load("frmMovieData"));
        // A function that returns a value cannot use ASSERT_NE, so the failure is recorded here
        // and the caller still receives the null pointer.
        EXPECT_NE(w, nullptr);
        return w;
    }

    // isVisibleTo() tells whether the widget would be visible if the window were shown. A hidden
    // parent in between makes it false, unlike isHidden(), which looks at the widget's own state
    // alone.
    static bool shown(const QWidget *w, const QWidget *c) { return c->isVisibleTo(w); }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
    // Must be declared before useClock, which holds its address. Members are destroyed in reverse
    // order, so the scoped use ends before the clock goes.
    platform::FakeClock clock { QDateTime(QDate(2026, 12, 14), QTime(9, 30, 0)) };
    platform::ScopedClock useClock { &clock };
};

TEST_F(FrameTest, EachEditionSetsItsSessionButtonsTabsAndTimeBasedPlayout)
{
    // An edition and two settings going in, then the expected window. The flag is a pointer to
    // member, so one loop can switch on a different edition field for each line of the table.
    struct Case {
        int16_t EditionValues::*flag;
        int offScreen;
        int timeBasedBefore;
        bool startPlay, startLive, stream, firstOutput;
        int openTab;
        bool liveTab, playListTab;
        int timeBasedAfter;
    };
    // Where an edition is listed twice, only a setting differs. KeldraEdition leaves
    // TimeBasedPlayout as it was, 0 or 1, while PyrrellEdition turns 0 into 1. FennickEdition with
    // OffScreenOutput set gains the playlist button, loses the first output box and opens on tab 1
    // instead of 0.
    const Case cases[] = {
        { &EditionValues::SonvelEdition, 0, 0, true, false, false, false, 1, false, true, 0 },
        { &EditionValues::QuillorEdition, 0, 0, true, false, true, true, 1, true, true, 0 },
        { &EditionValues::QuillorProEdition, 0, 0, true, false, true, true, 1, true, true, 0 },
        { &EditionValues::PyrrellEdition, 0, 0, false, true, true, true, 0, true, false, 1 },
        { &EditionValues::TessivoEdition, 0, 1, false, true, true, true, 0, true, false, 1 },
        { &EditionValues::KeldraEdition, 0, 0, true, true, true, true, 1, true, true, 0 },
        { &EditionValues::KeldraEdition, 0, 1, true, true, true, true, 1, true, true, 1 },
        { &EditionValues::VistrelEdition, 1, 0, true, true, true, false, 1, true, true, 0 },
        { &EditionValues::Vistrel2Edition, 1, 0, true, true, false, false, 1, true, true, 0 },
        { &EditionValues::NumbreloEdition, 0, 0, true, false, false, false, 0, true, true, 1 },
        { &EditionValues::RivulenEdition, 0, 0, true, true, true, false, 1, true, true, 0 },
        { &EditionValues::FennickEdition, 0, 0, false, true, true, true, 0, true, true, 0 },
        { &EditionValues::FennickEdition, 1, 0, true, true, true, false, 1, true, true, 0 },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n++);
        prepare();
        SettingsStore &s = store();
        s.*c.flag = 1;
        // The second Vistrel flag is tested on top of the first, not alone. Together they take
        // away the stream button that the first one shows.
        if (c.flag == &EditionValues::Vistrel2Edition)
            s.VistrelEdition = 1;
        s.OffScreenOutput = int16_t(c.offScreen);
        s.TimeBasedPlayout = uint8_t(c.timeBasedBefore);
        frmMovieData *w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(shown(w, w->cmdStartPlaylist), c.startPlay);
        EXPECT_EQ(shown(w, w->cmdStartLive), c.startLive);
        EXPECT_EQ(shown(w, w->cmdStream), c.stream);
        EXPECT_EQ(shown(w, w->Check1), c.firstOutput);
        EXPECT_EQ(w->SSTab2->currentIndex(), c.openTab);
        EXPECT_EQ(w->SSTab2->isTabEnabled(0), c.liveTab);
        EXPECT_EQ(w->SSTab2->isTabEnabled(1), c.playListTab);
        // Out of use until a session starts, in every edition.
        EXPECT_FALSE(w->SSTab2->isTabEnabled(2));
        EXPECT_FALSE(w->SSTab2->isTabEnabled(3));
        EXPECT_EQ(s.TimeBasedPlayout, c.timeBasedAfter);
        // The store uses -1 for true here; the exit test expects 0 once the window is closed.
        EXPECT_EQ(s.MovieDataLoaded, -1);
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(FrameTest, EditionDetailsOfTheLoad)
{
    store().QuillorEdition = 1;
    frmMovieData *w = open();
    EXPECT_EQ(w->Command21->text(), "News Wiz");
    EXPECT_FALSE(shown(w, w->Command43));
    // The blue button bar, with light blue session buttons.
    const auto colour = [](const QWidget *c) { return platform::backColor(c); };
    // The numbers hold blue in the high byte and red in the low one: 0xaa3228 is blue, and the
    // 0x3c32a0 expected further down is red.
    EXPECT_EQ(colour(w->Check1), 0xaa3228);
    EXPECT_EQ(colour(w->cmdStartPlaylist), 0xf0af00);
    EXPECT_EQ(colour(w->cmdExit), 0xf0af00);
    // In every edition: the video-bar entry and the music preview are out of sight.
    EXPECT_FALSE(w->findChild<QAction *>("mnuvdoBar")->isVisible());
    EXPECT_EQ(w->findChild<QWidget *>("ActiveMovieMP3")->y(), 333);

    // The live edition's red bar.
    prepare();
    store().PyrrellEdition = 1;
    w = open();
    EXPECT_EQ(colour(w->Check1), 0x3c32a0);
    EXPECT_EQ(colour(w->cmdStartLive), 0xbebee6);

    // The number-game edition covers the console with its banner panel.
    prepare();
    store().NumbreloEdition = 1;
    w = open();
    EXPECT_TRUE(shown(w, w->PictureCover));
    EXPECT_EQ(w->PictureCover->size(), QSize(1024, 600));

    // Time-based playout lays the schedule over the playlist and hides the list's time controls.
    prepare();
    // Both settings are needed: this edition keeps time-based playout when it is already on, but
    // does not turn it on.
    store().TimeBasedPlayout = 1;
    store().KeldraEdition = 1;
    w = open();
    EXPECT_TRUE(shown(w, w->Picture16));
    EXPECT_FALSE(shown(w, w->MediaBrowser1->SSTab1));
    // isHidden() asks only about the button's own state, so the answer does not depend on whether
    // the panel around it is showing.
    EXPECT_FALSE(w->Command43->isHidden());
    EXPECT_FALSE(shown(w, w->cmdSave));
    EXPECT_FALSE(shown(w, w->cmdRecalculate));
    EXPECT_EQ(w->Label1->text(), "Select and add the video files and save as Movie/Ad Playlist...");
    // In time-based playout the range labels start at zero. Outside it they take the clock's
    // moment, as the last part of this test shows.
    EXPECT_EQ(w->lblProgTo->text(), "00:00:00");
    EXPECT_EQ(w->lblProgFrom->text(), "00:00:00");
    EXPECT_EQ(w->findChild<QLabel *>("lblTBTime")->text(), "14/12/2026");

    // The sports edition skips the schedule layout but ends in time-based playout.
    prepare();
    store().TimeBasedPlayout = 1;
    store().TessivoEdition = 1;
    w = open();
    // TimeBasedPlayout was on before the load, yet the button to the schedule stays hidden and
    // Save stays available, the reverse of the case above.
    EXPECT_TRUE(w->Command43->isHidden());
    EXPECT_FALSE(w->cmdSave->isHidden());

    // Outside time-based playout: Restore in Offline's place, the present moment in the labels.
    prepare();
    store().KeldraEdition = 1;
    w = open();
    EXPECT_FALSE(shown(w, w->cmdNewPL));
    EXPECT_TRUE(shown(w, w->cmdRestore));
    EXPECT_EQ(w->lblProgTo->text(), "14/12/2026 09:30:00");
    EXPECT_EQ(w->lblProgFrom->text(), "14/12/2026 09:30:00");
    // The same moment as in the labels, 09:30:00, written as six digits without separators.
    EXPECT_EQ(w->txtStartTime->text(), "093000");
    EXPECT_FALSE(w->ListChanged);
}

TEST_F(FrameTest, ResolutionLabel)
{
    // 720 and 576 give the same text, so a width and a height are both accepted for that format.
    const std::pair<int, const char *> cases[] = { { 1920, "1920x1080" }, { 1280, "1280x720" },
        { 1024, "1024x768" }, { 800, "800x600" }, { 720, "720x576" }, { 576, "720x576" } };
    for (const auto &[resolution, text] : cases)
        EXPECT_EQ(WorkingWindowFrame::resolutionText(resolution), text) << resolution;
    store().Resolution = 576;
    frmMovieData *w = open();
    EXPECT_EQ(w->Label5->text(), "720x576");
    EXPECT_TRUE(shown(w, w->Label5));
}

TEST_F(FrameTest, FirstRowMarkedOnlyWithTheOutputOnTheSecondScreen)
{
    // The list is written once and serves both passes, because prepare() resets the store but
    // leaves the files.
    PlaylistRecord r;
    r.Time = QStringLiteral("14/12/2026 09:00:00");
    r.File = QStringLiteral("a.mpg");
    r.Duration = 60;
    r.CAT = 1;
    ASSERT_TRUE(writePlaylistFile(runningPlaylistPath(), { r }));
    // -1 means that the output is on the second screen, 0 that it is not.
    for (const int second : { 0, -1 }) {
        prepare();
        store().OutputOnSecondScreen = int16_t(second);
        frmMovieData *w = open();
        // One heading row and the single record.
        ASSERT_EQ(w->FlexG->rowCount(), 2);
        const QColor colour = w->FlexG->item(1, 1)->foreground().color();
        // Compares two truths, so the colour must be present for -1 and absent for 0.
        EXPECT_EQ(colour == QColor(200, 0, 200), second == -1);
        EXPECT_EQ(w->FlexG->currentRow(), second == -1 ? 0 : w->FlexG->currentRow());
    }
}

TEST_F(FrameTest, ExitAsksForUnsavedListThenHidesDuringSessionElseCloses)
{
    struct Case {
        bool unsaved;
        int playlistRunning, liveIsOn, outputRunning;
        bool asks;
        bool exitKeeps;   // the window is only hidden by Exit
        bool gaExitKeeps; // and by Yes to the question
    };
    // Any one of the three running flags is enough to keep the window loaded. For example, an
    // unsaved list with a running playlist asks first, and Yes then hides the window instead of
    // closing it.
    const Case cases[] = {
        { false, 0, 0, 0, false, false, false },
        { false, 1, 0, 0, false, true, true },
        { false, 0, 1, 0, false, true, true },
        { false, 0, 0, 1, false, true, true },
        { true, 0, 0, 0, true, false, false },
        { true, 1, 0, 0, true, true, true },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(n++);
        prepare();
        frmMovieData *w = open();
        SettingsStore &s = store();
        s.PlaylistRunning = int16_t(c.playlistRunning);
        s.LiveIsOn = int16_t(c.liveIsOn);
        s.OutputWindowRunning = int16_t(c.outputRunning);
        // Set after the load, so the click finds exactly this state whatever loading did to it.
        w->ListChanged = c.unsaved;
        messages.clear();
        w->cmdExit->click();
        // Queued calls run first, since they may themselves ask for a deletion. The second call
        // then carries out the deletions, which have to be named by type when no event loop is
        // running.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.asks) {
            EXPECT_EQ(messages.all(), QStringList { "Exit!|Exit without Saving?" });
            // Until the question is answered nothing may happen to the window. GAExit8, called by
            // name below, acts as the answer Yes.
            ASSERT_TRUE(platform::windows::isLoaded("frmMovieData"));
            EXPECT_TRUE(w->isVisible());
            platform::windows::call("frmMovieData", "GAExit8");
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(platform::windows::isLoaded("frmMovieData"), c.gaExitKeeps);
        } else {
            EXPECT_TRUE(messages.all().isEmpty());
            EXPECT_EQ(platform::windows::isLoaded("frmMovieData"), c.exitKeeps);
        }
        // The pointer is used only while the window is still loaded; after a close it may point to
        // a deleted object. A hidden window still counts as loaded, so MovieDataLoaded stays -1.
        if (platform::windows::isLoaded("frmMovieData")) {
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(store().MovieDataLoaded, -1);
        } else {
            EXPECT_EQ(store().MovieDataLoaded, 0);
        }
    }
}

TEST_F(FrameTest, ActivationRelabelsMonitorAndEnablesStopDuringASessionOnTheSecondScreen)
{
    struct Case {
        int second, playlistRunning, liveIsOn;
        bool stop;
    };
    // Stop needs both conditions: the output on the second screen and a playlist or live session
    // running. The last two cases each lack one of them.
    const Case cases[] = { { -1, 1, 0, true }, { -1, 0, 1, true }, { 0, 1, 0, false },
        { -1, 0, 0, false } };
    for (const Case &c : cases) {
        prepare();
        frmMovieData *w = open();
        // Label, button and position are first set to something else, so the values checked below
        // must come from the activation.
        w->cmdMonitor->setText("Other");
        w->cmdStopSession->setEnabled(false);
        w->move(200, 30);
        store().OutputOnSecondScreen = int16_t(c.second);
        store().PlaylistRunning = int16_t(c.playlistRunning);
        store().LiveIsOn = int16_t(c.liveIsOn);
        // Called directly, because real activation depends on the window system giving the window
        // focus.
        w->frame().Form_Activate();
        EXPECT_EQ(w->cmdMonitor->text(), "Monitor");
        EXPECT_EQ(w->x(), 0);
        EXPECT_FALSE(w->MSHFlexGrid1->isHidden());
        EXPECT_EQ(w->cmdStopSession->isEnabled(), c.stop);
    }
}

TEST_F(FrameTest, ErrorTrapShowsItsMessageAndClosesTheWindowExceptForAMissingDevice)
{
    platform::windows::registerWindow("frmCat", [] { return new RecordingCat; });
    store().SoftwareName = QStringLiteral("Keldra 3");
    struct Case {
        int number;
        const char *message;
        bool closes;
    };
    // Number 68 alone leaves the window open. Number 5 has no text of its own and gets the general
    // message, built from the number and the description passed in.
    const Case cases[] = {
        { 76, "Please correct the Categories Entries and try again...", true },
        { 13,
            "Error when loading Playlist... \rPossible reason is that the Current Playlist is made "
            "in an older version of Keldra 3....\rPlease delete the PLAYLIST .REF file from "
            "C:\\Kelvane\\Data folder and try again...",
            true },
        { 68, "Videos Path Error... Please correct the Video Paths set in Folders Option", false },
        { 5, "Error when loading : 5 - Invalid procedure call", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        prepare();
        // prepare() has put the default name back, and the message for 13 contains the name, so it
        // is set again in each pass.
        store().SoftwareName = QStringLiteral("Keldra 3");
        RecordingCat::hidden = 0;
        frmMovieData *w = open();
        messages.clear();
        w->frame().LoadErrorTrap(c.number, "Invalid procedure call");
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages.texts(), QStringList { c.message });
        EXPECT_EQ(platform::windows::isLoaded("frmMovieData"), !c.closes);
        // The categories window is told to hide its data just when this window stays open, and
        // then exactly once.
        EXPECT_EQ(RecordingCat::hidden, c.closes ? 0 : 1);
    }
}

TEST_F(FrameTest, AnUnreadablePlaylistIsTrappedAtLoad)
{
    store().SoftwareName = QStringLiteral("Keldra 3");
    // The file must exist before open(), because the playlist is read during the load. Its content
    // is plain filler that does not form valid records.
    root.writeFile(kData + QStringLiteral("\\PlayList.Ref"), QByteArray(712, 'x'));
    open();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(messages.texts().isEmpty());
    // Only the last message and its beginning are compared, so earlier messages do not matter, nor
    // does the rest of the text.
    EXPECT_TRUE(messages.texts().last().startsWith("Error when loading Playlist... \r"));
    EXPECT_FALSE(platform::windows::isLoaded("frmMovieData"));
}

TEST_F(FrameTest, ConsoleTabSwitchShowsTheRightPanels)
{
    struct Case {
        int timeBased;
        int tab;
        bool schedule, categories;
    };
    // The schedule shows for one combination only, time-based playout on tab 1. Tabs 2 and 3 show
    // neither panel, and tab 0 shows the categories in both modes.
    const Case cases[] = { { 0, 0, false, true }, { 0, 1, false, true }, { 0, 2, false, false },
        { 0, 3, false, false }, { 1, 1, true, false }, { 1, 0, false, true },
        { 1, 2, false, false } };
    for (const Case &c : cases) {
        prepare();
        frmMovieData *w = open();
        // Changed after the load, so the panels must follow the setting at the moment of the tab
        // switch and not the one found at load.
        store().TimeBasedPlayout = uint8_t(c.timeBased);
        // The load leaves some tabs disabled, so they are enabled before being chosen.
        for (int t = 0; t < 4; ++t)
            w->SSTab2->setTabEnabled(t, true);
        // The tab widget signals only a change of tab. Going to another tab first makes sure that
        // the next line is a real change, even for the tab that was already open.
        w->SSTab2->setCurrentIndex(c.tab == 0 ? 1 : 0);
        w->SSTab2->setCurrentIndex(c.tab);
        EXPECT_EQ(shown(w, w->Picture16), c.schedule) << c.timeBased << c.tab;
        EXPECT_EQ(shown(w, w->MediaBrowser1->SSTab1), c.categories) << c.timeBased << c.tab;
    }
    // The two view buttons.
    frmMovieData *w = platform::windows::find("frmMovieData") ? qobject_cast<frmMovieData *>(
                          platform::windows::find("frmMovieData"))
                                                             : open();
    // The last case left the window on tab 2 with both panels hidden, so the buttons have to bring
    // up their panel from there, each hiding the other one.
    w->Command43->click();
    EXPECT_TRUE(shown(w, w->Picture16));
    EXPECT_FALSE(shown(w, w->MediaBrowser1->SSTab1));
    w->Command42->click();
    EXPECT_FALSE(shown(w, w->Picture16));
    EXPECT_TRUE(shown(w, w->MediaBrowser1->SSTab1));
}

// At the window's own size the console takes the room its shown tab needs, so the grid shows
// rows; the notice under the bar comes and goes without moving anything above it.
TEST_F(FrameTest, TheGridHasTheRoomTheConsoleDoesNotUseAndTheNoticeMovesNothing)
{
    store().KeldraEdition = 1;
    frmMovieData *w = open();
    w->show();
    QCoreApplication::processEvents();
    // A change of the layout may ask for another.
    const auto settle = [] {
        // Layout requests are only posted, so they are delivered by hand. The fixed number of
        // rounds keeps layouts that go on asking from looping for ever.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    // The heading row, on the header, and the rows under it.
    const auto rowsShown = [w, settle] {
        settle();
        // Whole rows only: with a viewport of 250 pixels and rows of 24 the division gives 10,
        // plus the heading makes 11.
        return 1
            + w->FlexG->viewport()->height() / w->FlexG->verticalHeader()->defaultSectionSize();
    };
    w->SSTab2->setCurrentIndex(1);
    // Kept as the yardstick: the live tab must leave fewer rows, and coming back must give at
    // least as many again.
    const int playListRows = rowsShown();
    EXPECT_GE(playListRows, 10);
    EXPECT_LT(w->SSTab2->height(), 200);
    // The live tab needs more; back on the play list the rows come back.
    w->SSTab2->setCurrentIndex(0);
    EXPECT_LT(rowsShown(), playListRows);
    w->SSTab2->setCurrentIndex(1);
    EXPECT_GE(rowsShown(), playListRows);

    const auto where = [w, settle] {
        settle();
        // The position is taken in window coordinates, so a shift of any panel between the button
        // and the window shows as well. The grid height catches a grid that gives up room without
        // moving.
        return std::make_pair(w->cmdAdd->mapTo(w, QPoint()), w->FlexG->height());
    };
    const auto before = where();
    // Two lines, so that a notice taller than a single line is covered too.
    w->lblOutputScreen->setText(QStringLiteral("first line\nsecond line"));
    w->lblOutputScreen->show();
    EXPECT_EQ(where(), before);
    w->lblOutputScreen->hide();
    EXPECT_EQ(where(), before);
}

TEST_F(FrameTest, LiveFolderBrowserStartsOnDriveCAndHandsItsVideoToTheLiveView)
{
    root.makeDrive('D');
    // The text file lies beside a video to prove that the list is filtered. D: gets videos only
    // inside a folder, so its root must list none.
    for (const char *file : { "C:\\a.mpg", "C:\\b.txt", "D:\\Clips\\x.mpg", "D:\\Clips\\y.avi" })
        root.writeFile(QString::fromLatin1(file), QByteArray());
    root.makeDrive('E');
    // Set before the window is loaded, so that the video list starts with this filter.
    store().MediaFilter = QStringLiteral("*.mpg;*.avi");
    frmMovieData *w = open();
    auto *drive = w->findChild<DriveListBox *>("Drive1");
    auto *folders = w->findChild<DirListBox *>("Dir1");
    auto *videos = w->findChild<FileListBox *>("FileVideo");
    ASSERT_TRUE(drive && folders && videos);
    const auto names = [](const QListWidget *list) {
        QStringList all;
        for (int row = 0; row < list->count(); ++row)
            all << list->item(row)->text();
        return all;
    };
    // C: is there from the start, and D: and E: were made above.
    EXPECT_EQ(drive->count(), 3);
    EXPECT_EQ(drive->Drive(), "C:");
    EXPECT_EQ(folders->Path(), "C:\\");
    EXPECT_EQ(videos->Path, "C:\\");
    EXPECT_EQ(names(videos), QStringList { "a.mpg" });

    // Another drive opens its root; a double-click on a folder opens it.
    drive->setCurrentIndex(drive->findText("D:"));
    EXPECT_EQ(folders->Path(), "D:\\");
    // The root of D: holds only the Clips folder, so the video list is emptied and keeps nothing
    // from C:.
    EXPECT_TRUE(names(videos).isEmpty());
    const QList<QTreeWidgetItem *> clips
        = folders->findItems("Clips", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(clips.size(), 1);
    // The signal is emitted directly in place of a real double-click.
    emit folders->itemActivated(clips.first(), 0);
    EXPECT_EQ(folders->Path(), "D:\\Clips");
    EXPECT_EQ(names(videos), (QStringList { "x.mpg", "y.avi" }));

    videos->setCurrentRow(1);
    // Row 1 is y.avi. The panel must receive the full path, the folder joined with the name, and
    // not just the listed name.
    emit videos->itemDoubleClicked(videos->item(1));
    auto *live = w->findChild<LiveVideoPanel *>();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->LiveOverlayVideoFile, "D:\\Clips\\y.avi");

    // A drive gone since the list was read is not taken; the folders stay.
    QDir(root.native("E:\\")).removeRecursively();
    // The box still lists E:, so the choice itself succeeds. The refusal has to put both the drive
    // and the shown text back to D:, or the box would disagree with the folders.
    drive->setCurrentIndex(drive->findText("E:"));
    EXPECT_EQ(drive->Drive(), "D:");
    EXPECT_EQ(drive->currentText(), "D:");
    EXPECT_EQ(folders->Path(), "D:\\Clips");
}

TEST_F(FrameTest, SmallHandlers)
{
    frmMovieData *w = open();
    // Shown explicitly first, so that the check cannot pass merely because the panel was hidden
    // from the start.
    w->PictureCover->show();
    w->Label19_Click();
    EXPECT_FALSE(shown(w, w->PictureCover));
}

} // namespace

#include "working_window_frame_test.moc"
