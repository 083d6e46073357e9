#include "core/store.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"

namespace {
constexpr int kVideoOverLiveLayer = 11;
} // namespace

void frmMovieData::cmdStopVideoDuringLive_Click()
{
    QWidget *output = platform::windows::find(QStringLiteral("frmPlay"));
    if (!output)
        return;
    platform::windows::callOn(output, QStringLiteral("pexorun2_MovieOver"));
    QObject *player = output->findChild<QObject *>(QStringLiteral("Pexor1"));
    if (!player)
        return;
    const SettingsStore &s = store();
    const int layer = int(s.LayerBase) + kVideoOverLiveLayer;
    const int width = platform::toI32(s.FrameWidth);
    const int height = platform::toI32(s.FrameHeight);
    platform::windows::callOn(
        player, QStringLiteral("SetVideoOverlay"), { layer, QString(), 0, 0, 0, 0, 0 });
    platform::windows::callOn(
        player, QStringLiteral("MoveOverlay"), { layer, 0, 0, width, height, 0, 0 });
    platform::windows::callOn(player, QStringLiteral("SetOverlayAlpha"), { layer, 0 });
}
