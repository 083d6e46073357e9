#pragma once

#include <functional>
#include <memory>

class DaySchedule;
class frmMovieData;

// The on-air console of the working window. It belongs to a module above the playlist, so the
// window reaches it only through this interface; the module registers its factory with
// frmMovieData::setSessionConsoleFactory when the program starts. Procedures other windows call
// are not here: the console's parts register with the window as its procedure providers.
class SessionConsolePart {
public:
    virtual ~SessionConsolePart() = default;

    // The console's steps of the window's load, in the order the load runs them.
    virtual void LoadLiveAdList() = 0;
    virtual void LoadSchedulePanel() = 0;
    virtual void Form_Load() = 0;
    virtual void LoadChromaPanel() = 0;
    virtual void LoadOnlineVars() = 0;

    // The resume point was removed between sessions: what the console says about it goes.
    virtual void resumePointCleared() {}

    // The day schedule of the time-based panel.
    virtual DaySchedule *schedule() = 0;

    // The grid menu's entries that mark a row of the day schedule.
    virtual void mnuPlayNS() = 0;
    virtual void mnuRemovePlayNS() = 0;
};

using SessionConsoleFactory = std::function<std::unique_ptr<SessionConsolePart>(frmMovieData &)>;
