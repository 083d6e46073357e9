#pragma once

#include "playlist/session_console_part.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class GridEditing;
class GridMenus;
class MediaBrowser;
class PlaylistCommands;
class PlaylistFiles;
class PlaylistGrid;
class PlaylistItems;
class QCalendarWidget;
class QCheckBox;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class PlaylistGridView;
class QTimer;
class UpDownControl;
class WorkingWindowFrame;

// The working window: the playlist grid with its media browser, and the session controls. It
// owns the controls and the values other windows reach; each subsystem's procedures live in
// their own objects, registered as the window's procedure providers.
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
    Q_PROPERTY(QString FixedRowOldTime MEMBER FixedRowOldTime)
    // Values of the time-based playout that the output window reads and sets.
    Q_PROPERTY(QString TrackLine MEMBER TrackLine)
    Q_PROPERTY(short AdPlayOverContinueMovie MEMBER AdPlayOverContinueMovie)
    Q_PROPERTY(short MovieHaltedForAds MEMBER MovieHaltedForAds)
    Q_PROPERTY(short FilmPaused MEMBER FilmPaused)
    // The frame and the on-air console: values the output window reads and sets.
    Q_PROPERTY(short ShockPoll_Visible MEMBER ShockPoll_Visible)
    Q_PROPERTY(short CricketButtonPressed MEMBER CricketButtonPressed)
    Q_PROPERTY(short ControlsHiddenDuringVideoPlayoutDuringLive MEMBER
            ControlsHiddenDuringVideoPlayoutDuringLive)
    // The live chroma background's path, as the chroma panel's label shows it.
    Q_PROPERTY(QString lblBackImage READ lblBackImageCaption)
    // The live input whose settings the live-input settings window edits, 1 to 4.
    Q_PROPERTY(short LiveInputNumber MEMBER LiveInputNumber)

