#pragma once

#include "playout/coming_up.h"
#include "playout/fillers.h"
#include "playout/play_loop.h"
#include "playout/playout_ports.h"
#include "playout/playout_state.h"
#include "playout/recovery.h"
#include "playout/session_log.h"

#include <QObject>

// The playout engine of the output window: the play loop, fillers, coming-up and blank items,
// recovery and the session's traces, sharing the window's playout state and its neighbours.
class Playout {
public:
    explicit Playout(const PlayoutPorts &ports);
    Playout(const Playout &) = delete;
    Playout &operator=(const Playout &) = delete;

    // What the output window's load resets and reads for the playout, each session afresh:
    // the filler pattern and folder, the extra category folders, the music folder, the flags.
    void resetForLoad();

    PlayoutPorts ports;
    PlayoutState state;
    PlayLoop loop;
    Fillers fillers;
    ComingUp comingUp;
    Recovery recovery;
    SessionLog log;
};
