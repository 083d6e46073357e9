#include "playlist_fixture.h"
#include "test_clip.h"

#include "core/playlist_record.h"
#include "playlist/file_list_box.h"
#include "playlist/media_browser.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using PlaylistAddEndToEnd = PlaylistWindowTest;

TEST_F(PlaylistAddEndToEnd, AClipDoubleClickedInTheBrowserIsAddedAndSaved)
{
    SettingsStore &s = store();
    s.VideoPath[1] = "C:\\Clips";
    s.MediaFilter = "*.AVI;*.MPG";
    s.MagicBar1Top = 10;
    if (makeClip(root.native("C:\\Clips\\clip.avi"), 3).isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 cannot make a clip here";

    frmMovieData *w = open();
    w->show();
    FileListBox *list = w->MediaBrowser1->FileForTab[0];
    ASSERT_EQ(list->count(), 1);
    ASSERT_EQ(w->MediaBrowser1->SSTab1->currentIndex(), 0);
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    const QRect item = list->visualItemRect(list->item(0));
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
    w->cmdSave->click();

    QList<PlaylistRecord> rows;
    ASSERT_TRUE(readPlaylistFile(kRunning, rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Time.trimmed(), "14/12/2026 06:00:00");
    EXPECT_EQ(rows[0].File.trimmed(), "clip.avi");
    EXPECT_EQ(rows[0].Duration, 3);
    EXPECT_EQ(rows[0].CAT, 1);
    EXPECT_EQ(rows[0].BLNK, 0);
    EXPECT_EQ(rows[0].From, 0.0);
    EXPECT_EQ(rows[0].To, 4.0);
    EXPECT_EQ(rows[0].GBARS.trimmed().left(4), "0010");
    EXPECT_EQ(root.readFile(kBackup), root.readFile(kRunning));
}
