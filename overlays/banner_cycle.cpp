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
        if (s.CompressInterval == 0) {
            tmrBannerAds->stop();
            return;
        }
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
    const auto start = [](BannerCycle &b) { b.StartBannerCycle(); };
    static const OnAirGraphic graphic
        = GraphicOf<BannerCycle>("banner cycle")
              .make([](OverlayGraphics &g) { return std::make_unique<BannerCycle>(g.window()); })
              .at(OnAirGraphics::Moment::Unload, 327, [](BannerCycle &b) { b.StopBannerCycle(); })
              // No cycle during advertisements; a squeezed picture starts its cycle over.
              .at(OnAirGraphics::Moment::ItemStart, 5011,
                  [](BannerCycle &b) { b.resetBannerCycle(); })
              .at(OnAirGraphics::Moment::ItemStart, 5041,
                  [](BannerCycle &b) { b.StopBannerCycle(); })
              .at(OnAirGraphics::Moment::ItemStart, 6041, start)
              .at(OnAirGraphics::Moment::FillerStart, 51, start)
              .at(OnAirGraphics::Moment::LiveStart, 1161, start);
    return graphic;
}
