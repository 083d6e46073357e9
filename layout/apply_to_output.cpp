#include "layout/apply_to_output.h"

#include "core/debug_trace.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playout/playout_ports.h"
#include "schedule/output_link.h"

using namespace output_link;

namespace {

void mark(const QString &step)
{
    if (store().DebugVersion == 1)
        appendDebugTrace(step);
}

// The output frame's size, with which the player laid every layer: a move that keeps it only
// moves. A smaller reference would crop the layer, and one cropped past its size goes off air.
QSize referenceSize()
{
    return callOutputPlayer("OutputFrameSize").toSize();
}

// The graphics that place themselves at one step of the apply, each from the new layout.
void placeGraphics(OnAirGraphics::Place step, QSize reference)
{
    callOutput("PlaceFromLayout", { int(step), reference.width(), reference.height() });
}

} // namespace

void ApplyToOutput()
{
    const SettingsStore &s = store();
    if (s.OutputWindowRunning != 1 || !outputWindow())
        return;

    const QSize reference = referenceSize();
    using Place = OnAirGraphics::Place;
    for (Place step : { Place::WeatherBox, Place::SignagePlayer, Place::Watermark, Place::LogoSlots,
             Place::TimeBox }) {
        mark(QStringLiteral("RPO-%1").arg(int(step)));
        placeGraphics(step, reference);
    }
    callOutput("PlacePIP", { reference.width(), reference.height() });
    mark("RPO-6");
    placeGraphics(Place::MovieName, reference);
    mark("RPO-7");
    // Off and on again: a Now box on air comes back at its new place, one that was off ends off.
    if (platform::windows::isLoaded(QStringLiteral("frmMovieData"))) {
        platform::windows::call(
            QStringLiteral("frmMovieData"), QStringLiteral("cmdMovieName_Click"));
        platform::windows::call(
            QStringLiteral("frmMovieData"), QStringLiteral("cmdMovieName_Click"));
    }
    mark("RPO-8");
    placeGraphics(Place::Scores, reference);
    if (outputValue("BreakingNewsShowing").toInt() == 1)
        mark("RPO-9");
    placeGraphics(Place::BreakingNews, reference);
    mark("RPO-10-END");
}

QString backInPattern(const QString &skin)
{
    if (skin.isEmpty() || !platform::paths::isFile(skin))
        return {};
    const qsizetype slash = skin.lastIndexOf(QLatin1Char('\\'));
    const QString folder = slash >= 0 ? skin.left(slash + 1) : QString();
    return folder + QStringLiteral("*.") + skin.right(3);
}

void showBackInOnOutput()
{
    const SettingsStore &s = store();
    if (s.OutputWindowRunning != 1 || !outputWindow())
        return;
    // The movie name's back-in box, at 00:00, as the countdown shows it.
    callOutput("ShowBackInPicture", { backInPattern(s.BackInPNGSkin) });
    callOutput("ShowBackInCountdown", { QStringLiteral("00:00") });
}
