#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;

// The poll result of the poll and game service: one request for the station's counts, whose
// reply sets PollYesCount and PollNoCount and hands both to the poll box. Sent in the
// background, one at a time; a failed request leaves the counts as they were.
class PollResult : public QObject {
    Q_OBJECT

public:
    using CountsSink = std::function<void(int yes, int no)>;
    // Text1 receives each reply's text; counts gets the counts after every reply.
    PollResult(QLineEdit *Text1, CountsSink counts);

    static constexpr int kTimeoutMilliseconds = 60000;
    static constexpr qint64 kMaxReplyBytes = 64 * 1024;

    // Also the output window's procedure by name: this is one of its providers.
public slots:
    // Sends the request unless one is still open or the service host is not set.
    void tmrPOLL_Timer();

public:
    // The reply's pairs: each count that reads as a 16-bit number is taken.
    void Text1_Change(const QString &reply);

    bool requestOpen() const { return m_open; }
    // Tests shorten it.
    int timeoutMilliseconds = kTimeoutMilliseconds;

signals:
    void requestFinished();

private:
    QPointer<QLineEdit> m_text1;
    CountsSink m_counts;
    bool m_open = false;
};
