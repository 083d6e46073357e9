#pragma once

#include "core/playlist_columns.h"
#include "core/playlist_record.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// A grid row as a record. Numbers take their leading number rounded half to even; From and To
// are "HH:MM:SS" texts. Nothing when a value cannot be stored; *problem then says which.
std::optional<PlaylistRecord> cellsToRecord(
    const PlaylistCells &cells, bool trimTimeAndFile, QString *problem);

// A record as grid texts; Inst and GBARS trimmed or at their full widths. Nothing when From or
// To is out of range.
std::optional<PlaylistCells> recordToCells(const PlaylistRecord &record, bool trimInstAndGbars);

// The background of each Time cell on load: the first day's rows one colour, every row from the
// first new day on the other. Rows marked COPIED or MULTI keep the colour held.
QList<QColor> dayColours(const QStringList &times);

// "dd/MM/yyyy HH:mm:ss", the time kept at midnight too (unlike platform::dateToText).
QString fullDateTime(const QDateTime &value);

// "HHMMSS" as a time, characters taken by position; nothing when they form no valid time.
std::optional<QTime> startTimeOf(const QString &sixDigits);

// A whole-second count from a grid or label text: leading number, rounded half to even.
qint64 wholeSeconds(const QString &text);

// The time every later row gets in a recalculation.
struct Recalculation {
    QStringList times; // one per row
    QString progFrom;
    QString progTo;
    qint64 listSeconds = 0;
    qint64 firstRowPlayedSeconds = 0;
};
// durations: one text per row, at least one. unplayed: lblUnplayedDurn. onAir: a list is on
// air (the part of row 1 already played then no longer counts).
Recalculation recalculateTimes(const QDate &today, const QTime &start, const QStringList &durations,
    const QString &unplayed, bool onAir);

// Fillers after an inserted row give up the inserted seconds: files and durations from the new
// row to the last; durations changed in place.
void absorbInsertedTime(const QStringList &files, QStringList &durations, qint64 inserted);

// The three text lists written beside a save of the running playlist.
QString sequenceFileName(const QDateTime &now); // "SEQUENCE-05Jan2026-0930.txt"
QByteArray sequenceText(
    const QString &softwareName, const QDateTime &now, const QList<PlaylistCells> &rows);
QByteArray moviesText(const QString &softwareName, const QList<PlaylistCells> &rows,
    const QList<PlaylistRecord> &records);
QByteArray adsText(const QString &softwareName, const QList<PlaylistCells> &rows,
    const QList<PlaylistRecord> &records);
