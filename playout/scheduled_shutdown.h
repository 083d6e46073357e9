#pragma once

#include "platform/power_control.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

// The output window's minute check: at ShutPCTime the computer is switched off, at ShutSWTime
// the program ends at once, without the window's unload.
class ScheduledShutdown : public QObject {
    Q_OBJECT

public:
    ScheduledShutdown(std::unique_ptr<platform::PowerControl> power,
        std::function<void()> exitProgram);

    // Starts the minute check; the first check counts from here.
    void Form_Load();
    void stop();
    void Timer1_Timer();

    // A setting "HHMM" whose minute began after previous and by now. Anything but four digits
    // of a real time never matches.
    static bool minuteEntered(const QString &hhmm, const QDateTime &previous, const QDateTime &now);

    QTimer Timer1;

private:
    std::unique_ptr<platform::PowerControl> m_power;
    std::function<void()> m_exitProgram;
    QDateTime m_previousCheck;
    bool m_powerOffPending = false;
    bool m_exitAfterPowerOff = false;
};
