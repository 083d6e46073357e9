#include "core/store.h"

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
}
