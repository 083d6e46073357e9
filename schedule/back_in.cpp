/*
 * Runs two countdowns from one timer, both kept in the settings store: a delay before the back-in
 * picture, then the seconds left, sent to the output window as text. The tick that ends the delay
 * also sends the first text.
 */
#include "schedule/back_in.h"

#include "core/helpers.h"
#include "core/store.h"
#include "platform/paths.h"
#include "schedule/output_link.h"

#include <QFileInfo>
#include <QTimer>

using output_link::callOutput;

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
    // The delay goes on falling below 0, so the test for exactly 0 starts the picture sequence a
    // single time.
    s.BackInDelaySecs -= 1;
    if (s.BackInDelaySecs > 0)
        return;
    s.BackInShowing = 1;
    if (s.BackInDelaySecs == 0) {
        if (storedFileExists(s.BackInPNGSkin)) {
            const QString &skin = s.BackInPNGSkin;
            // A skin "C:\skins\a.png" gives the pattern "C:\skins\*.png".
            BackInPattern = skin.left(skin.lastIndexOf(QLatin1Char('\\')) + 1)
                + QStringLiteral("*.") + skin.right(3);
        }
        callOutput("ShowBackInPicture", { BackInPattern });
    }
    s.BackInCountdownSecs -= 1;
    if (s.BackInCountdownSecs >= 0) {
        // The hours are cut off: 75 seconds, "00:01:15", is sent as "01:15".
        callOutput("ShowBackInCountdown", { SecsToTime(s.BackInCountdownSecs).right(5) });
        return;
    }
    // The tick after 00:00 only clears: the text at the now/next place, then the picture.
    s.BackInShowing = 0;
    tmrBackIn->stop();
    callOutput("EndBackIn");
}
