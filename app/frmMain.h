#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class InstanceGuard;
class QAbstractButton;
class QLabel;
class QPushButton;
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

    // How leaving the program ends it, once the window may close (tests record it instead).
    using QuitStep = std::function<void()>;
    static void setQuitStep(QuitStep step);

    // The uniform numbers Rand draws, 0 <= r < 1; an empty source puts back the program's own.
    using RandomSource = std::function<double()>;
    static void setRandomSource(RandomSource source);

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

    // The menu buttons of the edition panels. A button array has one element on each panel
    // that holds it, numbered in the order of the panels.
    std::array<QPushButton *, 5> StyleButtonLVO;
    std::array<QPushButton *, 6> StyleButtonNP;
    QList<QPushButton *> StyleButton1;
    QList<QPushButton *> StyleButton2;
    QList<QPushButton *> StyleButton3;
    QList<QPushButton *> StyleButton4;
    QList<QPushButton *> StyleButton5;
    QList<QPushButton *> StyleButton50;
    QPushButton *StyleButtonNews = nullptr;
    QLabel *Image1 = nullptr;
    // Support links.
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *lblWarn;
    // The hidden actions the menu buttons call.
    QPushButton *Command2;
    QPushButton *Command6;
    QPushButton *cmdCrw;
    QPushButton *Command4;
    QPushButton *Command3;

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
    // A whole number from low to high, both included; when high - low + 1 does not fit 32 bits,
    // a RuntimeError overflow for the caller.
    int Rand(int low, int high);

    // Menu actions.
    void Command2_Click();
    void Command6_Click();
    void cmdCrw_Click();
    void Command4_Click();
    void Command3_Click();
    void StyleButtonLVO_Click(int Index);
    void StyleButtonNP_Click(int Index);
    void StyleButton1_Click(int Index);
    void StyleButton2_Click(int Index);
    void StyleButton3_Click(int Index);
    void StyleButton4_Click(int Index);
    void StyleButton5_Click(int Index);
    void StyleButton50_Click(int Index);
    void StyleButtonNews_Click();
    void Image1_Click();
    void Label7_Click();
    void Label8_Click();
    void lblWarn_Click();
    void Form_KeyPress(int KeyAscii);
    // The answer to the Exit question: 6 leaves the program.
    void GA1(int answer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    // A new station's first start: the files its settings name, its folders and layout.
    void setUpStation();
    void readLiveInputs();
    void guardInstancePort();
    // What a run that ended while the data folder was full kept for it goes in (or is held).
    void putBackHeldWrites();
    void setLatePanelPicture();
    void armDirectStart();
    void unloadLoadingNotice();
    void fillFillerFolder();
    void removeCloseAndMaximize();

    QLabel *pictureSource(const char *name) const;

    void buildMenuButtons();
    QPushButton *menuButton(QWidget *panel, const char *name, const QString &caption, int index);
    QLabel *linkLabel(QWidget *parent, const char *name, const QString &text);
    void stopDirectStart();
    void showFolders();

    const EditionRow *m_row = nullptr;
    std::unique_ptr<InstanceGuard> m_guard;
    qint64 m_pelmoraPid = 0;
    bool m_ended = false;
    int m_exitCode = 0;
    bool m_mayClose = false;
};
