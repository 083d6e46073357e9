/*
 * Checks how a playlist row is fixed to a start time: the gap between the end of the row above and
 * the wanted time is filled by a new filler row or by a longer existing one. One test feeds the
 * pure planning function with times and durations; the others go through the grid's menu and the
 * entry window, then compare the grid with the saved playlist file. Those tests share a list whose
 * rows start at 06:00, 06:10 and 06:20, and their expected numbers follow from these times.
 */
#include "playlist_fixture.h"

#include "core/playlist_record.h"
#include "playlist/frmNewPlayTime.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

class FixedTimeTest : public PlaylistWindowTest {
protected:
    void SetUp() override
    {
        PlaylistWindowTest::SetUp();
        // The year checks depend on this value and on the clock. It can still be changed after the
        // window is open, as the test of the latest year does.
        store().VersionYear = "2026";
        w = open();
    }

    void TearDown() override
    {
        platform::windows::unload("frmNewPlayTime");
        PlaylistWindowTest::TearDown();
    }

    // Three rows of 600 seconds from 06:00, recalculated and saved.
    void threeRows(const char *second = "b.avi")
    {
        // The last column is a second more than the duration: 600 seconds are 00:10:00, so it
        // holds 00:10:01. Row 2 has category 10, so a FILLER name passed as second turns it into a
        // filler row.
        fill(w,
            { { "", "a.avi", "600", "1", "0", "0", "0", "00:00:00", "00:10:01" },
                { "", second, "600", "10", "0", "0", "0", "00:00:00", "00:10:01" },
                { "", "c.avi", "600", "1", "0", "0", "0", "00:00:00", "00:10:01" } });
        w->grid().cmdRecalculate_Click();
    }

    // The window opened for a row through the grid's menu, the hour and minute typed.
    frmNewPlayTime *fixRow(int row, const char *hour, const char *minute)
    {
        // The menu action works on the grid's current row, so the row is set before the action is
        // triggered.
        grid_cells::setCurrent(w->FlexG, row, 0);
        w->mnuOptions->findChild<QAction *>("mnuFixTime")->trigger();
        auto *fix = qobject_cast<frmNewPlayTime *>(platform::windows::find("frmNewPlayTime"));
        if (fix) {
            fix->Text1->setText(hour);
            fix->Text2->setText(minute);
        }
        return fix;
    }

    QList<PlaylistRecord> saved()
    {
        QList<PlaylistRecord> rows;
        // A non-void function cannot use ASSERT, so a failed read is recorded as a failure and the
        // caller still gets the list; tests check its size before indexing where it matters.
        EXPECT_TRUE(readPlaylistFile(kRunning, rows));
        return rows;
    }

    frmMovieData *w = nullptr;
};

} // namespace

