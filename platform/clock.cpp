#include "platform/clock.h"

#include <atomic>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const SystemClock kSystemClock;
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
    return timeOfDay().msecsSinceStartOfDay() / 1000.0;
}

FakeClock::FakeClock(const QDateTime &start) : m_now(start) {}

ScopedClock::ScopedClock(const Clock *c) : m_previous(&clock())
{
    setClock(c);
}

ScopedClock::~ScopedClock()
{
    setClock(m_previous);
}

} // namespace platform
