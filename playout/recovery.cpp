/*
 * Hands the shared playlist alignment the play loop's DeleteTopVideo as its row remover.
 */
#include "playout/recovery.h"

#include "core/playlist_alignment.h"
#include "playout/playout.h"

Recovery::Recovery(Playout &playout)
    : p(playout)
{
}

void Recovery::DeletePowerOffVideos()
{
    alignRunningPlaylist([this] { return p.loop.DeleteTopVideo(); });
}
