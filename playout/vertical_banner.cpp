#include "playout/vertical_banner.h"

#include "core/overlay_layers.h"
#include "platform/flash_player.h"
#include "platform/handles.h"
#include "platform/named_widget.h"
#include "player/Pexor.h"

#include <QLabel>
#include <QTimer>

VerticalBanner::VerticalBanner(QWidget &window, Pexor &player)
    : m_player(player)
{
    picbanner = named(new QLabel(&window), QStringLiteral("picbanner"));
    picbanner->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picbanner->setAutoFillBackground(true);
    QPalette red = picbanner->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    picbanner->setPalette(red);
    // Out of sight: the banner reaches the output only through its layer.
    picbanner->move(-10000, -10000);
    shockSWFBanner
        = named(new platform::ShockwaveFlash(picbanner), QStringLiteral("shockSWFBanner"));
    shockSWFBanner->hide();
    tmrSWFVA = named(new QTimer(&window), QStringLiteral("tmrSWFVA"));
    tmrSWFVA->setInterval(100);
    connect(tmrSWFVA, &QTimer::timeout, this, &VerticalBanner::tmrSWFVA_Timer);
}

void VerticalBanner::tmrSWFVA_Timer()
{
    m_player.UpdateBitmapOverlayFromWindow(layerIndex(OverlayLayerTable::LayerBanner),
        int(platform::handles::windowHandle(picbanner)));
}
