#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class InstanceGuard;
class QLabel;
class QTimer;
struct EditionRow;

// The start-up window: its load is the start-up sequence of the whole program, and afterwards
// it is the main menu.
class frmMain : public QWidget {
    Q_OBJECT

public:
    frmMain();
    ~frmMain() override;

    // Where the one-copy guards look. Tests point them at their own lock folder, program file
    // and port so they never meet a running program; by default they are the program's own.
    struct GuardOptions {
        QString lockFolder;                // empty: the system's temporary folder
        QString programPath;               // empty: this program's file
        std::optional<uint16_t> port;      // empty: the edition's port
    };
    static void setGuardOptions(const GuardOptions &options);

    // Start-up refused to go on; the program ends with exitCode() without showing a window.
    bool startupEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }
    // The program's own exit path; every other request to close the window is refused.
    void allowClose() { m_mayClose = true; }

    // Process id of the companion program this start-up started, 0 when none.
    qint64 pelmoraPid() const { return m_pelmoraPid; }

    // The main panel and the edition panels, each a picture with its buttons.
    QLabel *Picture1;
    QLabel *picYB;
    QLabel *picQlvrplus;
    QLabel *picCscore;
    QLabel *picSonvel;
    QLabel *picQlvr;
    QLabel *picTZVO;
    QLabel *picZelt;
    QLabel *picKeldra;
    QLabel *picParvel;
    // Hidden picture sources.
    QLabel *Picture8;
    QLabel *PictureVistrel;
    QLabel *picNumbrel;
    QLabel *picLVO5plus;
    QLabel *Picture5;
    QLabel *picNumbrelBanner;
    // The logo animation over the main panel.
    QWidget *ShockwaveFlash1;
    std::array<QLabel *, 5> lblYear;
    QTimer *tmrDirectStart;

    int16_t DirectStartFired = 0;
    // Character keys reach the window's key handler first.
    bool KeyPreview = false;

public slots:
    void Form_Load();
    void Form_Activate();
    void Readini();
    void ReadLogoINI();
    void makeSubFolders();
    void tmrDirectStart_Timer();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void endProgram();

    // The start-up steps, in order.
    void refuseSecondCopy();
    void setMainIcon();
    void StartPelmora();
    void getWindowsFolder();
    void selectEdition();
    void fixOutputGeometry();
    void setMediaFilter();
    void showLoadingNotice();
    void placeMainPanel();
    void getSystemFonts();
    void layOutMenuPanel();
    void resetDisplayUnit();
    void raiseProcessPriority();
    void fixDataFolder();
    void enableKeyPreview();
    void setVersionYear();
    void setSoftwareName();
    void keepOutputOnFirstScreen();
    void checkTimeFormat();
    void loadSettings();
    void makeDataSubFolders();
    void readLiveInputs();
    void guardInstancePort();
    void setLatePanelPicture();
    void armDirectStart();
    void unloadLoadingNotice();
    void fillFillerFolder();
    void removeCloseAndMaximize();

    QLabel *pictureSource(const char *name) const;

    const EditionRow *m_row = nullptr;
    std::unique_ptr<InstanceGuard> m_guard;
    qint64 m_pelmoraPid = 0;
    bool m_ended = false;
    int m_exitCode = 0;
    bool m_mayClose = false;
};
