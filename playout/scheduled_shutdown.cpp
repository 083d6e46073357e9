/*
 * Checks two daily times on a one-minute timer by asking whether a set minute began between the
 * last check and this one. Form_Load sets the starting point, and each tick moves it on. A pending
 * power-off delays the program's exit until its reply arrives.
 */
#include "playout/scheduled_shutdown.h"

#include "core/debug_trace.h"
#include "core/dialogs.h"
#include "core/store.h"
#include "platform/clock.h"

#include <QPointer>
#include <QRegularExpression>

ScheduledShutdown::ScheduledShutdown(
    std::unique_ptr<platform::PowerControl> power, std::function<void()> exitProgram)
    : m_power(std::move(power))
    , m_exitProgram(std::move(exitProgram))
{
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(60000);
    connect(&Timer1, &QTimer::timeout, this, &ScheduledShutdown::Timer1_Timer);
}

void ScheduledShutdown::Form_Load()
{
    // Set before the timer starts: a minute already begun at load does not match, so a start at
    // 23:00:20 ignores "2300".
    m_previousCheck = platform::now();
    Timer1.start();
}

void ScheduledShutdown::stop()
{
    Timer1.stop();
}

bool ScheduledShutdown::minuteEntered(
    const QString &hhmm, const QDateTime &previous, const QDateTime &now)
{
    static const QRegularExpression form(QStringLiteral("^([01][0-9]|2[0-3])([0-5][0-9])$"));
    const QRegularExpressionMatch m = form.match(hhmm);
    if (!m.hasMatch())
        return false;
    // The latest start of that minute not after now; a late tick or midnight between two
    // checks still finds it.
    const QTime minute(m.captured(1).toInt(), m.captured(2).toInt());
    QDateTime start(now.date(), minute);
    // With checks at 23:58:50 and 00:00:10, "2359" gives today's 23:59, which is still ahead;
    // yesterday's 23:59 falls between the two and matches.
    if (start > now)
        start = QDateTime(now.date().addDays(-1), minute);
    return start > previous;
}

void ScheduledShutdown::Timer1_Timer()
{
    const SettingsStore &s = store();
    const QDateTime now = platform::now();
    const QDateTime previous = m_previousCheck;
    // Moved on before either action, so the next check begins where this one ended and one minute
    // cannot match twice.
    m_previousCheck = now;

    if (minuteEntered(s.ShutPCTime, previous, now) && m_power) {
        m_powerOffPending = true;
        // The reply may come after this object is gone.
        QPointer<ScheduledShutdown> self(this);
        m_power->powerOff([self](const QString &error) {
            if (!self)
                return;
            self->m_powerOffPending = false;
            if (!error.isEmpty()) {
                appendDebugTrace(QStringLiteral("Power off refused: ") + error);
                ShowMsg(QStringLiteral("The computer could not be switched off: ") + error);
            }
            // Reached after a refusal too, so a failed power-off does not cancel the exit.
            if (self->m_exitAfterPowerOff)
                self->m_exitProgram();
        });
    }
    if (minuteEntered(s.ShutSWTime, previous, now)) {
        // The power-off request goes out before the program ends.
        if (m_powerOffPending)
            m_exitAfterPowerOff = true;
        else
            m_exitProgram();
    }
}
