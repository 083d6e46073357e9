#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class MediaBrowser;
class PlaylistCommands;
class PlaylistFiles;
class PlaylistGrid;
class PlaylistItems;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// The working window: the playlist grid with its media browser, and the session controls. It
// owns the controls and the values other windows reach; each subsystem's procedures live in
// their own objects, and the procedures other windows call by name are forwarded here.
class frmMovieData : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString lblSelectedfile_Caption MEMBER lblSelectedfile_Caption)
    Q_PROPERTY(short hotcat MEMBER hotcat)
    Q_PROPERTY(int MarkInSeconds MEMBER MarkInSeconds)
    Q_PROPERTY(int MarkOutSeconds MEMBER MarkOutSeconds)
    Q_PROPERTY(short HOTRECORD MEMBER HOTRECORD)
    Q_PROPERTY(short OfflinePlaylistMode MEMBER OfflinePlaylistMode)
    Q_PROPERTY(short ProgressTimerRunning MEMBER ProgressTimerRunning)
    Q_PROPERTY(QString BlankOrLive MEMBER BlankOrLive)

public:
    frmMovieData();
    ~frmMovieData() override;

    // The playlist grid and the hidden grid of copied rows.
    QTableWidget *FlexG;
    QTableWidget *GridCopy;
    // The list's start "HHMMSS" and the labels that travel with the grid.
    QLineEdit *txtStartTime;
    QLabel *lblProgFrom;
    QLabel *lblProgTo;
    QLabel *lblTotalDurn;
    QLabel *lblUnplayedDurn;
    QLabel *LabelFrom;
    QLabel *LabelTo;
    QPushButton *cmdRecalculate;
    QPushButton *cmdClear;
    QPushButton *cmdSave;
    QPushButton *cmdAdd;
    QPushButton *cmdins;
    // The special items and the playlist dialogs.
    QPushButton *CmdComingUp;
    QPushButton *cmdLive;
    QPushButton *cmdBlank;
    QPushButton *cmdMultiple;
    QPushButton *cmdNewPL;
    QPushButton *CommandLoad;
    QPushButton *Command37;
    QPushButton *cmdSetTime;
    QPushButton *cmdRestore;
    // Ready LIVE or BLANK item; the coming-up panel with its date list.
    QWidget *Picture1;
    QWidget *PicSwf;
    QListWidget *ListCUDates;
    // The bar-position code of the next row added, kept out of sight.
    QLineEdit *txtalbum;

    // The media browser and the controls of it that the playlist procedures use.
    MediaBrowser *MediaBrowser1;
    QLabel *lblMovDurn;
    QLabel *lblAMfrom;
    QLabel *lblAMto;
    QLabel *Label31;
    QLabel *lblExtension;
    QWidget *Picture2;
    QPushButton *cmdMIMO;
    QPushButton *cmdPlayViewLoadedFile;

    // The prepared item.
    QString lblSelectedfile_Caption;
    short hotcat = 0;
    int MarkInSeconds = 0;
    int MarkOutSeconds = 0;
    // Grid state.
    short HOTRECORD = 0;
    QString ListSeconds = QStringLiteral("0");
    int16_t FirstRowPlayedSeconds = 0;
    bool ListChanged = false;
    uint8_t WheelOnScheduleGrid = 0;
    short OfflinePlaylistMode = 0;
    // Set by the session's progress timer while a list is on air.
    short ProgressTimerRunning = 0;
    QString BlankOrLive;
    // The tops of the two magic bars, as the bar-position code reads them.
    QString MagicBar1Text;
    QString MagicBar2Text;

    PlaylistGrid &grid() { return *m_grid; }
    PlaylistFiles &files() { return *m_files; }
    PlaylistItems &items() { return *m_items; }
    PlaylistCommands &commands() { return *m_commands; }

    // The grid the playlist operations act on: the offline list's while it is open.
    QTableWidget *targetGrid(bool mainOnly = false) const;

public slots:
    void Form_Load();

    // Session stand-ins until sessions are built: they count the calls.
    void cmdStartPlaylist_Click();
    void cmdStartLive_Click();

    void PutGRIDHeadings();
    void cmdRecalculate_Click();
    void ClearThisPlayList();
    void cmdClear_Click();
    void FlexG_Click();
    void SHOWPLAYLIST();

    bool SavePL(const QString &fname, short IsThisTheMainone);
    void JustSave();
    void cmdSave_Click();
    void OpenREF(const QString &fname, short IsThisTheMainFile);
    void OpenToClipBoard(const QString &fname);
    bool SaveSelection(const QString &fname);

    void cmdAdd_Click();
    void CmdIns_Click();
    void PrepareLoadedItem();

    void CmdComingUp_Click();
    void ListCUDates_Click();
    void cmdLive_Click();
    void cmdBlank_Click();
    void cmdMultiple_Click();
    void cmdNewPL_Click();
    void CommandLoad_Click();
    void Command37_Click();
    void cmdSetTime_Click();
    void cmdRestore_Click();

    void CD7(const QString &fname);
    void CD8(const QString &fname);
    void CD82(const QString &fn);

public:
    int startPlaylistCalls = 0;
    int startLiveCalls = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void onFileLoaded(const QString &fileName);

    std::unique_ptr<PlaylistGrid> m_grid;
    std::unique_ptr<PlaylistFiles> m_files;
    std::unique_ptr<PlaylistItems> m_items;
    std::unique_ptr<PlaylistCommands> m_commands;
};
