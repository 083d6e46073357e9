/*
 * Tests how DaySchedule fills the rows after a schedule entry with a band of text and colour. The
 * tests put a movie in column 1 or an ad in column 2, with its length in seconds in column 4 or 3,
 * call LayOutContinuations, then read name, part number and track from columns 5 to 7 and the
 * colour from column 1. A repeated layout replaces the text of the one before, so a test can
 * change a cell and lay out again. The last test calls the list helpers directly, without a
 * layout.
 */
#include "schedule/tests/day_schedule_fixture.h"

using schedule_testing::DayScheduleTest;

namespace {

const QString kMovies = QStringLiteral("C:\\Data\\playlists\\Movies\\");
const QString kAds = QStringLiteral("C:\\Data\\playlists\\Ads\\");
const QString kWarning
    = QStringLiteral("Warning! At least One Playlist has Invalid Videos...\r\n"
                     "Check the Pink colored entires and correct them first...\r\n");

class Continuations : public DayScheduleTest {
protected:
    // Rows first to last holding the entry's name, parts 1, 2 ... and the track.
    void expectBand(int first, int last, const QString &name, const QString &track)
    {
        // Part numbers are counted from first, so it must be the entry's own row: in a band from
        // row 10, row 12 is part 3. Nothing past last is read; the tests check the next row
        // themselves where the end of a band matters.
        for (int r = first; r <= last; ++r) {
            EXPECT_EQ(cell(r, 5), name) << r;
            EXPECT_EQ(cell(r, 6), QString::number(r - first + 1)) << r;
            EXPECT_EQ(cell(r, 7), track) << r;
        }
    }
    // Column 1 carries the band colour for ad entries too, although their names stand in column 2.
    QColor back(int row) { return grid().cell(row, 1).back; }
};

} // namespace

TEST_F(Continuations, BandLengthRoundsHalfToEven)
{
    writeList(kMovies + "Evening.REF", { { "a.avi", 60 } });
    struct Case {
        const char *seconds;
        int rows;
    };
    // Rows are seconds / 300 + 1, with halves going to the even number: 3150 gives 11.5 and 3450
    // gives 12.5, both 12 rows, while 3750 gives 13.5 and so 14. Zero seconds gives no band, not
    // the single row the sum would yield.
    for (const Case c : { Case { "3600", 13 }, Case { "3150", 12 }, Case { "3450", 12 },
             Case { "3750", 14 }, Case { "0", 0 } }) {
        set(10, 1, "Evening.REF");
        set(10, 4, c.seconds);
        day.LayOutContinuations();
        if (c.rows)
            expectBand(10, 9 + c.rows, "Evening.REF", "MOV");
        // Row 10 is reused, so this also shows that old text is wiped: 3600 fills rows 10 to 22,
        // then 3150 must leave row 22 empty.
        EXPECT_EQ(cell(10 + c.rows, 5), "") << c.seconds;
    }
    // 3600 seconds: the cells of rows 10 to 21 in the band, row 22 white again.
    set(10, 4, "3600");
    day.LayOutContinuations();
    // The colour spans one row fewer than the text: 3600 / 300 = 12 rows.
    EXPECT_EQ(back(10), DaySchedule::BandBlue);
    EXPECT_EQ(back(21), DaySchedule::BandBlue);
    EXPECT_EQ(back(22), DaySchedule::White);
    EXPECT_TRUE(messages.all().isEmpty());
}

TEST_F(Continuations, MovieBandWritesOverAnAdBandAndBothDurationsCount)
{
    set(100, 2, "Promo.ref");
    set(100, 3, "600");
    set(98, 1, "Film.ref");
    set(98, 4, "1800");
    set(200, 1, "Show.ref");
    set(200, 2, "Break.ref");
    set(200, 4, "900"); // the ad entry of the row covers as far as the movie
    day.LayOutContinuations();
    expectBand(98, 104, "Film.ref", "MOV");
    EXPECT_EQ(cell(105, 5), "");
    expectBand(200, 203, "Show.ref", "MOV");

    set(98, 1, "");
    // Row 98 keeps its 1800 seconds, but a length without an entry makes no band, so the ad text
    // reappears.
    day.LayOutContinuations();
    expectBand(100, 102, "Promo.ref", "AD");
}

