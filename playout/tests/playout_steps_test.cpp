#include "playout_fixture.h"

#include "playout/live_inputs.h"
#include "playout/overlay_visibility.h"

using namespace playout_testing;

namespace {

class PlayoutStepsTest : public PlayoutTest { };

// A step as its table names it: "BreakReturn::TimeBox".
std::string nameOf(OnAirGraphics::Step step)
{
#define KELVANE_STEP_CASE(name, number)                                                            \
    case number:                                                                                   \
        return #name;
#define KELVANE_MOMENT_CASE(m, steps)                                                              \
    case OnAirGraphics::Moment::m:                                                                 \
        return #m "::" + [&]() -> std::string {                                                    \
            switch (step.number) {                                                                 \
                steps(KELVANE_STEP_CASE)                                                           \
            }                                                                                      \
            return std::to_string(step.number);                                                    \
        }();
    switch (step.moment) {
        KELVANE_MOMENTS(KELVANE_MOMENT_CASE)
    }
#undef KELVANE_MOMENT_CASE
#undef KELVANE_STEP_CASE
    return std::to_string(int(step.moment));
}

// Each of the playout's sequences hands its moment's steps in the order of the moment's table
// (playout_ports.h): a step handed after one the table places behind it is out of its place.
// Steps a thousand apart belong to sequences of their own (StartTV within the live input's
// start, an item's sections), so only those within one thousand are compared.
TEST_F(PlayoutStepsTest, EachSequenceHandsItsStepsInItsTablesOrder)
{
    // Everything that takes part in the sequences switched on.
    SettingsStore &s = store();
    s.DirectScoresOn = 1;
    s.WeatherOnStartup = 1;
    s.CompressInterval = 1;
    s.ShowMovieNameCont = 1;
    s.ShowMagicBars = 1;
    s.ShowLogo5 = 1;
    s.LogoName5 = QStringLiteral("mark.png");
    makeMedia(QStringLiteral("C:\\Data\\mark.png"));
    makeMedia(QStringLiteral("C:\\Cat1\\A.AVI"));
    neighbours.weatherVisible = true;
    neighbours.breakingNewsShowing = true;
    PlaylistRecord titled = row(QStringLiteral("A.AVI"), 1, 60, QStringLiteral("10:00:00"));
    titled.COMT = 1;
    writeList({ titled, row(QStringLiteral("B.AVI"), 1, 60) });

    OverlayVisibility overlays(playout());
    LiveSide live(playout());
    playout().ports.live = &live;
    const struct {
        const char *what;
        std::function<void()> run;
        size_t steps; // at least
    } sequences[] = {
        { "a break", [&] { overlays.HideCONTROLS(); }, 8 },
        { "its return", [&] { overlays.ShowCONTROLS(); }, 5 },
        { "a titled movie",
            [&] {
                for (int16_t &changed : playout().state.LogoChangedByItem)
                    changed = 1;
                playout().state.ScrollsHiddenByItem = 1;
                playout().loop.PlayTopVideo();
            },
            11 },
        { "the live input", [&] { live.LiveStart(); }, 4 },
        { "the session's stop", [&] { playout().log.StopAllTimers(); }, 6 },
        { "the unload", [&] { playout().log.Form_Unload(); }, 27 },
    };
    for (const auto &sequence : sequences) {
        SCOPED_TRACE(sequence.what);
        neighbours.handed.clear();
        sequence.run();
        EXPECT_GE(neighbours.handed.size(), sequence.steps);
        for (size_t k = 1; k < neighbours.handed.size(); ++k) {
            const OnAirGraphics::Step before = neighbours.handed[k - 1];
            const OnAirGraphics::Step step = neighbours.handed[k];
            if (step.moment == before.moment && step.number / 1000 == before.number / 1000) {
                EXPECT_GT(step.number, before.number)
                    << nameOf(step) << " is handed after " << nameOf(before)
                    << ", which its table places behind it";
            }
        }
    }
}

} // namespace