TEST(FixedTimePlan, GapsFillersAndTheNextDay)
{
    using C = FixedTimePlan::Change;
    const QDate day(2026, 12, 14);
    const auto at = [&](int h, int m, int s = 0) { return QDateTime(day, QTime(h, m, s)); };
    struct Case {
        const char *name;
        int R;
        QDateTime fixed, previous;
        double duration;
        const char *file;
        C change;
        double seconds;
    };
    // The row above ends at its start plus its duration: 09:50 plus 630 seconds is 10:00:30, so
    // 10:00 is reached 86400 - 30 = 86370 seconds later, on the next day. For a lengthened filler,
    // seconds is the whole new duration, 600 + 300 = 900, not the increase. Row 1 has no row
    // above; previous is then its own start and a filler is planned even for a shift of 0.
    const Case cases[] = {
        { "half an hour after the row above ends", 3, at(10, 30), at(9, 50), 600, "b.avi",
            C::InsertFiller, 1800 },
        { "the row above ends at the time", 3, at(10, 0), at(9, 50), 600, "b.avi", C::None, 0 },
        { "30 seconds too early: the next day", 3, at(10, 0), at(9, 50), 630, "b.avi",
            C::InsertFiller, 86370 },
        { "a filler above grows", 3, at(10, 5), at(9, 50), 600, "  FILLER - x", C::LengthenFiller,
            900 },
        { "row 1, 45 minutes later", 1, at(10, 45), at(10, 0), 0, "", C::InsertFiller, 2700 },
        { "row 1 at its own time", 1, at(10, 0), at(10, 0), 0, "", C::InsertFiller, 0 },
        { "a fractional duration", 3, at(10, 0), at(9, 50), 599.5, "b.avi", C::InsertFiller, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FixedTimePlan plan = planFixedTime(c.R, c.fixed, c.previous, c.duration, c.file);
        EXPECT_EQ(plan.change, c.change);
        EXPECT_EQ(plan.seconds, c.seconds);
    }
    const std::pair<int, int16_t> lines[] = { { 0, 1 }, { 9, 10 }, { 10, 100 }, { 11, 101 },
        { 13, 103 } };
    for (const auto &[k, cat] : lines)
        EXPECT_EQ(fillerCategoryOfLine(k), cat) << k;
}

TEST_F(FixedTimeTest, ChecksInOrderLeaveTheGridAndTheFileAsTheyWere)
{
    threeRows();
    const QByteArray file = root.readFile(kRunning);
    struct Case {
        const char *hour, *minute, *day, *month, *year;
        const char *message; // empty: refused without a message
    };
    // The date fields need their full two or four digits, or the entry is refused silently. 2026
    // is no leap year, hence the refusal of 29 February. In the last case 06:05 is 900 seconds
    // before 06:20, and 86400 - 900 = 85500.
    const Case cases[] = {
        { "", "30", "14", "12", "2026", "Enter Playtime" },
        { "24", "00", "14", "12", "2026", "Enter Valid Playtime" },
        { "10", "60", "14", "12", "2026", "Enter Valid Playtime" },
        { "10", "30", "5", "12", "2026", "" },
        { "10", "30", "14", "12", "26", "" },
        { "10", "30", "32", "12", "2026", "Enter Valid Date" },
        { "10", "30", "14", "12", "2019", "Enter Valid Year" },
        { "10", "30", "14", "12", "2027", "Enter Valid Year" },
        { "10", "30", "14", "13", "2026", "Enter Valid Month" },
        { "10", "30", "14", "00", "2026", "Enter Valid Month" },
        { "10", "30", "31", "04", "2026", "Enter Valid Date" },
        { "10", "30", "29", "02", "2026", "Enter Valid Date" },
        { "1a", "30", "14", "12", "2026", "Enter Valid Playtime" },
        { "10", "30", "1x", "12", "2026", "Enter Valid Date" },
        // The row above ends at 06:20: 06:05 would need a filler of nearly a day.
        { "06", "05", "14", "12", "2026",
            "85500 seconds is longer than the 32767 seconds (09:06:07) an item can last: the "
            "list was left as it was." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.hour) + ":" + c.minute + " " + c.day + "/" + c.month + "/"
            + c.year);
        messages.clear();
        frmNewPlayTime *fix = fixRow(3, c.hour, c.minute);
        ASSERT_TRUE(fix);
        // The date is typed anew in each round, so a value refused in one case cannot affect the
        // next.
        fix->Text4->setText(c.day);
        fix->Text5->setText(c.month);
        fix->Text6->setText(c.year);
        fix->Command1->click();
        EXPECT_EQ(messages.texts(), *c.message ? QStringList { c.message } : QStringList());
        EXPECT_TRUE(fix->isVisible());
        EXPECT_EQ(grid_cells::itemRows(w->FlexG), 3);
        EXPECT_EQ(grid_cells::text(w->FlexG, 3, PlaylistColumn::Time), "14/12/2026 06:20:00");
        EXPECT_EQ(root.readFile(kRunning), file);
    }
}

TEST_F(FixedTimeTest, TheLatestYearIsTheClocksOnceItIsPastTheBuildYear)
{
    // The start-up's build year, a year behind the clock.
    store().VersionYear = "2025";
    threeRows();
    frmNewPlayTime *fix = fixRow(3, "06", "30");
    ASSERT_TRUE(fix);
    fix->Text6->setText("2027");
    fix->Command1->click();
    EXPECT_EQ(messages.texts(), QStringList { "Enter Valid Year" });
    fix->Text6->setText("2026");
    fix->Command1->click();
    // The list was not cleared, so one message means that the second click added none.
    EXPECT_TRUE(messages.texts().size() == 1) << messages.texts().join('/').toStdString();
    const QList<PlaylistRecord> rows = saved();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[3].Time.trimmed(), "14/12/2026 06:30:00");
}

TEST_F(FixedTimeTest, ARowFixedLaterGetsAFillerAboveItAndTheListIsSaved)
{
    threeRows();
    frmNewPlayTime *fix = fixRow(3, "06", "30");
    ASSERT_TRUE(fix);
    fix->Command1->click();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('/').toStdString();
    const QList<PlaylistRecord> rows = saved();
    ASSERT_EQ(rows.size(), 4);
    // Records count from 0 and grid rows from 1: the filler took the place of grid row 3 and c.avi
    // moved to row 4. The name is "FILLER - " followed by the category box's text, here still
    // "Select".
    EXPECT_EQ(rows[2].File.trimmed(), "FILLER - Select");
    EXPECT_EQ(rows[2].Duration, 600);
    EXPECT_EQ(rows[2].CAT, 10);
    EXPECT_EQ(rows[2].Time.trimmed(), "14/12/2026 06:20:00");
    EXPECT_EQ(rows[3].File.trimmed(), "c.avi");
    EXPECT_EQ(rows[3].Time.trimmed(), "14/12/2026 06:30:00");
    // The window may be unloaded or merely hidden; isLoaded guards the lookup that is
    // dereferenced.
    EXPECT_FALSE(platform::windows::isLoaded("frmNewPlayTime")
        && platform::windows::find("frmNewPlayTime")->isVisible());
}

