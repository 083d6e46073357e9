#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a session holds in memory for a data folder that takes no writes, kept as well in files in
// the computer's memory (/dev/shm, one set for each root), which outlive a crash of the program
// though not a power cut: the next start of the station puts it in.
namespace held_journal {

struct Line {
    QString path; // native
    QByteArray bytes;
    QString what; // as held_writes::append names the file
};

// A line held for the file.
void keepLine(const Line &line);
// The lines held now, after others went in; none: nothing is kept.
void keepLines(const QList<Line> &lines);
// The running list at nativePath could not go over over (the file's content) with bytes.
void keepList(const QString &nativePath, const QByteArray &over, const QByteArray &bytes);
// The running list went in, or another hand's holds: none is kept.
void forgetList();
// What an earlier run of this root kept, taken out of the files: the lines in order, and the
// running list (with over; path empty when none was kept).
struct Kept {
    QList<Line> lines;
    QString listPath;
    QByteArray listOver;
    QByteArray list;
};
Kept take();
// The start puts back what an earlier run kept: each line appended after what is held for its
// file (held again where the disk still refuses it), and the running list written over its file
// while that is still what it went over (held as a list the disk does not take).
void putBack();
// Forgets everything kept; for tests.
void forget();
// The files' common start, for this run's root or another's; for tests.
QString basePath();
QString basePath(const QString &root);

} // namespace held_journal
