/*
 * Turns the running tick counters of /proc/stat into a load percentage by comparing each valid
 * reading with the one before. The constructor takes the first reading, so a call to Usage made
 * right after it measures a very short span.
 */
#include "schedule/cpu_usage.h"

#include "platform/atomic_file.h"
#include "platform/value_rules.h"

#include <QList>

clsCPUUsage::clsCPUUsage(Source source)
    : m_source(std::move(source))
{
    Usage();
}

clsCPUUsage::Times clsCPUUsage::parseCpu0(QByteArrayView text)
{
    for (const QByteArray &line : QByteArray(text.data(), text.size()).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The match is exact, so the "cpu" summary line and "cpu10" are passed over.
        if (fields.isEmpty() || fields.first() != "cpu0")
            continue;
        // user nice system idle iowait irq softirq steal
        uint64_t v[8] = {};
        for (int i = 0; i < 8; ++i) {
            // A missing or non-numeric column rejects the reading, instead of counting as 0.
            if (i + 1 >= fields.size())
                return {};
            bool ok = false;
            v[i] = fields.at(i + 1).toULongLong(&ok);
            if (!ok)
                return {};
        }
        Times t;
        // For "cpu0 10 0 5 80 5 0 0 0" busy is 15 and total is 100.
        t.busy = v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
        t.total = t.busy + v[3] + v[4];
        t.valid = true;
        return t;
    }
    return {};
}

QByteArray clsCPUUsage::procStat()
{
    return platform::readWhole(QStringLiteral("/proc/stat"));
}

int32_t clsCPUUsage::Usage()
{
    const Times now = parseCpu0(m_source ? m_source() : QByteArray());
    if (!now.valid)
        return m_usage;
    // A counter that went backwards (a reset) only primes again.
    if (m_last.valid && now.total > m_last.total && now.busy >= m_last.busy) {
        // From busy 15 of 100 to busy 40 of 200 is 25 of 100 ticks, 25 percent. The test above
        // keeps the unsigned differences from wrapping and the divisor above 0.
        const double share
            = double(now.busy - m_last.busy) / double(now.total - m_last.total) * 100.0;
        m_usage = int32_t(platform::roundHalfEven(share));
    }
    m_last = now;
    return m_usage;
}
