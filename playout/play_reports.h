#pragma once

#include "playout/playout_ports.h"

#include <QObject>
#include <QTimer>

class Playout;
class QLineEdit;

// The advertisement play report: one GET to the report service 3.2 s after an item started,
// carrying the report fields the item start stored. Sent in the background; failures are
// silent and nothing is retried.
class PlayReports : public QObject, public PlayReport {
    Q_OBJECT

public:
    // txtadlog receives each reply's text.
    PlayReports(Playout &playout, QLineEdit *txtadlog);

    static constexpr int kDelayMilliseconds = 3200;
    static constexpr int kTimeoutMilliseconds = 60000;

    // Arms the report; arming again before it fires changes the values sent, not the moment.
    void enableReport() override;
    void tmrVexumo_Timer();
    // One report now, with these values (the scroll ads send theirs through it too).
    void send(const QString &file, const QString &seconds, const QString &kind);

    QTimer tmrVexumo;
    // Tests shorten it.
    int timeoutMilliseconds = kTimeoutMilliseconds;
    // Requests that have ended, answered or not.
    int finishedRequests = 0;

signals:
    void requestFinished();

private:
    Playout &p;
    QLineEdit *m_txtadlog;
};
