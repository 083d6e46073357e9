#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/value_rules.h"

#include <gtest/gtest.h>

// The layer index is the base plus the entry; one past the layer byte is an overflow, never a
// wrapped index that would land on another feature's layer.
TEST(OverlayLayers, LayerIndexAddsTheBaseAndStopsAtTheByte)
{
    struct Case {
        uint8_t base;
        uint8_t entry;
        int index; // -1: overflow
    };
    const Case cases[] = {
        { 0, OverlayLayerTable::LayerLogo1, 41 },
        { 50, OverlayLayerTable::LayerWatermark, 64 },
        { 200, 55, 255 },
        { 200, 56, -1 },
        { 255, OverlayLayerTable::LayerPoll, 255 },
        { 255, OverlayLayerTable::LayerLive1Montage, -1 },
    };
    for (const Case &c : cases) {
        resetStore();
        store().LayerBase = c.base;
        if (c.index >= 0) {
            EXPECT_EQ(layerIndex(c.entry), c.index) << int(c.base) << '+' << int(c.entry);
            continue;
        }
        try {
            layerIndex(c.entry);
            ADD_FAILURE() << int(c.base) << '+' << int(c.entry) << " did not overflow";
        } catch (const platform::RuntimeError &e) {
            EXPECT_EQ(e.number(), platform::RuntimeError::Overflow);
        }
    }
    resetStore();
}
