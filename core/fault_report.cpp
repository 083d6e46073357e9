/*
 * Registers one handler that turns a reported fault into a line of text, traces it with the time,
 * then shows it if an operator acted or logs it otherwise.
 */
#include "core/fault_report.h"

#include "core/debug_trace.h"
#include "core/dialogs.h"
#include "platform/clock.h"
#include "platform/faults.h"
#include "platform/messages.h"

void installFaultReport()
{
    platform::faults::setHandler([](const QString &where, const QString &what, bool operatorActed) {
        const QString text = QStringLiteral("Error in %1: %2").arg(where, what);
        appendDebugTrace(platform::now().toString(QStringLiteral("HH:mm:ss ")) + text);
        if (operatorActed)
            ShowMsg(text);
        else
            platform::messages::log(QStringLiteral("Error"), text);
    });
}
