/*
 * Turns this process's resident memory into a short text. GetWorkingSetText reads the status file,
 * workingSetFromStatus takes the kilobytes from its VmRSS line, and FormatByteSize picks the unit;
 * an unreadable file, a missing line or a bad number comes through as 0.
 */
#include "schedule/memory_text.h"

#include "platform/value_rules.h"

#include <QFile>
#include <QList>

#include <cmath>

double RoundForDisplay(double value)
{
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 2;
    return QString::number(value, 'f', decimals).toDouble();
}

QString FormatByteSize(double bytes)
{
    static const char *const units[] = { "Bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB" };
    int i = 8;
    // Steps down from the largest unit to the first that fits: 1536 stops at i = 1 and shows 1.5
    // KB.
    while (i >= 0 && std::pow(1024.0, i) > bytes)
        --i;
    if (i < 0)
        return {};
    return platform::strText(RoundForDisplay(bytes / std::pow(1024.0, i))) + QLatin1Char(' ')
        + QLatin1String(units[i]);
}

double workingSetFromStatus(QByteArrayView status)
{
    for (const QByteArray &line : QByteArray(status.data(), status.size()).split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        const QList<QByteArray> fields = line.mid(6).simplified().split(' ');
        bool ok = false;
        const double kb = fields.value(0).toDouble(&ok);
        return ok ? kb * 1024.0 : 0;
    }
    return 0;
}

QString GetWorkingSetText()
{
    QFile file(QStringLiteral("/proc/self/status"));
    const double bytes = file.open(QIODevice::ReadOnly) ? workingSetFromStatus(file.readAll()) : 0;
    return bytes > 0 ? FormatByteSize(bytes) : QStringLiteral("0 Bytes");
}
