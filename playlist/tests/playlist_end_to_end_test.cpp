/*
 * Runs whole editing sessions through the window with real clips made on the spot, then reads the
 * running playlist file back and compares its records. A clip goes from the browser's file list
 * through the player, which finds its length, to Add, to the grid and at last to the file. Opening
 * a clip may finish later than the click that started it, so Add has to wait for that. Row numbers
 * in the second test depend on the steps before them, so the order of its edits matters.
 */
#include "playlist_fixture.h"
#include "test_clip.h"

#include "core/playlist_record.h"
#include "player/Pexor.h"
#include "playlist/file_list_box.h"
#include "playlist/frmBlank.h"
#include "playlist/frmNewPlayTime.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid.h"
#include "playlist/up_down.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using PlaylistAddEndToEnd = PlaylistWindowTest;

TEST_F(PlaylistAddEndToEnd, AClipDoubleClickedInTheBrowserIsAddedAndSaved)
{
    SettingsStore &s = store();
    // Entry 1 of the paths feeds the browser's first tab, FileForTab[0], and its files get
    // category 1.
    s.VideoPath[1] = "C:\\Clips";
    s.MediaFilter = "*.AVI;*.MPG";
    s.MagicBar1Top = 10;
    if (makeClip(root.native("C:\\Clips\\clip.avi"), 3).isEmpty())
        FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";

    frmMovieData *w = open();
    // Shown so that the list has a layout, since the clicks below are aimed at an item's
    // rectangle.
    w->show();
    FileListBox *list = w->MediaBrowser1->FileForTab[0];
    ASSERT_EQ(list->count(), 1);
    ASSERT_EQ(w->MediaBrowser1->SSTab1->currentIndex(), 0);
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    const QRect item = list->visualItemRect(list->item(0));
    // A list widget receives its mouse events on the viewport, and visualItemRect() is given in
    // the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_TRUE(w->cmdAdd->isEnabled()) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(w->lblSelectedfile_Caption, "clip.avi");
    EXPECT_EQ(w->lblMovDurn->text(), "3");
    EXPECT_EQ(w->hotcat, 1);
    EXPECT_TRUE(w->Label31->text().endsWith("CLIP.AVI (00:00:03)"))
        << w->Label31->text().toStdString();
    EXPECT_EQ(w->lblExtension->text(), "AVI");

    w->cmdAdd->click();
    // Add changes the grid alone, so the file has to be written by Save.
    w->cmdSave->click();

    QList<PlaylistRecord> rows;
    ASSERT_TRUE(readPlaylistFile(kRunning, rows));
    ASSERT_EQ(rows.size(), 1);
    // The load shows the present moment as the empty list's end, so the clip starts now.
    EXPECT_EQ(rows[0].Time.trimmed(), "14/12/2026 09:30:00");
    EXPECT_EQ(rows[0].File.trimmed(), "clip.avi");
    EXPECT_EQ(rows[0].Duration, 3);
    EXPECT_EQ(rows[0].CAT, 1);
    EXPECT_EQ(rows[0].BLNK, 0);
    EXPECT_EQ(rows[0].From, 0.0);
    // The out point is one second past the clip's 3 seconds.
    EXPECT_EQ(rows[0].To, 4.0);
    EXPECT_EQ(rows[0].GBARS.trimmed().left(4), "0010");
    // Saving leaves a backup with the same bytes as the running file.
    EXPECT_EQ(root.readFile(kBackup), root.readFile(kRunning));
}

