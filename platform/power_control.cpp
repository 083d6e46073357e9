/*
 * Asks logind over D-Bus to switch the computer off, or writes the request to a log file, as
 * systemPowerControl chooses from the environment. Both ways report through done from the event
 * loop, after powerOff has returned, so the calling thread must run one.
 */
#include "platform/power_control.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QTimer>

namespace platform {

LogindPowerControl::LogindPowerControl() = default;

LogindPowerControl::LogindPowerControl(const QDBusConnection &bus)
    : m_bus(std::make_unique<QDBusConnection>(bus))
{
}

// Defined here because the header only declares QDBusConnection, and unique_ptr needs the full
// type to delete it.
LogindPowerControl::~LogindPowerControl() = default;

void LogindPowerControl::powerOff(Done done)
{
    if (!m_bus)
        m_bus = std::make_unique<QDBusConnection>(QDBusConnection::systemBus());
    if (!m_bus->isConnected()) {
        const QString error = m_bus->lastError().isValid() ? m_bus->lastError().message()
                                                           : QStringLiteral("no system bus");
        // Even a failure known at once is put off to the event loop, so callers meet one order of
        // events.
        QTimer::singleShot(0, [done, error] { done(error); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PowerOff"));
    // Not interactive: nobody is there to answer an authentication prompt.
    call << false;
    auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call));
    // The watcher has no parent and deletes itself. The handler captures only done, so this object
    // may be gone when the reply comes.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [done](QDBusPendingCallWatcher *w) {
            const QDBusPendingReply<> reply = *w;
            w->deleteLater();
            done(reply.isError() ? reply.error().name() + QStringLiteral(": ")
                        + reply.error().message()
                                 : QString());
        });
}

PowerOffLog::PowerOffLog(const QString &file)
    : m_file(file)
{
}

void PowerOffLog::powerOff(Done done)
{
    QFile log(m_file);
    // The 9 is the length of "PowerOff\n", so a short write counts as a failure too.
    const bool written = log.open(QIODevice::Append) && log.write("PowerOff\n") == 9;
    const QString error = written ? QString() : log.errorString();
    QTimer::singleShot(0, [done, error] { done(error); });
}

std::unique_ptr<PowerControl> systemPowerControl()
{
    const QString log = qEnvironmentVariable("KELVANE_POWER_OFF_LOG");
    if (!log.isEmpty())
        return std::make_unique<PowerOffLog>(log);
    return std::make_unique<LogindPowerControl>();
}

} // namespace platform
