/*
 * Drives the duration window for blank and live items through the playlist window: a button opens
 * it, hours and minutes are typed, and OK either hands the item to the playlist window or refuses
 * it. The tests read the result from the playlist window's public fields, and one follows the item
 * through Add into a grid row. Each test finds the open window by name, and the fixture unloads it
 * afterwards.
 */
#include "playlist_fixture.h"

#include "playlist/frmBlank.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class BlankTest : public PlaylistWindowTest {
protected:
    // Both buttons open the same form class, so the flag just picks the button. The cast yields
    // null when nothing opened, which is why the tests assert the pointer first.
    frmBlank *openBlank(frmMovieData *w, bool live)
    {
        (live ? w->cmdLive : w->cmdBlank)->click();
        return qobject_cast<frmBlank *>(platform::windows::find("frmBlank"));
    }

    void TearDown() override
    {
        platform::windows::unload("frmBlank");
        PlaylistWindowTest::TearDown();
    }
};

} // namespace

TEST_F(BlankTest, TotalsAndTheHoursText)
{
    struct Case {
        const char *hours, *minutes, *total, *label7;
    };
    // The total uses the typed fractions while the text rounds: 1.5 hours give 5400 seconds but
    // "02", and 0.25 minutes give 15 seconds but ":00". An empty field stays empty in the text,
    // and 90 minutes are not carried into hours.
    const Case cases[] = {
        { "1", "30", "5400", "01:30 Hrs" },
        { "", "90", "5400", ":90 Hrs" },
        { "1.5", "", "5400", "02: Hrs" },
        { "", "0.25", "15", ":00 Hrs" },
        { "2", "5", "7500", "02:05 Hrs" },
    };
    frmMovieData *w = open();
    frmBlank *blank = openBlank(w, false);
    ASSERT_TRUE(blank);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.hours) + "/" + c.minutes);
        blank->txtHrs->setText(c.hours);
        blank->txtMins->setText(c.minutes);
        EXPECT_EQ(blank->txtTotal->text(), c.total);
        EXPECT_EQ(frmBlank::hoursAndMinutes(c.hours, c.minutes), c.label7);
    }
    EXPECT_FALSE(blank->txtSecs->isVisibleTo(blank));
    EXPECT_EQ(blank->txtSecs->text(), "00");
}

TEST_F(BlankTest, OkHandsABlankItemToAddAndTheRowIsWritten)
{
    frmMovieData *w = open();
    // Picture1 can report itself visible only while its window is shown.
    w->show();
    frmBlank *blank = openBlank(w, false);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->windowTitle(), "Enter Blackout Duration");
    EXPECT_TRUE(blank->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(blank->windowIcon().isNull());
    blank->txtHrs->setText("1");
    blank->txtMins->setText("30");
    blank->cmdOK->click();
    EXPECT_FALSE(blank->isVisible());
    EXPECT_EQ(w->hotcat, 99);
    EXPECT_EQ(w->lblMovDurn->text(), "5400");
    EXPECT_EQ(w->Label6->text(), "BLANK");
    EXPECT_EQ(w->Label7->text(), "01:30 Hrs");
    EXPECT_EQ(w->lblSelectedfile_Caption, "BLANK");
    EXPECT_TRUE(w->Picture1->isVisible());
    EXPECT_FALSE(w->Picture2->isVisible());
    EXPECT_FALSE(w->PicSwf->isVisible());
    ASSERT_TRUE(w->cmdAdd->isEnabled());
    EXPECT_TRUE(w->cmdins->isEnabled());

    w->cmdAdd->click();
    ASSERT_EQ(grid_cells::itemRows(w->FlexG), 1);
    EXPECT_EQ(grid_cells::row(w->FlexG, 1)[PlaylistColumn::File], "BLANK");
    EXPECT_EQ(grid_cells::row(w->FlexG, 1)[PlaylistColumn::Duration], "5400");
    EXPECT_EQ(grid_cells::row(w->FlexG, 1)[PlaylistColumn::CAT], "99");
    EXPECT_EQ(grid_cells::row(w->FlexG, 1)[PlaylistColumn::BLNK], "1");
}

TEST_F(BlankTest, ALiveItemLooksPinkAndCarriesCategory97)
{
    frmMovieData *w = open();
    frmBlank *live = openBlank(w, true);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->windowTitle(), "Enter Live Duration");
    EXPECT_EQ(live->palette().color(QPalette::Window), QColor(255, 192, 255));
    live->txtMins->setText("45");
    live->cmdOK->click();
    EXPECT_EQ(w->hotcat, 97);
    EXPECT_EQ(w->Label6->text(), "LIVE");
    EXPECT_EQ(w->lblSelectedfile_Caption, "LIVE");
    EXPECT_EQ(w->lblMovDurn->text(), "2700");
}

TEST_F(BlankTest, TotalsARowCannotHoldAreRefusedAndTheWindowStays)
{
    frmMovieData *w = open();
    // A marker value: a refused OK must leave it standing.
    w->lblMovDurn->setText("12");
    frmBlank *blank = openBlank(w, false);
    ASSERT_TRUE(blank);
    // Empty, zero and negative totals are refused, and so are 10 hours, as 36000 seconds exceed
    // 32767. 1e400 lies beyond the range of a double.
    for (const auto &[hours, minutes] :
        { std::pair { "", "" }, std::pair { "0", "0" }, std::pair { "-1", "" },
            std::pair { "10", "" }, std::pair { "", "0.01" }, std::pair { "1e400", "" },
            std::pair { "", "94d824" }, std::pair { "-1e400", "1e400" } }) {
        SCOPED_TRACE(std::string(hours) + "/" + minutes);
        messages.clear();
        blank->txtHrs->setText(hours);
        blank->txtMins->setText(minutes);
        blank->cmdOK->click();
        EXPECT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(blank->isVisible());
        EXPECT_EQ(w->lblMovDurn->text(), "12");
        EXPECT_FALSE(w->cmdAdd->isEnabled());
    }
}
