#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The data folder's small files a session rewrites while it plays (the resume point, the sound
// level) replaced whole on a thread of their own, so that a slow disk never holds the
// user-interface thread. Each file still goes in whole, flushed to disk before it replaces the
// old one. Writes run in the order asked; a newer content for a file replaces one still waiting,
// unless a folder flush was asked between them.
namespace bookkeeping {

// Queues the file's new content. done, when given, runs later on the user-interface thread with
// the outcome (error empty when the file went in); not at all when a newer content replaced this
// one before it was written, or the write was cancelled.
void replace(const QString &nativePath, const QByteArray &bytes,
             std::function<void(const QString &error)> done = nullptr);
// Queues making the renames already done in the folder durable. Queued in order with the
// writes: a file asked for afterwards reaches the disk only after them.
void syncFolder(const QString &nativeFolder);
// Queues removing the file, after every write asked before it (one waiting for the file is
// dropped). done as for replace, error empty when no file is left.
void remove(const QString &nativePath, std::function<void(const QString &error)> done = nullptr);
// The file's way of going in for replaceOver(), run on the writer's thread; false with *error
// set when it did not. commit runs the step that puts the new content in place (the rename);
// false from it means the write was cancelled or the file is no longer the content it goes over.
using Put = std::function<bool(const std::function<bool(const std::function<bool()> &step)> &commit,
    QString *error)>;
// Queues a file's new content that goes in only over the content over, the one its caller
// read: a file written since by another hand (or a cancel) keeps that hand's content. put
// writes it (through a spare, say). done runs later on the user-interface thread, always: with
// the error (empty when the content went in), or with heldByOther when the other hand's content
// held. Until it is done, contentOver() gives readers the content the file is to have. One
// still waiting when a newer, shorter content goes over it is not written: the newer goes over
// what it went over, and both callers hear how that went, the older first.
using OverDone = std::function<void(const QString &error, bool heldByOther)>;
void replaceOver(const QString &nativePath, const QByteArray &over, const QByteArray &bytes,
    Put put, OverDone done = nullptr);
// Whether contents asked by replaceOver() wait for the file.
bool hasWaiting(const QString &nativePath);
// The content the file is to have, given its content on disk now: each content waiting for it
// that goes over what is there by then, in order.
QByteArray contentOver(const QString &nativePath, const QByteArray &onDisk);
// Queues work on the writer's thread, in order with the writes asked before and after it.
void run(std::function<void()> work);
// Drops what waits for the file and stops a write of it under way before its rename: once this
// returns, no content asked before lands on the file.
void cancel(const QString &nativePath);
// Waits until every write asked so far is done: a reader of these files calls it first.
void settle();

// Runs on the writer's thread before each write; for tests that stand in for a slow disk.
void setWriteHook(std::function<void(const QString &nativePath)> hook);

} // namespace bookkeeping
