#pragma once

#include <functional>

class Playout;

// The alignment itself: dropTop removes record 1 of the running playlist (false when it could
// not, which ends the alignment). The working window aligns a list this way while the output
// window is not loaded.
void alignRunningPlaylist(const std::function<bool()> &dropTop);

// Aligns the running playlist to the clock after a restart: drops the rows whose play time lies
// wholly in the past and sets PlayPoint to the seconds of the row due now that have passed.
class Recovery {
public:
    explicit Recovery(Playout &playout);
    void DeletePowerOffVideos();

private:
    Playout &p;
};
