#pragma once

class Playout;

// Aligns the running playlist to the clock after a restart: drops the rows whose play time lies
// wholly in the past and sets PlayPoint to the seconds of the row due now that have passed.
class Recovery {
public:
    explicit Recovery(Playout &playout);
    void DeletePowerOffVideos();

private:
    Playout &p;
};
