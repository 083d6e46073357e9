// A new station's first start writes the layout editor's default positions for its resolution,
// so that its first session shows each graphic at its place rather than all at the corner.
#include "core/station_files.h"
#include "core/store.h"
#include "layout/screen_layout.h"

namespace {

void writeDefaultLayout()
{
    const SettingsStore &s = store();
    LayoutModel model;
    LoadPositions(model);
    applyDefaultLayout(model, s.Resolution, s.FrameWidth, s.FrameHeight);
    SavePositions(model);
}

const bool registered = registerNewStationStep(&writeDefaultLayout);

} // namespace
