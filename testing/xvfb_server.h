#pragma once

#include "testing/wait_for.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <csignal>

namespace testing_support {

// An X server of the test's own, for what needs a real window system. It tells its display
// number itself (-displayfd), so parallel tests never race for one.
class XvfbServer {
public:
    ~XvfbServer() { stop(); }

    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }

    // The display's name (":N"), empty when the server did not start or tell it.
    QByteArray start(const QString &screen)
    {
        const QString xvfb = program();
        if (xvfb.isEmpty())
            return {};
        m_server.start(xvfb,
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        if (!m_server.waitForStarted(10000))
            return {};
        QByteArray number;
        const bool told = waitFor(
            [&] {
                number += m_server.readAllStandardOutput();
                return number.contains('\n');
            },
            10000);
        return told ? ":" + number.trimmed() : QByteArray();
    }

    void stop()
    {
        if (m_server.processId() > 0) {
            ::kill(pid_t(m_server.processId()), SIGTERM);
            m_server.waitForFinished(10000);
        }
    }

private:
    QProcess m_server;
};

} // namespace testing_support
