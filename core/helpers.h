#pragma once

#include <QString>

#include <cstdint>

class QWidget;

// Seconds as "HH:MM:SS" (only 24 hours wrap to "00").
QString SecsToTime(int32_t seconds);
// "H...H:MM:SS" read from the right; a text shorter than 6 characters throws
// std::invalid_argument.
double TimeToSecs(const QString &text);
// NUL characters become blanks in the caller's variable; the result is that text without its
// leading and trailing blanks (spaces only: tabs stay). More than 32767 characters throws
// platform::RuntimeError(6).
QString TrimNulls(QString &text);
QString TrimNullsCrLf(QString &text);

// Fills FontNames and FontCount.
void GetSystemFonts();
// Sets and reports a process's priority class (64 idle, 16384 below normal, 32 normal,
// 32768 above normal, 128 high, 256 real time).
int32_t SetProcessPriority(int32_t processId, uint32_t hWnd, int32_t priorityClass);

// The documentation screenshot aid, called from a window's background double-click: counts in
// ShotClicks and from the sixth click saves the window's picture as prefix + pageWord + ".bmp" in
// the folder named SoftwareName inside the manuals folder.
void ManualShotClick(QWidget *window, const QString &pageWord,
                     const QString &prefix = QStringLiteral("LV-"));
