#pragma once

#include "playlist/playlist_rows.h"

#include <QObject>
#include <QString>

class PlaylistGridView;
class frmMovieData;

// Moving playlists between the grids and playlist files: the running playlist with its text
// lists and backup, any named file, and the grid of copied rows.
class PlaylistFiles : public QObject {
    Q_OBJECT

public:
    explicit PlaylistFiles(frmMovieData &window);

    // The resume point belongs to the running list's first item: when the operator clears or
    // replaces the list, or puts another item first, between sessions, it goes (point.txt and
    // PlayPoint), so the new first item plays from its top. During a session the play loop
    // keeps it for the item on air.
    void forgetResumePoint();
    // The grid shows the running list as it stands, its rows with their ids there.
    bool loadRunningList();

public slots:
    // False when nothing was saved because a row or the file refused (the operator was told).
    bool SavePL(const QString &fname, short IsThisTheMainone);
    bool JustSave();
    // The last save of the running list failed for want of room (the operator was told once,
    // and the next save tries again): the list on disk is the one last saved.
    bool runningListWantedRoom() const { return m_runningListWantedRoom; }
    // The running list's text lists (the sequence, MOVIES.txt, ADS.txt) of the main grid as it
    // stands; a full disk holds them until it has room.
    void writeRunningTextLists();
    void cmdSave_Click();
    bool OpenREF(const QString &fname, short IsThisTheMainFile);
    void OpenToClipBoard(const QString &fname);
    bool SaveSelection(const QString &fname);

    // Replaces a playlist file with a copy of another, whole or not at all.
    static bool copyPlaylist(const QString &fromStored, const QString &toStored, QString *error);

private:
    // The grid's rows as records, every row checked first; nothing and a message when one
    // cannot be stored.
    std::optional<QList<PlaylistRecord>> gridRecords(
        const QList<PlaylistCells> &rows, const QString &fname, bool trimTimeAndFile);
    void writeTextLists(const QList<PlaylistCells> &rows, const QList<PlaylistRecord> &records);
    // The records in the grid; ids: the running list's ids of its rows (none for another list).
    bool fillGrid(const QString &fname, const QList<PlaylistRecord> &records,
        const QList<quint64> &ids, short IsThisTheMainFile);
    // The item change took the row of that id off the running list.
    void followItemChange();

    frmMovieData &w;
    bool m_runningListWantedRoom = false;
};
