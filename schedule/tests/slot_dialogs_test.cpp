#include "playlist/file_list_box.h"
#include "playlist/media_browser.h"
#include "schedule/frmNSetFillerCat.h"
#include "schedule/frmTBPLSelect.h"
#include "schedule/frmVideoPoint.h"
#include "schedule/tests/schedule_editor_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using schedule_testing::ScheduleEditorTest;

// Must stay in the global namespace, where QString lives: GoogleTest finds it by
// argument-dependent lookup, which would miss it inside the unnamed namespace below. Failures then
// print readable text.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class SlotDialogsTest : public ScheduleEditorTest {
protected:
    // Opens the picker as a user would, by double-clicking a playlist cell. The result is null if
    // no such window opened, so callers assert before using it.
    frmTBPLSelect *pickFor(int row, int col)
    {
        select(row, col);
        editor->MSHFlexGrid1_DblClick();
        return qobject_cast<frmTBPLSelect *>(platform::windows::find("frmTBPLSelect"));
    }
    // Column 8 holds the filler caption, and double-clicking it opens the filler setter instead of
    // the picker. Null if it did not open.
    frmNSetFillerCat *fillerFor(int row)
    {
        select(row, 8);
        editor->MSHFlexGrid1_DblClick();
        return qobject_cast<frmNSetFillerCat *>(platform::windows::find("frmNSetFillerCat"));
    }
};

} // namespace

TEST_F(SlotDialogsTest, PickerLiveFieldsAndTheEightHourRule)
{
    open();
    frmTBPLSelect *picker = pickFor(100, 1);
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->Command2->isEnabled());

    // setText moves no focus, so the lost-focus handler is called by hand. An out-of-range value
    // falls back to 0 rather than to the nearest limit.
    picker->text1->setText("150");
    picker->text1_LostFocus();
    EXPECT_EQ(picker->text1->text(), "0");
    picker->Text2->setText("75");
    picker->Text2_LostFocus();
    EXPECT_EQ(picker->Text2->text(), "0");
    picker->Text2->setText("59");
    picker->Text2_LostFocus();
    EXPECT_EQ(picker->Text2->text(), "59");
    // Numbers too large to hold are past the range too.
    picker->text1->setText("1e400");
    picker->text1_LostFocus();
    EXPECT_EQ(picker->text1->text(), "0");
    picker->Text2->setText("94d824");
    picker->Text2_LostFocus();
    EXPECT_EQ(picker->Text2->text(), "0");
    picker->Text2->setText("59");

    picker->Check1->click();
    EXPECT_TRUE(picker->Command2->isEnabled());
    picker->text1->setText("0");
    picker->Text2->setText("0");
    picker->Command2->click(); // nothing to place: the window stays
    EXPECT_TRUE(platform::windows::isLoaded("frmTBPLSelect"));
    // The lost-focus handler is skipped here, so the bad hours reach Command2, which has to check
    // them itself and keep the window open.
    for (const char *hours : { "9", "1e400" }) {
        messages.clear();
        picker->text1->setText(QString::fromLatin1(hours));
        picker->Command2->click();
        EXPECT_EQ(messages.texts(),
            QStringList { "Not saved: Live Hours must be a number from 0 to 8" });
        EXPECT_TRUE(platform::windows::isLoaded("frmTBPLSelect"));
        EXPECT_EQ(at(100, 1), "");
    }

    // 8:30 passes here and is refused by the cap, with the window gone.
    picker->text1->setText("8");
    picker->Text2->setText("30");
    picker->Command2->click();
    EXPECT_FALSE(platform::windows::isLoaded("frmTBPLSelect"));
    EXPECT_EQ(messages.texts().last(), "Cannot add this playlist LIVE+ as its too Long....\rShorten "
                                       "the playlist to 8 Hrs and try again");
    EXPECT_EQ(at(100, 1), "");

    picker = pickFor(100, 1);
    ASSERT_NE(picker, nullptr);
    picker->Check1->click();
    picker->text1->setText("2");
    picker->Command2->click();
    EXPECT_EQ(at(100, 1), "LIVE+");
    // Column 4 holds the length in seconds: 2 hours is 7200.
    EXPECT_EQ(at(100, 4), "7200");
}

