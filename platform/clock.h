#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace platform {

// The one clock every time rule reads, so tests can set the time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

const Clock &clock();
// Installs a clock (nullptr restores the system clock). The caller keeps ownership.
void setClock(const Clock *clock);

QDateTime now();
QDate today();
QTime timeOfDay();
// Seconds since midnight, with fractions.
double secondsSinceMidnight();

// KELVANE_CLOCK=yyyy-MM-ddTHH:mm:ss (local time) starts the program's clock at that moment, from
// where it runs on at the system clock's pace: a run without a person meets a chosen time of
// day at once. Read at start-up; unset or unreadable leaves the system clock.
void setClockFromEnvironment();

// A clock for tests: stands still until set or advanced.
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2026, 1, 5), QTime(9, 30, 0)));
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &value) { m_now = value; }
    void advanceSecs(qint64 secs) { m_now = m_now.addSecs(secs); }
    void advanceMSecs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

// Installs a clock for the life of the object.
class ScopedClock {
public:
    explicit ScopedClock(const Clock *clock);
    ~ScopedClock();

private:
    const Clock *m_previous;
};

} // namespace platform
