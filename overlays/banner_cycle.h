#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QTimer;
class QWidget;

// The clock of the banner cycle: full picture for CompressInterval seconds, then the console's
// squeeze with a banner for CompressDuration seconds, and back. A phase ends when its count
// reaches or passes its setting, so a duration of 0 restores at the next tick.
class BannerCycle : public QObject {
    Q_OBJECT

public:
    explicit BannerCycle(QWidget &window);

    QTimer *tmrBannerAds;
    // 1 while squeezed by this cycle, 0 in the full phase.
    int16_t CompressPhase = 0;
    int16_t BannerCycleSeconds = 0;

    // The working window's squeeze and restore; by name unless a test sets them.
    std::function<void()> ContractVideo;
    std::function<void()> ExpandVideo;

    // An item started while squeezed: the full phase from 0.
    Q_INVOKABLE void resetBannerCycle();

public slots:
    void tmrBannerAds_Timer();
    // Also the output window's procedure by name: the console starts the cycle again after a
    // video played over live, the settings window after a save.
    // Switching the timer keeps the phase and its count: a squeezed video stays squeezed.
    void StartBannerCycle();
    void StopBannerCycle();
};