TEST_F(SlotDialogsTest, PickerListsSelectsAndDeletesListFiles)
{
    open();
    writeList("C:\\Data\\playlists\\Movies\\Evening.ref", { { "a.avi", 600 } });
    writeList("C:\\Data\\playlists\\Movies\\Night.ref", { { "b.avi", 900 } });
    root.writeFile("C:\\Data\\playlists\\Movies\\notes.txt", "");
    frmTBPLSelect *picker = pickFor(100, 1);
    ASSERT_NE(picker, nullptr);
    // notes.txt is left out, as the list shows only the .ref files. Evening.ref is row 0 and
    // Night.ref row 1.
    ASSERT_EQ(picker->File1->count(), 2);
    picker->File1->setCurrentRow(1);
    picker->File1_Click();
    EXPECT_EQ(picker->Label4->text(), "Night.ref");
    EXPECT_TRUE(picker->Command4->isEnabled());

    picker->Command4->click();
    EXPECT_EQ(messages.all().last(), "Clear!|Delete this playlist?");
    // The click above raises the question; GA12 is then called directly to carry out the deletion.
    picker->GA12();
    EXPECT_FALSE(exists("C:\\Data\\playlists\\Movies\\Night.ref"));
    EXPECT_EQ(picker->File1->count(), 1);
    EXPECT_FALSE(picker->Command2->isEnabled());
    EXPECT_FALSE(picker->Command4->isEnabled());
    messages.clear();
    // The picker still remembers Night.ref after its row has gone, so a second call fails with a
    // message naming the path.
    picker->GA12(); // the file is gone already
    EXPECT_EQ(messages.texts(),
        QStringList { "Cannot delete the playlist C:\\Data\\playlists\\movies\\Night.ref" });

    picker->File1->setCurrentRow(0);
    picker->File1_DblClick();
    EXPECT_FALSE(platform::windows::isLoaded("frmTBPLSelect"));
    // The busy flag has to be back at 0 once a choice has closed the picker.
    EXPECT_EQ(SlotPickBusy, 0);
    EXPECT_EQ(at(100, 1), "Evening.ref");
    EXPECT_EQ(at(100, 4), "600");

    // A folder that is not there is named, and the list stays empty.
    QDir(root.native("C:\\Data\\playlists\\Ads")).removeRecursively();
    messages.clear();
    picker = pickFor(100, 2);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->File1->count(), 0);
    EXPECT_EQ(messages.texts(), QStringList { "Folder Path 'C:\\Data\\playlists\\ads' not found" });
}

TEST_F(SlotDialogsTest, FillerSetterCodesAndRuns)
{
    for (int n = 1; n <= 10; ++n)
        store().catName[size_t(n)] = QStringLiteral("Cat%1").arg(n);
    open();
    // The extra categories are read from the media browser's combo, so they must be there before
    // the setter opens.
    for (const char *extra : { "Docs", "Kids", "Music" })
        w->MediaBrowser1->Combo1->addItem(QString::fromLatin1(extra));
    frmNSetFillerCat *setter = fillerFor(266); // 22:00
    ASSERT_NE(setter, nullptr);
    // Ten named categories, ADS and three extras make 14 entries.
    ASSERT_EQ(setter->Combo1->count(), 14);
    EXPECT_EQ(setter->Combo1->itemText(10), "Category 11 - ADS");
    EXPECT_EQ(setter->Combo1->itemText(13), "Extra Cat 3 - Music");
    EXPECT_EQ(store().catName[11], "ADS");
    // Indexes 0 to 9 give index + 1, while the later ones give index + 90: index 13 becomes 103.
    const std::pair<int, int16_t> codes[] = { { 0, 1 }, { 9, 10 }, { 10, 100 }, { 11, 101 },
        { 13, 103 } };
    for (const auto &[index, code] : codes) {
        setter->Combo1->setCurrentIndex(index);
        setter->Combo1_Click();
        EXPECT_EQ(setter->FillerCode, code) << index;
    }

    // An hour is 12 rows, so 1.5 hours from row 266 covers 18 rows and ends at 283. Runs of 3 and
    // 24 hours are cut off at row 289 and do not wrap into the next day.
    struct Run {
        const char *hours;
        int pick; // -1: none
        int lastRow; // the last row written; 0 for none
    } const runs[] = {
        { "1", 1, 277 }, { "3", 1, 289 }, { "1.5", 10, 283 }, { "", 1, 0 }, { "0", 1, 0 },
        { "0.25", -1, 268 }, { "24", 1, 289 },
    };
    for (const Run &run : runs) {
        SCOPED_TRACE(run.hours);
        // Runs share the same rows, so the grid has to be blank again before each one; otherwise a
        // long run would hide a short one's end.
        editor->GA10();
        setter = fillerFor(266);
        ASSERT_NE(setter, nullptr);
        if (run.pick >= 0) {
            setter->Combo1->setCurrentIndex(run.pick);
            setter->Combo1_Click();
        }
        // Read before the click, because the setter closes on success.
        const QString caption = setter->Combo1->currentText();
        const QString code = QString::number(setter->FillerCode);
        setter->Text4->setText(QString::fromLatin1(run.hours));
        setter->Command1->click();
        settle();
        EXPECT_FALSE(platform::windows::isLoaded("frmNSetFillerCat"));
        EXPECT_EQ(at(265, 8), "");
        for (int r = 266; r <= run.lastRow; ++r) {
            EXPECT_EQ(at(r, 8), caption) << r;
            EXPECT_EQ(at(r, 9), code) << r;
        }
        // Checks the row just past the run, or row 266 itself when nothing should be written.
        EXPECT_EQ(at(std::max(266, run.lastRow + 1), 8), "");
        // With no category picked the run is still written, as caption Select with code 0.
        if (run.pick < 0) {
            EXPECT_EQ(caption, "Select");
            EXPECT_EQ(code, "0");
        }
    }

    // Hours no day has are refused by the box's name, and nothing is written.
    for (const char *hours : { "25", "1e400", "94d824", "-1", "two" }) {
        SCOPED_TRACE(hours);
        editor->GA10();
        setter = fillerFor(266);
        ASSERT_NE(setter, nullptr);
        setter->Combo1->setCurrentIndex(1);
        setter->Combo1_Click();
        setter->Text4->setText(QString::fromLatin1(hours));
        messages.clear();
        setter->Command1->click();
        settle();
        EXPECT_EQ(messages.texts(),
            QStringList { "Not saved: For Hours must be a number from 0 to 24" });
        EXPECT_TRUE(platform::windows::isLoaded("frmNSetFillerCat"));
        EXPECT_EQ(at(266, 8), "");
        // A refusal leaves the setter open, so it is closed here before the next round opens
        // another.
        setter->close();
        settle();
    }

    // Another date shown meanwhile: nothing is written.
    setter = fillerFor(100);
    ASSERT_NE(setter, nullptr);
    editor->MonthView1_DateClick(QDate(2009, 6, 6));
    setter->Text4->setText("1");
    messages.clear();
    setter->Command1->click();
    settle();
    EXPECT_EQ(at(100, 8), "");
    EXPECT_EQ(messages.texts(),
        QStringList { "The schedule of 05-06-2009 is no longer shown: nothing was written." });
}

