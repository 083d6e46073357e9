/*
 * Tests the clock overlay, number 37, with a small movie generated for the purpose. Form_Load
 * loads the movie and starts Timer4, whose handler writes the time and date into two movie
 * variables; showing the box lays the overlay and starts tmrDeckLinkShockTime, which copies the
 * box when its picture has changed. The tests set the clock and run both timers by hand, text
 * first and copy second, so no real time has to pass.
 */
#include "overlays_fixture.h"

#include "platform/flash_player.h"
#include "platform/swf_writer.h"

#include "overlays/time_box.h"
#include <QDir>
#include <QLocale>

using namespace overlays_testing;

namespace {

// Builds a one-frame movie with the two variables the box fills. Its stage of 100 by 50 is the
// size the later tests expect at scale 1.
QByteArray clockMovie()
{
    platform::SwfWriter movie(QSize(100, 50), 25);
    movie.setBackground(QColor(40, 40, 40));
    movie.defineFont(1, QStringLiteral("Arial"));
    // The font already holds id 1, and fonts and text fields share one range of ids in a movie, so
    // the fields start at 2.
    for (int id : { 2, 3 }) {
        platform::SwfEditText field;
        field.id = id;
        field.bounds = QRect(0, 0, 100, 24);
        field.fontId = 1;
        field.fontHeight = 16;
        field.color = Qt::white;
        field.variable = id == 2 ? QStringLiteral("txttime") : QStringLiteral("txtDate");
        movie.defineEditText(field);
        // The time sits at the top and the date at y 25. Each field is 24 high, so they do not
        // overlap and the date still ends within the 50 of the stage.
        movie.place(id, id, QPoint(0, id == 2 ? 0 : 25));
    }
    movie.showFrame();
    return movie.bytes();
}

// A locale whose month names and day periods differ from English, for the test's life.
class GermanLocale {
public:
    // The default locale belongs to the whole process. It is saved before the body replaces it,
    // and the destructor puts it back even when a failed assertion leaves the test early.
    GermanLocale()
        : m_previous(QLocale())
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~GermanLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

} // namespace

class TimeBoxTest : public OverlayTest {
protected:
    // The settings and the movie must be there before a test calls Form_Load, which reads them.
    TimeBoxTest()
    {
        SettingsStore &s = store();
        s.ShowTimeBox = 1;
        s.CLOCKLEFT = 600;
        s.CLOCKTOP = 20;
        s.ScaleX = 1;
        s.ScaleY = 1;
        root.writeFile("C:\\Data\\skins\\timebox\\timebox.swf", clockMovie());
    }
    TimeBox &box() { return graphics().get<TimeBox>(); }
    QString variable(const QString &name) { return box().ShockwaveTimeBox->GetVariable(name); }
    // Counts the copies logged so far, so a test compares two counts. The space after 37 keeps out
    // longer numbers such as 370.
    int copies() const
    {
        return int(callsMatching("Pexor1.UpdateBitmapOverlayFromWindow 37 ").size());
    }
};

TEST_F(TimeBoxTest, TimeAndDateAreEnglishTwelveHourTextsWhateverTheLocale)
{
    GermanLocale german;
    struct Case {
        QDateTime at;
        const char *time, *date;
    };
    // Midnight and noon both read 12, 11:59:59 drops its seconds without rounding up, and days
    // below ten keep their zero. March, May, October and December are spelled differently in
    // German, so a text made with the default locale would fail.
    const Case cases[] = {
        { { QDate(2026, 1, 1), QTime(0, 0) }, "12:00 AM", "Jan 01" },
        { { QDate(2026, 3, 3), QTime(14, 5) }, "02:05 PM", "Mar 03" },
        { { QDate(2026, 5, 9), QTime(12, 0) }, "12:00 PM", "May 09" },
        { { QDate(2026, 10, 7), QTime(11, 59, 59) }, "11:59 AM", "Oct 07" },
        { { QDate(2026, 12, 31), QTime(23, 59) }, "11:59 PM", "Dec 31" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TimeBox::timeText(c.at.time()), c.time);
        EXPECT_EQ(TimeBox::dateText(c.at.date()), c.date);
    }

    // Over midnight, through the clock Timer4 reads.
    clock.set({ QDate(2026, 3, 31), QTime(23, 59, 59) });
    box().Form_Load();
    EXPECT_EQ(variable("txttime"), "11:59 PM");
    EXPECT_EQ(variable("txtDate"), "Mar 31");
    // This one second changes the hour, the day and the month together.
    clock.advanceSecs(1);
    box().Timer4_Timer();
    EXPECT_EQ(variable("txttime"), "12:00 AM");
    EXPECT_EQ(variable("txtDate"), "Apr 01");
}

TEST_F(TimeBoxTest, TheBoxIsCopiedOnlyWhenTheMinuteChanges)
{
    clock.set({ QDate(2026, 3, 3), QTime(14, 5, 1) });
    box().Form_Load();
    EXPECT_TRUE(box().Timer4->isActive());
    EXPECT_EQ(box().Timer4->interval(), 1000);
    graphics().get<TimeBox>().ShowTimeBoxNow();
    const auto &laid = Pexor1.laid.at(37);
    EXPECT_EQ(QPoint(laid.x, laid.y), QPoint(600, 20));
    EXPECT_EQ(laid.key, 0);
    EXPECT_EQ(laid.alpha, 255);
    EXPECT_EQ(laid.picture.size(), QSize(100, 50));
    EXPECT_TRUE(box().tmrDeckLinkShockTime->isActive());
    // This tick takes any copy still due from the showing, so the count below starts from a
    // settled box.
    box().tmrDeckLinkShockTime->tick();
    const int first = copies();

    // 58 steps, from 14:05:02 to 14:05:59, stay within one minute and must add no copy.
    for (int second = 2; second < 60; ++second) {
        clock.advanceSecs(1);
        box().Timer4_Timer();
        box().tmrDeckLinkShockTime->tick();
    }
    EXPECT_EQ(copies(), first);
    // The clock reaches 14:06:00: the text changes, and exactly one copy follows.
    clock.advanceSecs(1);
    box().Timer4_Timer();
    box().tmrDeckLinkShockTime->tick();
    EXPECT_EQ(copies(), first + 1);
    EXPECT_EQ(variable("txttime"), "02:06 PM");
}

TEST_F(TimeBoxTest, NothingShowsWithoutTheSettingOrTheMovie)
{
    store().ShowTimeBox = 0;
    box().Form_Load();
    EXPECT_FALSE(box().Timer4->isActive());
    graphics().get<TimeBox>().ShowTimeBoxNow();
    EXPECT_EQ(Pexor1.laid.count(37), 0u);
    EXPECT_FALSE(box().tmrDeckLinkShockTime->isActive());

    QFile::remove(root.native("C:\\Data\\skins\\timebox\\timebox.swf"));
    // The log folder is made first, so an empty log means nothing was said and not that the line
    // could not be written.
    QDir().mkpath(root.native("C:\\Data\\playLogs"));
    TimeBox unwanted(window, ports);
    unwanted.Form_Load();
    EXPECT_TRUE(root.readFile("C:\\Data\\playLogs\\DEBUG.txt").isEmpty());

    // A clock wanted without its movie says why once a session, not at each showing.
    store().ShowTimeBox = 1;
    // A new box meets the missing movie on its own load, with the setting now on.
    TimeBox bare(window, ports);
    bare.Form_Load();
    bare.ShowTimeBoxNow();
    bare.ShowTimeBoxNow();
    // Nor does a new layout lay its empty box.
    bare.PlaceTimeBox();
    EXPECT_EQ(Pexor1.laid.count(37), 0u);
    // The whole log is compared, so a second line from either showing or from the placing would
    // fail.
    EXPECT_EQ(root.readFile("C:\\Data\\playLogs\\DEBUG.txt"),
        "The time box's movie C:\\Data\\skins\\timebox\\timebox.swf is missing: the clock is "
        "not shown\r\n");
}

TEST_F(TimeBoxTest, HidingKeepsTimer4Running)
{
    box().Form_Load();
    graphics().get<TimeBox>().ShowTimeBoxNow();
    graphics().get<TimeBox>().HideTimeBoxNow();
    // Hiding keeps overlay 37 laid but moves it to the corner at alpha 0. The copying stops while
    // Timer4 goes on updating the texts.
    const auto &laid = Pexor1.laid.at(37);
    EXPECT_EQ(QPoint(laid.x, laid.y), QPoint(0, 0));
    EXPECT_EQ(laid.alpha, 0);
    EXPECT_FALSE(box().tmrDeckLinkShockTime->isActive());
    EXPECT_TRUE(box().Timer4->isActive());
}

TEST_F(TimeBoxTest, TheBoxTakesTheMovieStageScaledAtTheClockPlace)
{
    struct Case {
        double scaleX, scaleY;
        int16_t vistrel;
        QSize size;
    };
    // 100 by 50 at 1.6 and 1.8 gives 160 by 90. With VistrelEdition at 1 the same scales give 75
    // by 240 instead. The place stays 600, 20 in each case, unscaled.
    const Case cases[] = {
        { 1, 1, 0, { 100, 50 } },
        { 1.6, 1.8, 0, { 160, 90 } },
        { 1.6, 1.8, 1, { 75, 240 } },
    };
    for (const Case &c : cases) {
        SettingsStore &s = store();
        s.ScaleX = c.scaleX;
        s.ScaleY = c.scaleY;
        s.VistrelEdition = c.vistrel;
        TimeBox fresh(window, ports);
        fresh.Form_Load();
        EXPECT_EQ(fresh.PicShockwaveTimeBox->size(), c.size);
        EXPECT_EQ(fresh.PicShockwaveTimeBox->pos(), QPoint(600, 20));
    }
}

TEST_F(TimeBoxTest, ABoxSwitchedOnAfterALoadWithoutItIsGivenTheTimeBeforeItIsLaid)
{
    clock.set({ QDate(2026, 12, 24), QTime(18, 45, 10) });
    // The box can first come on air by either call, and each must catch up on what the load left
    // out.
    for (const bool place : { false, true }) {
        SCOPED_TRACE(place ? "placed by the layout" : "shown");
        store().ShowTimeBox = 0;
        TimeBox fresh(window, ports);
        fresh.Form_Load();
        EXPECT_FALSE(fresh.Timer4->isActive());
        EXPECT_EQ(fresh.ShockwaveTimeBox->GetVariable("txttime"), QString());
        store().ShowTimeBox = 1;
        if (place)
            fresh.PlaceTimeBox();
        else
            fresh.ShowTimeBoxNow();
        // No tick of Timer4 is run here, so the texts can only come from the placing or showing
        // itself.
        EXPECT_EQ(fresh.ShockwaveTimeBox->GetVariable("txttime"), "06:45 PM");
        EXPECT_EQ(fresh.ShockwaveTimeBox->GetVariable("txtDate"), "Dec 24");
        EXPECT_TRUE(fresh.Timer4->isActive());
        EXPECT_TRUE(fresh.ShockwaveTimeBox->Playing());
    }
}
