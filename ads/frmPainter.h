#pragma once

#include "ads/painter_painting.h"
#include "core/color_parts.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>

class FileListBox;
class PainterCanvas;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The still-picture painter: a gradient or pattern background and nine text layers painted on a
// canvas, saved into the images folder as a .bmp with a .raw that keeps it editable. Every edit
// redraws the whole painting.
class frmPainter : public QWidget {
    Q_OBJECT

public:
    frmPainter();

    // The canvas.
    PainterCanvas *Picture1;

    // The pictures and their names.
    FileListBox *File1;
    QLineEdit *txtSaveFileName;
    QPushButton *cmdNew, *cmdDelete, *cmdSave;

    // The canvas size.
    QComboBox *Combo1;
    QLineEdit *Text2; // width
    QLineEdit *Text1; // height
    QPushButton *Command2; // "Apply"

    // The layers: the selector and one panel each, stacked on one place.
    QFrame *Picture4;
    std::array<QRadioButton *, kPainterLayers> OptLine;
    std::array<QFrame *, kPainterLayers> picStack;
    std::array<QLineEdit *, kPainterLayers> CaptionText;
    std::array<QComboBox *, kPainterLayers> FontNm;
    std::array<QLineEdit *, kPainterLayers> FontSz;
    std::array<QCheckBox *, kPainterLayers> FontBl;
    std::array<QCheckBox *, kPainterLayers> FontIt;
    std::array<QLabel *, kPainterLayers> picFontColor; // the colour is the back colour
    std::array<QScrollBar *, kPainterLayers> XAxis;
    std::array<QScrollBar *, kPainterLayers> YAxis;

    // The background.
    QFrame *Picture6;
    QRadioButton *Option1, *Option2, *Option3;
    QLabel *Picture2, *Picture3; // colours 1 and 2 as back colours
    QComboBox *Combo2;

    QPushButton *Command3; // "E&xit"

    // The layer a canvas click moves, 0 to 8.
    int CurrentLayer = 0;
    // The picture chosen last in the list.
    QString ChosenFile;
    // The split colours the gradient is drawn with.
    RGBParts Color1Parts;
    RGBParts Color2Parts;
    int PatternNumber = 1;

    // The painting as the controls hold it.
    PainterBackground background() const;
    PainterLayer layer(int index) const;
    PainterLayers layers() const;
    // Pattern picture n, made on first use.
    QImage picBackDrop(int n) const;

    QString imagesFolder() const;

public slots:
    void Form_Load();
    void FillFontLists();
    void ResetLayers();
    void WriteAgain();
    void DrawGradientTopBottom();
    void DrawGradientLeftRight();
    bool LoadRawFile(const QString &baseName);
    void SaveItAll();
    void GA14();
    void GA15();
    void CL2();
    void CL3();

    void OptLine_Click(int index);
    void CaptionText_Change(int index);
    void FontNm_Click(int index);
    void FontSz_Change(int index);
    void FontBl_Click(int index);
    void FontIt_Click(int index);
    void picFontColor_Click(int index);
    void XAxis_Change(int index);
    void YAxis_Change(int index);
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Picture2_Click();
    void Picture3_Click();
    void Combo2_Click();
    void Picture1_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF pos);
    void Combo1_Click();
    void Command2_Click();
    void File1_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdSave_Click();
    void Command3_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void buildLayerPanel(int k);
    void buildBackgroundPanel();
    void setLayer(int index, const PainterLayer &layer);
    void setBackground(const PainterBackground &background);
    void setEditingPanelsVisible(bool visible);
    void setAxisRanges();
    void centreCanvas();
    void drawOnce();

    // Field changes made by the window itself, which ends them with one redraw.
    struct HeldRedraws;
    int m_held = 0;
    bool m_drawing = false;
    bool m_drawAgain = false;
    mutable std::array<QImage, kPainterPatterns> m_patterns;
};
