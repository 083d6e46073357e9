/*
 * Covers the window that adds several clips at once to a playlist grid. pickAndRun() does the
 * whole trip: category, selected files, the waiting list, then one of two buttons that append the
 * clips or insert them at the current row, with the timer loop writing them. Added rows carry
 * MULTI in place of a start time until the window is closed with Command3, which works out the
 * times. The rows go to the main grid, or to the offline one once that window is open.
 */
#include "playlist_fixture.h"
#include "test_clip.h"

#include "core/playlist_record.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMultiFileSelector.h"
#include "playlist/frmNewPlaylist.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

class MultiFileTest : public PlaylistWindowTest {
protected:
    void SetUp() override
    {
        PlaylistWindowTest::SetUp();
        SettingsStore &s = store();
        // The folder and the name share slot 2, which is row 1 of the combo and reads "Category 2
        // - Songs".
        s.VideoPath[2] = "C:\\Clips";
        s.catName[2] = "Songs";
        s.MediaFilter = "*.AVI;*.MPG";
    }

    void TearDown() override
    {
        for (const char *name : { "frmMultiFileSelector", "frmNewPlaylist" })
            platform::windows::unload(name);
        PlaylistWindowTest::TearDown();
    }

    // Takes pairs of file name and length in seconds. It stops at the first clip that cannot be
    // made and returns false, leaving the caller to fail the test.
    bool makeClips(std::initializer_list<std::pair<const char *, int>> clips)
    {
        for (const auto &[name, seconds] : clips)
            if (makeClip(root.native(QString("C:\\Clips\\") + name), seconds).isEmpty())
                return false;
        return true;
    }

    frmMultiFileSelector *selector()
    {
        return qobject_cast<frmMultiFileSelector *>(platform::windows::load("frmMultiFileSelector"));
    }

    // Chooses category 2, selects the names and runs every tick of the writing loop.
    static void pickAndRun(frmMultiFileSelector *m, const QStringList &names, int done)
    {
        m->Combo1->setCurrentIndex(1);
        m->Combo1_Click();
        // Each row is set or cleared, so a selection left by an earlier run does not leak into
        // this one. Rows are visited in File1's order, not that of names, and a name missing from
        // File1 is passed over without a word.
        for (int row = 0; row < m->File1->count(); ++row)
            m->File1->item(row)->setSelected(names.contains(m->File1->fileName(row)));
        m->Command1->click();
        // Index 0 appends at the end of the grid, and index 1 inserts at its current row.
        m->cmdDone[done]->click();
        for (int guard = 0; guard < 20 && m->Timer1->isActive(); ++guard)
            m->Timer1_Timer();
    }
};

TEST_F(MultiFileTest, RowsOfTheTableAndTheToRule)
{
    // The length is the whole seconds plus one, not a rounding up: 0.3 gives 1, and an exact 125.0
    // still gives 126. The To column is that same number as a clock time, so 126 becomes 00:02:06.
    EXPECT_EQ(frmMultiFileSelector::multiRow("a.avi", 0.3, "2", "00100204"),
        (QStringList { "MULTI", "a.avi", "1", "2", "0", "0", "0", "00:00:00", "00:00:01", "",
            "00100204" }));
    EXPECT_EQ(frmMultiFileSelector::multiRow("b.avi", 125.0, "0", "").mid(2, 1).value(0), "126");
    EXPECT_EQ(frmMultiFileSelector::multiRow("b.avi", 125.0, "0", "").value(8), "00:02:06");
}

