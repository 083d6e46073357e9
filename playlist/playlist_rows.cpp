/*
 * Holds the calculations behind the playlist grid, working on values passed in and not on the
 * window. One group converts a row between cell texts and a record, giving a whole result or
 * nothing. Another derives start times, day colours and shortened fillers from the texts of
 * successive rows. The last builds the text lists as bytes and leaves writing them to the caller.
 */
#include "playlist/playlist_rows.h"

#include "core/helpers.h"
#include "core/playlist_row_kind.h"
#include "platform/codepage.h"
#include "platform/value_rules.h"

#include <stdexcept>

namespace {

const QString kRule = QString(58, QLatin1Char('-'));

QString problemText(int column, const QString &value)
{
    return QStringLiteral("%1 \"%2\"").arg(PlaylistColumn::heading(column), value);
}

QByteArray linesText(const QStringList &lines)
{
    QString text;
    // The last line gets its CR LF too.
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    return platform::toCodePage(text);
}

// "Time - File" of each row whose record is kept, under a heading and the rule.
template <typename Keep>
QByteArray rowListText(const QString &heading, const QList<PlaylistCells> &rows,
    const QList<PlaylistRecord> &records, Keep keep)
{
    using namespace PlaylistColumn;
    QStringList lines { heading, kRule };
    // records[i] must belong to rows[i]: the record decides whether the row is listed, the cells
    // supply the text. There must be at least as many records as rows.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (keep(records[i]))
            lines << rows[i][Time] + QLatin1String(" - ") + rows[i][File];
    }
    return linesText(lines);
}

} // namespace

std::optional<PlaylistRecord> cellsToRecord(
    const PlaylistCells &cells, bool trimTimeAndFile, QString *problem)
{
    PlaylistRecord r;
    for (int c = 0; c < PlaylistColumn::Count; ++c) {
        // A column that reads well moves on through continue. Both handlers are empty, so either
        // exception falls through to the report below, which names the first bad column and gives
        // up the half-filled record. The caller may pass a null problem.
        try {
            PlaylistColumn::at(c).read(r, cells[c], trimTimeAndFile);
            continue;
        } catch (const platform::RuntimeError &) {
        } catch (const std::invalid_argument &) {
        }
        if (problem)
            *problem = problemText(c, cells[c]);
        return std::nullopt;
    }
    return r;
}

std::optional<PlaylistCells> recordToCells(const PlaylistRecord &r, bool trimInstAndGbars)
{
    PlaylistCells cells;
    // One value that cannot be written as text drops the whole row, so a partly filled one is not
    // returned.
    try {
        for (int c = 0; c < PlaylistColumn::Count; ++c)
            cells[c] = PlaylistColumn::at(c).text(r, trimInstAndGbars);
    } catch (const platform::RuntimeError &) {
        return std::nullopt;
    }
    return cells;
}

QList<QColor> dayColours(const QStringList &times)
{
    QList<QColor> colours;
    QColor colour(250, 230, 150);
    double previousHour = 0;
    for (const QString &time : times) {
        const QString trimmed = time.trimmed();
        if (trimmed != QLatin1String("COPIED") && trimmed != QLatin1String("MULTI")) {
            // In "dd/MM/yyyy HH:mm:ss" the hour stands at positions 11 and 12. Hours 22, 23, 0, 1
            // give the first colour twice and then the second twice. Marked rows leave
            // previousHour alone, so the next hour is compared with the last one read.
            const double hour = platform::leadingNumber(QStringView(time).mid(11, 2));
            // Every drop of the hour starts a later day; the colour never turns back.
            if (hour < previousHour)
                colour = QColor(255, 193, 251);
            previousHour = hour;
        }
        colours.append(colour);
    }
    return colours;
}

QString fullDateTime(const QDateTime &value)
{
    return platform::formatDate(value.date()) + QLatin1Char(' ')
        + platform::formatTime(value.time());
}

std::optional<QTime> startTimeOf(const QString &sixDigits)
{
    // "093000" becomes "09:30:00" and is accepted; "250000" becomes "25:00:00" and gives nothing.
    const QString text = sixDigits.left(2) + QLatin1Char(':') + sixDigits.mid(2, 2)
        + QLatin1Char(':') + sixDigits.right(2);
    const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        return std::nullopt;
    return t;
}

