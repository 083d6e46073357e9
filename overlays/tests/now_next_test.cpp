/*
 * Checks the now/next bar in its two forms, chosen by the skin: a Flash movie copied to layer 31,
 * or a picture sequence on layer 30 with texts on layer 35. Tests write a playlist or the
 * schedule's list names, set what is on air, call ShowComingBAR, and then read the movie's
 * variables and the logged calls. The minute clock and the text timeline are run by calling their
 * timer handlers directly. Movie variables and settings carry over between the rows of a table,
 * and some rows rely on that.
 */
#include "overlays_fixture.h"

#include "platform/flash_player.h"
#include "platform/swf_writer.h"

#include "overlays/now_next.h"
#include <QFile>
#include <QTimer>

using namespace overlays_testing;

class NowNextTest : public OverlayTest {
protected:
    NowNextTest()
    {
        SettingsStore &s = store();
        s.BarSkin = QStringLiteral("C:\\Skins\\bar.swf");
        s.ComingLEFT = 30;
        s.ComingTOP = 420;
        s.NowBGLeft = 24;
        s.NowBGTop = 328;
        s.NowNextMarginLeft = 6;
        s.NowNextMarginTop = 4;
        s.NowNextFont = QStringLiteral("Arial");
        s.NowTextSize = 20;
        // A bar movie long enough for both later starting frames.
        platform::SwfWriter movie(QSize(390, 130), 25);
        // The bar can start at frame 101 or 151, so a shorter movie could not show those starting
        // points.
        for (int frame = 0; frame < 200; ++frame)
            movie.showFrame();
        root.writeFile(s.BarSkin, movie.bytes());
    }
    NowNext &bar() { return graphics().get<NowNext>(); }
    QString variable(const char *name) { return bar().shockYouAreBar->GetVariable(name); }
    static PlaylistRecord comingUp(const QString &file, const QString &time = QString())
    {
        PlaylistRecord r = row(file, 1, 60, time);
        // COMT is the coming-up mark: rows without it do not bring the bar up and are passed over
        // in the search for the next name.
        r.COMT = 1;
        return r;
    }
    // What the bar put on the you-are-watching layer.
    QStringList barLayer() const { return callsMatching("Pexor1.SetBitmapOverlay 31"); }
    QString text(const QString &caption) const
    {
        // The place is the background's corner plus the margins: 24 + 6 = 30 and 328 + 4 = 332.
        return QStringLiteral("Pexor1.SetTextOverlay 35 %1 30 332 Arial 20 16777215 -1 1 0 0 0")
            .arg(caption);
    }
};

