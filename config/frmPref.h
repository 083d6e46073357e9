#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class FileListBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace pref_table {
struct Row;
}

// The station's settings window: loads every control from the settings values, saves them to
// the edition settings file and the small files, and carries the buttons that act at once.
class frmPref : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int FormReady MEMBER FormReady)
    Q_PROPERTY(int SettingRunBox MEMBER SettingRunBox)

public:
    frmPref();
    ~frmPref() override;

    QTabWidget *SSTab1;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdSupportTicket;
    QWidget *picMsg;
    QLabel *lblMsg;
    QPushButton *Command11;

    // General.
    QCheckBox *chkVexumo;
    QGroupBox *Frame13;
    QSlider *Slider1;
    QLabel *lbldecklinkVol;
    QLabel *lblScrollTop;
    QCheckBox *chkRenderSoundCard;
    QGroupBox *Frame7;
    std::array<QRadioButton *, 3> OptionAudio {};
    QGroupBox *Frame8;
    std::array<QRadioButton *, 4> OptionDisplay {};
    QLineEdit *txtHz;
    QPushButton *Command17;
    QPushButton *Command18;
    QGroupBox *Frame9;
    QLineEdit *txtSHUTTime;
    QLineEdit *txtSwTime;
    QPushButton *Command19;
    QWidget *Picture6;
    std::array<QRadioButton *, 3> OptionRes {};
    QCheckBox *Check7;
    QRadioButton *OptionDSV;
    QRadioButton *OptionDSL;
    QCheckBox *chkRun;
    QLineEdit *TextDrive;
    QLineEdit *txtPhoneCode;
    QCheckBox *Check4;
    QWidget *Frame5;
    QPushButton *cmdcodecSettings;
    QPushButton *Command2;
    QPushButton *Command9;

    // Scrolls.
    QCheckBox *Check640480;
    QWidget *Picture8;
    QLineEdit *txtBannerSWFHeight;
    QLineEdit *txtBannerSWFWidth;
    QCheckBox *chkRunTickerWithAnimation;
    QLineEdit *txtScrollTop;
    QCheckBox *chkScrollTextBox;
    QCheckBox *Check6;
    QCheckBox *chkMakeGraphicsTransparent;
    QWidget *Picture7;
    QLabel *Label4;
    QLabel *picFLCCOLOR;
    QLineEdit *txtFLCOffset;
    QPushButton *Command4;
    QPushButton *Command21;
    FileListBox *File1;
    QLabel *Label9;
    QCheckBox *Check1;
    QCheckBox *chkTBScrolls;

    // Videos.
    QCheckBox *chkAspectRatio;
    QCheckBox *chkVideoChroma;
    QCheckBox *chkLoopPL;
    QCheckBox *Check19;
    QGroupBox *Frame10;
    QLabel *lblCounter;
    QPushButton *Command7;
    QPushButton *Command8;
    QPushButton *Command1;
    QCheckBox *Check5;
    QCheckBox *Check2;
    QCheckBox *Check9;
    QCheckBox *Check3;

    // Vertical Ads.
    QLabel *lblAdFileName;
    QCheckBox *chkVertFillers;
    QLineEdit *txtVTop;
    QLineEdit *txtVLeft;
    QLineEdit *txtVWidth;
    QLineEdit *txtVHeight;
    QLineEdit *txtAdTop;
    QLineEdit *txtAdLeft;
    QLineEdit *txtAdWidth;
    QLineEdit *txtAdHeight;
    QLineEdit *txtCompressInterval;
    QLineEdit *txtCompressDurn;
    FileListBox *fileVbanners;
    QLabel *Label19;
    QLabel *Label20;
    QWidget *PicScreen;
    QWidget *picVideo;
    QPushButton *Command6;
    QPushButton *Command3;
    QPushButton *cmdStart;
    QPushButton *Command20;
    QPushButton *Command16;

    // Bars.
    QCheckBox *Check10;
    QLineEdit *txtVideoBarGap;
    QLabel *lblSkinName;
    QPushButton *cmdOpenPNG2;
    QPushButton *cmdOpenSWF;
    QComboBox *cmbNowfont;
    QCheckBox *chkNowItalics;
    QLineEdit *txtNowTextSize;
    QLineEdit *txtBackInCountDown;
    QGroupBox *Frame11;
    QLabel *lblBackInPNG;
    QPushButton *Command13;
    QGroupBox *Frame12;
    QCheckBox *chkFillerNames;
    QCheckBox *chkContMovName;
    QLabel *lblPNGBG;
    QPushButton *cmdOpenPNG;

    // Never shown: they carry values between the load, the pickers and Save.
    QWidget *Picture12;
    QLineEdit *txtNNMarginTop;
    QLineEdit *txtNNMarginLeft;
    QLineEdit *txtNowIn;
    QLineEdit *txtNowOut;
    QLineEdit *txtNextIn;
    QLineEdit *txtNextOut;
    QLineEdit *txtOnlyNowTop;
    QLineEdit *txtOnlyNowLeft;
    QLineEdit *txtBackInMarginTop;
    QLineEdit *txtBackInMarginLeft;
    QLineEdit *txtBackinIn;
    QLineEdit *txtBackinOut;
    QWidget *Picture10;
    QCheckBox *chkPoll;
    QLineEdit *txtPollQn;
    QLineEdit *txtKHID;
    QPushButton *Command15;
    QPushButton *Command14;
    QWidget *Picture1;
    QLineEdit *txtEmSize;
    QLabel *txtPollY;
    QLabel *txtPollN;

    // The picture panel of the Scrolls, Videos and Vertical Ads tabs.
    QLabel *Picture2;
    QLabel *Label37;
    QWidget *Picture4;
    QLabel *Label42;

    int FormReady = 0;
    int SettingRunBox = 0;

public slots:
    void Form_Load();

    // The file browser's answers.
    void CD5(const QString &path);
    void CD9(const QString &path);
    void CD11(const QString &path);

    void cmdOK_Click();
    void cmdCancel_Click();
    void File1_Click();
    void Command1_Click();
    void Command7_Click();
    void Command8_Click();
    void Command6_Click();
    void cmdStart_Click();
    void Command21_Click();
    void Command4_Click();
    void picFLCCOLOR_Click();
    void cmdOpenPNG2_Click();
    void cmdOpenPNG_Click();
    void Command13_Click();
    void Command16_Click();
    void Command17_Click();
    void Command18_Click();
    void Command19_Click();
    void Command14_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectHandlers();

    void WriteCheckpoint(const QString &step);
    void SetRunOnStartup(const QString &name, const QString &folder, bool enable);
    bool IsRunOnStartup(const QString &name) const;
    void showSkinChecks();
    void refuse(const QString &message, QWidget *focus);
    bool validate();
    void save();
    void showCounter();
    void openPicker(const QString &mode);

    // Handlers raised by the load as by the operator.
    void chkContMovName_Click();
    void Check3_Click();
    void Check4_Click();
    void Check5_Click();
    void Check10_Click();
    void chkRun_Click();
    void OptionDisplay_Click(int index);
    void SSTab1_Click();
    void txtEmSize_Change();
    void Slider1_Scroll(int position);
    void Slider1_Change();

    // A stored value no control can show, kept for Save until the operator changes the control.
    std::map<QString, QString> m_unloadable;
    // "Reset Polls" was pressed: Save writes the zeroed counts, not the live ones.
    bool m_pollsReset = false;

    // Every entry with its key, its settings value and its check, read by the load, the save and
    // the checks before it.
    std::vector<pref_table::Row> m_table;
};
