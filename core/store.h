#pragma once

#include "core/ad_making_values.h"
#include "core/browse_values.h"
#include "core/color_picker_values.h"
#include "core/edition_values.h"
#include "core/extra_category_values.h"
#include "core/helper_values.h"
#include "core/live_input_values.h"
#include "core/logo_values.h"
#include "core/session_values.h"
#include "core/settings_values.h"

// The program-wide settings values that every window reads directly, each named like its key.
// Every value starts as 0 or empty text.
struct SettingsStore : EditionValues, HelperValues, SettingsValues, LogoValues, LiveInputValues,
                       BrowseValues, ExtraCategoryValues, SessionValues,
                       ColorPickerValues, AdMakingValues {
};

SettingsStore &store();
// Back to the initial 0 and empty values (tests, and nothing else).
void resetStore();
