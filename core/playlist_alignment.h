#pragma once

#include <functional>

// Aligns the running playlist to the clock: drops the rows whose play time lies wholly in the
// past and sets PlayPoint to the seconds of the row due now that have passed. dropTop removes
// record 1 (false when it could not, which ends the alignment). The output window drops rows
// through its play loop; the working window, while the output is not loaded, drops them itself.
void alignRunningPlaylist(const std::function<bool()> &dropTop);
