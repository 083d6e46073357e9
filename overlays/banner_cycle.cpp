#include "overlays/banner_cycle.h"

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

void BannerCycle::setEnabled(bool enabled)
{
    if (enabled)
        tmrBannerAds->start();
    else
        tmrBannerAds->stop();
}

void BannerCycle::StartBannerCycle()
{
    setEnabled(true);
}

void BannerCycle::reset()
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
