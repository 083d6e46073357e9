/*
 * Alternates the output between a full and a squeezed picture by counting one-second timer ticks
 * against two settings that are read afresh at each tick. The phase and its count are the state
 * shared by the tick and the reset, while starting and stopping touch just the timer. The graphic
 * at the end binds these procedures to on-air events.
 */
#include "overlays/banner_cycle.h"
#include "overlays/overlay_graphics.h"

#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/windows.h"

#include <QTimer>
#include <QWidget>

BannerCycle::BannerCycle(QWidget &window)
    : tmrBannerAds(named(new QTimer(&window), QStringLiteral("tmrBannerAds")))
{
    tmrBannerAds->setInterval(1000);
    connect(tmrBannerAds, &QTimer::timeout, this, &BannerCycle::tmrBannerAds_Timer);
    ContractVideo = [] {
        platform::windows::call(QStringLiteral("frmMovieData"), QStringLiteral("ContractVideo"));
    };
    ExpandVideo = [] {
        platform::windows::call(QStringLiteral("frmMovieData"), QStringLiteral("ExpandVideo"));
    };
}

void BannerCycle::StartBannerCycle()
{
    tmrBannerAds->start();
}

void BannerCycle::StopBannerCycle()
{
    tmrBannerAds->stop();
}

void BannerCycle::resetBannerCycle()
{
    CompressPhase = 0;
    BannerCycleSeconds = 0;
}

void BannerCycle::tmrBannerAds_Timer()
{
    const SettingsStore &s = store();
    ++BannerCycleSeconds;
    if (CompressPhase == 0) {
        // An interval of 0 means no cycle: the timer stops itself at its first tick, so
        // StartBannerCycle needs no check of the setting.
        if (s.CompressInterval == 0) {
            tmrBannerAds->stop();
            return;
        }
        // With an interval of 30 and a duration of 10, the squeeze comes at tick 30 and the
        // restore at tick 40. Phase and count are changed before the hook runs, so the hook
        // already sees the new phase.
        if (BannerCycleSeconds >= s.CompressInterval) {
            CompressPhase = 1;
            BannerCycleSeconds = 0;
            ContractVideo();
        }
    } else if (BannerCycleSeconds >= s.CompressDuration) {
        CompressPhase = 0;
        BannerCycleSeconds = 0;
        ExpandVideo();
    }
}

KELVANE_REGISTER_PROVIDER(frmPlay, BannerCycle);

const OnAirGraphic &bannerCycleGraphic()
{
    const auto start = KELVANE_PROCEDURE(StartBannerCycle);
    static const OnAirGraphic graphic
        = GraphicOf<BannerCycle>("banner cycle")
              .make([](OverlayGraphics &g) { return std::make_unique<BannerCycle>(g.window()); })
              .at(OnAirGraphics::Unload::tmrBannerAds, KELVANE_PROCEDURE(StopBannerCycle))
              // No cycle during advertisements; a squeezed picture starts its cycle over.
              .at(OnAirGraphics::ItemStart::SqueezedAdBanner, KELVANE_PROCEDURE(resetBannerCycle))
              .at(OnAirGraphics::ItemStart::AdBanner, KELVANE_PROCEDURE(StopBannerCycle))
              .at(OnAirGraphics::ItemStart::MovieBanner, start)
              .at(OnAirGraphics::FillerStart::Banner, start)
              .at(OnAirGraphics::LiveStart::Banner, start);
    return graphic;
}
