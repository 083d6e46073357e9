/*
 * Drives the movie wizard window from the choice of a folder to the playlist file it leaves on
 * disk. SetUp puts the category folders and the media filter in the settings, and each test then
 * lays out its files before open() and wizard() bring up the windows. From there choose() picks a
 * category and a folder, run() steps the writing loop by hand, and listRecords() reads the result
 * back. The order matters, because the create button works only once a folder with matching files
 * is chosen.
 */
#include "playlist_fixture.h"
#include "test_clip.h"

#include "core/playlist_record.h"
#include "playlist/file_list_box.h"
#include "playlist/frmAMovieWiz.h"
#include "playlist/frmTBPLOpen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// The list takes its name from the chosen folder, so this path holds only for runs that choose
// Action.
constexpr const char *kList = "C:\\Kelvane\\Data\\playlists\\movies\\Action.ref";

class MovieWizardTest : public PlaylistWindowTest {
protected:
    void SetUp() override
    {
        PlaylistWindowTest::SetUp();
        SettingsStore &s = store();
        // Slot 2 is reached through choose() with position 2. Slot 10 is the one the wizard shows
        // when it loads, and AdPath answers to position 11.
        s.VideoPath[2] = "C:\\Films";
        s.VideoPath[10] = "C:\\Fillers";
        s.AdPath = "C:\\Ads";
        s.MediaFilter = "*.AVI;*.MPG;*.TS";
    }

    // Windows are looked up by name outside the fixture, so they are unloaded here, before the
    // base class tears down what they were opened on.
    void TearDown() override
    {
        for (const char *name : { "frmAMovieWiz", "frmTBPLOpen" })
            platform::windows::unload(name);
        PlaylistWindowTest::TearDown();
    }

    frmAMovieWiz *wizard()
    {
        return qobject_cast<frmAMovieWiz *>(platform::windows::load("frmAMovieWiz"));
    }

