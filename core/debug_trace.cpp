#include "core/debug_trace.h"

#include "core/store.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include <QFile>

bool appendDebugTrace(const QString &line)
{
    const QByteArray bytes = platform::toCodePage(line) + "\r\n";
    QFile file(
        platform::paths::toNative(store().DataFolder + QStringLiteral("\\playLogs\\DEBUG.txt")));
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

void traceStep(const char *code)
{
    if (store().DebugVersion == 1)
        appendDebugTrace(QLatin1String(code));
}
