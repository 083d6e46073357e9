/*
 * Plans one day in the schedule editor with generated clips and working preview players: a movie
 * list, an ad list, a fine-tuned break, a filler run and a wizard ad. Each dialog is opened from
 * the panel, found by its window name and driven through its widgets and handlers. The steps build
 * on each other, so their order matters: the break needs the movie and ad already in the slot, and
 * the reload at the end needs the day saved first.
 */
#include "player/Pexor.h"
#include "playlist/file_list_box.h"
#include "playlist/tests/test_clip.h"
#include "schedule/frmAdWizard.h"
#include "schedule/frmNSetFillerCat.h"
#include "schedule/frmTBPLSelect.h"
#include "schedule/frmVideoPoint.h"
#include "schedule/session_console.h"
#include "schedule/tests/schedule_editor_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

using schedule_testing::ScheduleEditorTest;

// It stands in the global namespace, where QString lives, because GoogleTest finds PrintTo by
// argument-dependent lookup.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Counts the different colours in a sample of every fourth pixel each way, which is enough to tell
// a picture from a flat fill. An empty image gives 0.
int colours(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// Selects the one entry with exactly this name. The callers run the click handler themselves
// afterwards. A failed ASSERT leaves only this helper, not the test that called it.
void pick(QListWidget *list, const QString &name)
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list->setCurrentItem(found.first());
}

} // namespace

