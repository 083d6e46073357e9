#pragma once

#include "playout/playout_ports.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

class Playout;

// The traces a session leaves on disk: the day play log, the resume point point.txt, the sound
// level au.txt and the debug trace; and the output window's stop sequence.
class SessionLog : public QObject {
    Q_OBJECT

public:
    explicit SessionLog(Playout &playout);

    QTimer tmrPlayPoints;
    QTimer tmrForExiting;
    QTimer timerForATOP;
    // Closes the output window (tmrForExiting); set by the window.
    std::function<void()> unloadWindow;

    // Stored path of the day play log of a date: DataFolder\PlayLogs\DDMMMYYYY.txt.
    static QString playLogPath(const QDate &date);
    // Lines appended to today's play log (created when missing). False when it cannot be written.
    bool writeHeader();
    bool writeItemLine(bool advertisement, const QString &file, const QString &timeField);
    bool writeFillerLine(const QString &folder, const QString &file);
    bool writeFooter();

    // A whole number as the files print it: a minus sign or a blank, the digits, a blank.
    static QString numberField(int64_t value);
    // point.txt and au.txt, replaced whole on the bookkeeping writer's thread; a failure keeps
    // the old file and leaves one line in the debug trace until a write succeeds again.
    void writePoint(int32_t seconds);
    void writeAudioLevel(int32_t value);
    // Starts tmrPlayPoints for an item that starts: its first tick writes point.txt.
    void startPlayPoints();
    // True when no point.txt is left; else error says why.
    static bool deletePointFile(QString *error = nullptr);
    // point.txt goes on the bookkeeping writer's thread, after every point asked before; a
    // failure is told once and traced.
    void removePointFile();
    // A line appended to DEBUG.txt of the play logs folder.
    static void debugTrace(const QString &line);

    void tmrPlayPoints_Timer();
    void Form_QueryUnload();
    void tmrForExiting_Timer();
    void Form_Unload();

    // Also the output window's procedure by name: this is one of its providers.
public slots:
    void StopAllTimers();

private:
    // The graphics' answers to one step of a moment, on their own: a failure is traced and
    // stops no other step.
    void graphicsAt(OnAirGraphics::Step step);
    // One of the output window's own timers stopped by its name, on its own.
    void stopWindowTimer(const QString &timer);
    // A file of the data folder holding one number field; failed: whether the last write failed,
    // so a lasting failure is traced once; asked: the content last asked for, not asked again.
    void writeNumberFile(const QString &storedPath, const char *name, int64_t value,
        bool SessionLog::*failed, QByteArray SessionLog::*asked);

    Playout &p;
    bool m_pointFailed = false;
    bool m_levelFailed = false;
    QByteArray m_pointAsked;
    QByteArray m_levelAsked;
};
