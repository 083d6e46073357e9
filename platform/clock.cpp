/*
 * Answers each time question through one atomic pointer, g_clock: now() asks the installed clock,
 * and the date, time of day and seconds are cut from its answer. setClock() only swaps the
 * pointer, so an installed clock must live for as long as it can be asked.
 */
#include "platform/clock.h"

#include <QElapsedTimer>

#include <atomic>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const SystemClock kSystemClock;

// Runs on the monotonic timer, so a change of the system clock cannot move it.
class StartedClock : public Clock {
public:
    explicit StartedClock(const QDateTime &start)
        : m_start(start)
    {
        m_elapsed.start();
    }
    QDateTime now() const override { return m_start.addMSecs(m_elapsed.elapsed()); }

private:
    QDateTime m_start;
    QElapsedTimer m_elapsed;
};
std::atomic<const Clock *> g_clock{&kSystemClock};

} // namespace

const Clock &clock()
{
    return *g_clock.load();
}

void setClock(const Clock *c)
{
    g_clock.store(c ? c : &kSystemClock);
}

QDateTime now()
{
    return clock().now();
}

QDate today()
{
    return now().date();
}

QTime timeOfDay()
{
    return now().time();
}

double secondsSinceMidnight()
{
    // Dividing the milliseconds keeps the fraction: 09:30:00.250 gives 34200.25.
    return timeOfDay().msecsSinceStartOfDay() / 1000.0;
}

void setClockFromEnvironment()
{
    const QByteArray value = qgetenv("KELVANE_CLOCK");
    if (value.isEmpty())
        return;
    const QDateTime start = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
    if (!start.isValid())
        return;
    // Static because setClock() keeps only the pointer; a second call would reuse the first start
    // time.
    static StartedClock started(start);
    setClock(&started);
}

FakeClock::FakeClock(const QDateTime &start) : m_now(start) {}

// The clock in force is noted before the new one goes in, so nested scopes must end in reverse
// order.
ScopedClock::ScopedClock(const Clock *c) : m_previous(&clock())
{
    setClock(c);
}

ScopedClock::~ScopedClock()
{
    setClock(m_previous);
}

} // namespace platform
