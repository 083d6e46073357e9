/*
 * Turns one macro list into both the declarations and the table of on-air graphics, so adding a
 * graphic takes one new line and the two cannot drift apart. Each listed function hands back a
 * description by reference, and onAirGraphics() gathers their addresses in list order. That order
 * carries meaning: the maker in item_instructions.cpp asks for LogoSlots at once, so
 * logoSlotsGraphic has to stand above itemInstructionsGraphic.
 */
#include "overlays/on_air_graphic.h"

// Every on-air graphic, one line each, in the order the output window makes them: a graphic may
// reach those above it. Each is described in its own file by the function named here.
#define KELVANE_ON_AIR_GRAPHICS(X)                                                                 \
    X(infoLinesGraphic)                                                                            \
    X(emergencyLinesGraphic)                                                                       \
    X(breakingNewsGraphic)                                                                         \
    X(captionsGraphic)                                                                             \
    X(nowNextGraphic)                                                                              \
    X(movieNameGraphic)                                                                            \
    X(comingUpListGraphic)                                                                         \
    X(watermarkGraphic)                                                                            \
    X(logoSlotsGraphic)                                                                            \
    X(itemInstructionsGraphic)                                                                     \
    X(flcAdsGraphic)                                                                               \
    X(signagePlayerGraphic)                                                                        \
    X(scrollAdsGraphic)                                                                            \
    X(magicBarsGraphic)                                                                            \
    X(timeBoxGraphic)                                                                              \
    X(bannerCycleGraphic)                                                                          \
    X(pollBoxGraphic)                                                                              \
    X(weatherBoxGraphic)                                                                           \
    X(scorePanelsGraphic)                                                                          \
    X(verticalAdsGraphic)

// Declaring the functions here spares this file a header for each graphic; a listed name that is
// defined nowhere shows up only when the program is linked.
#define KELVANE_DECLARE_GRAPHIC(describe) const OnAirGraphic &describe();
KELVANE_ON_AIR_GRAPHICS(KELVANE_DECLARE_GRAPHIC)

const std::vector<const OnAirGraphic *> &onAirGraphics()
{
// Only the address is kept, so the described object must outlive the list, as the function-local
// static in itemInstructionsGraphic() does.
#define KELVANE_LIST_GRAPHIC(describe) &describe(),
    // Filled on the first call, in list order; later calls return the same vector.
    static const std::vector<const OnAirGraphic *> list
        = { KELVANE_ON_AIR_GRAPHICS(KELVANE_LIST_GRAPHIC) };
    return list;
}
