#include "schedule/back_in.h"

#include "core/helpers.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/paths.h"
#include "schedule/output_link.h"

#include <QFileInfo>
#include <QTimer>

using output_link::callOutputPlayer;

namespace {

bool storedFileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(platform::paths::toNative(path)).isFile();
}

} // namespace

BackInCountdown::BackInCountdown(QTimer &timer)
    : tmrBackIn(&timer)
{
    connect(tmrBackIn, &QTimer::timeout, this, &BackInCountdown::tmrBackIn_Timer);
}

void BackInCountdown::tmrBackIn_Timer()
{
    SettingsStore &s = store();
    const int picture = layerIndex(OverlayLayerTable::LayerMovieNamePicture);
    const int text = layerIndex(OverlayLayerTable::LayerNowNextText);
    s.BackInDelaySecs -= 1;
    if (s.BackInDelaySecs > 0)
        return;
    s.BackInShowing = 1;
    if (s.BackInDelaySecs == 0) {
        if (storedFileExists(s.BackInPNGSkin)) {
            const QString &skin = s.BackInPNGSkin;
            BackInPattern = skin.left(skin.lastIndexOf(QLatin1Char('\\')) + 1)
                + QStringLiteral("*.") + skin.right(3);
        }
        callOutputPlayer("SetImageSequenceOverlay", { picture, QString(), 0, 0, 0, 0, 0 });
        callOutputPlayer("SetImageSequenceOverlay",
            { picture, BackInPattern, s.BackinBGLeft, s.BackinBGTop, 0, 255, 1 });
    }
    s.BackInCountdownSecs -= 1;
    if (s.BackInCountdownSecs >= 0) {
        output_link::setTextOverlay(text, SecsToTime(s.BackInCountdownSecs).right(5),
            s.BackinMarginLeft + s.BackinBGLeft, s.BackinMarginTop + s.BackinBGTop, s.NowNextFont,
            s.NowTextSize, 1, s.NowTextItalics, 16777215, -1, 0, 0);
        callOutputPlayer("SetOverlayAlpha", { picture, 255 });
        return;
    }
    // The tick after 00:00 only clears: the text at the now/next place, then the picture.
    s.BackInShowing = 0;
    tmrBackIn->stop();
    output_link::setTextOverlay(text, QString(), s.NowNextMarginLeft + s.NowBGLeft,
        s.NowNextMarginTop + s.NowBGTop, s.NowNextFont, s.NowTextSize, 1, s.NowTextItalics,
        16777215, -1, 0, 0);
    callOutputPlayer("SetImageSequenceOverlay", { picture, QString(), 0, 0, 0, 0, 0 });
}
