#pragma once

#include <QByteArray>
#include <QString>

// What a session writes to the data folder while it plays, when the disk does not take it (a
// full disk): air never waits for it. Lines for the logs are held in memory in order and go in,
// before any later line of the same file, once the disk takes them; no file is ever left with a
// piece of a line. Whole files are held in their newest content. The operator is told once an
// outage, which ends only when everything held went in and the data folder has room again: a
// write that slips in while a few blocks come and go tells nothing new.
namespace held_writes {

// Appends bytes (whole lines) to the file after what is held for it. False when they are held
// (every later append and a retry every few seconds try again); failure names the file for the
// operator's notice ("The play log 14DEC2026.txt").
bool append(const QString &nativePath, const QByteArray &bytes, const QString &what);
// Replaces the file whole with bytes (atomically), its folders made when missing; when the disk
// has no room for them, the newest bytes asked are held and written when it has (unlessPresent:
// never over a file that appeared in the meantime). False when they are held or could not be
// written; error then gets why.
bool replace(const QString &nativePath, const QByteArray &bytes, const QString &what,
    bool unlessPresent = false, QString *error = nullptr);
// Whether a whole file is held for the path, to go in once the disk takes it.
bool holdsFile(const QString &nativePath);
// Writes what is held now, as far as the disk takes it.
void retry();
// Bytes held for the file, in order; for tests and for a reader that must see them.
QByteArray heldFor(const QString &nativePath);

// A write of the session, named by key, failed for the reason the sentence gives ("The resume
// point point.txt could not be written (No space left on device)."): the first failure of an
// outage is shown to the operator, with what the session does about it.
void failed(const QString &key, const QString &sentence);
// The write named by key went in again.
void succeeded(const QString &key);

// While the operator has been told of an outage that has not ended.
bool inOutage();

// Drops everything held and every outstanding failure; for tests.
void reset();

} // namespace held_writes
