/*
 * Checks the day schedule without a window: the grid of five-minute slots, the day file it is
 * saved to and loaded from, the text copy written with it, and the carry into the next date. Grid
 * row r, from 2 to 289, is the slot (r - 2) * 5 minutes after midnight and becomes record r - 2,
 * so row 100 is 08:10 and records()[98]. Row 290 is a spare row after 23:55 that is stored as
 * well. The tests fill cells, save, then read back records, raw bytes or the reloaded grid;
 * varLblDate decides which date's file is used.
 */
#include "schedule/tests/day_schedule_fixture.h"

#include "platform/codepage.h"
#include "testing/files.h"

using schedule_testing::DayScheduleTest;

namespace {

// %1 takes the list name with its outer spaces trimmed; the bare carriage return is part of the
// compared text.
const QString kTooLong = QStringLiteral(
    "Cannot add this playlist %1 as its too Long....\rShorten the playlist to 8 Hrs and try again");

} // namespace

TEST_F(DayScheduleTest, GridHasItsShapeTimesAndLooks)
{
    const ScheduleGrid &g = grid();
    EXPECT_EQ(g.rows(), 291);
    EXPECT_EQ(g.cols(), 10);
    // A width of 0 hides a column, so the time, the two tracks and column 8 are what the user
    // sees.
    EXPECT_EQ(g.ColWidth, (QList<int> { 1200, 3000, 3000, 0, 0, 0, 0, 0, 3000, 0 }));
    EXPECT_EQ(cell(0, 1), "Movie Track");
    EXPECT_EQ(cell(0, 7), "*MOV/AD");
    // Row 74 is 06:00, as (74 - 2) * 5 = 360 minutes.
    EXPECT_EQ(g.TopRow, 74);
    EXPECT_TRUE(g.Visible);
    EXPECT_EQ(cell(2, 0), "00:00:00");
    EXPECT_EQ(cell(3, 0), "00:05:00");
    EXPECT_EQ(cell(289, 0), "23:55:00");
    EXPECT_EQ(cell(290, 0), "");
    EXPECT_EQ(cell(1, 0), "");
    // Full hours blue, half hours red, both bold; the tracks centred.
    EXPECT_TRUE(g.cell(14, 0).bold);
    EXPECT_EQ(g.cell(14, 0).fore, QColor(0, 0, 255));
    EXPECT_EQ(g.cell(8, 0).fore, QColor(255, 0, 0));
    EXPECT_FALSE(g.cell(9, 0).bold);
    EXPECT_EQ(g.cell(9, 1).alignment, Qt::AlignCenter);
    EXPECT_EQ(g.cell(9, 2).alignment, Qt::AlignCenter);

    // The heading follows the edition flag in the store when the grid is set up. Each edition
    // therefore gets a new DaySchedule, and the first flag goes back to 0 before the second is
    // set.
    store().QuillorProEdition = 1;
    DaySchedule news;
    news.SetupScheduleGrid();
    EXPECT_EQ(news.MSHFlexGrid1.text(0, 1), "News Track");
    store().QuillorProEdition = 0;
    store().SonvelEdition = 1;
    DaySchedule radio;
    radio.SetupScheduleGrid();
    EXPECT_EQ(radio.MSHFlexGrid1.text(0, 1), "Program Track");

    set(100, 1, "x");
    set(100, 9, "3");
    day.ClearScheduleGrid();
    EXPECT_EQ(cell(100, 1), "");
    EXPECT_EQ(cell(100, 9), "");
    EXPECT_EQ(cell(100, 0), "08:10:00");
}

TEST_F(DayScheduleTest, ANewDateIsMadeAndAnExistingOneLoaded)
{
    // Turns on the markers that are read back from DEBUG.txt at the end. Both loads and the save
    // run under it, so an extra or reordered marker fails the comparison.
    store().DebugVersion = 1;
    ASSERT_TRUE(day.LoadDaySchedule());
    EXPECT_EQ(day.lblStatus, "Finished Making New Play List for 05-06-2009");
    EXPECT_EQ(day.Label26, "Program  Date :   05-06-2009");
    EXPECT_TRUE(exists(dayFile()));
    EXPECT_EQ(cell(289, 0), "23:55:00");

    ASSERT_TRUE(day.SaveDaySchedule());
    day.ClearScheduleGrid();
    ASSERT_TRUE(day.LoadDaySchedule());
    EXPECT_EQ(day.lblStatus, "Done Loading Schedule for 05-06-2009");
    EXPECT_EQ(QString::fromLatin1(root.readFile("C:\\Data\\PlayLogs\\DEBUG.txt")),
        "CALCLK-11.C\r\nCALCLK-11.D\r\nCALCLK-10.1\r\nCALCLK-10.2\r\n");
}

