#include "playout/overlay_layers.h"

#include "core/store.h"
#include "platform/vb.h"

int layerIndex(uint8_t entry)
{
    const int index = int(store().LayerBase) + int(entry);
    if (index > 255)
        throw platform::VbError(6);
    return index;
}
