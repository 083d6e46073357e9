/*
 * Ends a video laid over the live output, reaching the output window and its player by name so
 * that neither type is needed here. Each helper looks the window up again, so a step is skipped if
 * an earlier one closed it.
 */
#include "core/store.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"

namespace {
// Counted from LayerBase: a base of 100 puts the overlay on layer 111.
constexpr int kVideoOverLiveLayer = 11;

// The output window's procedures and its player's members, only while it is loaded.
QWidget *outputWindow()
{
    return platform::windows::find(QStringLiteral("frmPlay"));
}

void callOutput(const char *procedure)
{
    if (QWidget *output = outputWindow())
        platform::windows::callOn(output, QLatin1String(procedure));
}

void callOutputPlayer(const char *procedure, const QVariantList &args)
{
    if (QWidget *output = outputWindow())
        platform::windows::callOn(
            output->findChild<QObject *>(QStringLiteral("Pexor1")), QLatin1String(procedure), args);
}
} // namespace

void frmMovieData::cmdStopVideoDuringLive_Click()
{
    if (!outputWindow())
        return;
    callOutput("pexorun2_MovieOver");
    const SettingsStore &s = store();
    const int layer = int(s.LayerBase) + kVideoOverLiveLayer;
    const int width = platform::toI32(s.FrameWidth);
    const int height = platform::toI32(s.FrameHeight);
    callOutputPlayer("SetVideoOverlay", { layer, QString(), 0, 0, 0, 0, 0 });
    // The layer is left at the full frame size, with alpha 0.
    callOutputPlayer("MoveOverlay", { layer, 0, 0, width, height, 0, 0 });
    callOutputPlayer("SetOverlayAlpha", { layer, 0 });
}