public:
    frmMovieData();
    ~frmMovieData() override;

    // The playlist grid and the hidden grid of copied rows.
    PlaylistGridView *FlexG;
    PlaylistGridView *GridCopy;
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
    // Opens the movie wizard.
    QPushButton *Command21;
    // Deletes the selected rows; moves the current row up or down.
    QPushButton *Command9;
    UpDownControl *UpDown4;
    // The playlist grid's pop-up menu, and the day-schedule grid's inside the menu bar's
    // "Online Changes".
    QMenu *mnuOptions = nullptr;
    QMenu *mnuOnlineChanges = nullptr;
    QMenu *mnuTimeBased = nullptr;
    // Ready LIVE or BLANK item (its kind and length in Label6 and Label7); the coming-up panel
    // with its date list.
    QWidget *Picture1;
    QLabel *Label6;
    QLabel *Label7;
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
    // The Time of the row the fixed-time window was opened for.
    QString FixedRowOldTime;
    // The tops of the two magic bars, as the bar-position code reads them.
    QString MagicBar1Text;
    QString MagicBar2Text;

    // The on-air console: the session bar, the console tabs and the live panel.
    QWidget *Picture10;
    QPushButton *cmdStream;
    QPushButton *cmdMonitor;
    QCheckBox *Check1;
    QPushButton *cmdExit;
    QPushButton *cmdStartPlaylist;
    QPushButton *cmdStopSession;
    QPushButton *cmdStartLive;
    QPushButton *Command29;
    QWidget *PictureCover;
    QLabel *Label19;
    QLabel *lblCurrentTime;
    // A line under the session bar saying where the output went, when it is not on this screen.
    QLabel *lblOutputScreen;
    QTabWidget *SSTab2;
    QPushButton *cmdStart1;
    QPushButton *cmdStart2;
    QPushButton *cmdStart3;
    QPushButton *cmdStart4;
    QFrame *Line1;
    QFrame *Line2;
    QFrame *Line3;
    QFrame *Line4;
    QPushButton *Command12;
    QPushButton *cmdPlayVideoDuringLive;
    QCheckBox *chkLogo1;
    QCheckBox *chkLogo2;
    QCheckBox *chkLogo3;
    QCheckBox *chkLogo4;
    QPushButton *cmdPause;
    QPushButton *cmdMovieName;
    QPushButton *cmdPIP;
    QPushButton *cmdRandomFillers;
    QPushButton *cmdNextVideo;
    QPushButton *cmdRewind1;
    QPushButton *cmdComingUpBar;
    QPushButton *cmdConnectRemote;
    QPushButton *cmdForward;
    QWidget *PictureMP3;
    // Playing progress, and the clock of the time-based playout.
    QTimer *Timer1;
    QTimer *tmrTimebasedPlayout;

    // The day-schedule panel of the time-based playout: the calendar, the shown date, the
    // schedule grid (its cells come from the day schedule), the status labels and the buttons.
    QWidget *Picture7;
    QWidget *Picture16;
    QCalendarWidget *MonthView1;
    QLabel *varLblDate;
    QLabel *lblStatus;
    QLabel *Label26;
    QTableView *MSHFlexGrid1;
    QPushButton *Command41;
    QPushButton *Command45;
    QPushButton *Command18;
    QPushButton *Command47;
    QPushButton *cmdFineTune;
    QPushButton *Command11;
    QPushButton *Command49;
    QPushButton *Command50;
    QPushButton *Command31;
    QPushButton *cmdExportSchedule;
    QPushButton *Command46;
    QPushButton *Command20;
    // The time-based playout's values and the Pause button's state (1 after "Pause").
    QString TrackLine;
    short AdPlayOverContinueMovie = 0;
    short MovieHaltedForAds = 0;
    short FilmPaused = 0;

    // -1 once a start has copied the logo settings into the logo check boxes: only then do the
    // check boxes act on the output.
    int16_t LogoSwitchesArmed = 0;
    // Programmed start minus now, when a session starts.
    double StartLagSeconds = 0;
    // The recalculation's shift of row 1, under the name the console uses.
    int16_t &RecalShiftSeconds = FirstRowPlayedSeconds;

    // The console comes from a module above this one; without one a session start is only
    // noted on the debug output.
    static void setSessionConsoleFactory(SessionConsoleFactory factory);

    // The console, when the program has one.
    SessionConsolePart *console() const { return m_session.get(); }

    // The day schedule of the time-based panel, kept by the console; none without a console.
    DaySchedule *daySchedule() const { return m_session ? m_session->schedule() : nullptr; }

    // The grid the playlist operations act on: the offline list's while it is open.
    PlaylistGridView *targetGrid(bool mainOnly = false) const;

    // The parts that own the window's behaviour; each is a procedure provider of the window, so
    // a call by name on the window reaches them.
    PlaylistGrid &grid() { return *m_grid; }
    PlaylistFiles &files() { return *m_files; }
    PlaylistItems &items() { return *m_items; }
    GridEditing &editing() { return *m_editing; }
    GridMenus &menus() { return *m_menus; }
    PlaylistCommands &commands() { return *m_commands; }

public slots:
    void Form_Load();
    void Label19_Click();

public:
    // The frame's controls and values.
    QLabel *Label1;
    QLabel *Label5;
    QPushButton *Command42;
    QPushButton *Command43;
    QPushButton *cmdShortCuts;
    WorkingWindowFrame &frame() { return *m_frame; }
    // The on-air console's values that the output window reads and sets (-1 = on).
    short ShockPoll_Visible = 0;
    short CricketButtonPressed = 0;
    short ControlsHiddenDuringVideoPlayoutDuringLive = 0;
    short InfoLinesStopped = 0;
    uint8_t MovieNameShown = 0;
    short LiveInputNumber = 0;
    QString lblBackImageCaption() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void buildFrameControls();
    void buildConsole(QLayout *into);
    QWidget *buildSchedulePanel();
    void onFileLoaded(const QString &fileName);

    std::unique_ptr<PlaylistGrid> m_grid;
    std::unique_ptr<PlaylistFiles> m_files;
    std::unique_ptr<PlaylistItems> m_items;
    std::unique_ptr<PlaylistCommands> m_commands;
    std::unique_ptr<GridEditing> m_editing;
    std::unique_ptr<GridMenus> m_menus;
    std::unique_ptr<SessionConsolePart> m_session;
    std::unique_ptr<WorkingWindowFrame> m_frame;
};
