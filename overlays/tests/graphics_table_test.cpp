#include "core/overlay_layers.h"
#include "overlays/graphics_table.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"
#include "playout/frmPlay.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Cue = OnAirGraphics::Cue;
using NumberCue = OnAirGraphics::NumberCue;

// A cue no graphic answers would leave the playout's switch doing nothing on air.
TEST(GraphicsTable, EveryCueOfThePlayoutReachesAGraphic)
{
    std::map<int, int> answered, numberAnswered;
    for (const OnAirGraphic &row : onAirGraphics()) {
        for (const OnAirGraphic::Answer &a : row.cues)
            ++answered[int(a.cue)];
        for (const OnAirGraphic::NumberAnswer &a : row.numberCues)
            ++numberAnswered[int(a.cue)];
    }
    for (int c = 0; c <= int(Cue::clearNewsBarFlags); ++c)
        EXPECT_GT(answered[c], 0) << "cue " << c;
    for (int c = 0; c <= int(NumberCue::loadPanels); ++c)
        EXPECT_GT(numberAnswered[c], 0) << "number cue " << c;
}

// Each layer has one writer: two graphics laying the same layer take it from each other.
TEST(GraphicsTable, NoLayerBelongsToTwoGraphics)
{
    std::map<uint8_t, const char *> owner;
    for (const OnAirGraphic &row : onAirGraphics()) {
        for (uint8_t layer : row.layers) {
            const auto [it, fresh] = owner.emplace(layer, row.name);
            EXPECT_TRUE(fresh) << "layer " << int(layer) << " belongs to " << it->second << " and "
                               << row.name;
        }
    }
}

// A by-name call on the output window reaches a graphic only when the graphic is one of the
// window's providers.
TEST(GraphicsTable, EveryGraphicAnswersOnTheOutputWindow)
{
    testing_support::TestRoot root;
    frmPlay window;
    auto &graphics = static_cast<OverlayGraphics &>(window.graphics());
    const QList<QObject *> providers = platform::windows::providersOf(&window);
    for (const OnAirGraphic &row : onAirGraphics())
        EXPECT_TRUE(providers.contains(row.part(graphics))) << row.name;
}

} // namespace
