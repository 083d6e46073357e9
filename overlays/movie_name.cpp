#include "overlays/movie_name.h"

#include "core/store.h"
#include "overlays/breaking_news_items.h"
#include "overlays/now_next.h"
#include "platform/paths.h"
#include "playout/playout.h"

#include <QTimer>

MovieName::MovieName(Playout &playout, NowNext &nowNext)
    : p(playout)
    , m_nowNext(nowNext)
{
}

void MovieName::ShowMovieNameContinuous()
{
    const SettingsStore &s = store();
    if (s.ShowMovieNameCont == 0 && s.ShowFillerNameCont == 0)
        return;
    if (platform::paths::isFile(s.NowBGSkin)) {
        m_nowNext.NameBarPattern = breakingNewsPattern(s.NowBGSkin);
        m_nowNext.NameBarMode = QStringLiteral("NOWONLY");
        // Looped: the background runs until the layer is emptied or replaced.
        m_nowNext.layNameBar(1);
    }
    m_nowNext.layNameText(
        p.state.Label1.toUpper(), s.OnlyNowLeft + s.NowBGLeft, s.OnlyNowTop + s.NowBGTop);
}

void MovieName::HideMovieNameContinuous()
{
    // The back-in box owns both layers while it shows.
    if (store().BackInShowing != 0)
        return;
    m_nowNext.clearNameText();
    m_nowNext.clearNameBar();
    m_nowNext.tmrNowNextInout->stop();
}
