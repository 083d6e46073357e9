#pragma once

#include "core/playlist_record.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <optional>

class FileListBox;
class Playout;

// How playout classes a playlist row: a special row by its name (row_kind::play), then an
// advertisement by its category, else a movie.
enum class PlaylistItemKind { Filler, ComingUp, Blank, Live, Advertisement, Movie };

PlaylistItemKind itemKind(const PlaylistRecord &row);
// The title of a media file name: without a two-digit part number and the extension when the
// first two of its last six characters begin with a number above 0, else without the last four.
QString displayTitle(const QString &name);
// The stored path of a movie or advertisement row's file; empty when its category has no folder.
QString itemMediaPath(const PlaylistRecord &row);

// The play loop: starts record 1 of the running playlist by its kind, removes it when the item
// on air ends, and handles the end of the list.
class PlayLoop : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        short PLAYINGSPOTADSCURRENTLY READ PLAYINGSPOTADSCURRENTLY WRITE setPLAYINGSPOTADSCURRENTLY)
    Q_PROPERTY(
        short SCROLLS_ALREADY_INITED READ SCROLLS_ALREADY_INITED WRITE setSCROLLS_ALREADY_INITED)
    Q_PROPERTY(short PlayMP3 READ PlayMP3)

public:
    explicit PlayLoop(Playout &playout);
    ~PlayLoop() override;

    // The background music folder and its file count (lblTotalMP3), read at the window's load.
    FileListBox &FileMP3() { return *m_fileMP3; }
    void loadMusicFolder();
    // The schedule clock of the item on air: lblTimeCount + 1 every second.
    QTimer tmrSeconds;

    // The output player's Complete event, with the serial of the graph that raised it.
    void Pexor1_Complete(int serial);
    // The next-item key: ends the item on air as if it had ended and starts the next.
    void nextItem();
    void tmrSeconds_Timer();

    // Record 1 could not start: reported, removed, and the loop goes on; ten in a row stop it.
    void rowFailed(const QString &why, const PlaylistRecord &row);

    short PLAYINGSPOTADSCURRENTLY() const;
    void setPLAYINGSPOTADSCURRENTLY(short value);
    short SCROLLS_ALREADY_INITED() const;
    void setSCROLLS_ALREADY_INITED(short value);
    short PlayMP3() const;

    // Also the output window's procedures by name: this is one of its providers.
public slots:
    void PlayTopVideo();
    QVariant GetBalAdvTime();
    void pexorun2_MovieStarted();
    // Removes record 1 from the running list. False only when PlayList.Ref could not be read
    // or the session is ending.
    bool DeleteTopVideo();
    // The time-based playout's start of the scroll engine, when tmrForScrollStart fires.
    void EnableScrollStart();

public:
    // The window's own parts: shows it when hidden; keeps the cursor off the output display.
    std::function<void()> showWindow;
    std::function<void()> keepCursorOffOutput;
    // The vertical banner's layer off, as an advertisement starts in a squeezed video.
    std::function<void()> hideBanner;
    // The window's timer that starts the scroll engine once when it fires.
    QTimer *tmrForScrollStart = nullptr;

private:
    enum class Outcome { Started, Waiting, Failed };
    // The network stream's or the video over live's end: handled there; true when it was.
    // videoLayerEnded: the player's end came from the video-over-live layer.
    bool endIsElsewhere(bool videoLayerEnded = false);
    void completeItem();
    void endOfList();
    Outcome startFiller(const PlaylistRecord &row, int count, const PlaylistRecord &next);
    void startComingUp(const PlaylistRecord &row);
    void startBlank(const PlaylistRecord &row);
    void startLive(const PlaylistRecord &row);
    // rows: the running list as read for this start, record 1 first.
    Outcome startMovieOrAdvertisement(const QList<PlaylistRecord> &rows, PlaylistItemKind kind);
    void StartOpenedItem();
    void startScrolls();
    bool readRows(QList<PlaylistRecord> &rows, const QString &path);
    // The running list as it stands; a failure to read it is traced and told.
    bool pullRunningList();
    // The session is ending: nothing starts and no row leaves the list.
    bool sessionEnding() const;

    // Opens a row's file as the item on air; a failure fails the row.
    bool openOnAir(const PlaylistRecord &row, const QString &path, double start, double end);
    // The file of a movie or advertisement row; a category 1 file missing from its folder is
    // looked for in the folders of categories 2 to 4 (empty: no folder; the path tried last
    // when no folder holds it).
    QString rowMediaPath(const PlaylistRecord &row, bool advertisement) const;
    // Names record 2 to the output player when it is a file the loop will open next.
    void prepareNextRow(const QList<PlaylistRecord> &rows);
    // banner.jpg of the data folder, when there is one.
    void showBanner();

    Playout &p;
    FileListBox *m_fileMP3;
    bool m_loopingFromBackup = false;
};
