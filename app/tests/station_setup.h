#pragma once

// A station set up by scripts/setup-station, as the tests that start the program need it.
#include <QProcess>
#include <QString>

struct ScriptRun {
    int exitCode = -1;
    QString output;
};

inline ScriptRun setupStation(const QString &root, const QString &product)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("bash", { KELVANE_SETUP_STATION, "--root", root, "--product", product });
    ScriptRun run;
    if (!script.waitForFinished(30000))
        return run;
    run.exitCode = script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    run.output = QString::fromUtf8(script.readAll());
    return run;
}
