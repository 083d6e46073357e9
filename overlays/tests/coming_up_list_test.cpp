/*
 * Checks the list of coming programmes, built either from the marked rows of a playlist or from a
 * day's schedule. An update reads the source, sets up to five names and times as variables of a
 * Flash movie, and opens a preview of the first entry. When the list is on air its picture is
 * copied to layer 49 until the movie ends, and then the next playlist item starts. The playout
 * state ties these steps together: NothingComingUp reports an empty list, and onAir decides
 * whether the movie's end may start another item.
 */
#include "overlays_fixture.h"

#include "core/bookkeeping_writer.h"
#include "core/day_schedule_record.h"
#include "core/record_list.h"
#include "core/running_list.h"
#include "overlays/coming_up_list.h"
#include "platform/flash_player.h"
#include "platform/swf_movie.h"
#include "testing/files.h"
#include "testing/wait_for.h"

#include <QDir>
#include <QFile>
#include <QSet>

using namespace overlays_testing;

// The helpers build rows and schedules, and put the expected variables in the order in which the
// movie receives them.
class ComingUpListTest : public OverlayTest {
protected:
    ComingUpList &list() { return graphics().get<ComingUpList>(); }
    // The variables as the movie received them, in order.
    QStringList variables()
    {
        QStringList out;
        for (const auto &[name, value] : list().ShockwaveFlash1->variables())
            out << name + "=" + value;
        return out;
    }
    static QStringList expected(const QStringList &names, const QStringList &times,
        const QString &station = QStringLiteral("Keldra 3"))
    {
        QStringList out;
        // value(k) gives an empty string past the end of a list, so a short list is padded to the
        // five rows the movie has. All names come before all times, and the station comes last.
        // The default station is what an empty StationName setting leads to.
        for (int k = 0; k < 5; ++k)
            out << QStringLiteral("textfield%1=%2").arg(k + 1).arg(names.value(k));
        for (int k = 0; k < 5; ++k)
            out << QStringLiteral("txttime%1=%2").arg(k + 1).arg(times.value(k));
        return out << "netname=Only On " + station;
    }
    static PlaylistRecord comingUp(
        const QString &file, int16_t cat, int16_t duration, const QString &time)
    {
        PlaylistRecord r = row(file, cat, duration, time);
        // This mark alone decides whether a playlist row is listed; rows built with plain row()
        // are passed over.
        r.COMT = 1;
        return r;
    }
    static DayScheduleRecord slot(const QString &time, const QString &track, int16_t duration = 0)
    {
        DayScheduleRecord r;
        r.SlotTime = time;
        r.MovieTrack = track;
        r.MovDur = duration;
        return r;
    }
    void writeDay(const QString &date, const QList<DayScheduleRecord> &rows)
    {
        // An ASSERT in a helper leaves only the helper. The test goes on, but it is marked as
        // failed.
        ASSERT_TRUE(writeRecordList(dayScheduleFilePath(date), rows));
    }
    // Runs the movie to its end.
    void playToEnd()
    {
        platform::ShockwaveFlash *movie = list().ShockwaveFlash1;
        // The list movie has 375 frames, so 1000 ticks cover a full run and still end the loop if
        // the movie never stops.
        for (int i = 0; i < 1000 && movie->Playing(); ++i)
            movie->tick();
    }
};

