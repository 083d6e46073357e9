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
// Drops what waits for the file and stops a write of it under way before its rename: once this
// returns, no content asked before lands on the file.
void cancel(const QString &nativePath);
// Waits until every write asked so far is done: a reader of these files calls it first.
void settle();

// Runs on the writer's thread before each write; for tests that stand in for a slow disk.
void setWriteHook(std::function<void(const QString &nativePath)> hook);

} // namespace bookkeeping