TEST_F(FixedTimeTest, AFillerAboveIsLengthenedAndARowEndingOnTimeIsLeftAlone)
{
    threeRows("FILLER - Fillers");
    frmNewPlayTime *fix = fixRow(3, "06", "25");
    ASSERT_TRUE(fix);
    fix->Command1->click();
    ASSERT_EQ(grid_cells::itemRows(w->FlexG), 3);
    // The filler starts at 06:10 and must now last until 06:25, which is 900 seconds.
    EXPECT_EQ(grid_cells::text(w->FlexG, 2, PlaylistColumn::Duration), "900");
    EXPECT_EQ(grid_cells::background(w->FlexG, 2, PlaylistColumn::File).color(), QColor(0, 0, 255));
    EXPECT_EQ(w->FlexG->item(2, PlaylistColumn::File)->foreground().color(), QColor(Qt::white));
    EXPECT_EQ(saved()[2].Time.trimmed(), "14/12/2026 06:25:00");

    fill(w, {});
    threeRows();
    // Row 2 ends at exactly 06:20, so there is no gap and no filler is inserted.
    fix = fixRow(3, "06", "20");
    ASSERT_TRUE(fix);
    fix->Command1->click();
    EXPECT_EQ(grid_cells::itemRows(w->FlexG), 3);
}

TEST_F(FixedTimeTest, RowOneGetsAFillerOfTheWholeShiftAndNeverAnEarlierStart)
{
    threeRows();
    // Row 1 starts at 06:00. An earlier time is refused here instead of being taken as the next
    // day, which is how rows below row 1 are treated.
    frmNewPlayTime *fix = fixRow(1, "05", "59");
    ASSERT_TRUE(fix);
    fix->Command1->click();
    EXPECT_EQ(messages.texts(), QStringList { "Enter Valid Playtime" });
    EXPECT_EQ(grid_cells::itemRows(w->FlexG), 3);

    fix->Text1->setText("06");
    fix->Text2->setText("45");
    fix->Command1->click();
    ASSERT_EQ(grid_cells::itemRows(w->FlexG), 4);
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::File), "FILLER - Select");
    EXPECT_EQ(grid_cells::text(w->FlexG, 1, PlaylistColumn::Duration), "2700");
    EXPECT_EQ(grid_cells::text(w->FlexG, 2, PlaylistColumn::File), "a.avi");
}

TEST_F(FixedTimeTest, RowsWithoutCalculatedTimesAreRefused)
{
    threeRows();
    // The gap above row 3 is measured from row 2's start, so a text there that is no time makes
    // the plan impossible.
    grid_cells::setText(w->FlexG, 2, PlaylistColumn::Time, "      COPIED");
    frmNewPlayTime *fix = fixRow(3, "07", "00");
    ASSERT_TRUE(fix);
    fix->Command1->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("recalculate")) << messages.texts()[0].toStdString();
    EXPECT_EQ(grid_cells::itemRows(w->FlexG), 3);
}

TEST_F(FixedTimeTest, CategoryListNamesAdsAndTheExtraCategories)
{
    store().catName[1] = "Movies";
    w->MediaBrowser1->Combo1->addItem("Concerts");
    w->MediaBrowser1->Combo1->addItem("Drama");
    threeRows();
    frmNewPlayTime *fix = fixRow(3, "07", "00");
    ASSERT_TRUE(fix);
    // Ten numbered categories, the ADS line and the two entries added to the media browser's box.
    ASSERT_EQ(fix->Combo1->count(), 13);
    EXPECT_EQ(fix->Combo1->itemText(0), "Category 1 - Movies");
    EXPECT_EQ(fix->Combo1->itemText(10), "Category 11 - ADS");
    EXPECT_EQ(fix->Combo1->itemText(12), "Extra Cat 2 - Drama");
    EXPECT_EQ(fix->Combo1->currentText(), "Select");
    fix->Combo1->setCurrentIndex(11);
    // Setting the index from code does not emit QComboBox's activated signal, so the handler is
    // called directly.
    fix->Combo1_Click();
    fix->Command1->click();
    EXPECT_EQ(grid_cells::text(w->FlexG, 3, PlaylistColumn::CAT), "101");
    EXPECT_EQ(grid_cells::text(w->FlexG, 3, PlaylistColumn::File), "FILLER - Extra Cat 1 - Concerts");
}
