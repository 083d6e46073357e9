#pragma once

#include "core/color_parts.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class FileListBox;
class PictureBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
struct HttpReply;

namespace platform {
class ChangeLabel;
class RichTextBox;
} // namespace platform

// The info-line message editor: the messages of one line's folder (rich text, a one-line
// Unicode text or an RSS headline), the line's look and keys, the preview strip on which the
// scroll end point is set, the bar picture and the RSS update.
class frmEditRTFNews : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString FileNameToSaveAs MEMBER FileNameToSaveAs)

public:
    frmEditRTFNews();

    QString FileNameToSaveAs;
    static int CurrRTF();

    // The bar colours, top and bottom, as RefreshSamples last took them.
    RGBParts GradientFrom;
    RGBParts GradientTo;

    // Longest wait and largest reply of the RSS update.
    int rssTimeoutMs = 30000;
    qint64 rssMaxBytes = 4 * 1024 * 1024;

    platform::RichTextBox *RichTextBox1;
    QLineEdit *txtUNICODE;
    QCheckBox *chkUnicode;
    QComboBox *cmbFont;
    QLabel *Label9;
    QLabel *lblEndPoint;
    QWidget *Picture1;
    PictureBox *picRTFPreview;
    platform::ChangeLabel *lblBackColor;
    platform::ChangeLabel *lblutfcolor;
    QLineEdit *txtTop, *txtHeight, *txtSpeed, *txtTransInfo;
    QLabel *lblTopHint;
    QLabel *lblBackground;
    QRadioButton *Option1, *Option2, *Option3;
    PictureBox *Picture0001, *Picture0002;
    QLabel *lblBGCol, *lblBGColTo;
    PictureBox *PictureSave;
    QWidget *picRSS;
    QLineEdit *txtURL;
    PictureBox *Picture8;
    QLabel *lblStatus;
    QLabel *lblPath;
    FileListBox *File1;
    QFrame *Frame1;
    QSlider *Slider1;
    QLabel *lblFontSize;
    QLabel *picClipboard;
    QCheckBox *Check2;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7,
        *Command8, *Command9, *Command10, *Command11, *Command12, *Command13, *Command14,
        *Command15;
    QPushButton *cmdDelete, *cmdSetEndPoint, *cmdClearEndPoint, *cmdBGCol, *cmdBGColTo,
        *cmdRefreshGradient, *cmdRSSColor;
    // Up and down arrows of the three nudges: 600, 100 and 10 pixels.
    std::array<QToolButton *, 3> UpDownUp;
    std::array<QToolButton *, 3> UpDownDown;

public slots:
    void Form_Load();

    // Opens the editor on line n with that line's values; the caller shows the window.
    void EditLine(int line);

    void Command15_Click(); // Make New
    void Command1_Click(); // Save
    void Command11_Click(); // Save As
    void SaveFilex(const QString &fnx);
    void cmdDelete_Click();
    void Command12_Click(); // Refresh
    void cmdSetEndPoint_Click();
    void cmdClearEndPoint_Click();
    void cmdBGCol_Click();
    void cmdBGColTo_Click();
    void cmdRefreshGradient_Click();
    void cmdRSSColor_Click();
    void Command10_Click(); // SMS poll text
    void Command13_Click(); // Update RSS headlines
    void chkUnicode_Click();
    void cmbFont_Click();

    void File1_Click();
    void Command3_Click(); // underline
    void Command4_Click(); // italic
    void Command5_Click(); // bold
    void Command6_Click(); // text colour
    void Command7_Click(); // background colour
    void Command9_Click(); // highlight
    void Command8_Click(); // insert picture
    void CD3(const QString &path);
    void txtUNICODE_Change();
    void lblutfcolor_Change();
    void Slider1_Scroll();
    void Option1_Click();
    void Option2_Click();
    void txtHeight_Change();
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void UpDown2_UpClick();
    void UpDown2_DownClick();
    void UpDown3_UpClick();
    void UpDown3_DownClick();
    void Command14_Click(); // Show Folder
    void Command2_Click(); // Exit

    void RTF_TO_PIC(platform::RichTextBox *rtf, PictureBox *pic);
    void RefreshSamples();
    void RefreshSamples(const QString &ignored);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void fillLineLook(int line);
    void PaintBarGradient();
    void saveMessage();
    void nudge(int step);
    void askColour(QObject *target, QObject *returnLabel, const char *mode);
    void rssReplied(const HttpReply &reply);
    void UpdateRSSHeadlines(const QString &text);
    void setEndPointCaption(const QString &text);

    QPointer<QObject> m_rssRequest; // dropped with the window, and the reply with it
    QString m_rssFolder;
};
