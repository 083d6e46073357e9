/*
 * Drives the ad wizard as an operator would and checks its grids, the slot files it writes and the
 * breaks it lays over the day. A test prepares slot files or media under the fixture's root, opens
 * the working window, loads the wizard by name and calls its handlers. A slot file's name is a
 * two-digit day code followed by the time: 00 stands for all days, so 001230 is 12:30 on all days
 * and 030905 is 09:05 on Tuesdays.
 */
#include "playlist/file_list_box.h"
#include "schedule/frmAdWizard.h"
#include "schedule/tests/schedule_editor_fixture.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using schedule_testing::ScheduleEditorTest;

// Googletest finds this by argument-dependent lookup, so it stays in QString's global namespace
// and outside the unnamed one below. Failed checks then print readable text.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Slot row r of the wizard is (r + 1) x 5 minutes after midnight.
constexpr int kRow1230 = 149;

class AdWizardTest : public ScheduleEditorTest {
protected:
    // Null when the window could not be loaded or is of another type, hence the ASSERT_NE in the
    // tests before it is used.
    frmAdWizard *openWizard()
    {
        return qobject_cast<frmAdWizard *>(platform::windows::load("frmAdWizard"));
    }
    // A cell without an item reads as an empty string, so the tests treat missing and blank cells
    // alike.
    static QString cell(const QTableWidget *grid, int row, int col)
    {
        const QTableWidgetItem *it = grid->item(row, col);
        return it ? it->text() : QString();
    }
    static QStringList row(const QTableWidget *grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << cell(grid, r, c);
        return cells;
    }
    // Moving the current cell sends no click in Qt, so the handler is called directly afterwards.
    void chooseSlot(frmAdWizard *wz, int r)
    {
        wz->MSHFlexGrid1->setCurrentCell(r, 0);
        wz->MSHFlexGrid1_Click();
    }
    // The length is written into the label by hand because the media files here are dummies with
    // no duration. A failed ASSERT leaves this helper but not the test that called it.
    void addFile(frmAdWizard *wz, const QString &name, const QString &length)
    {
        const QList<QListWidgetItem *> found = wz->File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        wz->File1->setCurrentItem(found.first());
        wz->Label7->setText(length);
        wz->cmdAdd_Click();
    }
};

} // namespace

