#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTcpServer>

// What start-up does after a guard: go on, or end the program (the caller ends it, so the
// start-up window can close cleanly).
enum class GuardOutcome {
    GoOn,
    EndProgram,
};

// The two guards that keep one copy of the program on a station. Both hold what they took for
// the life of the object, which the start-up window keeps for the life of the program.
class InstanceGuard {
public:
    static constexpr quint16 GuardPort = 8000;
    static constexpr quint16 PyrrellGuardPort = 8700;

    // Program-file locks live in lockFolder.
    explicit InstanceGuard(const QString &lockFolder = QDir::tempPath());
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    // A second start of the same program file: a lock held on the file's absolute path.
    GuardOutcome checkPreviousInstance(
        const QString &programPath = QCoreApplication::applicationFilePath());

    // Holds the edition's guard port on 127.0.0.1, which also catches a copy started from
    // another file. A port already in use ends the program; any other failure is ignored.
    GuardOutcome GuardInstancePort(quint16 port = editionPort());
    static quint16 editionPort();

    // Holds the guard port while the program runs.
    QTcpServer Winsock1;

private:
    QString m_lockFolder;
    int m_lockFd = -1;
};
