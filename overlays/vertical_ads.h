#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>
#include <optional>

class QTimer;
class QWidget;
struct VerticalAdRecord;

// The vertical advertisements' clock: once in each minute, on its first tick, the schedule is
// read and the first entry for that minute squeezes the video through the console. A tick that
// comes late in a minute still starts its entry; an empty or missing schedule is read again the
// next minute, so entries saved later play.
class VerticalAds : public QObject {
    Q_OBJECT

public:
    explicit VerticalAds(QWidget &window);

    QTimer *tmrTBVertAds;

    // The entry the minute of now starts, if any: the first whose trimmed time is that minute
    // ("HH:MM"); a time with seconds never matches.
    static std::optional<VerticalAdRecord> dueEntry(
        const QTime &now, const QList<VerticalAdRecord> &schedule);

    // The console's squeeze; by name unless a test sets it.
    std::function<void(const QString &file, int16_t seconds)> ContractVideoScheduled;

    // The output window's load: the clock runs when TBVerticalAds is 1.
    void Form_Load();

public slots:
    void tmrTBVertAds_Timer();

private:
    // The minute last checked, minutes since midnight; -1 before the first.
    int m_handledMinute = -1;
};
