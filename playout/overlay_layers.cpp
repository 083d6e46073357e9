/*
 * Adds the stored base to a layer entry: 250 + 5 passes, 250 + 6 throws.
 */
#include "playout/overlay_layers.h"

#include "core/store.h"
#include "platform/value_rules.h"

int layerIndex(uint8_t entry)
{
    const int index = int(store().LayerBase) + int(entry);
    if (index > 255)
        throw platform::RuntimeError(6);
    return index;
}