TEST_F(DayScheduleTest, EveryColumnRoundTripsAndTheLoadLeavesTheLayoutColumnsEmpty)
{
    set(2, 1, "  Morning.REF ");
    set(2, 4, "3600");
    set(2, 5, "Morning.REF");
    set(2, 6, "1");
    set(2, 7, "MOV");
    set(100, 2, "Ads.REF");
    set(100, 3, "120.5"); // halves to even
    set(100, 8, "Songs");
    set(100, 9, "2");
    set(101, 2, "");
    set(101, 3, "90"); // an empty ad track shows 0 whatever its duration
    set(150, 0, "12:19:50");
    set(290, 3, "CONT SLOTS 3");
    ASSERT_TRUE(day.SaveDaySchedule());

    // Records start 2384 bytes apart, but the last one ends after its own 1212 bytes, so the file
    // is shorter than 289 * 2384.
    EXPECT_EQ(QFile(root.native(dayFile())).size(), 288 * 2384 + 1212);
    const QList<DayScheduleRecord> saved = records();
    ASSERT_EQ(saved.size(), 289);
    EXPECT_EQ(saved[0].MovieTrack.trimmed(), "Morning.REF");
    EXPECT_EQ(saved[0].MovDur, 3600);
    EXPECT_EQ(saved[0].PartNO, 1);
    EXPECT_EQ(saved[98].AdDurn, 120);
    EXPECT_EQ(saved[99].AdDurn, 90);
    // The note in the spare row is not a number; it is stored as 0 and does not make the save
    // fail.
    EXPECT_EQ(saved[288].AdDurn, 0);
    EXPECT_EQ(saved[288].SlotTime.trimmed(), "");

    day.ClearScheduleGrid();
    // ClearScheduleGrid keeps the time column, so it is blanked by hand here; the times seen after
    // the load must then come from the file.
    for (int r = 2; r <= 290; ++r)
        set(r, 0, "");
    ASSERT_TRUE(day.LoadDaySchedule());
    const QStringList row2 = { "00:00:00", "Morning.REF", "", "0", "3600", "", "", "", "", "0" };
    const QStringList row100 = { "08:10:00", "", "Ads.REF", "120", "0", "", "", "", "Songs", "2" };
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(cell(2, c), row2[c]) << c;
        EXPECT_EQ(cell(100, c), row100[c]) << c;
    }
    EXPECT_EQ(cell(101, 3), "0");
    // Row 150 would be 12:20:00 by its position, so this odd time shows that the load takes the
    // stored text and does not work it out from the row.
    EXPECT_EQ(cell(150, 0), "12:19:50");
    EXPECT_EQ(cell(290, 3), "0");
}

TEST_F(DayScheduleTest, TextCopyHasALinePerRowIncludingTheSpareRow)
{
    set(2, 1, " Morning.REF");
    set(100, 2, "Ads.REF ");
    ASSERT_TRUE(day.SaveDaySchedule());
    const QStringList lines
        = QString::fromLatin1(root.readFile("C:\\Data\\PlayLogs\\TimeList-05-06-2009.txt"))
              .split("\r\n");
    ASSERT_EQ(lines.size(), 290); // 289 lines, each ended
    EXPECT_EQ(lines[0], "00:00:00\tMorning.REF\t");
    // Index 98 is row 100. A line is time, movie track and ad track, so an empty movie track
    // leaves two tabs side by side.
    EXPECT_EQ(lines[98], "08:10:00\t\tAds.REF");
    EXPECT_EQ(lines[288], "\t\t");
    EXPECT_EQ(lines[289], "");
}

TEST_F(DayScheduleTest, MovieLengthAboveTheLimitIsStoredAsTheLimitWithAMessagePerRow)
{
    set(10, 1, " Long.REF ");
    set(10, 4, "31000");
    set(20, 1, "Other.REF");
    set(20, 4, "30000.5"); // rounds to 30000: within the limit
    set(30, 1, "Huge.REF");
    set(30, 4, "99999");
    ASSERT_TRUE(day.SaveDaySchedule());
    EXPECT_EQ(
        messages.texts(), (QStringList { kTooLong.arg("Long.REF"), kTooLong.arg("Huge.REF") }));
    EXPECT_EQ(records()[8].MovDur, 30000);
    EXPECT_EQ(records()[18].MovDur, 30000);
    // 99999 is capped just as 31000 is, whereas an ad duration that is out of range refuses the
    // whole save.
    EXPECT_EQ(records()[28].MovDur, 30000);
    // The cap applies to the record alone. The grid keeps 31000, which is why the second save
    // warns about the same two rows again.
    EXPECT_EQ(cell(10, 4), "31000");

    messages.clear();
    ASSERT_TRUE(day.SaveDaySchedule());
    EXPECT_EQ(messages.texts().size(), 2);
}

