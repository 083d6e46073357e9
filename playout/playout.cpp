/*
 * Builds the engine's parts around one shared object and resets their flags and folders for a new
 * session.
 */
#include "playout/playout.h"

#include "core/store.h"
#include "playlist/file_list_box.h"

// The parts receive this object while it is still being built; ports and state are declared first,
// so both exist by then.
Playout::Playout(const PlayoutPorts &ports_)
    : ports(ports_)
    , loop(*this)
    , fillers(*this)
    , comingUp(*this)
    , recovery(*this)
    , log(*this)
{
}

void Playout::resetForLoad()
{
    // The session flags are split between these settings and the playout state.
    SettingsStore &s = store();
    fillers.fileFillers().Pattern = s.MediaFilter;
    state.PIPIsRrunning = 0;
    state.lblVideo[0].clear();
    s.ScrollState = 0;
    state.ScrollStartDone = 0;
    state.PLAYINGSPOTADSCURRENTLY = 0;
    state.IgnoreNextComplete = 0;
    s.SignagePlayerRunning = 0;
    fillers.LoadExtraCategoryFolders();
    loop.loadMusicFolder();
    state.SCROLLS_ALREADY_INITED = 0;
    state.PLAYINGFILLER = 0;
    // The filler folder until a filler row chooses its own.
    fillers.fileFillers().Path = s.VideoPath[10];
    fillers.fileFillers().Refresh();
    state.PlayPointAdvanced = 0;
}
