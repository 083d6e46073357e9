// A new station's first start writes the layout editor's default positions for its resolution,
// so that its first session shows each graphic at its place rather than all at the corner.
#include "core/station_files.h"
#include "core/store.h"
#include "layout/screen_layout.h"
#include "platform/profile.h"

namespace {

// A key with a value in the component's file: the logo window may have placed the logos before
// any settings were saved.
bool stored(const LayoutComponent &c, const char *key)
{
    if (!key)
        return false;
    const SettingsStore &s = store();
    const QString file = s.DataFolder
        + (c.file == LayoutComponent::File::Logo ? QStringLiteral("\\chlogo.ini")
                                                 : QLatin1Char('\\') + s.IniFileName);
    int copied = 0;
    platform::profile::readString(
        file, QStringLiteral("General"), QLatin1String(key), QString(), 8, &copied);
    return copied > 0;
}

void writeDefaultLayout()
{
    const SettingsStore &s = store();
    LayoutModel kept;
    LoadPositions(kept);
    LayoutModel model = kept;
    applyDefaultLayout(model, s.Resolution, s.FrameWidth, s.FrameHeight);
    for (const LayoutComponent &c : layoutComponents()) {
        const size_t i = size_t(c.no);
        if (stored(c, c.topKey) || stored(c, c.leftKey)) {
            model.top[i] = kept.top[i];
            model.left[i] = kept.left[i];
        }
        if (stored(c, c.widthKey) || stored(c, c.heightKey)) {
            model.width[i] = kept.width[i];
            model.height[i] = kept.height[i];
        }
    }
    SavePositions(model);
}

const bool registered = registerNewStationStep(&writeDefaultLayout);

} // namespace
