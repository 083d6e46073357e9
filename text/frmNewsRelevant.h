#pragma once

#include "core/color_parts.h"

#include <QWidget>

#include <array>

class FileListBox;
class PictureBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class frmEditNotepad;

namespace platform {
class ShockwaveFlash;
}

// The news settings window: info-line switches, the breaking-news graphic with its previews,
// captions, the weather box and the (always hidden) emergency-line tab; Save writes the news keys
// of the edition settings file; commands open the text, message and weather editors.
class frmNewsRelevant : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int CurrRTF READ CurrRTF WRITE setCurrRTF)
    Q_PROPERTY(QObject *shockselect READ shockselectObject)

public:
    frmNewsRelevant();

    int CurrRTF() const;
    void setCurrRTF(int line);
    // The sample movie chosen last.
    platform::ShockwaveFlash *shockselect = nullptr;
    QObject *shockselectObject() const;
    bool LoadFinished() const { return m_loadFinished; }

    QTabWidget *SSTab1;
    QPushButton *cmdSave, *cmdExit;

    // Breaking News
    QCheckBox *chkAutoStartBNews;
    QLabel *lblSwfName;
    QWidget *picPreview; // the preview area, in pixels
    platform::ShockwaveFlash *ShockBreakingNews;
    std::array<platform::ShockwaveFlash *, 3> shockSample {}; // shockSample01 .. 03
    QLabel *Label4;
    QWidget *fraSamples;
    std::array<QRadioButton *, 4> Option1 {};
    QLineEdit *txtSwfW, *txtSwfH;
    QCheckBox *Check1;
    QPushButton *cmdEditBreakingNews, *Command2, *cmdOpenPNG;
    std::array<QPushButton *, 1> cmdRefreshNow {};
    std::array<QComboBox *, 5> cmbFont {};
    std::array<QLineEdit *, 4> txtEmSize {};
    // The holder frmShowPNG writes back into.
    QLineEdit *txtBNMarginTop, *txtBNMarginLeft, *txtTextIn, *txtTextOut;

    // Info Lines
    std::array<FileListBox *, 4> filInfoRTF {};
    std::array<QCheckBox *, 4> chkShowRTFLines {};
    std::array<QPushButton *, 4> cmdEditRTF {};
    QPushButton *cmdRefresh;

    // Captions
    QPushButton *cmdEditCaptions;
    QFrame *fraFlapLogos;
    std::array<QLineEdit *, 4> txtLogoText {};
    std::array<QPushButton *, 4> Command1 {};

    // Weather
    QLineEdit *txtTransWB;
    QCheckBox *chkWeatherStartup;
    QPushButton *Command4;

    // NewsLines (hidden)
    std::array<PictureBox *, 2> PictureSamp {}, PictureSave {};
    std::array<QLabel *, 2> lblSample {}, lblCol {}, lblBGCol {}, lblBGColTo {};
    std::array<PictureBox *, 2> Picture0001 {}, Picture0002 {};
    std::array<QCheckBox *, 2> chkNewsBar {}, chkShowNL {};
    std::array<QLineEdit *, 2> txtSpeed {}, txtSep {};
    std::array<QPushButton *, 2> Command6 {}, cmdCol {}, cmdBGCol {}, cmdBGColTo {},
        cmdEditEmLines {};
    RGBParts FromColour, ToColour;

public slots:
    void Form_Load();
    void Form_Activate();
    void cmdSave_Click();
    void cmdExit_Click();

    void chkShowRTFLines_Click(int Index);
    void cmdRefresh_Click();
    void cmdEditRTF_Click(int Index);

    void CD4(const QString &path);
    void CD6(const QString &path);
    void Option1_Click(int Index);
    void txtSwfW_Change();
    void txtSwfH_Change();
    void Command2_Click(); // Top Graphic
    void cmdOpenPNG_Click();
    void cmdRefreshNow_Click(int Index);

    void cmdEditBreakingNews_Click();
    void cmdEditCaptions_Click();
    void cmdEditEmLines_Click(int Index);

    void Command1_Click(int Index); // flap logo "Show"
    void cmbFont_Change(int Index);
    void Command4_Click(); // Edit Data

    void PaintEmLineGradient(int Index);
    void RefreshEmLineSample(int Index);
    void chkNewsBar_Click(int Index);
    void Command6_Click(int Index);
    void cmdCol_Click(int) { }
    void cmdBGCol_Click(int) { }
    void cmdBGColTo_Click(int) { }

protected:
    bool event(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void LoadCaptions();
    void loadBreakingNewsGraphic();
    void paintEmLineSwatches();
    frmEditNotepad *openEditor(const QString &storedPath, int fontBox, int heightTwips);

    bool m_loadFinished = false;
    // The caption list: entries 0 to 10 of the three fields, and how many were read.
    std::array<QString, 11> m_captionKeys, m_captionNames, m_captionHeadings;
    int m_captionsRead = 0;
};
