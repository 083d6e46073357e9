#pragma once

#include <functional>
#include <memory>

class frmMovieData;

// The on-air console of the working window. It belongs to a module above the playlist, so the
// window reaches it only through this interface; the module registers its factory with
// frmMovieData::setSessionConsoleFactory when the program starts.
class SessionConsolePart {
public:
    virtual ~SessionConsolePart() = default;

    // The console's steps of the window's load, run before the playlist is shown.
    virtual void Form_Load() = 0;

    virtual void cmdStartPlaylist_Click() = 0;
    virtual void cmdStartLive_Click() = 0;
    virtual void cmdStopSession_Click() = 0;
    virtual void HideOrShowCetainButtonsForSession() = 0;
    virtual void ShowCertainButtonsOnStopSession() = 0;
    // The one-second playing progress clock.
    virtual void Timer1_Timer() = 0;
};

using SessionConsoleFactory = std::function<std::unique_ptr<SessionConsolePart>(frmMovieData &)>;
