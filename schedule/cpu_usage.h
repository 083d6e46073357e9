#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>

// The processor load of the shortcut panel, from the first processor's line of /proc/stat: the
// busy share of the time counted since the previous reading, in percent.
class clsCPUUsage {
public:
    // The text of /proc/stat; tests hand in fixtures.
    using Source = std::function<QByteArray()>;

    struct Times {
        uint64_t busy = 0;
        uint64_t total = 0;
        bool valid = false;
    };

    // Reads once: the first reading only primes the counter.
    explicit clsCPUUsage(Source source = procStat);

    // A reading that cannot be taken leaves the last value (0 at first).
    int32_t Usage();

    // busy = user + nice + system + irq + softirq + steal; total adds idle and iowait.
    static Times parseCpu0(QByteArrayView text);
    static QByteArray procStat();

private:
    Source m_source;
    Times m_last;
    int32_t m_usage = 0;
};
