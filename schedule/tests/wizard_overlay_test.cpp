/*
 * Checks how advertising breaks, kept in one file per slot, are laid over the rows of a day
 * schedule. The tests write slot files, call SuperImposeAdWizardList() and compare the grid cells
 * and the saved records. A slot key is two digits for the weekday, with 00 for every day, followed
 * by hour and minute, so 031230 is Tuesday at 12:30. Several tests run the overlay twice on the
 * same day, because it must also replace or clear what an earlier run left.
 */
#include "schedule/tests/day_schedule_fixture.h"

#include <QDir>

using schedule_testing::DayScheduleTest;

namespace {

// Midnight is row 2 and a row covers five minutes: 12:30 is 750 minutes, 750 / 5 = 150, plus 2
// gives 152. The record of a row has the index row - 2.
constexpr int kRow1230 = 152;

class WizardOverlay : public DayScheduleTest {
protected:
    QStringList adRefFiles() const
    {
        // QDir sorts by name unless told otherwise, so the result can be compared with a fixed
        // list.
        return QDir(root.native("C:\\Data\\AdRef")).entryList({ "AD-*" }, QDir::Files);
    }
};

} // namespace

TEST_F(WizardOverlay, EveryDayBreakGetsItsKeyAndTotalAndTheDayIsSaved)
{
    writeSlotFile("001230", { 30, 45 });
    set(kRow1230, 2, "Operator.REF"); // an operator's list gives way to the break
    set(kRow1230, 3, "600");
    ASSERT_TRUE(day.SuperImposeAdWizardList());
    EXPECT_EQ(cell(kRow1230, 2), "WIZ AD 001230");
    // The total is the sum of the durations in the slot file, 30 + 45, and replaces the operator's
    // 600.
    EXPECT_EQ(cell(kRow1230, 3), "75");
    EXPECT_EQ(cell(kRow1230, 6), "1");
    EXPECT_EQ(cell(kRow1230, 7), "AD");
    // The overlay saves the day itself; no save is called here. The text is trimmed before it is
    // compared.
    EXPECT_EQ(records()[kRow1230 - 2].AdTrack.trimmed(), "WIZ AD 001230");
    EXPECT_EQ(records()[kRow1230 - 2].AdDurn, 75);

    EXPECT_EQ(day.CheckIfWIZAdsAreThereForThisSlot("001230"), 1);
    EXPECT_EQ(day.getDurationOfAdFile(slotFilePath("001230")), 75.0);
}

TEST_F(WizardOverlay, WeekdayFileBeatsTheEveryDayFileOnItsWeekdayOnly)
{
    writeSlotFile("001230", { 30 });
    writeSlotFile("031230", { 20, 20, 20 }); // Tuesdays
    struct Case {
        QDate date;
        const char *key;
        const char *total;
    };
    // Tuesday runs first, so on Monday the overlay finds the key 031230 in the row and has to
    // replace it with the every-day key.
    for (const Case &c : { Case { QDate(2009, 6, 9), "031230", "60" }, // a Tuesday
             Case { QDate(2009, 6, 8), "001230", "30" } }) { // a Monday
        // The day holds its date twice, as a date and as text, and both are changed together.
        day.MonthView1 = c.date;
        day.varLblDate = scheduleDateText(c.date);
        day.SuperImposeAdWizardList();
        EXPECT_EQ(cell(kRow1230, 2), QString("WIZ AD ") + c.key) << c.key;
        EXPECT_EQ(cell(kRow1230, 3), c.total) << c.key;
    }
}

TEST_F(WizardOverlay, BreakGoesOnceItsFileEmptiesOtherEntriesStay)
{
    writeSlotFile("001230", { 30 });
    set(kRow1230 + 1, 2, "Operator.REF");
    set(kRow1230 + 1, 3, "120");
    day.SuperImposeAdWizardList();
    ASSERT_EQ(cell(kRow1230, 2), "WIZ AD 001230");

    // The wizard empties the slot: the file is gone or has no record.
    for (bool removeFile : { false, true }) {
        if (removeFile)
            QFile::remove(root.native(slotFilePath("001230")));
        else
            root.writeFile(slotFilePath("001230"), "");
        set(kRow1230, 2, "WIZ AD 001230");
        set(kRow1230, 3, "30");
        day.SuperImposeAdWizardList();
        EXPECT_EQ(cell(kRow1230, 2), "") << removeFile;
        EXPECT_EQ(cell(kRow1230, 3), "0") << removeFile;
        EXPECT_EQ(cell(kRow1230 + 1, 2), "Operator.REF");
        EXPECT_EQ(cell(kRow1230 + 1, 3), "120");
    }
}

TEST_F(WizardOverlay, MidnightRowIsNeverOverlaidAndNoFileIsMadeForASlotWithoutOne)
{
    writeSlotFile("000000", { 30 });
    writeSlotFile("060000", { 30 }); // a Friday file for midnight
    // Both files are valid for midnight by their keys, yet row 2 must stay empty.
    day.SuperImposeAdWizardList();
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_EQ(adRefFiles(), (QStringList { "AD-000000.ref", "AD-060000.ref" }));

    // Asking about a slot must not create its file, and a text that is no slot key counts as a
    // slot without advertisements. The file count below confirms that nothing was written.
    EXPECT_EQ(day.CheckIfWIZAdsAreThereForThisSlot("001235"), 0);
    EXPECT_EQ(day.CheckIfWIZAdsAreThereForThisSlot("..\\..\\x"), 0);
    EXPECT_EQ(adRefFiles().size(), 2);
}

TEST_F(WizardOverlay, FineTunedRowKeepsItsBreak)
{
    writeSlotFile("001230", { 30 });
    day.SuperImposeAdWizardList();
    set(kRow1230, 0, "12:29:50"); // the fine tuning moved the break ten seconds earlier
    // The time cell no longer agrees with the 1230 in the key, so a lookup by the shown time alone
    // would lose the break. The saved record has to keep the shifted time as well.
    day.SuperImposeAdWizardList();
    EXPECT_EQ(cell(kRow1230, 2), "WIZ AD 001230");
    EXPECT_EQ(records()[kRow1230 - 2].SlotTime.trimmed(), "12:29:50");
}