TEST_F(ComingUpListTest, APlaylistListsItsComingUpRowsAndPreviewsTheFirst)
{
    struct Case {
        const char *what;
        QList<PlaylistRecord> rows;
        QString station;
        QStringList variables;
        QStringList preview;
        uint8_t nothing;
    };
    // A name is the file name without its last four characters, so four or fewer leave nothing,
    // and a time loses its date and seconds. The preview starts a third of the way in: 90 s gives
    // 30 and 9 s gives 3. It looks at the first listed row only; if that row cannot be previewed,
    // the next one is not tried in its place.
    const QList<Case> cases = {
        { "three rows of five, the rest empty",
            { row("SPOT.AVI", 11, 30), comingUp("NEWS.AVI", 2, 90, "14/12/2026 19:30:00"),
                row("FILLER.AVI", 1, 20), comingUp("FILM02.AVI", 3, 600, "20:00:00"),
                comingUp("Late Show.mpg", 101, 60, "23:15:00") },
            "", expected({ "NEWS", "FILM02", "Late Show" }, { "19:30", "20:00", "23:15" }),
            { "Pexor1.OpenFile C:\\Cat2\\NEWS.AVI 30 90" }, 0 },
        { "the station's own name; six rows, five listed",
            { comingUp("A1.AVI", 1, 9, "01:00:00"), comingUp("A2.AVI", 1, 9, "02:00:00"),
                comingUp("A3.AVI", 1, 9, "03:00:00"), comingUp("A4.AVI", 1, 9, "04:00:00"),
                comingUp("A5.AVI", 1, 9, "05:00:00"), comingUp("A6.AVI", 1, 9, "06:00:00") },
            "Channel Nine",
            expected({ "A1", "A2", "A3", "A4", "A5" },
                { "01:00", "02:00", "03:00", "04:00", "05:00" }, "Channel Nine"),
            { "Pexor1.OpenFile C:\\Cat1\\A1.AVI 3 9" }, 0 },
        { "names of four characters or fewer are empty; the list goes on",
            { comingUp("LIVE", 97, 0, "08:00:00"), comingUp("AB", 1, 0, "09:00:00"),
                comingUp("NEXT.AVI", 1, 0, "10:00:00") },
            "", expected({ "", "", "NEXT" }, { "08:00", "09:00", "10:00" }), {}, 0 },
        { "a first row whose category has no folder: no preview, the list still runs",
            { comingUp("ODD.AVI", 50, 60, "12:00:00"), comingUp("B.AVI", 1, 60, "13:00:00") }, "",
            expected({ "ODD", "B" }, { "12:00", "13:00" }), {}, 0 },
        { "no coming-up row", { row("SPOT.AVI", 11, 30) }, "", expected({}, {}), {}, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        store().StationName = c.station;
        store().ExtraCategoryPaths = QStringList { "", "C:\\Extra1" };
        // A value other than 0, so that the reset by the update can be seen.
        store().PlayPoint = 77;
        writeList(c.rows);
        // Stops the movie of the case before; otherwise the case without rows would find it still
        // playing.
        list().ShockwaveFlash1->Stop();
        playout().state.NothingComingUp = 0;
        calls.clear();
        // The update has no return value, so its result is read from the variables, the calls and
        // the state that were reset above.
        list().UpdateComingUpBanner();
        // In the order first set, with the values of this list.
        EXPECT_EQ(variables(), c.variables);
        EXPECT_EQ(calls, c.preview);
        EXPECT_EQ(playout().state.NothingComingUp, c.nothing);
        EXPECT_EQ(store().PlayPoint, 0);
        // Only a list with something in it starts its movie.
        EXPECT_EQ(list().ShockwaveFlash1->Playing(), c.nothing == 0);
        EXPECT_EQ(list().ShockwaveFlash1->CurrentFrame(), 1);
    }
    EXPECT_EQ(messages.texts(), QStringList());
}

TEST_F(ComingUpListTest, ADaySchedulesListStartsAfterNowTodayAndAtMidnightOnAnotherDay)
{
    // The clock stands at 14-12-2026 10:00:00.
    const QList<DayScheduleRecord> day = {
        slot("08:00:00", "MORNING.ref", 300),
        slot("10:00:00", "TEN.ref", 300), // not after now
        slot("10:05:00", "", 300), // no list in the slot
        slot("10:30:00", "NEWS.ref", 90),
        slot("11:00:00", "ABC", 60), // under four characters
        slot("12:00:00", "NOON.ref", 60),
        slot("13:00:00", "ONE.ref", 60),
        slot("14:00:00", "TWO.ref", 60),
        slot("15:00:00", "THREE.ref", 60),
    };
    QDir().mkpath(root.native("C:\\Data\\playlists\\Movies"));
    // Both dates get the same rows, so any difference between the two lists comes from the date
    // alone.
    writeDay("14-12-2026", day);
    writeDay("15-12-2026", day);
    // The preview plays the first list from a third of its length: 30 s in, its second item.
    writeList({ row("INTRO.AVI", 1, 20), row("STORY.AVI", 2, 100) }, "playlists\\Movies\\NEWS.ref");
    // The slot is 300 s long, so the preview starts at 100. A third of this item's own 600 s would
    // be 200.
    writeList({ row("WAKE.AVI", 3, 600) }, "playlists\\Movies\\MORNING.ref");
    makeMedia("C:\\Cat2\\STORY.AVI");
    makeMedia("C:\\Cat3\\WAKE.AVI");

    list().UpdateComingUpBannerTB("14-12-2026");
    EXPECT_EQ(variables(),
        expected(
            { "NEWS", "", "NOON", "ONE", "TWO" }, { "10:30", "11:00", "12:00", "13:00", "14:00" }));
    // The NEWS slot lasts 90 s, so the preview begins at 30 s. INTRO takes the first 20, which
    // leaves 10 s into STORY. The items together last 120 s, and a third of that would give 20
    // instead, so the 10 shows that the slot's length counts.
    EXPECT_EQ(callsMatching("Pexor1.OpenFile"),
        QStringList { "Pexor1.OpenFile C:\\Cat2\\STORY.AVI 10 0" });
    EXPECT_EQ(playout().state.NothingComingUp, 0);
    EXPECT_TRUE(list().ShockwaveFlash1->Playing());

    calls.clear();
    // For another day the clock plays no part: the list begins with the 08:00 slot and again stops
    // after five rows.
    list().UpdateComingUpBannerTB("15-12-2026");
    EXPECT_EQ(variables(),
        expected({ "MORNING", "TEN", "NEWS", "", "NOON" },
            { "08:00", "10:00", "10:30", "11:00", "12:00" }));
    EXPECT_EQ(callsMatching("Pexor1.OpenFile"),
        QStringList { "Pexor1.OpenFile C:\\Cat3\\WAKE.AVI 100 0" });
    EXPECT_EQ(messages.texts(), QStringList());
}

TEST_F(ComingUpListTest, AMissingPlaylistOrDayScheduleListsNothingAndIsNotCreated)
{
    const QString playlist = root.native("C:\\Data\\PlayList.Ref");
    const QString schedule = root.native(dayScheduleFilePath("16-12-2026"));
    ASSERT_FALSE(QFile::exists(playlist));
    list().UpdateComingUpBanner();
    EXPECT_EQ(playout().state.NothingComingUp, 1);
    // The first update has set this to 1, so it is put back to let the second update prove itself.
    playout().state.NothingComingUp = 0;
    list().UpdateComingUpBannerTB("16-12-2026");
    EXPECT_EQ(playout().state.NothingComingUp, 1);
    // Reading must not leave an empty file behind, as a later read would then find a playlist or
    // schedule that nobody wrote.
    EXPECT_FALSE(QFile::exists(playlist));
    EXPECT_FALSE(QFile::exists(schedule));
    EXPECT_FALSE(list().ShockwaveFlash1->Playing());
    EXPECT_EQ(messages.texts(), QStringList());
}

TEST_F(ComingUpListTest, TheListRunsOnTheBackgroundLayerUntilItsMovieEndsThenTheNextItemStarts)
{
    writeList({ comingUp("NEWS.AVI", 2, 90, "19:30:00"), row("A.AVI", 1, 60) });
    makeMedia("C:\\Cat1\\A.AVI");
    list().UpdateComingUpBanner();
    // The list movie is written beside the samples when missing.
    EXPECT_TRUE(QFile::exists(root.native(comingUpMoviePath())));
    EXPECT_EQ(list().ShockwaveFlash1->Movie(), comingUpMoviePath());
    // What the play loop's coming-up item does with it (the list row already removed).
    writeList({ row("A.AVI", 1, 60) });
    // The end of the movie starts the next item only while the state says that the list is on air,
    // so this has to be set before the movie runs out.
    playout().state.onAir = OnAirKind::ComingUp;
    list().startComingUpMovie(720, 576);
    // The picture takes the size given to startComingUpMovie, here the full 720 by 576.
    const QImage picture = list().comingUpPicture();
    EXPECT_EQ(picture.size(), QSize(720, 576));
    list().enableComingUpRefresh();
    ASSERT_TRUE(list().tmrFullCU->isActive());

    // Copied once for what it shows; frames that only count change nothing.
    calls.clear();
    // Three rounds of refresh and movie frame give a single copy: the first refresh takes the
    // picture, the later ones find it unchanged.
    for (int i = 0; i < 3; ++i) {
        list().tmrFullCU->tick();
        list().ShockwaveFlash1->tick();
    }
    EXPECT_EQ(calls, QStringList { "Pexor1.UpdateBitmapOverlayFromWindow 49 picComingFull" });

    calls.clear();
    playToEnd();
    // The order matters: the background is emptied and the player stopped before the next item is
    // opened, so the old list cannot stand over the new picture.
    EXPECT_EQ(
        calls.mid(0, 2), (QStringList { "Pexor1.SetBitmapOverlay 49 0 0 0 0", "Pexor1.Stop" }));
    EXPECT_EQ(
        callsMatching("Pexor1.OpenFile"), QStringList { "Pexor1.OpenFile C:\\Cat1\\A.AVI 0 0" });
    EXPECT_FALSE(list().tmrFullCU->isActive());
    // The layer is left with a picture of one pixel, so nothing of the list remains on it.
    EXPECT_EQ(Pexor1.laid[49].picture.size(), QSize(1, 1));
}

TEST_F(ComingUpListTest, AnEndWhileAnotherItemIsOnAirOnlyClearsTheBackground)
{
    // A playable row is there on purpose. That it is not opened must come from the onAir state and
    // not from an empty playlist.
    writeList({ row("A.AVI", 1, 60) });
    makeMedia("C:\\Cat1\\A.AVI");
    playout().state.onAir = OnAirKind::Movie;
    list().FlashOver();
    EXPECT_EQ(calls, QStringList { "Pexor1.SetBitmapOverlay 49 0 0 0 0" });
}

TEST_F(ComingUpListTest, AnUnreadableListMovieEndsAtItsFirstFrameAndTheListGoesOn)
{
    // The movie is written only when it is missing, so this broken file stays in place and is the
    // one that gets loaded.
    root.writeFile(comingUpMoviePath(), "not a movie");
    writeList({ comingUp("NEWS.AVI", 2, 90, "19:30:00"), row("A.AVI", 1, 60) });
    makeMedia("C:\\Cat1\\A.AVI");
    list().UpdateComingUpBanner();
    writeList({ row("A.AVI", 1, 60) });
    playout().state.onAir = OnAirKind::ComingUp;
    list().startComingUpMovie(720, 576);
    calls.clear();
    // One tick has to be enough. A movie that cannot be read has no last frame to reach, and
    // without an end of its own the playlist would stay on the list item.
    list().ShockwaveFlash1->tick();
    EXPECT_EQ(
        callsMatching("Pexor1.OpenFile"), QStringList { "Pexor1.OpenFile C:\\Cat1\\A.AVI 0 0" });
}

TEST_F(ComingUpListTest, TheListMovieBindsEveryVariableAndRunsFifteenSeconds)
{
    const platform::SwfMovie movie = platform::readSwfMovie(comingUpMovie());
    ASSERT_TRUE(movie.complete);
    QSet<QString> bound;
    for (const platform::SwfField &field : movie.fields)
        if (!field.variable.isEmpty())
            bound.insert(field.variable);
    QSet<QString> wanted { "netname" };
    for (int k = 1; k <= 5; ++k)
        wanted << QStringLiteral("textfield%1").arg(k) << QStringLiteral("txttime%1").arg(k);
    // Comparing the whole sets works both ways: a variable the list sets but the movie lacks
    // fails, and so does a field that nothing would fill.
    EXPECT_EQ(bound, wanted);
    // At 25 frames a second this is 375 frames.
    EXPECT_EQ(movie.timeline.frames, 15 * 25);

    // A name set shows in the list's picture.
    list().UpdateComingUpBanner(); // nothing listed: no movie yet
    writeList({ comingUp("NEWS.AVI", 2, 90, "19:30:00") });
    list().UpdateComingUpBanner();
    list().startComingUpMovie(720, 576);
    const QImage named = list().comingUpPicture();
    // Emptying one name has to change the picture. This proves that the variable is really drawn,
    // which the field names alone do not show.
    list().ShockwaveFlash1->SetVariable("textfield1", "");
    EXPECT_NE(list().comingUpPicture(), named);
}

// On a full disk the play loop plays from a list the disk did not take: the list tells what is
// coming of that one, not of the older file.
TEST_F(ComingUpListTest, OnAFullDiskItListsTheRowsAirPlaysFrom)
{
    store().StationName = "Keldra 3";
    writeList({ comingUp("NEWS.AVI", 2, 90, "19:30:00"), comingUp("OLD.AVI", 3, 600, "21:00:00") });
    // The list is read into memory while the file still holds NEWS and OLD. From here on the two
    // can differ.
    ASSERT_TRUE(runningList().pull());
    {
        testing_support::FullDisk disk;
        // A list that only loses rows would go in over the file: this one changes a row.
        EXPECT_FALSE(runningList().write({ comingUp("NEWS.AVI", 2, 90, "19:30:00"),
                                             comingUp("FILM02.AVI", 3, 600, "20:00:00") },
            nullptr, nullptr, true));
        // Takes NEWS off the list in memory, which leaves FILM02. The file still holds the old
        // rows, since the write before this one failed.
        runningList().removeFirst();
        // Pending writes and posted events have to run while the disk still counts as full; the
        // full disk lasts only to the end of this block.
        bookkeeping::settle();
        testing_support::flushPostedEvents();
        ASSERT_TRUE(runningList().holding());
    }
    list().UpdateComingUpBanner();
    // A list read from the file would give NEWS and OLD, so FILM02 alone can only come from the
    // rows held in memory.
    EXPECT_EQ(variables(), expected({ "FILM02" }, { "20:00" }));
    // The running list is reached through a free function and not through the fixture, so its
    // session is ended here explicitly.
    runningList().endSession();
}
