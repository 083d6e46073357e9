// The answers of windows later issues build: their codes are asked for already, so they are
// kept here until each window's own file registers them.

#include "core/browse.h"
#include "core/dialog_replies.h"
#include "core/frmColorPicker.h"

// clang-format off
KELVANE_REGISTER_BROWSE_CODES(
    { "4", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmNewsRelevant", "CD4", "BREAKING", BrowseSpecial::None },
    { "5", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD5", "NOWONLY", BrowseSpecial::OpensInSkins },
    { "6", "Select SWF", "*.swf", "frmNewsRelevant", "CD6", nullptr, BrowseSpecial::None },
    { "9", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD9", "BACKIN", BrowseSpecial::OpensInSkins },
    { "10", "Select Breaking News PNG/TGA", "*.png;*.tga", "frmPref", "CD11", "NOWNEXT", BrowseSpecial::None });

// clang-format on

// The picture viewer the breaking-news codes show their file in.
static const bool kBrowseViewer = (registerBrowseViewer("frmShowPNG"), true);
