// A new station's first start writes the layout editor's default positions for its resolution,
// so that its first session shows each graphic at its place rather than all at the corner.
#include "core/station_files.h"
#include "core/store.h"
#include "layout/screen_layout.h"
#include "platform/profile.h"

namespace {

// The key's value in the component's file, empty when it has none: the logo window may have
// placed the logos before any settings were saved.
QString storedText(const LayoutComponent &c, const char *key)
{
    if (!key)
        return {};
    const SettingsStore &s = store();
    const QString file = s.DataFolder
        + (c.file == LayoutComponent::File::Logo ? QStringLiteral("\\chlogo.ini")
                                                 : QLatin1Char('\\') + s.IniFileName);
    return platform::profile::readString(
        file, QStringLiteral("General"), QLatin1String(key), QString(), 8);
}

void writeDefaultLayout()
{
    const SettingsStore &s = store();
    LayoutModel model;
    LoadPositions(model);
    applyDefaultLayout(model, s.Resolution, s.FrameWidth, s.FrameHeight);
    // A key the station has keeps its value.
    for (const LayoutComponent &c : layoutComponents()) {
        const size_t i = size_t(c.no);
        for (const auto &[key, label] :
            { std::pair { c.topKey, &model.top[i] }, { c.leftKey, &model.left[i] },
                { c.widthKey, &model.width[i] }, { c.heightKey, &model.height[i] } }) {
            const QString text = storedText(c, key);
            if (!text.isEmpty())
                *label = text;
        }
    }
    SavePositions(model);
}

const bool registered = registerNewStationStep(&writeDefaultLayout);

} // namespace
