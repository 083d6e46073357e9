#include "core/debug_trace.h"

#include "core/held_writes.h"
#include "core/store.h"
#include "platform/codepage.h"
#include "platform/paths.h"

QString debugTracePath()
{
    return platform::paths::toNative(store().DataFolder + QStringLiteral("\\playLogs\\DEBUG.txt"));
}

bool appendDebugTrace(const QString &line)
{
    const QByteArray bytes = platform::toCodePage(line) + "\r\n";
    // Held while the disk is full, and written when it has room again.
    return held_writes::append(
        debugTracePath(), bytes, QStringLiteral("The debug trace DEBUG.txt"));
}

void traceStep(const char *code)
{
    if (store().DebugVersion == 1)
        appendDebugTrace(QLatin1String(code));
}