TEST_F(Continuations, MovieBandsStopAtTheLastSlotAdBandsAtTheSpareRow)
{
    set(280, 1, "Late.ref");
    set(280, 4, "3600");
    // Both 3600-second entries ask for 13 rows, to row 292 here and to 297 for the ads below.
    day.LayOutContinuations();
    expectBand(280, 289, "Late.ref", "MOV");
    EXPECT_EQ(cell(290, 5), "");

    set(280, 1, "");
    set(285, 2, "LateAds.ref");
    set(285, 3, "3600");
    day.LayOutContinuations();
    expectBand(285, 290, "LateAds.ref", "AD");

    set(285, 2, "");
    set(290, 1, "Spare.ref");
    set(290, 4, "1200");
    day.LayOutContinuations();
    // An entry on row 290 itself still gets its first row, though 1200 seconds ask for 5.
    expectBand(290, 290, "Spare.ref", "MOV");
    EXPECT_EQ(cell(289, 5), "");
}

TEST_F(Continuations, BandColoursFollowTheLastCheckAcrossRows)
{
    writeList(kMovies + "Good.REF", { { "good.avi", 60 } });
    writeList(kMovies + "Bad.REF", { { "here.avi", 60 }, { "gone.avi", 60 } }, { "gone.avi" });
    // writeList files its videos under the movie category, so this ad list passes because good.avi
    // is in the movie folder.
    writeList(kAds + "Ads.REF", { { "good.avi", 30 } });
    set(10, 1, "Good.REF");
    set(10, 4, "600");
    set(50, 1, "Bad.REF");
    set(50, 4, "900");
    set(60, 2, "Ads.REF");
    set(60, 3, "300");
    set(70, 1, "LIVE+"); // never checked: the band keeps the last result
    set(70, 4, "600");
    set(80, 1, "Bad.REF");
    set(80, 4, "300");
    set(90, 1, "LIVE+");
    set(90, 4, "300");
    day.LayOutContinuations();

    const ScheduleGrid &g = grid();
    for (int r : { 10, 11, 60, 70, 71 })
        EXPECT_EQ(back(r), DaySchedule::BandBlue) << r;
    for (int r : { 50, 51, 52, 80, 90 })
        EXPECT_EQ(back(r), DaySchedule::BandPink) << r;
    for (int r : { 2, 12, 53, 61, 72, 290 })
        EXPECT_EQ(back(r), DaySchedule::White) << r;
    EXPECT_EQ(g.cell(50, 1).fore, DaySchedule::MissingRed);
    EXPECT_TRUE(g.cell(50, 1).bold);
    EXPECT_FALSE(g.cell(10, 1).bold);
    EXPECT_FALSE(g.cell(10, 1).fore.isValid());

    // The bad list is fixed: its cell goes back to the default look.
    root.writeFile("C:\\Media\\Movies\\gone.avi", "x");
    day.LayOutContinuations();
    EXPECT_FALSE(g.cell(50, 1).bold);
    EXPECT_FALSE(g.cell(50, 1).fore.isValid());
    // Row 90 has no list to check; it turns blue because row 80 now passes.
    EXPECT_EQ(back(90), DaySchedule::BandBlue);
}