    // Positions count from 1 and combo rows from 0, so position 2 is index 1. The click handlers
    // are called directly after each selection. A failed ASSERT leaves only this helper, and the
    // calling test carries on after it.
    static void choose(frmAMovieWiz *z, int position, const QString &folder)
    {
        z->Combo1->setCurrentIndex(position - 1);
        z->Combo1_Click();
        const auto found = z->List1->findItems(folder, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << folder.toStdString();
        z->List1->setCurrentItem(found.first());
        z->List1_Click();
    }

    // Needs an enabled cmdCreate, since click() does nothing on a disabled button. The ticks are
    // called directly instead of waiting for the event loop, and the guard of 20 ends a run whose
    // timer never stops. A folder that needs more ticks than that would be cut short here.
    static void run(frmAMovieWiz *z)
    {
        z->cmdCreate->click();
        for (int guard = 0; guard < 20 && z->Timer1->isActive(); ++guard)
            z->Timer1_Timer();
    }

    static QList<PlaylistRecord> listRecords()
    {
        QList<PlaylistRecord> records;
        EXPECT_TRUE(readPlaylistFile(kList, records));
        return records;
    }
};

TEST_F(MovieWizardTest, ListsSubFoldersAndMediaFiles)
{
    // One byte is enough here, because listing goes by name and no clip is measured. clipmpg has
    // no dot and is still expected in the list, and the lower-case endings must match the
    // upper-case filter.
    for (const char *file : { "C:\\Films\\Action\\b.avi", "C:\\Films\\Action\\clipmpg",
             "C:\\Films\\Action\\x.ts", "C:\\Films\\Action\\notes.txt", "C:\\Films\\.hidden\\a.avi",
             "C:\\Films\\Empty\\readme.doc", "C:\\Fillers\\Ten\\a.avi", "C:\\Ads\\Spots\\a.avi" })
        root.writeFile(file, "x");
    open();
    frmAMovieWiz *z = wizard();
    ASSERT_NE(z, nullptr);
    // Before a category is picked, the folders of slot 10 are shown but cannot be chosen.
    EXPECT_FALSE(z->List1->isEnabled());
    EXPECT_EQ(z->lblPath->text(), "C:\\Fillers\\");
    ASSERT_EQ(z->List1->count(), 1);
    EXPECT_EQ(z->List1->item(0)->text(), "Ten");

    choose(z, 2, "Action");
    EXPECT_TRUE(z->List1->isEnabled());
    EXPECT_EQ(z->lblMultiCat->text(), "2");
    EXPECT_EQ(z->List1->count(), 2); // the dot folder is left out
    QStringList files;
    for (int i = 0; i < z->List2->count(); ++i)
        files << z->List2->item(i)->text();
    EXPECT_EQ(files, (QStringList { "b.avi", "clipmpg", "x.ts" }));
    EXPECT_TRUE(z->cmdCreate->isEnabled());

    // Moving and removing change only the list.
    z->List2->setCurrentRow(0);
    z->List2_Click();
    z->UpDown1_DownClick();
    EXPECT_EQ(z->List2->item(1)->text(), "b.avi");
    z->UpDown1_DownClick();
    z->UpDown1_DownClick(); // the last stays last
    EXPECT_EQ(z->List2->item(2)->text(), "b.avi");
    z->UpDown1_UpClick();
    EXPECT_EQ(z->List2->item(1)->text(), "b.avi");
    z->cmdRemove->click();
    EXPECT_EQ(z->List2->count(), 2);
    EXPECT_TRUE(QFile::exists(root.native("C:\\Films\\Action\\b.avi")));

    // The only file in this folder is a .doc, which the filter rejects, so there is nothing to
    // create a list from.
    choose(z, 2, "Empty");
    EXPECT_FALSE(z->cmdCreate->isEnabled());

    choose(z, 11, "Spots");
    EXPECT_EQ(z->lblMultiCat->text(), "11");
}

TEST_F(MovieWizardTest, WritesOneRecordPerFileAndReplacesAnOlderLongerList)
{
    if (makeClip(root.native("C:\\Films\\Action\\a.avi"), 2).isEmpty()
        || makeClip(root.native("C:\\Films\\Action\\b.avi"), 1).isEmpty())
        FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";
    // Five old records against two new ones: if the file were overwritten without being cut to
    // length, old.avi records would remain at its end and the count below would not be 2.
    QList<PlaylistRecord> older(5);
    for (PlaylistRecord &r : older)
        r.File = "old.avi";
    QDir().mkpath(root.native("C:\\Kelvane\\Data\\playlists\\movies"));
    ASSERT_TRUE(writePlaylistFile(kList, older));

    open();
    frmAMovieWiz *z = wizard();
    choose(z, 2, "Action");
    z->chkShowTitle->setChecked(true);
    z->chkShowComing->setChecked(true);
    run(z);
    EXPECT_EQ(z->lblStatus->text(), "Created Playlist : Action");
    EXPECT_TRUE(z->cmdExit->isEnabled());
    EXPECT_FALSE(z->cmdCreate->isEnabled());
    EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();

    const QList<PlaylistRecord> records = listRecords();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].Time.trimmed(), "00:00:00");
    // The stored name is relative to the category folder: C:\Films is dropped and the subfolder
    // Action stays.
    EXPECT_EQ(records[0].File.trimmed(), "Action\\a.avi");
    // The stored length is one second more than the clip was made with: 2 gives 3 here, and 1
    // gives 2 for b.avi.
    EXPECT_EQ(records[0].Duration, 3);
    EXPECT_EQ(records[0].To, 7);
    EXPECT_EQ(records[0].CAT, 2);
    EXPECT_EQ(records[1].File.trimmed(), "Action\\b.avi");
    EXPECT_EQ(records[1].Duration, 2);
    for (const PlaylistRecord &r : records) {
        EXPECT_EQ(r.VDOT, 1);
        EXPECT_EQ(r.BLNK, 0);
        EXPECT_EQ(r.From, 0);
    }
    // With both boxes ticked, the first of the two records carries the mark and the last, which
    // has nothing after it, does not.
    EXPECT_EQ(records[0].COMT, 1);
    EXPECT_EQ(records[1].COMT, 0);

    // The list opens into the grid like any named list.
    frmMovieData *w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    auto *openList = qobject_cast<frmTBPLOpen *>(platform::windows::load("frmTBPLOpen"));
    ASSERT_EQ(openList->File1->count(), 1);
    openList->File1->setCurrentRow(0);
    // Setting the row from code is not a click, so the signal is emitted by hand to make the
    // window take up the choice.
    emit openList->File1->Click();
    openList->Command1->click();
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), (QStringList { "Action\\a.avi", "Action\\b.avi" }));
}

TEST_F(MovieWizardTest, AFailingFileEndsTheRunWithAPartialList)
{
    if (makeClip(root.native("C:\\Films\\Action\\a.avi"), 1).isEmpty())
        FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";
    // The ending passes the filter, so this file is listed and the failure comes only when the run
    // reaches it.
    root.writeFile("C:\\Films\\Action\\b.avi", "no video here");
    if (makeClip(root.native("C:\\Films\\Action\\c.avi"), 1).isEmpty())
        FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";
    open();
    frmAMovieWiz *z = wizard();
    choose(z, 2, "Action");
    run(z);
    EXPECT_EQ(messages.texts(), QStringList { "Some files in this folder could not be loaded... "
                                              "\r\nPlease check the files again..." });
    EXPECT_FALSE(z->Timer1->isActive());
    EXPECT_TRUE(z->cmdExit->isEnabled());
    EXPECT_TRUE(z->List1->isEnabled());
    EXPECT_FALSE(z->cmdCreate->isEnabled());
    const QList<PlaylistRecord> records = listRecords();
    // c.avi is a good clip placed after the bad one, so a single record shows that the run stopped
    // at b.avi and did not skip it.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].File.trimmed(), "Action\\a.avi");
}

} // namespace