TEST_F(SlotDialogsTest, FineTuningWritesItsAdRowOrNothing)
{
    open();
    // Opens the tuner on row 120, the 09:50 slot. The point is the break's position in the video
    // in seconds, and the time is when it airs.
    const auto tuning = [&](const QString &time, int point) {
        settle();
        editor->setCurrentCell(120, 2);
        auto *t = qobject_cast<frmVideoPoint *>(platform::windows::load("frmVideoPoint"));
        t->openFor(*editor, "05-06-2009", 120, "C:\\Media\\Movies\\none.avi", point, time);
        return t;
    };
    // Here the clock is the limit: only 5 seconds remain before midnight, too few for Command6's
    // step. Command4 goes back one second, moving time and point together.
    frmVideoPoint *t = tuning("00:00:05", 100);
    // Before the day's start and before the video's start the break stays put.
    t->Command6->click();
    EXPECT_EQ(t->lblPlaytime->text(), "00:00:05");
    EXPECT_EQ(t->lblPoint->text(), "100");
    t->Command4->click();
    EXPECT_EQ(t->lblPlaytime->text(), "00:00:04");
    EXPECT_EQ(t->lblPoint->text(), "99");
    t->close();
    // Now the point is the limit, being only 5 seconds into the video.
    t = tuning("09:50:00", 5);
    t->Command6->click();
    EXPECT_EQ(t->lblPoint->text(), "5");
    t->Command4->click();
    t->Command4->click();
    EXPECT_EQ(t->lblPlaytime->text(), "09:49:58");
    select(10, 1); // the selection moves; OK still writes the ad row
    t->cmdOK->click();
    EXPECT_EQ(at(120, 0), "09:49:58");
    EXPECT_EQ(editor->Row(), 120);
    EXPECT_EQ(editor->Col(), 0);

    t = tuning("09:50:00", 5);
    t->Command4->click();
    t->cmdCancel->click();
    // The cancelled step would have given 09:49:59; the cell keeps the value from the earlier OK.
    EXPECT_EQ(at(120, 0), "09:49:58");

    t = tuning("09:50:00", 5);
    t->Command4->click();
    editor->MonthView1_DateClick(QDate(2009, 6, 6));
    t->cmdOK->click();
    // Row 120 of the newly shown date keeps its own time, and record 118, which is row 120 less
    // the two rows before the first slot, still holds the earlier OK.
    EXPECT_EQ(at(120, 0), "09:50:00");
    EXPECT_EQ(records()[118].SlotTime.trimmed(), "09:49:58");
}

TEST_F(SlotDialogsTest, DialogsLeftOpenCloseWithoutWritingOnceTheWorkingWindowIsGone)
{
    open();
    frmNSetFillerCat *setter = fillerFor(266);
    ASSERT_NE(setter, nullptr);
    setter->Text4->setText("1");
    auto *tuning = qobject_cast<frmVideoPoint *>(platform::windows::load("frmVideoPoint"));
    ASSERT_NE(tuning, nullptr);
    tuning->openFor(*editor, "05-06-2009", 120, "C:\\Media\\Movies\\none.avi", 5, "09:50:00");
    platform::windows::unload("frmMovieData");
    settle();
    // Both pointers refer to windows that are now gone, so they are cleared before anything can
    // use them. The two dialogs outlive the working window and are still clicked below.
    w = nullptr;
    editor = nullptr;
    setter->Command1->click();
    tuning->cmdOK->click();
    settle();
    EXPECT_FALSE(platform::windows::isLoaded("frmNSetFillerCat"));
    EXPECT_FALSE(platform::windows::isLoaded("frmVideoPoint"));
}
