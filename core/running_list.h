#pragma once

#include "core/next_list_file.h"
#include "core/playlist_columns.h"
#include "core/playlist_record.h"
#include "core/playlist_row_kind.h"
#include "core/playlist_rows_model.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

// The running list: the records of PlayList.Ref, the one list the grid saves to, the play loop
// starts from and the item change shortens, and what now/next and coming-up tell. It alone
// writes the file. Each row keeps an id while it is in the list, so that a view holding edits
// of its own can find the row the item change removed. A list another hand put in the file is
// taken in at the next pull: removeFirst() and replace() go over the rows a pull left.
class RunningList : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        // The row's kind as the playout classes it (row_kind::play).
        KindRole = Qt::UserRole + 1,
    };

    RunningList();
    ~RunningList() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows as they stand, a list written over the file by another hand taken in first.
    // False when the file cannot be read (error: its number, as readPlaylistFile's). A missing
    // file is an empty list, created empty only with createMissing.
    bool pull(int *error = nullptr, bool createMissing = true);
    const QList<PlaylistRecord> &rows() const { return m_rows; }
    quint64 idAt(int row) const;
    RowKind kindAt(int row) const;
    // The rows the working window's grid shows and edits, submitted to this list; the row an
    // item change takes out stays there until the submit.
    PlaylistRowsModel &gridRows() { return m_gridRows; }
    // A list the disk did not take is held here and played from.
    bool holding() const { return m_held.has_value(); }

    // The item on air left: row 1 goes, written on the session's writer thread; a list the disk
    // does not take is held, and written at the next change or when the disk has room.
    void removeFirst();
    // The list without row 1, written beside the file while row 1 plays.
    void prepareNext();
    // What was prepared never goes in.
    void dropPrepared();
    // Another part puts a whole list in place, on the writer's thread, as removeFirst() does.
    // failure: the operator's sentence for a refusal, with %1 for the disk's reason.
    void replace(const QList<PlaylistRecord> &rows, const QString &failure);
    // Writes rows over the file now. ids: each row's id when it comes from this list (0 or
    // missing: a new row); gets the ids the rows have here. On a failure the list stays as it
    // was, unless holdWhenFull and the disk had no room: then the rows are held as removeFirst()
    // holds them. error gets the reason.
    bool write(const QList<PlaylistRecord> &rows, QString *error, QList<quint64> *ids = nullptr,
        bool holdWhenFull = false);
    // write() of a file's rows as they lie, a last record cut short included.
    bool write(const PlaylistFileRows &list, QString *error, bool holdWhenFull = false);

    // A start late by elapsed seconds catches up: the rows it has passed leave one by one
    // through dropFirst (false stops it there), each counted at the duration it had when the
    // catch-up began, and PlayPoint gets the seconds, rounded, into the row reached.
    enum class CatchUp { Reached, AllPassed, Stopped };
    CatchUp catchUpAtStart(double elapsed, const std::function<bool()> &dropFirst);
    // Time-based playout's catch-up of a list whose slot began secs ago (outside time-based
    // playout secs first moves back 5, or to 0 below 10): the rows those seconds played go, the
    // row they reach stays and PlayPoint gets the seconds into it. False when they reach no row
    // (the list is shorter, or empty): the list stays whole.
    static bool skipPlayed(PlaylistFileRows &list, double &secs);
    // The running list's rows played by secs go (skipPlayed), written now. skipped: whether
    // the seconds reached a row; false and error when the write failed.
    bool dropPlayed(double &secs, bool *skipped, QString *error);
    // A slot's list goes in place of the running list, its rows played by secs left out first
    // when secs is given (skipped: whether they reached a row); written now, held where the
    // disk has no room (see write()).
    bool putSlotList(PlaylistFileRows list, double *secs, bool *skipped, QString *error);
    // The file removed: an empty list, which readers create again as the empty file.
    void remove();
    // The list's bytes as the loop plays it: the one held, else the file's.
    QByteArray content();
    // content() as rows.
    PlaylistFileRows fileRows() { return PlaylistFileRows::of(content()); }
    // Writes the held list unless the file was written since by another hand; every few
    // seconds while one is held.
    void retryHeldList();
    // The session ended: nothing stays beside the file; a held list goes in where the disk takes
    // it, else it is kept for the next start.
    void endSession();
    // A held list written now (the program ends), or kept for the next start.
    void putHeldAway();

signals:
    // Row 1, with its id, left the list at an item change.
    void itemLeft(quint64 id);
    // Another part of the station put a whole list in the running list's place.
    void replaced();

private:
    struct Held {
        QByteArray over; // the file's content the held list goes over
        int change = 0;  // the change whose going in puts the held list in too
    };
    void setRows(const QList<PlaylistRecord> &rows, const QList<quint64> &ids = {});
    bool load(int *error, bool createMissing);
    void followPath(const QString &native);
    bool put(const QByteArray &bytes, const QList<PlaylistRecord> &rows, QString *error,
        QList<quint64> *ids, bool holdWhenFull);
    void holdList(const QList<PlaylistRecord> &rows, const QByteArray &over, int change);
    // Nothing is held or kept for the next start; told: a held list's outage is over.
    void dropHeld(bool told);
    void changeList(const QByteArray &over, const QString &failure);
    QString nativePath() const;

    QList<PlaylistRecord> m_rows;
    QList<quint64> m_ids;
    PlaylistRowsModel m_gridRows { *this };
    quint64 m_nextId = 1;
    bool m_loaded = false;
    QString m_path;   // the native path the rows belong to
    QByteArray m_known; // the file's content (as the writes asked leave it) that m_rows stand for
    std::optional<Held> m_held;
    QTimer m_retryHeld;
    NextListFile *m_next;
    // The newest list asked of the writer, so a failure holds what the loop plays from.
    QList<PlaylistRecord> m_lastAsked;
    int m_asked = 0; // lists asked and not yet answered
    int m_lastChange = 0; // the number of the newest list asked, or held by a write of its own
    int m_session = 0;
};

// The program's one running list.
RunningList &runningList();
