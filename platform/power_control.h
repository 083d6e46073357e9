#pragma once

#include <QString>

#include <functional>
#include <memory>

class QDBusConnection;

namespace platform {

// Switching the computer off. The request is asynchronous: done runs later on the caller's
// thread, with an empty text when it was accepted, else why it was refused.
class PowerControl {
public:
    using Done = std::function<void(const QString &error)>;
    virtual ~PowerControl() = default;
    virtual void powerOff(Done done) = 0;
};

// logind's PowerOff on the given bus (the system bus in the program); whether the user may
// power off is polkit's decision.
class LogindPowerControl : public PowerControl {
public:
    // Without a bus: the system bus, connected at the first request.
    LogindPowerControl();
    explicit LogindPowerControl(const QDBusConnection &bus);
    ~LogindPowerControl() override;
    void powerOff(Done done) override;

private:
    std::unique_ptr<QDBusConnection> m_bus;
};

// Programs started by tests: each request is appended as a line to a file instead.
class PowerOffLog : public PowerControl {
public:
    explicit PowerOffLog(const QString &file);
    void powerOff(Done done) override;

private:
    QString m_file;
};

// KELVANE_POWER_OFF_LOG=FILE gives the log, else logind on the system bus.
std::unique_ptr<PowerControl> systemPowerControl();

} // namespace platform