qint64 wholeSeconds(const QString &text)
{
    // Half to even means that "2.5" gives 2 and "3.5" gives 4.
    return qint64(platform::roundHalfEven(platform::leadingNumber(text)));
}

Recalculation recalculateTimes(const QDate &today, const QTime &start, const QStringList &durations,
    const QString &unplayed, bool onAir)
{
    // Take durations 100, 50 and 30, 60 unplayed and a start at 10:00:00, so 40 seconds have
    // played. Off air, rows 2 and 3 start at 10:01:40 and 10:02:30 and the list ends at 10:03:00.
    // On air the 40 is left out, giving 10:01:00, 10:01:50 and 10:02:20.
    Recalculation r;
    const QDateTime startAt(today, start);
    const qint64 c = wholeSeconds(unplayed);
    const QString startText = fullDateTime(startAt);
    r.times.append(startText);
    r.progFrom = startText;
    qint64 d = qint64(platform::roundHalfEven(
        platform::leadingNumber(durations.value(0)) - platform::leadingNumber(unplayed)));
    // Stored before the on-air reset below, so the caller gets the played part in both cases.
    r.firstRowPlayedSeconds = d;
    if (onAir)
        d = 0;
    qint64 e = c + d;
    for (qsizetype i = 1; i < durations.size(); ++i) {
        r.times.append(platform::dateToText(startAt.addSecs(e)));
        e += wholeSeconds(durations[i]);
    }
    // Takes the played part out again, so the total is the same on and off air: 60 + 50 + 30 = 140
    // in the example.
    r.listSeconds = e - d;
    // The end is counted from the last row's time as written, or from the list start if that text
    // cannot be read back. last() needs at least one duration.
    const QDateTime lastStart = platform::textToDate(r.times.last()).value_or(startAt);
    r.progTo = platform::dateToText(lastStart.addSecs(wholeSeconds(durations.last())));
    return r;
}

void absorbInsertedTime(const QStringList &files, QStringList &durations, qint64 inserted)
{
    // With 60 seconds inserted before fillers of 40 and 50, the first drops to 0 and leaves 20 to
    // absorb, and the second becomes 30. Seconds that the fillers cannot cover simply lengthen the
    // list.
    qint64 rest = inserted;
    for (qsizetype i = 0; i < files.size() && i < durations.size(); ++i) {
        if (row_kind::trimmedEdit(files[i]) != RowKind::Filler)
            continue;
        const qint64 duration = wholeSeconds(durations[i]);
        if (duration > rest) {
            durations[i] = QString::number(duration - rest);
            return;
        }
        rest -= duration;
        durations[i] = QStringLiteral("0");
    }
}

QString sequenceFileName(const QDateTime &now)
{
    // The name goes down to the minute, so two saves within the same minute get the same name.
    return QLatin1String("SEQUENCE-") + platform::formatDDMMMYYYY(now.date()) + QLatin1Char('-')
        + platform::formatHHMM(now.time()) + QLatin1String(".txt");
}

QByteArray sequenceText(
    const QString &softwareName, const QDateTime &now, const QList<PlaylistCells> &rows)
{
    using namespace PlaylistColumn;
    QStringList lines { softwareName + QLatin1String(" DATA SAVED ON ") + platform::dateToText(now)
            + QLatin1String(" AT ") + platform::formatTime(now.time()),
        kRule };
    // Every row is listed here, so no records are needed to choose among them.
    for (const PlaylistCells &row : rows)
        lines << row[GBARS] + QLatin1String(" - ") + row[Time] + QLatin1String(" - ") + row[File];
    return linesText(lines);
}

QByteArray moviesText(const QString &softwareName, const QList<PlaylistCells> &rows,
    const QList<PlaylistRecord> &records)
{
    return rowListText(softwareName + QLatin1String(" MOVIE DATA"), rows, records,
        [](const PlaylistRecord &r) { return r.COMT == 1; });
}

QByteArray adsText(const QString &softwareName, const QList<PlaylistCells> &rows,
    const QList<PlaylistRecord> &records)
{
    return rowListText(softwareName + QLatin1String(" AD DATA"), rows, records,
        [](const PlaylistRecord &r) { return r.CAT == PlaylistCategory::Ads; });
}
