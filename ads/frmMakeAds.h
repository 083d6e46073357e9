#pragma once

#include "ads/ad_designer.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;

namespace platform {
class ChangeLabel;
class RichTextBox;
class ShockwaveFlash;
} // namespace platform

// The ad designer: the canvas laid out in pixels of the output frame (the ad box with its
// picture, animation, Flash and banner boxes and the text part), the graphic grid, the text
// matter with its files, the layout sliders and the text preview with its end point.
class frmMakeAds : public QWidget, public AdDesigner {
    Q_OBJECT
    Q_PROPERTY(QString FileNameToSaveAs READ FileNameToSaveAs WRITE setFileNameToSaveAs)
    Q_PROPERTY(QString CurrentAdName READ CurrentAdName)

public:
    frmMakeAds();

    QString FileNameToSaveAs() const;
    void setFileNameToSaveAs(const QString &name);
    QString CurrentAdName() const;

    // AdDesigner.
    void applyScrollLayout(const ScrollLayout &layout) override;
    void applyDefinition(const AdFileRecord &header, const QList<AdFileRecord> &graphics) override;
    void openAdText(const QString &baseName) override;
    void beginNewAd(const QString &adName) override;
    void showNewAd() override;

    // The canvas: the output frame at its own size.
    QWidget *canvas;
    QScrollArea *canvasView;
    QWidget *CrwBox2003;
    std::array<QLabel *, 3> xpic4;
    std::array<QLabel *, 3> AniGIF1;
    platform::ShockwaveFlash *ShockwaveFlash1;
    QLabel *picPng;
    QWidget *RTXContainer;
    platform::RichTextBox *RichTextBox2;
    QLabel *picJPG;
    QFrame *Line4, *Line5, *Line7, *Line8, *Line10, *Line11;
    QLabel *Label9;

    QTabWidget *SSTab1;

    // Graphics.
    QTableWidget *MSFlexGrid1;
    std::array<QCheckBox *, 3> Check1;
    std::array<QLabel *, 3> P1;
    std::array<QLabel *, 3> lblPlacement;
    QLabel *Label1, *Label4;
    QPushButton *cmdPreview, *cmdAddJPG, *Command11, *cmdDel, *CmdEdit;
    QCheckBox *chkOverlap;
    QPushButton *Command13, *Command14, *Command9, *cdmSetDefPos;
    QToolButton *UpDown1Up, *UpDown1Down;

    // The matter.
    platform::RichTextBox *RichTextBox1;
    QLineEdit *txtUNICODE;
    QCheckBox *chkUnicode;
    QComboBox *cmbFont;
    platform::ChangeLabel *lblutfcolor;
    platform::ChangeLabel *lblBackColor;
    QCheckBox *Check2;
    QFrame *Frame1;
    QCheckBox *chkUseJPGSCROLL;
    QLabel *lblJPGSCROLL;
    QPushButton *cmdSelectJPGSCROLL;
    QLabel *Label17, *Label14, *lblAdname;
    QPushButton *Command1, *Command2, *Command3, *Command6, *Command7, *Command8, *Command4;
    QMenu *mnuMatter;

    // The layout.
    QSlider *Slider1, *Slider2, *Slider3, *Slider4, *Slider5, *Slider6, *Slider7, *Slider8,
        *Slider9, *sldAlphaG, *sldAlphaT;
    QLabel *lblFontSize, *Label5, *Label6, *labelHeight, *lblScrollLevel, *lblScLeft, *lblScWidth,
        *lblScrollBoxHeight, *lblTextBoxHeight, *lblAlphaG, *lblAlphaT;
    QLineEdit *txtScrollSpeed;

    // The text preview and its end point.
    QFrame *Frame2;
    QToolButton *UpDown2Left, *UpDown2Right, *UpDown3Left, *UpDown3Right;
    QPushButton *Command10, *cmdSetEndPoint, *cmdClearEndPoint, *cmdPlayScroll, *Command5,
        *cmdStopScroll;
    QLabel *lblEndPoint;

    QTimer *Timer1, *Timer2, *tmrForSWFBanners, *tmrCheckEndPoint;

    // The preview's state.
    QString LastKind; // the kind of the row played last ("JPG", "SWF" ...)
    int32_t SwfTotalFrames = 0;
    int32_t SwfCurrentFrame = 0;
    bool SwfRunning = false;

public slots:
    void Form_Load();

    void PlaceBoxes();
    void SetupGraphicGrid();
    // False when the banner could not be loaded; a TGA file shows nothing and is no failure.
    bool ShowPNG(const QString &path);
    void cmdPreview_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void tmrForSWFBanners_Timer();
    void tmrCheckEndPoint_Timer();

    void cmdAddJPG_Click();
    void Command11_Click();
    void P1_Click(int index);
    void MSFlexGrid1_Click();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyDown(int KeyCode);
    void cmdDel_Click();
    void CmdEdit_Click();
    void chkOverlap_Click();
    void Command13_Click();
    void Command14_Click();
    void Command9_Click();
    void cdmSetDefPos_Click();
    void Label1_Click();
    void Label4_Click();
    void UpDown1_UpClick();
    void UpDown1_DownClick();

    void Slider1_Scroll();
    void txtScrollSpeed_LostFocus();
    QString MakeAStringOfScrollPositionVars();
    // False, with a message naming the file, when the definition was not written.
    bool SaveTad();

    void Command1_Click(); // bold
    void Command2_Click(); // italic
    void Command3_Click(); // underline
    void Command6_Click(); // text colour
    void Command7_Click(); // background colour
    void cmbFont_Click();
    void Command8_Click(); // insert picture
    bool CopyIMG2RTF();
    void Label14_DblClick();
    void chkUnicode_Click();
    void chkUseJPGSCROLL_Click();
    void cmdSelectJPGSCROLL_Click();
    void Command4_Click(); // save

    void StartTextRoll();
    void RTXScroll();
    void StartJpgScroll();
    void cmdPlayScroll_Click();
    void Command5_Click(); // refresh
    void cmdStopScroll_Click();
    void Command10_Click(); // "G  E  T"
    void cmdSetEndPoint_Click();
    void cmdClearEndPoint_Click();
    void UpDown2_LeftClick();
    void UpDown2_RightClick();
    void UpDown3_LeftClick();
    void UpDown3_RightClick();

signals:
    // A click on an animated box (index 0 to 2).
    void AniGIF1_Click(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    enum class RowOutcome { Shown, SwfStarted, Failed };

    void buildCanvas();
    void buildGraphicsTab(QWidget *tab);
    void buildTextTab(QWidget *tab);
    void buildLayoutTab(QWidget *tab);
    void connectSliders();
    void sliderMoved(QSlider *slider);
    void setSlider(QSlider *slider, int value);
    void playRowsFrom(int row);
    RowOutcome PlayGraphicRow(int row);
    void movePreviewText(int by);
    void swapGraphicRows(int a, int b);
    void applyUnicodeColour();
    void applyBackColour();
    void loadSampleText();
    QString adsFolder() const;
    void stopFlash();
};
