#pragma once

#include "core/next_list_file.h"
#include "core/playlist_record.h"
#include "core/playlist_row_kind.h"
#include "core/playlist_table.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>

#include <optional>

// The running list: the records of PlayList.Ref, the one list the grid saves to, the play loop
// starts from and the item change shortens, and what now/next and coming-up tell. It alone
// writes the file. Each row keeps an id while it is in the list, so that a view holding edits
// of its own can find the row the item change removed. A list another hand put in the file is
// taken in at the next pull: removeFirst() and replace() go over the rows a pull left.
class RunningList : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 11;

    enum Role {
        // The row's kind as the playout classes it (row_kind::play).
        KindRole = Qt::UserRole + 1,
        IdRole,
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
    // The rows the working window's grid shows and edits; an item change marks its row left.
    PlaylistTable &table() { return m_table; }
    // Writes records, the table's rows that have not left in order, as write() does; then the
    // left rows go from the table and the kept ones take their ids.
    bool writeTable(const QList<PlaylistRecord> &records, QString *error);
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
    // write() of a file's bytes as they are, a last record cut short included.
    bool writeBytes(const QByteArray &bytes, QString *error, bool holdWhenFull = false);
    // The file removed: an empty list, which readers create again as the empty file.
    void remove();
    // The list's bytes as the loop plays it: the one held, else the file's.
    QByteArray content();
    // Writes the held list unless the file was written since by another hand; every few
    // seconds while one is held.
    void retryHeldList();
    // The session ended: nothing stays beside the file, and a held list is dropped.
    void endSession();

signals:
    // Row 1, with its id, left the list at an item change.
    void itemLeft(quint64 id);
    // Another part of the station put a whole list in the running list's place.
    void replaced();

private:
    struct Held {
        QByteArray over; // the file's content the held list goes over
    };
    void setRows(const QList<PlaylistRecord> &rows, const QList<quint64> &ids = {});
    bool load(int *error, bool createMissing);
    void followPath(const QString &native);
    bool put(const QByteArray &bytes, const QList<PlaylistRecord> &rows, QString *error,
        QList<quint64> *ids, bool holdWhenFull);
    void holdList(const QList<PlaylistRecord> &rows, const QByteArray &over);
    void dropHeld(bool told);
    void changeList(const QByteArray &over, const QString &failure);
    QString nativePath() const;

    QList<PlaylistRecord> m_rows;
    QList<quint64> m_ids;
    PlaylistTable m_table { 1, kColumnCount };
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
    int m_session = 0;
};

// The program's one running list.
RunningList &runningList();
