/*
 * Maps an info line's number to its own fields in the settings store, so callers can treat the
 * four lines alike. infoLineSettings() returns a copy of the values, while infoLineOnAir() returns
 * a reference into the store, so a write through it changes the flag itself. Both throw
 * std::out_of_range for a number outside 1 to 4.
 */
#include "overlays/line_settings.h"

#include "core/store.h"

#include <stdexcept>

InfoLineSettings infoLineSettings(int line)
{
    const SettingsStore &s = store();
    switch (line) {
    case 1:
        // Values are matched to the struct's members by position, so this order must follow its
        // declaration.
        return { s.InfoLine1show, s.InfoLine1Top, s.InfoLine1Height, s.InfoLine1Speed,
            s.InfoLine1Trans, s.ShowNewsbar1, s.RTFNEWSCOLOR1, s.ENDPOINTRTF1 };
    case 2:
        return { s.InfoLine2show, s.InfoLine2Top, s.InfoLine2Height, s.InfoLine2Speed,
            s.InfoLine2Trans, s.ShowNewsbar2, s.RTFNEWSCOLOR2, s.ENDPOINTRTF2 };
    case 3:
        return { s.InfoLine3show, s.InfoLine3Top, s.InfoLine3Height, s.InfoLine3Speed,
            s.InfoLine3Trans, s.ShowNewsbar3, s.RTFNEWSCOLOR3, s.ENDPOINTRTF3 };
    case 4:
        return { s.InfoLine4show, s.InfoLine4Top, s.InfoLine4Height, s.InfoLine4Speed,
            s.InfoLine4Trans, s.ShowNewsbar4, s.RTFNEWSCOLOR4, s.ENDPOINTRTF4 };
    }
    throw std::out_of_range("no info line");
}

uint8_t &infoLineOnAir(int line)
{
    SettingsStore &s = store();
    switch (line) {
    case 1:
        return s.InfoLine1Started;
    case 2:
        return s.InfoLine2Started;
    case 3:
        return s.InfoLine3Started;
    case 4:
        return s.InfoLine4Started;
    }
    throw std::out_of_range("no info line");
}
