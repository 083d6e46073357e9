#include "overlays/breaking_news.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "playout/playout_ports.h"

#include "platform/flash_player.h"
#include "platform/named_widget.h"

#include <QLabel>
#include <QWidget>

BreakingNews::BreakingNews(QWidget &window, const PlayoutPorts &ports)
    : picBN(named(new QWidget(&window), QStringLiteral("picBN")))
    , lblBreakingNews(named(new QLabel(picBN), QStringLiteral("lblBreakingNews")))
    , m_ports(ports)
{
    picBN->hide();
    const char *const names[]
        = { "shockSample01", "shockSample02", "shockSample03", "shockSample99" };
    for (size_t i = 0; i < shockSample.size(); ++i) {
        shockSample[i] = named(new platform::ShockwaveFlash(picBN), QString::fromLatin1(names[i]));
        shockSample[i]->hide();
    }
}

void BreakingNews::ShowBreakingNews(int show)
{
    m_showing = show == 1;
}

bool BreakingNews::isSequence() const
{
    const QString &kind = store().BreakingNewsFileType;
    return kind == QLatin1String("PNG") || kind == QLatin1String("TGA");
}

void BreakingNews::startTextInOut() { }

void BreakingNews::nextItem()
{
    const SettingsStore &s = store();
    OutputPlayer &player = *m_ports.Pexor1;
    ++BreakingNewsIndex;
    if (BreakingNewsIndex > 100 || s.BreakingNewsLines[size_t(BreakingNewsIndex)].isEmpty())
        BreakingNewsIndex = 0;
    player.SetImageSequenceOverlay(layerIndex(OverlayLayerTable::LayerBreakingNews),
        BreakingNewsPattern, s.BNEWSLEFT, s.BNEWSTOP, -1, 255, 0);
    if (s.BNTextIn != 0 || s.BNTextOut != 0)
        startTextInOut();
    else
        player.SetTextOverlay(layerIndex(OverlayLayerTable::LayerBreakingNewsText),
            s.BreakingNewsLines[size_t(BreakingNewsIndex)], s.BNEWSLEFT + s.BNTextMarginLeft,
            s.BNEWSTOP + s.BNTextMarginTop, s.BNFont, s.BNSize, 1, 1, 16777215, -1, 0, 0);
}
