/*
 * Sends play reports as background GET requests. Arming starts a single-shot timer, and its
 * timeout passes the report fields of the shared playout state to send, which builds the request
 * and puts a successful reply in the line edit.
 */
#include "playout/play_reports.h"

#include "core/http_get.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/value_rules.h"
#include "playout/playout.h"

#include <QLineEdit>
#include <QPointer>

PlayReports::PlayReports(Playout &playout, QLineEdit *txtadlog)
    : p(playout)
    , m_txtadlog(txtadlog)
{
    tmrVexumo.setObjectName(QStringLiteral("tmrVexumo"));
    tmrVexumo.setSingleShot(true);
    tmrVexumo.setInterval(kDelayMilliseconds);
    connect(&tmrVexumo, &QTimer::timeout, this, &PlayReports::tmrVexumo_Timer);
}

void PlayReports::enableReport()
{
    // Starting a running QTimer restarts its interval: a second arming 2 s into the wait would
    // move the report from 3.2 s to 5.2 s.
    if (!tmrVexumo.isActive())
        tmrVexumo.start();
}

void PlayReports::tmrVexumo_Timer()
{
    tmrVexumo.stop();
    const PlayoutState &st = p.state;
    send(st.AdReportFile, st.AdReportSeconds, st.AdReportKind);
}

void PlayReports::send(const QString &file, const QString &seconds, const QString &kind)
{
    // A reference, so the fallback number below is stored in the settings, not just sent.
    SettingsStore &s = store();
    // A number too large to hold is no station number either.
    if (platform::leadingNumberOrZero(s.StationNumber) == 0)
        s.StationNumber = QStringLiteral("9999");

    const QUrl url = serviceRequest(s.ReportServiceHost, QStringLiteral("/filladlogs.asp"),
        {
            { "lockno", s.StationNumber },
            { "adfile", platform::trimBlanks(file).toString() },
            { "vdur", seconds },
            { "vtype", kind },
            { "time", platform::timeOfDay().toString(QStringLiteral("HHmmss")) },
        });
    if (!url.isValid())
        return;

    // Becomes null if the line edit is destroyed before the reply arrives.
    QPointer<QLineEdit> reply(m_txtadlog);
    httpGet(url, timeoutMilliseconds, this, [this, reply](const HttpReply &r) {
        if (r.ok && reply)
            reply->setText(r.text);
        // Failed requests count too, and the count rises before the signal so listeners see it
        // updated.
        ++finishedRequests;
        emit requestFinished();
    });
}