TEST_F(NowNextTest, InPlaylistPlayoutTheFlashBarShowsOnlyWhileAComingUpRowIsOnAir)
{
    struct Case {
        const char *what;
        QList<PlaylistRecord> rows;
        QString onAir; // lblVideo(0)
        int16_t advertisement;
        bool shown;
        QString cut = {}, now = {}, next = {}, time = {};
        int frame = 0;
    };
    // In the second row the unmarked AD.AVI is passed over, SERIES03.AVI is shown as SERIES
    // without its number, and 19:30:00 becomes 07:30 PM. The third row expects that name and time
    // again, so it must follow directly. With no name on air the movie starts at frame 101 instead
    // of 1.
    const QList<Case> cases = {
        { "a row not marked coming-up", { row("FILM.AVI", 1, 60), comingUp("NEXT.AVI") }, "FILM", 0,
            false },
        { "now and next",
            { comingUp("FILM.AVI"), row("AD.AVI", 11, 30),
                comingUp("SERIES03.AVI", "14/12/2026 19:30:00") },
            "FILM", 0, true, "F", "FILM", "SERIES", "07:30 PM", 1 },
        // The next part keeps the previous showing's values.
        { "nothing coming up after it", { comingUp("FILM.AVI") }, "FILM", 0, true, "C", "FILM",
            "SERIES", "07:30 PM", 1 },
        { "no name on air", { comingUp("FILM.AVI"), comingUp("LATE.AVI", "09:05:00") }, "", 0, true,
            "F", "", "LATE", "09:05 AM", 101 },
        { "neither name", { comingUp("FILM.AVI") }, "", 0, false },
        { "an advertisement on air", { comingUp("FILM.AVI"), comingUp("LATE.AVI") }, "FILM", -1,
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeList(c.rows);
        playout().state.lblVideo[0] = c.onAir;
        playout().state.PLAYINGSPOTADSCURRENTLY = c.advertisement;
        // Movie and copy timer are stopped before each row, so if they run afterwards, this call
        // started them.
        bar().shockYouAreBar->Stop();
        bar().tmrYoureDecklink->stop();
        calls.clear();
        bar().ShowComingBAR();
        EXPECT_EQ(barLayer(),
            c.shown ? QStringList { "Pexor1.SetBitmapOverlay 31 30 420 0 255" } : QStringList());
        EXPECT_EQ(bar().tmrYoureDecklink->isActive(), c.shown);
        EXPECT_EQ(bar().shockYouAreBar->Playing(), c.shown);
        // A row that shows no bar may leave the variables of an earlier showing in the movie, so
        // they are not compared.
        if (!c.shown)
            continue;
        EXPECT_EQ(bar().shockYouAreBar->Movie(), store().BarSkin);
        EXPECT_EQ(variable("txtcuthere"), c.cut);
        EXPECT_EQ(variable("nowmov"), c.now);
        EXPECT_EQ(variable("nextmov"), c.next);
        EXPECT_EQ(variable("nexttime"), c.time);
        // The movie has not ticked since it was started, so its current frame is still the
        // starting frame.
        EXPECT_EQ(bar().shockYouAreBar->CurrentFrame(), c.frame);
    }
    EXPECT_EQ(messages.texts(), QStringList());
}

TEST_F(NowNextTest, InTimeBasedPlayoutTheBarTellsTheListsOfTheSchedule)
{
    SettingsStore &s = store();
    s.TimeBasedPlayout = 1;
    struct Case {
        const char *what;
        QString current, next;
        int16_t advertisement;
        bool shown;
        QString cut = {}, nextShown = {};
        int frame = 0;
    };
    // An empty next name is replaced by the placeholder and cut as F, while one made of blanks
    // counts as a name, is passed on unchanged and is cut as C. Without a list on air the movie
    // starts at frame 151, where playlist playout uses 101.
    const QList<Case> cases = {
        { "now and next", "MORNING SHOW", "NEWS", 0, true, "F", "NEWS", 1 },
        { "nothing next", "MORNING SHOW", "", 0, true, "F", "Entertainment Unlimted!", 1 },
        { "a next name of blanks", "MORNING SHOW", "   ", 0, true, "C", "   ", 1 },
        { "no list on air", "", "NEWS", 0, true, "F", "NEWS", 151 },
        { "an advertisement on air", "MORNING SHOW", "NEWS", -1, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.CurrentListName = c.current;
        s.NextListName = c.next;
        s.NextListTime = QStringLiteral("10:30");
        playout().state.PLAYINGSPOTADSCURRENTLY = c.advertisement;
        calls.clear();
        bar().ShowComingBAR();
        EXPECT_EQ(barLayer().size(), c.shown ? 1 : 0);
        // The placeholder is shown, never written into the schedule's value.
        EXPECT_EQ(s.NextListName, c.next);
        // Checked for the hidden row too: the row before left this variable empty, so finding
        // MORNING SHOW during an advertisement means that the name is written even though the bar
        // is not laid.
        EXPECT_EQ(variable("nowmov"), c.current);
        if (!c.shown)
            continue;
        EXPECT_EQ(variable("nextmov"), c.nextShown);
        // The schedule's time goes through as it stands, without the AM or PM that a playlist time
        // gets.
        EXPECT_EQ(variable("nexttime"), "10:30");
        EXPECT_EQ(variable("txtcuthere"), c.cut);
        EXPECT_EQ(bar().shockYouAreBar->CurrentFrame(), c.frame);
    }
}

TEST_F(NowNextTest, TheMoviesEndOrTheWindowTakesTheFlashBarOff)
{
    writeList({ comingUp("FILM.AVI"), comingUp("NEXT.AVI") });
    playout().state.lblVideo[0] = QStringLiteral("FILM");
    bar().ShowComingBAR();
    // Copied when the movie changes what it shows, not at every tick.
    calls.clear();
    bar().tmrYoureDecklink->tick();
    bar().tmrYoureDecklink->tick();
    EXPECT_EQ(callsMatching("Pexor1.UpdateBitmapOverlayFromWindow"),
        QStringList { "Pexor1.UpdateBitmapOverlayFromWindow 31 picYoureDecklink" });
    calls.clear();
    // The movie has 200 frames; the limit of 300 ticks makes the test fail instead of hanging if
    // it never stops.
    for (int i = 0; i < 300 && bar().shockYouAreBar->Playing(); ++i)
        bar().shockYouAreBar->tick();
    EXPECT_EQ(barLayer(), QStringList { "Pexor1.SetBitmapOverlay 31 0 0 0 0" });
    EXPECT_FALSE(bar().tmrYoureDecklink->isActive());
    // Back at its first frame, the movie is ready for the next showing.
    EXPECT_EQ(bar().shockYouAreBar->CurrentFrame(), 1);

    bar().ShowComingBAR();
    calls.clear();
    graphics().get<NowNext>().HideYouAreWatching();
    EXPECT_EQ(barLayer(), QStringList { "Pexor1.SetBitmapOverlay 31 0 0 0 0" });
    EXPECT_FALSE(bar().tmrYoureDecklink->isActive());
}

TEST_F(NowNextTest, TheBarComesByItselfEveryVinfoGapMinutes)
{
    writeList({ comingUp("FILM.AVI"), comingUp("NEXT.AVI") });
    playout().state.lblVideo[0] = QStringLiteral("FILM");
    struct Case {
        int16_t gap;
        QList<int> minutes;
        bool running;
    };
    const Case cases[]
        = { { 15, { 15, 30, 45 }, true }, { 1, { 1, 2, 3 }, true }, { 0, {}, false } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gap);
        store().VinfoGap = c.gap;
        // The handler counts minutes here, so each row starts from 0; left over minutes would
        // bring the first bar too early.
        bar().BarsShowCount = 0;
        bar().tmrBARSSHOW->start();
        QList<int> shown;
        // One call stands for one minute. A gap of 15 reaches its third bar at minute 45, the last
        // one tried, and a gap of 1 is done after three. A gap of 0 brings no bar and must leave
        // the clock stopped.
        for (int minute = 1; minute <= 45 && shown.size() < 3; ++minute) {
            calls.clear();
            bar().tmrBARSSHOW_Timer();
            if (!barLayer().isEmpty())
                shown << minute;
        }
        EXPECT_EQ(shown, c.minutes);
        EXPECT_EQ(bar().tmrBARSSHOW->isActive(), c.running);
    }
}

TEST_F(NowNextTest, TheLiveInputsStartStopsTheBarsMinuteClockAlone)
{
    bar().tmrBARSSHOW->start();
    bar().tmrYoureDecklink->start();
    graphics().at(OnAirGraphics::LiveStart::tmrBARSSHOW);
    EXPECT_FALSE(bar().tmrBARSSHOW->isActive());
    EXPECT_TRUE(bar().tmrYoureDecklink->isActive());
}

TEST_F(NowNextTest, ThePictureBarPlaysItsSequenceOnceAndItsTextsOnATimeline)
{
    SettingsStore &s = store();
    s.BarSkin = QStringLiteral("C:\\Skins\\NowNext\\bar0001.png");
    root.writeFile(s.BarSkin, "png");
    writeList({ comingUp("FILM.AVI"), comingUp("SERIES03.AVI") });
    playout().state.lblVideo[0] = QStringLiteral("Film");
    playout().state.Label1 = QStringLiteral("Film");
    const QString sequence
        = QStringLiteral("Pexor1.SetImageSequenceOverlay 30 C:\\Skins\\NowNext\\*.png");
    struct Case {
        const char *what;
        int16_t nowIn, nowOut, nextIn, nextOut;
        bool skin;
        QStringList atShow;
        QMap<int, QStringList> ticks; // calls at each second that makes any
        bool runsAfter;
    };
    const QString emptied = QStringLiteral("Pexor1.SetImageSequenceOverlay 30 ");
    // Times are seconds after the showing. In the first row FILM comes at 2 and is blanked at 5,
    // SERIES comes at 6 and is blanked at 9. A now time of 0 sends FILM with the showing itself
    // and nothing later. In the third row the next part would start at 4, before the now part ends
    // at 5, so it is dropped and the timeline ends at 5.
    const QList<Case> cases = {
        { "now, then next", 2, 5, 6, 9, true, { emptied, sequence, text(" ") },
            { { 2, { text("FILM") } }, { 5, { text("") } }, { 6, { text("SERIES") } },
                { 9, { text("") } } },
            false },
        { "now at once, and it stays", 0, 5, 6, 9, true,
            { emptied, sequence, text(" "), text("FILM") }, {}, false },
        { "a next window not after the now window: the now part once", 2, 5, 4, 9, true,
            { emptied, sequence, text(" ") }, { { 2, { text("FILM") } }, { 5, { text("") } } },
            false },
        { "no skin picture: the texts still run", 1, 2, 3, 4, false, { text(" ") },
            { { 1, { text("FILM") } }, { 2, { text("") } }, { 3, { text("SERIES") } },
                { 4, { text("") } } },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        s.NowTextIn = c.nowIn;
        s.NowTextOut = c.nowOut;
        s.NextTextIn = c.nextIn;
        s.NextTextOut = c.nextOut;
        // The skin is not written again, so this has to be the last row.
        if (!c.skin)
            QFile::remove(root.native(s.BarSkin));
        calls.clear();
        bar().ShowComingBAR();
        EXPECT_EQ(calls, c.atShow);
        EXPECT_TRUE(barLayer().isEmpty());
        // Without the picture the mode is not compared, since it may still hold NOWNEXT from the
        // row before.
        if (c.skin) {
            EXPECT_EQ(bar().NameBarMode, "NOWNEXT");
        }
        QMap<int, QStringList> seen;
        // Each call is one second of the timeline, and seconds without calls leave no entry, so
        // the map shows when something was sent as well as what. Twenty seconds reach well past
        // the latest time used, 9, and a timeline still running then fails the last check.
        for (int second = 1; second <= 20 && bar().tmrNowNextInout->isActive(); ++second) {
            calls.clear();
            bar().tmrNowNextInout_Timer();
            if (!calls.isEmpty())
                seen[second] = calls;
        }
        EXPECT_EQ(seen, c.ticks);
        EXPECT_EQ(bar().tmrNowNextInout->isActive(), c.runsAfter);
    }
}
