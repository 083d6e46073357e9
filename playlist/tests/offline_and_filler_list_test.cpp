/*
 * Exercises the two side windows of the playlist window: the offline list, which takes over as the
 * target of Add and Clear while it is open, and the filler list, which shows an order of files
 * passed to it. The tests reach both through the window registry by name and cast the result, so a
 * window that was not loaded stops the test at an ASSERT. Both grids hold rows in the offline
 * tests, so a change to the wrong one shows up. The registry outlasts a single test, hence the
 * unloading in TearDown.
 */
#include "playlist_fixture.h"
#include "test_clip.h"

#include "core/frmYesNo.h"
#include "playlist/frmNewPlaylist.h"
#include "playlist/frmRandomList.h"
#include "playlist/media_browser.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

class OfflineListTest : public PlaylistWindowTest {
protected:
    void TearDown() override
    {
        // These go before the base class unloads frmMovieData, so the side windows are gone while
        // the main window still exists.
        for (const char *name : { "frmNewPlaylist", "frmRandomList", "frmYesNo" })
            platform::windows::unload(name);
        PlaylistWindowTest::TearDown();
    }
};

TEST_F(OfflineListTest, RowsStayOfflineAndEveryCloseGivesSaveBack)
{
    root.writeFile(kRunning, "");
    // Pass 0 uses the window's own button, pass 1 close(), and pass 2 the registry's unload. Each
    // must hand the grid back.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        frmMovieData *w = open();
        fill(w, { { "t", "main.avi", "10", "1" } });
        w->cmdNewPL->click();
        auto *offline = qobject_cast<frmNewPlaylist *>(platform::windows::find("frmNewPlaylist"));
        ASSERT_NE(offline, nullptr);
        EXPECT_EQ(w->OfflinePlaylistMode, 1);
        EXPECT_FALSE(w->cmdSave->isEnabled());
        EXPECT_EQ(w->targetGrid(), offline->FlexG);
        // Row 0 holds the headings, so this checks that the offline grid has its own.
        EXPECT_FALSE(grid_cells::text(offline->FlexG, 0, PlaylistColumn::File).isEmpty());

        w->lblSelectedfile_Caption = "new.avi";
        w->hotcat = 1;
        w->lblMovDurn->setText("20");
        // A click() on a disabled button does nothing in Qt, so the button is enabled by hand
        // where no file was opened to do it.
        w->cmdAdd->setEnabled(true);
        w->cmdAdd->click();
        EXPECT_EQ(column(offline->FlexG, PlaylistColumn::File), QStringList { "new.avi" });
        EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), QStringList { "main.avi" });

        if (way == 0)
            offline->Command1->click();
        else if (way == 1)
            offline->close();
        else
            platform::windows::unload("frmNewPlaylist");
        EXPECT_EQ(w->OfflinePlaylistMode, 0);
        EXPECT_TRUE(w->cmdSave->isEnabled());
        EXPECT_EQ(root.readFile(kRunning), "");
        // Deletions posted with deleteLater wait for an event loop, which does not run here.
        // Flushing them keeps one pass's window from lingering into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OfflineListTest, ClearAsksAndNoKeepsTheRows)
{
    frmMovieData *w = open();
    w->cmdNewPL->click();
    auto *offline = qobject_cast<frmNewPlaylist *>(platform::windows::find("frmNewPlaylist"));
    ASSERT_NE(offline, nullptr);
    fill(w, { { "t", "main.avi", "10", "1" } });
    // Two rows are the heading and one item.
    offline->FlexG->setRowCount(2);
    grid_cells::setText(offline->FlexG, 1, PlaylistColumn::File, "off.avi");
    w->cmdClear->click();
    auto *question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->lblInstruction->text(), "Clear Offline List?");
    // The question does not hold up the test: the click returns with both windows open, and the
    // answer comes from a later click.
    EXPECT_TRUE(offline->isVisible());
    question->Command2->click();
    EXPECT_EQ(column(offline->FlexG, PlaylistColumn::File), QStringList { "off.avi" });

    w->cmdClear->click();
    question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
    ASSERT_NE(question, nullptr);
    question->Command1->click();
    // Yes leaves just the heading row in the offline grid, and the main grid keeps its item.
    EXPECT_EQ(offline->FlexG->rowCount(), 1);
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), QStringList { "main.avi" });
}

TEST_F(OfflineListTest, FillerListShowsTheOrderAndRandomizeNeedsASession)
{
    frmMovieData *w = open();
    // The call loads the window and fills its list without showing it.
    platform::windows::call("frmRandomList", "showOrder",
        { QStringList { "b.avi", "a.avi" }, QString("C:\\Fillers") });
    auto *list = qobject_cast<frmRandomList *>(platform::windows::find("frmRandomList"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    ASSERT_EQ(list->List1->count(), 2);
    EXPECT_EQ(list->List1->item(0)->text(), "b.avi");

    // All Formats takes the window over; showing it as the filler list (the console's Random
    // button) gives it back.
    w->MediaBrowser1->cmdViewAllFormats_Click();
    EXPECT_EQ(list->windowTitle(), "All Format List");
    EXPECT_TRUE(list->cmdRandomize->isHidden());
    platform::windows::call("frmRandomList", "showAsFillerList");
    EXPECT_EQ(list->windowTitle(), "Current Filler Random List");
    EXPECT_FALSE(list->cmdRandomize->isHidden());
    EXPECT_TRUE(list->isVisible());

    // A known order is put back first, so that the check on the first item can tell whether the
    // click moved anything.
    list->List1->clear();
    list->List1->addItems({ "b.avi", "a.avi" });
    list->cmdRandomize->click();
    EXPECT_EQ(messages.texts().size(), 1);
    // With frmPlay not loaded, Randomize gives one message and leaves the order alone.
    EXPECT_FALSE(platform::windows::isLoaded("frmPlay"));
    EXPECT_EQ(list->List1->item(0)->text(), "b.avi");
    // This button only hides the window. It stays loaded, and so does its list.
    list->Command1->click();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(platform::windows::isLoaded("frmRandomList"));
}

TEST_F(OfflineListTest, DecoderCheckOpensABareNameFromTheFillerFolder)
{
    if (makeClip(root.native("C:\\Fillers\\f.avi"), 1).isEmpty())
        FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";
    open();
    platform::windows::call("frmRandomList", "showOrder",
        { QStringList { "f.avi", "missing.avi" }, QString("C:\\Fillers") });
    auto *list = qobject_cast<frmRandomList *>(platform::windows::find("frmRandomList"));
    ASSERT_NE(list, nullptr);
    // A list widget has no heading row, so its first file is row 0, unlike the grids, where items
    // start at 1.
    list->List1->setCurrentRow(0);
    list->List1_DblClick();
    EXPECT_EQ(list->Label2->text(), "AVI");
    EXPECT_TRUE(list->Label1->text().startsWith(" | ")) << list->Label1->text().toStdString();
    EXPECT_FALSE(list->Label1->text().contains("f.avi"));
    EXPECT_TRUE(messages.all().isEmpty());

    list->List1->setCurrentRow(1);
    list->List1_DblClick();
    // The message starts with the folder from showOrder joined to the bare name, which shows where
    // the file was looked for.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().at(0).startsWith("C:\\Fillers\\missing.avi"));
}

} // namespace