TEST_F(DayScheduleTest, ARefusedSaveAndAnInterruptedRewriteLeaveTheOldFilesWhole)
{
    set(100, 1, "Old.REF");
    ASSERT_TRUE(day.SaveDaySchedule());
    const QByteArray oldDay = root.readFile(dayFile());
    const QByteArray oldCopy = root.readFile(timeListPath("05-06-2009"));

    set(100, 1, "New.REF");
    // Column 3 has no cap: its value has to fit a signed 16-bit field, -32768 to 32767, and these
    // two lie outside it on either side.
    for (const char *value : { "40000", "-32769" }) {
        messages.clear();
        set(120, 3, value);
        EXPECT_FALSE(day.SaveDaySchedule()) << value;
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(messages.texts()[0],
            QString("C:\\Data\\playlists\\MV-05-06-2009.ref was not saved: row 120 holds %1, "
                    "which cannot be stored.")
                .arg(value));
        // Row 100 already differs from the file and comes before the bad row 120, so equal bytes
        // show that a refused save leaves no partial write behind.
        EXPECT_EQ(root.readFile(dayFile()), oldDay);
        EXPECT_EQ(root.readFile(timeListPath("05-06-2009")), oldCopy);
    }

    set(120, 3, "0");
    messages.clear();
    bool saved = true;
    // 4096 bytes end inside the second record's span, so the write breaks off early. The old day
    // file survives only if it is not overwritten in place.
    testing_support::withWritesLimitedTo(4096, [&] { saved = day.SaveDaySchedule(); });
    EXPECT_FALSE(saved);
    EXPECT_EQ(root.readFile(dayFile()), oldDay);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(
        "C:\\Data\\playlists\\MV-05-06-2009.ref could not be saved"));

    // Without a date shown nothing is saved or loaded.
    day.varLblDate.clear();
    EXPECT_FALSE(day.SaveDaySchedule());
    EXPECT_FALSE(day.LoadDaySchedule());
}

TEST_F(DayScheduleTest, CarryWritesRecordOneOfTheNextDateAndKeepsEverythingElse)
{
    // The next date's own schedule, with fields the carry does not name.
    DayScheduleRecord own;
    own.SlotTime = "00:00:00";
    own.MovieTrack = "Own.REF";
    own.Sup2Play = "Own.REF";
    own.PartNO = 1;
    own.MovAd = "MOV";
    own.FillerTrack = "Songs";
    own.FILNO = 2;
    DayScheduleRecord second;
    second.SlotTime = "00:05:00";
    second.MovieTrack = "Second.REF";
    ASSERT_TRUE(writeRecordList(dayFile("06-06-2009"), QList<DayScheduleRecord> { own, second }));
    const QByteArray before = root.readFile(dayFile("06-06-2009"));

    set(289, 5, " Evening.REF ");
    set(289, 2, "WIZ AD 002355");
    set(289, 3, "45");
    // The running list is taken from column 5 of row 289, the last slot. Three slots give 3 * 300
    // - 5 = 895 seconds.
    ASSERT_TRUE(day.CarryOverToNextDay(3));

    const QByteArray after = root.readFile(dayFile("06-06-2009"));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(2384), before.mid(2384)); // record 2 byte for byte
    const DayScheduleRecord first = records("06-06-2009")[0];
    EXPECT_EQ(first.SlotTime.trimmed(), "00:00:00");
    EXPECT_EQ(first.MovieTrack.trimmed(), "CONT:Evening.REF");
    EXPECT_EQ(first.AdTrack.trimmed(), "WIZ AD 002355");
    EXPECT_EQ(first.AdDurn, 45);
    EXPECT_EQ(first.MovDur, 895);
    // From here on the values are those of the record already there; the carry replaced its time,
    // the movie and ad tracks and their two durations.
    EXPECT_EQ(first.Sup2Play.trimmed(), "Own.REF");
    EXPECT_EQ(first.PartNO, 1);
    EXPECT_EQ(first.MovAd.trimmed(), "MOV");
    EXPECT_EQ(first.FillerTrack.trimmed(), "Songs");
    EXPECT_EQ(first.FILNO, 2);

    // A date with no file yet gets a one-record file; a count below 1 writes nothing.
    day.varLblDate = "31-12-2009";
    ASSERT_TRUE(day.CarryOverToNextDay(1));
    // The date rolls over the year end, and a lone record takes 1212 bytes, without padding up to
    // 2384.
    EXPECT_EQ(QFile(root.native(dayFile("01-01-2010"))).size(), 1212);
    EXPECT_EQ(records("01-01-2010")[0].MovDur, 295);
    day.varLblDate = "09-06-2009";
    EXPECT_FALSE(day.CarryOverToNextDay(0));
    EXPECT_FALSE(exists(dayFile("10-06-2009")));
    EXPECT_TRUE(messages.all().isEmpty());
}