TEST_F(Continuations, WarningListsEveryBadEntryEvenWhenTheLastIsGood)
{
    writeList(kMovies + "Good.REF", { { "good.avi", 60 } });
    // A list without videos counts as bad, just like one that does not exist.
    writeList(kMovies + "Empty.REF", {});
    writeSlotFile("001230", { 30 }, false); // its ad is not in the ad folder
    set(10, 1, "Gone.REF"); // no such list
    set(20, 1, "Empty.REF");
    set(30, 1, "lower.ref"); // movie lists are matched in any case
    set(152, 2, "WIZ AD 001230");
    set(160, 2, "Gone.ref"); // an ad list in lower case is passed over
    set(170, 1, "NS:CONT:Good.REF");
    set(180, 1, "CONT:NS:Good.REF");
    set(250, 1, "Good.REF");
    day.LayOutContinuations();

    // Bad names are gathered in row order into one message, and the good list on row 250 does not
    // clear them.
    ASSERT_EQ(messages.texts().size(), 1);
    // A line break precedes each name, so a blank line follows the heading. The slot entry shows
    // only its key, 001230.
    EXPECT_EQ(messages.texts()[0], kWarning + "\r\nGone.REF\r\nEmpty.REF\r\nlower.ref\r\n001230");
    EXPECT_EQ(grid().cell(170, 1).fore, QColor());
    // A check makes no list.
    EXPECT_FALSE(exists(kMovies + "Gone.REF"));
    EXPECT_FALSE(exists(kMovies + "lower.ref"));
    EXPECT_FALSE(exists(kAds + "Gone.ref"));
}

TEST_F(Continuations, ListHelpersMeasureAndCheckWithoutMakingFiles)
{
    writeList(kMovies + "Mixed.REF", { { "here.avi", 100 }, { "gone.avi", 50 } }, { "gone.avi" });
    // The missing video still counts towards the length, 100 + 50, but is reported.
    EXPECT_EQ(day.getDurationOfREF(kMovies + "Mixed.REF"), 150.0);
    EXPECT_EQ(
        messages.texts(), QStringList { "Invalid Video gone.avi In Category C:\\Media\\Movies" });
    // 1 means that something is missing, 0 that everything was found.
    EXPECT_EQ(day.getAvailabilityOfREF(kMovies + "Mixed.REF"), 1);
    EXPECT_EQ(day.getAvailabilityOfREF(kMovies + "CONT:Mixed.REF"), 1);

    messages.clear();
    EXPECT_EQ(day.getDurationOfREF(kMovies + "Nowhere.REF"), 0.0);
    EXPECT_EQ(day.getAvailabilityOfREF(kMovies + "Nowhere.REF"), 1);
    EXPECT_EQ(day.getAvailabilityOfREFWIZ(slotFilePath("001235")), 1);
    EXPECT_FALSE(exists(kMovies + "Nowhere.REF"));
    EXPECT_FALSE(exists(slotFilePath("001235")));
    EXPECT_TRUE(messages.all().isEmpty());

    // Extra categories come from the working window's list; ads of categories 11 to 99.
    store().VideoPath[1].clear();
    root.writeFile("D:\\Extra\\x.avi", "x");
    root.writeFile("C:\\Media\\Ads\\spot.avi", "x");
    // Category 101 takes entry 1 of this list, counting from 0, so 102 falls past its end.
    day.extraCategoryPaths = [] { return QStringList { "", "D:\\Extra" }; };
    PlaylistRecord extra;
    extra.File = "x.avi";
    extra.CAT = 101;
    PlaylistRecord spot;
    spot.File = "spot.avi";
    spot.CAT = 11;
    ASSERT_TRUE(writePlaylistFile(kMovies + "Cats.REF", { extra, spot }));
    EXPECT_EQ(day.getAvailabilityOfREF(kMovies + "Cats.REF"), 0);
    extra.CAT = 102; // no such extra category
    ASSERT_TRUE(writePlaylistFile(kMovies + "Cats.REF", { extra, spot }));
    EXPECT_EQ(day.getAvailabilityOfREF(kMovies + "Cats.REF"), 1);

    writeSlotFile("001230", { 30, 15 });
    EXPECT_EQ(day.getAvailabilityOfREFWIZ(slotFilePath("001230")), 0);
}
