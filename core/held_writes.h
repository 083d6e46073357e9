#pragma once

#include <QByteArray>
#include <QString>

// What a session writes to the data folder while it plays, when the disk does not take it (a
// full disk): air never waits for it. Lines for the logs are held in memory in order and go in,
// before any later line of the same file, once the disk takes them; no file is ever left with a
// piece of a line. The operator is told once while any of the session's writes fails.
namespace held_writes {

// Appends bytes (whole lines) to the file after what is held for it. False when they are held
// (every later append and a retry every few seconds try again); failure names the file for the
// operator's notice ("The play log 14DEC2026.txt").
bool append(const QString &nativePath, const QByteArray &bytes, const QString &what);
// Writes what is held now, as far as the disk takes it.
void retry();
// Bytes held for the file, in order; for tests and for a reader that must see them.
QByteArray heldFor(const QString &nativePath);

// A write of the session, named by key, failed for the reason the sentence gives ("The resume
// point point.txt could not be written (No space left on device)."): the first failure while
// none is outstanding is shown to the operator, with what the session does about it.
void failed(const QString &key, const QString &sentence);
// The write named by key went in again.
void succeeded(const QString &key);

// Drops everything held and every outstanding failure; for tests.
void reset();

} // namespace held_writes
