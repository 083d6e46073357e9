/*
 * Tests the weather panel, overlay 36. Showing it reads the stored table and starts at the first
 * city; each call of tmrWeather_Timer then moves from minimum to maximum, on to the next city and
 * back to the first after the last. The tests write the table before they show the box, since a
 * showing is what takes up new rows. They also cover the key that toggles the box, the breaks that
 * hide and return it, and the editor opened when there is no first city.
 */
#include "overlays_fixture.h"

#include "core/weather_table.h"
#include "platform/windows.h"

#include "overlays/weather_box.h"
#include <QLabel>
#include <QTimer>

using namespace overlays_testing;

class WeatherBoxTest : public OverlayTest {
protected:
    WeatherBoxTest()
    {
        SettingsStore &s = store();
        s.WEATHERLEFT = 560;
        s.WEATHERTOP = 40;
        s.WeatherAlpha = 255;
    }
    // The editor is found by name and not owned by this fixture, so one left open would still be
    // there for the next test.
    ~WeatherBoxTest() override { platform::windows::unload(QStringLiteral("frmWeather")); }
    WeatherBox &box() { return graphics().get<WeatherBox>(); }
    // Rows 1 up with the given cities, min "-n", max "+n" and icon n % 36.
    void table(const QStringList &cities)
    {
        WeatherRows rows;
        for (int i = 0; i < cities.size(); ++i) {
            rows[size_t(i)].City = cities[i];
            rows[size_t(i)].Min = QStringLiteral("-%1").arg(i + 1);
            rows[size_t(i)].Max = QStringLiteral("+%1").arg(i + 1);
            // City 1 gets icon 1 and city 36 gets icon 0, which keeps every icon within 0 to 35.
            rows[size_t(i)].Icon = QString::number((i + 1) % 36);
        }
        ASSERT_TRUE(writeWeatherRows(rows));
    }
    QString shown() const
    {
        // box() is not const, hence the cast; the labels are only read. The result looks like
        // "PUNE MIN -1".
        auto &b = const_cast<WeatherBoxTest *>(this)->box();
        return b.lblCity->text() + ' ' + b.lblMinMax->text() + ' ' + b.lbltemp->text();
    }
    // The panel after the show and each further step.
    QStringList rotation(int steps)
    {
        // The list holds one entry more than the steps, as the first is the panel before any step.
        QStringList out { shown() };
        for (int i = 0; i < steps; ++i) {
            box().tmrWeather_Timer();
            out << shown();
        }
        return out;
    }
};

TEST_F(WeatherBoxTest, EachCityShowsItsMinimumThenItsMaximumInTurn)
{
    table({ "PUNE", "GOA", "DELHI" });
    graphics().get<WeatherBox>().ShowWeatherData();
    // Three cities with two panels each fill entries 0 to 5, and the sixth step is back at the
    // first.
    EXPECT_EQ(rotation(6),
        (QStringList { "PUNE MIN -1", "PUNE MAX +1", "GOA MIN -2", "GOA MAX +2", "DELHI MIN -3",
            "DELHI MAX +3", "PUNE MIN -1" }));
    EXPECT_TRUE(graphics().get<WeatherBox>().visible());
    EXPECT_TRUE(box().tmrWeather->isActive());
    EXPECT_EQ(box().tmrWeather->timer()->interval(), 3000);
}

TEST_F(WeatherBoxTest, AFullTableRotatesThroughAllHundredCities)
{
    QStringList cities;
    for (int i = 1; i <= 100; ++i)
        cities << QStringLiteral("C%1").arg(i);
    table(cities);
    graphics().get<WeatherBox>().ShowWeatherData();
    // A hundred cities make 200 panels. City n has its minimum at entry 2n - 2, so city 100 is at
    // 198 and 199, and 200 starts again.
    const QStringList seen = rotation(200);
    EXPECT_EQ(seen[198], "C100 MIN -100");
    EXPECT_EQ(seen[199], "C100 MAX +100");
    EXPECT_EQ(seen[200], "C1 MIN -1");
}

TEST_F(WeatherBoxTest, ATableWithoutACityKeepsTheBoxOffAndOpensTheEditor)
{
    struct Case {
        const char *name;
        bool file;
        QStringList cities;
    };
    // "no table" must come first: it deletes nothing and relies on no table having been written
    // yet. In the second case GOA does not help, because an empty first row counts as no city at
    // all.
    const Case cases[] = {
        { "no table", false, {} },
        { "first city empty", true, { "", "GOA" } },
    };
    for (const Case &c : cases) {
        if (c.file)
            table(c.cities);
        graphics().get<WeatherBox>().ShowWeatherData();
        EXPECT_FALSE(graphics().get<WeatherBox>().visible()) << c.name;
        EXPECT_FALSE(box().tmrWeather->isActive()) << c.name;
        EXPECT_EQ(Pexor1.laid.count(36), 0u) << c.name;
        QWidget *editor = platform::windows::find(QStringLiteral("frmWeather"));
        ASSERT_NE(editor, nullptr) << c.name;
        EXPECT_TRUE(editor->isVisible()) << c.name;
        // Without this the next case would find the old editor and pass even if none was opened.
        platform::windows::unload(QStringLiteral("frmWeather"));
    }
}