TEST_F(AdWizardTest, SlotListMarksSlotsWithAdsAndDropsEmptyFiles)
{
    writeSlotFile("001230", { 30, 45 });
    writeSlotFile("030905", { 10 });
    // An empty slot file, which opening the wizard is expected to delete.
    root.writeFile(slotFilePath("000905"), "");
    open();
    frmAdWizard *wz = openWizard();
    ASSERT_NE(wz, nullptr);
    EXPECT_EQ(wz->windowTitle(), "Ad Wizard - Set Fixed Time Ads to play on All Days");
    // One row per five minutes from 00:05 to 23:55: 1435 / 5 = 287. The last row, 286, is 287 x 5
    // = 1435 minutes, or 23:55.
    ASSERT_EQ(wz->MSHFlexGrid1->rowCount(), 287);
    EXPECT_EQ(cell(wz->MSHFlexGrid1, 0, 0), "00:05:00");
    EXPECT_EQ(cell(wz->MSHFlexGrid1, 286, 0), "23:55:00");
    EXPECT_EQ(cell(wz->MSHFlexGrid1, kRow1230, 0), "12:30:00");
    EXPECT_EQ(cell(wz->MSHFlexGrid1, kRow1230, 1), "PLAY");
    EXPECT_EQ(wz->MSHFlexGrid1->item(kRow1230, 1)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(cell(wz->MSHFlexGrid1, 108, 1), ""); // 09:05 has only a Tuesday file
    EXPECT_FALSE(exists(slotFilePath("000905")));
    EXPECT_FALSE(wz->File1->isEnabled());
    EXPECT_EQ(row(wz->FlexSel, 0), (QStringList { "Sno", "Ad file", "From Date", "To Date", "Dur" }));

    // Index 3 gives day code 03, so the marks swap: 09:05 (row 108, 109 x 5 = 545 minutes) is now
    // marked and 12:30 is not.
    wz->Combo1->setCurrentIndex(3);
    wz->Combo1_Click();
    EXPECT_EQ(wz->Label5->text(), "03");
    EXPECT_EQ(cell(wz->MSHFlexGrid1, 108, 1), "PLAY");
    EXPECT_EQ(cell(wz->MSHFlexGrid1, kRow1230, 1), "");

    chooseSlot(wz, 108);
    EXPECT_EQ(wz->Label2->text(), "09:05:00");
    EXPECT_EQ(wz->Label3->text(), "0905");
    EXPECT_TRUE(wz->File1->isEnabled());
    EXPECT_EQ(wz->MSHFlexGrid1->item(108, 0)->background().color(), QColor(255, 255, 0));
    ASSERT_EQ(wz->FlexSel->rowCount(), 2);
    EXPECT_EQ(row(wz->FlexSel, 1), (QStringList { "1", "spot0.avi", "", "", "10" }));
}

// Follows one slot through adding, dating, reordering, saving and emptying, with WizardSaved going
// to 0 on a change and to 1 on a save.
TEST_F(AdWizardTest, AddSaveAndEmptyingASlot)
{
    root.writeFile("C:\\Media\\Ads\\new.avi", "x");
    writeSlotFile("001230", { 30 });
    open();
    frmAdWizard *wz = openWizard();
    ASSERT_NE(wz, nullptr);
    chooseSlot(wz, kRow1230);
    addFile(wz, "new.avi", "16");
    EXPECT_EQ(wz->WizardSaved, 0);
    EXPECT_EQ(row(wz->FlexSel, 2), (QStringList { "2", "new.avi", "01-01-2018", "31-12-2026", "16" }));

    // The calendar writes into the two date columns only, and that is a change.
    wz->cmdSave->click();
    EXPECT_EQ(wz->WizardSaved, 1);
    // Column 4 is the duration, so the picked date must be ignored and the slot must still count
    // as saved.
    wz->FlexSel->setCurrentCell(2, 4);
    wz->MonthView1_DateClick(QDate(2009, 7, 1));
    EXPECT_EQ(cell(wz->FlexSel, 2, 4), "16");
    EXPECT_EQ(wz->WizardSaved, 1);
    wz->FlexSel->setCurrentCell(2, 3);
    wz->MonthView1_DateClick(QDate(2009, 7, 1));
    EXPECT_EQ(cell(wz->FlexSel, 2, 3), "01-07-2009");
    EXPECT_EQ(wz->WizardSaved, 0);

    // Moving the new ad up swaps everything but the number.
    wz->FlexSel->setCurrentCell(2, 1);
    wz->UpDown4_UpClick();
    EXPECT_EQ(row(wz->FlexSel, 1), (QStringList { "1", "new.avi", "01-01-2018", "01-07-2009", "16" }));
    EXPECT_EQ(wz->FlexSel->currentRow(), 1);
    wz->UpDown4_UpClick(); // row 1 stays
    EXPECT_EQ(cell(wz->FlexSel, 1, 1), "new.avi");

    wz->cmdSave->click();
    QList<AdSlotRecord> ads;
    ASSERT_TRUE(readAdSlotFile(slotFilePath("001230"), ads));
    ASSERT_EQ(ads.size(), 2);
    AdSlotRecord expected;
    expected.Sno = 1;
    expected.AdFile = "new.avi";
    expected.FromDate = "01-01-2018";
    expected.ToDate = "01-07-2009";
    expected.Dur = 16;
    const QByteArray bytes = root.readFile(slotFilePath("001230"));
    // Two ads, yet less than two full slots: the first record takes a whole SlotLength, and the
    // last ends after its fields.
    ASSERT_EQ(bytes.size(), AdSlotRecord::SlotLength + AdSlotRecord::FieldsLength);
    // Compares the fields alone; the bytes between them and the next slot are left out of the
    // check.
    EXPECT_EQ(bytes.left(AdSlotRecord::FieldsLength),
        expected.encode().bytes().left(AdSlotRecord::FieldsLength));
    EXPECT_EQ(ads[1].AdFile.trimmed(), "spot0.avi");

    // Emptied and saved: the slot keeps no file and loses its mark.
    wz->FlexSel->setCurrentCell(1, 0);
    // Removing row 1 moves the old ad up and renumbers it from 2 to 1.
    wz->cmdRemove_Click();
    EXPECT_EQ(row(wz->FlexSel, 1), (QStringList { "1", "spot0.avi", "", "", "30" }));
    wz->FlexSel->setCurrentCell(1, 0);
    wz->cmdRemove_Click();
    EXPECT_EQ(wz->FlexSel->rowCount(), 1);
    wz->cmdSave->click();
    EXPECT_FALSE(exists(slotFilePath("001230")));
    EXPECT_EQ(cell(wz->MSHFlexGrid1, kRow1230, 1), "");
}

// The version year is 2025 and the clock stands in 2026, so the default end date must follow the
// clock: 31-12-2026, not 31-12-2025.
TEST_F(AdWizardTest, ANewAdEndsInTheClocksYearOncePastTheBuildYear)
{
    root.writeFile("C:\\Media\\Ads\\new.avi", "x");
    writeSlotFile("001230", { 30 });
    store().VersionYear = "2025";
    open(QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
    frmAdWizard *wz = openWizard();
    ASSERT_NE(wz, nullptr);
    chooseSlot(wz, kRow1230);
    addFile(wz, "new.avi", "16");
    EXPECT_EQ(cell(wz->FlexSel, 2, 3), "31-12-2026");
}

// No save button is pressed here: changing slot, changing day code and leaving must each write the
// pending ads. On the Friday shown, 12:30 takes the Friday file over the all-days one, while 12:35
// has no Friday file and falls back to 001235.
TEST_F(AdWizardTest, ChangingSlotOrDayCodeKeepsUnsavedAdsAndExitLaysThemOver)
{
    root.writeFile("C:\\Media\\Ads\\new.avi", "x");
    open();
    frmAdWizard *wz = openWizard();
    ASSERT_NE(wz, nullptr);
    chooseSlot(wz, kRow1230);
    addFile(wz, "new.avi", "20");
    chooseSlot(wz, 150); // 12:35
    EXPECT_TRUE(exists(slotFilePath("001230")));
    addFile(wz, "new.avi", "25");
    wz->Combo1->setCurrentIndex(6); // Friday, the shown date's weekday
    wz->Combo1_Click();
    EXPECT_TRUE(exists(slotFilePath("001235")));
    // After the day code changes, no slot is chosen, so saving is off until the next chooseSlot.
    EXPECT_FALSE(wz->cmdSave->isEnabled());
    chooseSlot(wz, kRow1230);
    addFile(wz, "new.avi", "30");

    wz->cmdExit->click();
    settle();
    EXPECT_FALSE(platform::windows::isLoaded("frmAdWizard"));
    EXPECT_TRUE(exists(slotFilePath("061230")));
    EXPECT_EQ(at(152, 2), "WIZ AD 061230");
    EXPECT_EQ(at(152, 3), "30");
    EXPECT_EQ(at(153, 2), "WIZ AD 001235");
    EXPECT_EQ(shownData(153, 2).toString(), "WIZ AD 001235");
    EXPECT_EQ(records()[150].AdTrack.trimmed(), "WIZ AD 061230");
}

// Two unusable folders with different outcomes: the first disables the grids, while the second
// gives another message and leaves the slot grid enabled.
TEST_F(AdWizardTest, AMissingAdFolderStopsTheOpening)
{
    store().AdPath = "C:\\Gone";
    open();
    frmAdWizard *wz = openWizard();
    ASSERT_NE(wz, nullptr);
    EXPECT_EQ(messages.texts(),
        QStringList { "Spot Ad Path has changed...  Path : C:\\Gone as set by you is invalid" });
    EXPECT_FALSE(wz->MSHFlexGrid1->isEnabled());
    EXPECT_FALSE(wz->FlexSel->isEnabled());
    // Unloaded so that the next openWizard loads the window anew and checks the changed path.
    platform::windows::unload("frmAdWizard");

    store().AdPath = "Q:\\Ads";
    messages.clear();
    wz = openWizard();
    EXPECT_EQ(messages.texts(), QStringList { "Invalid Ad Path..." });
    EXPECT_TRUE(wz->MSHFlexGrid1->isEnabled());
}