// The panel in use on a fresh root with generated clips and the real preview players.
TEST_F(ScheduleEditorTest, PlanADayWithTheRealPlayers)
{
    if (makeClip(root.native("C:\\Media\\Movies\\feature.avi"), 20).isEmpty()
        || makeClip(root.native("C:\\Media\\Ads\\spot.avi"), 3).isEmpty())
        FAIL() << "gst-launch-1.0 could not make a clip (scripts/setup-deps installs it)";
    PlaylistRecord feature;
    feature.File = "feature.avi";
    feature.Duration = 20;
    feature.CAT = 1;
    ASSERT_TRUE(writePlaylistFile("C:\\Data\\playlists\\Movies\\Evening.REF", { feature }));

    store().catName[1] = "Movies";
    open();
    w->show();
    EXPECT_EQ(w->varLblDate->text(), "05-06-2009");

    // A movie list at 14:00 through the picker.
    select(170, 1);
    // Row 170 is 14:00: 14 * 12 five-minute slots, plus 2 for the first slot's row. Columns 1 and
    // 4 hold the movie list and its length, 2 and 3 the ad list and its length.
    editor->MSHFlexGrid1_DblClick();
    auto *picker = qobject_cast<frmTBPLSelect *>(platform::windows::find("frmTBPLSelect"));
    ASSERT_NE(picker, nullptr);
    pick(picker->File1, "Evening.REF");
    picker->File1_Click();
    picker->Command2->click();
    EXPECT_EQ(at(170, 1), "Evening.REF");
    EXPECT_EQ(at(170, 4), "20");

    // An ad list in the same slot.
    PlaylistRecord spot;
    spot.File = "spot.avi";
    spot.Duration = 3;
    spot.CAT = 11;
    ASSERT_TRUE(writePlaylistFile("C:\\Data\\playlists\\Ads\\Spots.REF", { spot }));
    select(170, 2);
    editor->MSHFlexGrid1_DblClick();
    picker = qobject_cast<frmTBPLSelect *>(platform::windows::find("frmTBPLSelect"));
    ASSERT_NE(picker, nullptr);
    pick(picker->File1, "Spots.REF");
    // For the ad list the double click alone confirms the choice; the movie list above took a
    // click and then Command2.
    picker->File1_DblClick();
    EXPECT_EQ(at(170, 2), "Spots.REF");
    EXPECT_EQ(at(170, 3), "3");

    // The ad break fine-tuned on the movie's frames.
    select(170, 2);
    w->cmdFineTune->click();
    auto *tuning = qobject_cast<frmVideoPoint *>(platform::windows::find("frmVideoPoint"));
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->lblPoint->text(), "1");
    tuning->show();
    // The player draws in its own time, so the test keeps the event loop running for up to ten
    // seconds until a frame shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return colours(tuning->Pexor1->grab().toImage()) > 4; }, 10000));
    ASSERT_NEAR(tuning->Pexor1->Duration(), 20.0, 0.5);
    // Command3 moves one second on, from 1 to 2. Command5 and Command6 move ten on and ten back,
    // and a move that would leave the 20-second clip changes nothing.
    tuning->Command3->click();
    tuning->Command5->click(); // point 12
    EXPECT_EQ(tuning->lblPoint->text(), "12");
    tuning->Command5->click(); // 22 is past the video's end
    EXPECT_EQ(tuning->lblPoint->text(), "12");
    tuning->Command6->click();
    tuning->Command6->click(); // 2 - 10 is before its start
    EXPECT_EQ(tuning->lblPoint->text(), "2");
    // Point 1 is the slot's start, so point 2 is one second after 14:00:00.
    EXPECT_EQ(tuning->lblPlaytime->text(), "14:00:01");
    tuning->cmdOK->click();
    EXPECT_EQ(at(170, 0), "14:00:01");

    // A filler run of an hour from 15:00.
    select(182, 8);
    editor->MSHFlexGrid1_DblClick();
    auto *setter = qobject_cast<frmNSetFillerCat *>(platform::windows::find("frmNSetFillerCat"));
    ASSERT_NE(setter, nullptr);
    setter->Combo1->setCurrentIndex(0);
    setter->Combo1_Click();
    setter->Text4->setText("1");
    setter->Command1->click();

    w->Command41->click();
    QList<DayScheduleRecord> day = records();
    // 24 * 12 = 288 slots and one record more. Grid row r is record r - 2, so row 170 is day[168].
    ASSERT_EQ(day.size(), 289);
    EXPECT_EQ(day[168].SlotTime.trimmed(), "14:00:01");
    EXPECT_EQ(day[168].MovieTrack.trimmed(), "Evening.REF");
    EXPECT_EQ(day[168].MovDur, 20);
    EXPECT_EQ(day[168].AdTrack.trimmed(), "Spots.REF");
    EXPECT_EQ(day[168].AdDurn, 3);
    // One hour is twelve slots, rows 182 to 193. Record 192, just after the run, must stay without
    // a filler.
    for (int r = 182; r <= 193; ++r) {
        EXPECT_EQ(day[r - 2].FillerTrack.trimmed(), "Category 1 - Movies") << r;
        EXPECT_EQ(day[r - 2].FILNO, 1) << r;
    }
    EXPECT_EQ(day[192].FILNO, 0);

    // The ad wizard puts the generated ad into the 15:00 slot, its length from the player.
    select(182, 1);
    SessionConsole::of(*w).editor().REFSelected(
        "C:\\Data\\playlists\\Movies\\Evening.REF", "Evening.REF", "M", 0);
    w->Command20->click();
    auto *wizard = qobject_cast<frmAdWizard *>(platform::windows::find("frmAdWizard"));
    ASSERT_NE(wizard, nullptr);
    // The wizard's grid numbers its rows differently: 15:00 is row 179 here but 182 in the
    // schedule.
    wizard->MSHFlexGrid1->setCurrentCell(179, 0); // 15:00
    wizard->MSHFlexGrid1_Click();
    pick(wizard->File1, "spot.avi");
    wizard->File1_Click();
    EXPECT_TRUE(wizard->cmdAdd->isEnabled());
    // The clip made with 3 seconds counts as 4 here, whereas Spots.REF above brought the 3 from
    // its record.
    EXPECT_EQ(wizard->Label7->text(), "4");
    wizard->cmdAdd->click();
    wizard->cmdExit->click();
    // The name carries the slot key: 00 for every day, then 1500 for the time.
    EXPECT_EQ(at(182, 2), "WIZ AD 001500");
    EXPECT_EQ(at(182, 3), "4");

    // Fine-tuned, the break keeps its slot when the date is shown again.
    settle();
    select(182, 2);
    w->cmdFineTune->click();
    tuning = qobject_cast<frmVideoPoint *>(platform::windows::find("frmVideoPoint"));
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->lblPlaytime->text(), "15:00:00");
    EXPECT_TRUE(QTest::qWaitFor([&] { return tuning->Pexor1->Duration() > 0; }, 10000));
    tuning->Command3->click();
    tuning->cmdOK->click();
    w->Command41->click();
    // Going to the next day and back makes the editor show the date anew, so the moved time has to
    // come from what Command41 saved just before.
    editor->MonthView1_DateClick(QDate(2009, 6, 6));
    editor->MonthView1_DateClick(QDate(2009, 6, 5));
    EXPECT_EQ(at(182, 0), "15:00:01");
    EXPECT_EQ(at(182, 2), "WIZ AD 001500");
    EXPECT_EQ(at(182, 8), "Category 1 - Movies");
}
