#pragma once

#include <QByteArrayView>
#include <QString>

// The monitor window's memory figure.

// The number rounded for display: 2 decimals below 10, 1 below 100, 2 from 100 on; trailing
// zeros go.
double RoundForDisplay(double value);
// " 1.5 KB": the number as strText prints it (a blank before a positive number), a blank and
// the unit; empty below 1 byte.
QString FormatByteSize(double bytes);
// The resident set size in bytes from the text of /proc/<pid>/status (0 when absent).
double workingSetFromStatus(QByteArrayView status);
// This process's working set as text: FormatByteSize of it, or "0 Bytes".
QString GetWorkingSetText();