TEST_F(PlaylistAddEndToEnd, ClipsABlankAFixedTimeDeletionAndAMoveSavedRecordByRecord)
{
    SettingsStore &s = store();
    s.VideoPath[1] = "C:\\Clips";
    s.MediaFilter = "*.AVI";
    s.VersionYear = "2026";
    for (const auto &[name, seconds] : { std::pair { "a.avi", 2 }, std::pair { "b.avi", 3 },
             std::pair { "c.avi", 4 } }) {
        if (makeClip(root.native(QString("C:\\Clips\\") + name), seconds).isEmpty())
            FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";
    }
    frmMovieData *w = open();
    w->show();
    FileListBox *list = w->MediaBrowser1->FileForTab[0];
    ASSERT_EQ(list->count(), 3);
    for (int row = 0; row < 3; ++row) {
        // The spy is set up before the double click, so a signal sent during the call itself is
        // counted too.
        QSignalSpy opened(w->MediaBrowser1->PexorLoad, &Pexor::OpenComplete);
        list->setCurrentRow(row);
        w->MediaBrowser1->FileForTab_DblClick(0);
        // wait() reports only signals that arrive after it starts, so the count is checked first.
        // Otherwise a clip that opened at once would run into the 20 second limit.
        ASSERT_TRUE(opened.count() > 0 || opened.wait(20000));
        // Delivers events the opening has queued before Add reads the chosen item.
        QCoreApplication::processEvents();
        w->cmdAdd->click();
    }
    w->cmdBlank->click();
    auto *blank = qobject_cast<frmBlank *>(platform::windows::find("frmBlank"));
    ASSERT_TRUE(blank);
    blank->txtMins->setText("1");
    blank->cmdOK->click();
    w->cmdAdd->click();
    // Times the rows anew from the 060000 start: a.avi at 06:00:00, b.avi at 06:00:02 and c.avi at
    // 06:00:05.
    w->grid().cmdRecalculate_Click();
    ASSERT_EQ(column(w->FlexG, PlaylistColumn::File),
        (QStringList { "a.avi", "b.avi", "c.avi", "BLANK" }));

    // c.avi fixed at 06:10: a filler fills the gap after b.avi (06:00:02 + 3 s).
    grid_cells::setCurrent(w->FlexG, 3, 0);
    w->mnuOptions->findChild<QAction *>("mnuFixTime")->trigger();
    auto *fix = qobject_cast<frmNewPlayTime *>(platform::windows::find("frmNewPlayTime"));
    ASSERT_TRUE(fix);
    fix->Text1->setText("06");
    fix->Text2->setText("10");
    fix->Command1->click();
    // The filler is now row 3 and c.avi row 4. It lasts from 06:00:05 to 06:10:00, which is 595
    // seconds.
    ASSERT_EQ(grid_cells::text(w->FlexG, 3, PlaylistColumn::Duration), "595");

    // b.avi deleted: the filler takes its time over; then the blank moves above c.avi.
    w->LabelFrom->setText("2");
    // Both ends at 2 mark a range of one row, b.avi.
    w->LabelTo->setText("2");
    w->Command9->click();
    // With b.avi gone the rows are a.avi, the filler, c.avi and the blank, so the blank is row 4.
    grid_cells::setCurrent(w->FlexG, 4, 0);
    w->UpDown4->upButton->click();
    w->grid().cmdRecalculate_Click();

    QList<PlaylistRecord> rows;
    ASSERT_TRUE(readPlaylistFile(kRunning, rows));
    ASSERT_EQ(rows.size(), 4);
    struct Expected {
        const char *time, *file;
        int16_t duration, cat;
        uint8_t blnk;
    };
    // The filler has taken over b.avi's 3 seconds, 595 + 3 = 598, and so still ends at 06:10:00.
    // The blank's one minute then pushes c.avi to 06:11:00, past the time it was fixed at.
    const Expected expected[] = {
        { "14/12/2026 06:00:00", "a.avi", 2, 1, 0 },
        { "14/12/2026 06:00:02", "FILLER - Select", 598, 10, 0 },
        { "14/12/2026 06:10:00", "BLANK", 60, 99, 1 },
        { "14/12/2026 06:11:00", "c.avi", 4, 1, 0 },
    };
    for (int i = 0; i < 4; ++i) {
        // Counts from 1 so that the trace matches the grid's row numbers.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(rows[i].Time.trimmed(), expected[i].time);
        EXPECT_EQ(rows[i].File.trimmed(), expected[i].file);
        EXPECT_EQ(rows[i].Duration, expected[i].duration);
        EXPECT_EQ(rows[i].CAT, expected[i].cat);
        EXPECT_EQ(rows[i].BLNK, expected[i].blnk);
    }
}