TEST_F(MultiFileTest, SelectingLocksTheCategoryAndRemovingFreesIt)
{
    root.writeFile("C:\\Clips\\x.avi", "x");
    root.writeFile("C:\\Clips\\y.mpg", "x");
    open();
    frmMultiFileSelector *m = selector();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Combo1->itemText(1), "Category 2 - Songs");
    EXPECT_EQ(m->Combo1->count(), 11);
    m->Combo1->setCurrentIndex(1);
    m->Combo1_Click();
    EXPECT_EQ(m->lblMultiCat->text(), "2");
    ASSERT_EQ(m->File1->count(), 2);
    m->File1->item(0)->setSelected(true);
    m->Command1->click();
    m->Command1->click(); // twice is listed twice
    EXPECT_EQ(m->List1->count(), 2);
    EXPECT_FALSE(m->Combo1->isEnabled());
    EXPECT_TRUE(m->cmdDone[0]->isEnabled());
    m->List1->setCurrentRow(0);
    m->List1_Click();
    // Only one of the two equal entries goes, so removal works on the chosen row and not on the
    // name.
    m->Command5->click();
    EXPECT_FALSE(m->Command5->isEnabled());
    EXPECT_EQ(m->List1->count(), 1);
    // Emptying the list is what releases the category and takes the done buttons away again.
    m->Command2->click();
    EXPECT_TRUE(m->Combo1->isEnabled());
    EXPECT_FALSE(m->cmdDone[1]->isEnabled());

    // A folder that is not there keeps the list on the last one, silently.
    store().VideoPath[3] = "C:\\Gone";
    m->Combo1->setCurrentIndex(2);
    m->Combo1_Click();
    EXPECT_EQ(m->lblMultiCat->text(), "3");
    EXPECT_EQ(m->File1->count(), 2);
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(MultiFileTest, AddsMeasuredClipsSkipsAnUnplayableOneAndRecalculatesOnClose)
{
    if (!makeClips({ { "one.avi", 2 }, { "two.avi", 3 } }))
        FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";
    root.writeFile("C:\\Clips\\bad.avi", "not a video at all");
    frmMovieData *w = open();
    // The text of this box ends up in the GBARS column of each row added below.
    w->txtalbum->setText("00100204");
    fill(w, { { "14/12/2026 06:00:00", "first.avi", "10", "1", "0", "0", "0", "00:00:00",
        "00:00:11" } });
    frmMultiFileSelector *m = selector();
    pickAndRun(m, { "one.avi", "bad.avi", "two.avi" }, 0);
    EXPECT_EQ(m->lblStatus->text(), "Finished Loading Selected Videos");
    EXPECT_EQ(m->List1->count(), 0);
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), (QStringList { "first.avi", "one.avi", "two.avi" }));
    // mid(1) leaves out first.avi, which was in the grid before the run.
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::Time).mid(1), (QStringList { "MULTI", "MULTI" }));
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::Duration).mid(1), (QStringList { "3", "4" }));
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::To).mid(1), (QStringList { "00:00:03", "00:00:04" }));
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::CAT).mid(1), (QStringList { "2", "2" }));
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::GBARS).mid(1), (QStringList { "00100204", "00100204" }));
    // An unplayable file costs one message that names it, and the clips around it are still added.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().at(0).contains("bad.avi"));

    // Closing replaces MULTI with real times, each being the row before plus its length: 06:00:00
    // plus 10 is 06:00:10, and plus 3 is 06:00:13.
    m->Command3->click();
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::Time),
        (QStringList { "14/12/2026 06:00:00", "14/12/2026 06:00:10", "14/12/2026 06:00:13" }));
    w->cmdSave->click();
    QList<PlaylistRecord> saved;
    ASSERT_TRUE(readPlaylistFile(kRunning, saved));
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[1].File.trimmed(), "one.avi");
    EXPECT_EQ(saved[1].Duration, 3);
    EXPECT_EQ(saved[2].Duration, 4);
}

TEST_F(MultiFileTest, InsertGoesAtTheCurrentRowAndTheOfflineGridTakesRows)
{
    if (!makeClips({ { "one.avi", 1 }, { "two.avi", 1 } }))
        FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";
    frmMovieData *w = open();
    fill(w, { { "t", "a.avi", "10", "1" }, { "t", "b.avi", "10", "1" } });
    // Row 0 is the heading, so row 2 is b.avi.
    grid_cells::setCurrent(w->FlexG, 2, 0);
    frmMultiFileSelector *m = selector();
    // The clips end up in reverse: one.avi goes in at row 2 and pushes b.avi down, then two.avi
    // goes in at row 2 and pushes one.avi down.
    pickAndRun(m, { "one.avi", "two.avi" }, 1);
    // Each goes in at the current row of its moment, which stays on row 2.
    EXPECT_EQ(column(w->FlexG, PlaylistColumn::File), (QStringList { "a.avi", "two.avi", "one.avi", "b.avi" }));

    w->cmdNewPL->click();
    auto *offline = qobject_cast<frmNewPlaylist *>(platform::windows::find("frmNewPlaylist"));
    ASSERT_NE(offline, nullptr);
    // The same selector window is used again, and its rows now go to the offline grid.
    pickAndRun(m, { "one.avi" }, 0);
    EXPECT_EQ(column(offline->FlexG, PlaylistColumn::File), QStringList { "one.avi" });
    // Still five: the heading, the two first rows and the two inserted clips.
    EXPECT_EQ(w->FlexG->rowCount(), 5);
}

} // namespace
