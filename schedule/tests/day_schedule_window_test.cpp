/*
 * Checks that the schedule's procedures can be called by name through the loaded frmMovieData
 * window, the way other windows reach them. The calls build on each other: the wizard break is
 * written into the day file, the load brings it into the grid, and the layout, carry and save then
 * work on that grid.
 */
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "schedule/tests/day_schedule_fixture.h"

#include <QCoreApplication>

using schedule_testing::DayScheduleTest;

namespace {

class DayScheduleWindow : public DayScheduleTest {
protected:
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. Deferred deletions wait for an
        // event loop, which does not run here, so they are delivered by hand.
        platform::windows::unload("frmMovieData");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DayScheduleTest::TearDown();
    }
};

} // namespace

TEST_F(DayScheduleWindow, OtherWindowsReachTheScheduleByName)
{
    auto *w = qobject_cast<frmMovieData *>(platform::windows::load("frmMovieData"));
    ASSERT_NE(w, nullptr);
    DaySchedule *schedule = w->daySchedule();
    ASSERT_NE(schedule, nullptr);
    schedule->SetupScheduleGrid();
    schedule->varLblDate = "05-06-2009";
    schedule->MonthView1 = QDate(2009, 6, 5);
    writeSlotFile("001230", { 30, 45 });

    const auto call = [](const char *procedure, const QVariantList &args = {}) {
        const platform::windows::CallResult r
            = platform::windows::call("frmMovieData", QString::fromLatin1(procedure), args);
        EXPECT_TRUE(r.delivered()) << procedure;
        return r.value;
    };
    EXPECT_EQ(call("CheckIfWIZAdsAreThereForThisSlot", { "001230" }).toInt(), 1);
    EXPECT_EQ(call("getDurationOfAdFile", { slotFilePath("001230") }).toDouble(), 75.0);
    EXPECT_EQ(call("SuperImposeAdWizardList").toBool(), true);
    // Record 150 is 12:30, 150 * 5 = 750 minutes, the slot that the name 001230 stands for.
    EXPECT_EQ(records()[150].AdTrack.trimmed(), "WIZ AD 001230");
    EXPECT_EQ(call("getAvailabilityOfREFWIZ", { slotFilePath("001230") }).toInt(), 0);
    // The result reads the opposite way to the name: 0 for a list that can be played, 1 for one
    // that is missing.
    EXPECT_EQ(call("getAvailabilityOfREF", { "C:\\Data\\playlists\\Movies\\Gone.REF" }).toInt(), 1);
    EXPECT_EQ(
        call("getDurationOfREF", { "C:\\Data\\playlists\\Movies\\Gone.REF" }).toDouble(), 0.0);
    EXPECT_EQ(call("LoadDaySchedule").toBool(), true);
    EXPECT_EQ(schedule->lblStatus, "Done Loading Schedule for 05-06-2009");
    schedule->MSHFlexGrid1.setText(289, 5, "Late.REF");
    EXPECT_EQ(call("CarryOverToNextDay", { 2 }).toBool(), true);
    EXPECT_EQ(records("06-06-2009")[0].MovieTrack.trimmed(), "CONT:Late.REF");
    call("LayOutContinuations");
    // Row 152 is the 12:30 slot, marked as an ad because the load brought the wizard break into
    // the grid.
    EXPECT_EQ(schedule->MSHFlexGrid1.text(152, 7), "AD");
    EXPECT_EQ(call("SaveDaySchedule").toBool(), true);

    // The extra categories are the working window's.
    w->MediaBrowser1->ExtraCategoryPaths = QStringList { "", "D:\\Extra" };
    root.writeFile("D:\\Extra\\x.avi", "x");
    PlaylistRecord extra;
    extra.File = "x.avi";
    // Category 101 is entry 1 of ExtraCategoryPaths, so x.avi is looked for in D:\Extra.
    extra.CAT = 101;
    ASSERT_TRUE(writePlaylistFile("C:\\Data\\playlists\\Movies\\X.REF", { extra }));
    EXPECT_EQ(schedule->getAvailabilityOfREF("C:\\Data\\playlists\\Movies\\X.REF"), 0);
}