TEST_F(WeatherBoxTest, AnIconOutsideTheConditionsShowsPictureZero)
{
    struct Case {
        const char *icon;
        int picture;
    };
    // 0 to 35 are the icons in use. 36 and -1 fall just outside, and text that is no number or
    // empty gives 0 as well.
    const Case cases[]
        = { { "7", 7 }, { "35", 35 }, { "36", 0 }, { "-1", 0 }, { "abc", 0 }, { "", 0 } };
    for (const Case &c : cases) {
        WeatherRows rows;
        rows[0].City = QStringLiteral("PUNE");
        rows[0].Icon = QString::fromLatin1(c.icon);
        ASSERT_TRUE(writeWeatherRows(rows));
        graphics().get<WeatherBox>().ShowWeatherData();
        // A pixmap may hold its image in another format, and images of different formats do not
        // compare equal, so the expected picture is converted first.
        EXPECT_EQ(box().imgWeatherIcon->pixmap().toImage(),
            WeatherCondition::picture(c.picture).convertToFormat(
                box().imgWeatherIcon->pixmap().toImage().format()))
            << c.icon;
    }
}

TEST_F(WeatherBoxTest, ThePanelGoesOnAirAtItsPlaceAndAlphaAndIsCopiedOnceAStep)
{
    store().WeatherAlpha = 128;
    table({ "PUNE", "GOA" });
    graphics().get<WeatherBox>().ShowWeatherData();
    const auto &laid = Pexor1.laid.at(36);
    EXPECT_EQ(QPoint(laid.x, laid.y), QPoint(560, 40));
    EXPECT_EQ(laid.key, -1);
    EXPECT_EQ(laid.alpha, 128);
    EXPECT_EQ(laid.picture.size(), QSize(125, 75));
    // A point near the top right corner shows the panel's own background, so the overlay was laid
    // with the painted box and not a blank picture.
    EXPECT_EQ(laid.picture.pixelColor(120, 3), QColor(0, 0, 96));
    // Drops the calls made by the showing, leaving those of one step.
    calls.clear();
    // A timeout runs the copy's own tick, then the step: together they copy the panel once.
    box().tmrWeather->tick();
    box().tmrWeather_Timer();
    EXPECT_EQ(calls, QStringList { "Pexor1.UpdateBitmapOverlayFromWindow 36 picWeatherBox" });
}

TEST_F(WeatherBoxTest, TheKeyTogglesTheBoxAndAReloadStartsAtCityOne)
{
    table({ "PUNE", "GOA" });
    graphics().get<WeatherBox>().KeyForWeatherPressed();
    EXPECT_TRUE(graphics().get<WeatherBox>().visible());
    // From PUNE MIN, three steps pass PUNE MAX and GOA MIN and end at GOA MAX.
    rotation(3);
    EXPECT_EQ(shown(), "GOA MAX +2");
    table({ "MUMBAI", "GOA" });
    // Shown again while on air, the box stays on, reads the new table and goes back to city 1;
    // WeatherIndex counts from 1.
    graphics().get<WeatherBox>().ShowWeatherData();
    EXPECT_EQ(shown(), "MUMBAI MIN -1");
    EXPECT_EQ(box().WeatherIndex, 1);

    graphics().get<WeatherBox>().KeyForWeatherPressed();
    EXPECT_FALSE(graphics().get<WeatherBox>().visible());
    EXPECT_FALSE(box().tmrWeather->isActive());
    // Switching off sets the alpha to 0 and leaves the overlay laid.
    EXPECT_EQ(calls.last(), "Pexor1.SetOverlayAlpha 36 0");
}

TEST_F(WeatherBoxTest, ABreakTakesTheBoxOffOnlyWhenOnAirAndItsReturnNeverTogglesItOff)
{
    table({ "PUNE", "GOA" });
    OverlayGraphics &g = graphics();
    const struct {
        bool onAir;
        int16_t weatherOnStartup;
        bool onAirInBreak;
        bool hiddenForAd;
        bool onAirAfter;
    } cases[] = {
        { true, 0, false, true, true }, // back after the break that took it off
        { false, 0, false, false, false }, // the operator had it off
        { false, 1, false, false, true }, // on at startup: shown though nothing hid it
        { true, 1, false, true, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.onAir << c.weatherOnStartup);
        store().WeatherOnStartup = c.weatherOnStartup;
        // The cases share one box, so each first clears the flag and sets the wanted state. The
        // key toggles, so it is pressed only when the state differs.
        box().setOverlaysHiddenForAd(false);
        if (box().visible() != c.onAir)
            box().KeyForWeatherPressed();
        // The flag is set only if the break itself took the box off. That is how the return tells
        // it from a box the operator had already switched off.
        g.at(OnAirGraphics::BreakHide::WeatherBox);
        EXPECT_EQ(box().visible(), c.onAirInBreak);
        EXPECT_EQ(box().OverlaysHiddenForAd(), c.hiddenForAd);
        // The return brings it on air when it should, and keeps a box on air there.
        g.at(OnAirGraphics::BreakReturn::WeatherBox);
        EXPECT_EQ(box().visible(), c.onAirAfter);
        EXPECT_FALSE(box().OverlaysHiddenForAd());
        // A second return finds the flag cleared and must change nothing: a box on air stays on,
        // even with WeatherOnStartup at 1, and one that was off stays off.
        g.at(OnAirGraphics::BreakReturn::WeatherBox);
        EXPECT_EQ(box().visible(), c.onAirAfter);
    }
}
