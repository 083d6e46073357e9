/*
 * Runs a throw-away RTMP server as a child process for tests that stream to it. start() picks a
 * port, writes a configuration into a temporary folder, launches the binary and returns true once
 * the port accepts a connection; on false the reason is in *why. The destructor ends the process
 * before the folder is removed.
 */
#pragma once

#include "testing/wait_for.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace testing_support {

// An nginx with the RTMP module on 127.0.0.1, recording what it is sent into its folder.
class Nginx {
public:
    bool start(QString *why)
    {
        const QString binary = QStringLiteral("/usr/sbin/nginx");
        const QString module = QStringLiteral("/usr/lib/nginx/modules/ngx_rtmp_module.so");
        if (!QFileInfo::exists(binary) || !QFileInfo::exists(module)) {
            *why = QStringLiteral(
                "nginx with the RTMP module is not installed (scripts/setup-deps)");
            return false;
        }
        {
            // Port 0 lets the system choose a free port; the block closes the probe again so that
            // nginx can bind it.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        const QString conf = dir.filePath(QStringLiteral("nginx.conf"));
        QFile file(conf);
        file.open(QIODevice::WriteOnly);
        // With the daemon and master process off, the process started here is the server itself,
        // so terminate() reaches it.
        file.write(QStringLiteral("load_module %1;\ndaemon off;\nmaster_process off;\n"
                                  "pid %2/nginx.pid;\nerror_log %2/error.log info;\n"
                                  "events { worker_connections 64; }\n"
                                  "rtmp { server { listen 127.0.0.1:%3; application live {\n"
                                  "  live on; record all; record_path %2; record_unique off;\n"
                                  "} } }\n")
                       .arg(module, dir.path())
                       .arg(port)
                       .toUtf8());
        file.close();
        // The -e option names the log before the configuration is read, so log() can also show
        // configuration errors.
        process.start(binary,
            { QStringLiteral("-p"), dir.path(), QStringLiteral("-c"), conf, QStringLiteral("-e"),
                dir.filePath(QStringLiteral("error.log")) });
        if (!process.waitForStarted(10000)) {
            *why = QStringLiteral("nginx does not start");
            return false;
        }
        // A started process may not listen yet, so connections are tried, each for up to 200 ms,
        // until one succeeds.
        const bool up = waitFor([this] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(200);
        });
        if (!up)
            *why = QStringLiteral("nginx does not listen: ") + QString::fromUtf8(log());
        return up;
    }
    ~Nginx()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate(); // SIGTERM to its own process id
            if (!process.waitForFinished(10000))
                process.kill();
        }
    }
    QByteArray log() const
    {
        QFile f(dir.filePath(QStringLiteral("error.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    QProcess process;
    quint16 port = 0;
};

} // namespace testing_support
