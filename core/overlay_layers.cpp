/*
 * Adds the stored base as int, so a sum past 255 throws instead of wrapping.
 */
#include "core/overlay_layers.h"

#include "core/store.h"
#include "platform/value_rules.h"

int layerIndex(uint8_t entry)
{
    const int index = int(store().LayerBase) + int(entry);
    if (index > 255)
        throw platform::RuntimeError(platform::RuntimeError::Overflow);
    return index;
}
