#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class AdDefinition;
class AdGraphicRows;
class AdLayout;
class AdMatter;
class AdPreview;
class AdTextScroll;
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
// matter with its files, the layout sliders and the text preview with its end point. The window
// owns the controls and the values; each concern's procedures live in its part, reached by name
// through the part (the parts are the window's procedure providers).
class frmMakeAds : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString FileNameToSaveAs READ FileNameToSaveAs WRITE setFileNameToSaveAs)
    Q_PROPERTY(QString CurrentAdName READ CurrentAdName)

public:
    frmMakeAds();

    QString FileNameToSaveAs() const;
    void setFileNameToSaveAs(const QString &name);
    QString CurrentAdName() const;

    QString adsFolder() const;
    // Scrolls the canvas so that the ad box is in view, from its left edge; the preview text
    // from where it starts.
    void showAdBox();
    void showPreviewText();

    // The graphic rows and their placement boxes; the preview of the graphics; the sliders and
    // the speed box; the text part of the preview and its end point; the text matter and the
    // save; the definition file and what the ad library hands over.
    AdGraphicRows &rows() const { return *m_rows; }
    AdPreview &preview() const { return *m_preview; }
    AdLayout &adLayout() const { return *m_layout; }
    AdTextScroll &textScroll() const { return *m_scroll; }
    AdMatter &matter() const { return *m_matter; }
    AdDefinition &definition() const { return *m_definition; }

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

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void buildCanvas();
    void buildGraphicsTab(QWidget *tab);
    void buildTextTab(QWidget *tab);
    void buildLayoutTab(QWidget *tab);

    AdGraphicRows *m_rows;
    AdPreview *m_preview;
    AdLayout *m_layout;
    AdTextScroll *m_scroll;
    AdMatter *m_matter;
    AdDefinition *m_definition;
};
