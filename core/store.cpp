#include "core/store.h"

#include "core/held_writes.h"

namespace {
SettingsStore g_store;
}

SettingsStore &store()
{
    return g_store;
}

void resetStore()
{
    g_store = SettingsStore();
    // What a session held for its data folder belongs to that station.
    held_writes::reset();
}
