#pragma once

#include <QString>

// The native path of DEBUG.txt in the play logs folder of the data folder in force.
QString debugTracePath();
// Appends a line to DEBUG.txt of the play logs folder (created when missing). False when it
// cannot be written.
bool appendDebugTrace(const QString &line);
// A step code of the session stop, traced only when DebugVersion is 1.
void traceStep(const char *code);
