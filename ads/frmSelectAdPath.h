#pragma once

#include <QString>
#include <QWidget>

class FileListBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class frmMakeAds;

namespace platform {
class ShockwaveFlash;
}

// The graphic picker of the ad designer: chooses the file, effect and duration of a graphic row
// and adds it (a placement box was clicked) or changes the row being edited, with a preview and,
// for a Flash movie, the panel of its text template. The request comes in the GraphicPicker
// values of the store; the answer goes straight into the designer.
class frmSelectAdPath : public QWidget {
    Q_OBJECT

public:
    frmSelectAdPath();

    // The language list in order, with the font each types its lines in.
    static const QStringList &languages();
    static QString fontOf(const QString &language);

    FileListBox *File1;
    QLineEdit *Text1;
    QLabel *Label5;
    QPushButton *Command5;
    QListWidget *List1;
    QLabel *lblEffName, *XShow1;
    QWidget *Picture1;
    QLabel *Image1, *AniGIF1;
    platform::ShockwaveFlash *ShockwaveFlash1;
    QPushButton *cmdAdd, *cmdOK, *cmdCancel;

    // The template panel.
    QWidget *fraTemplate;
    QLabel *lblFileName;
    QTableWidget *MSFlexGrid1;
    QLineEdit *Text2;
    QComboBox *cmdLang;
    QPushButton *cdmSave, *Command1, *Command2, *Command3, *Command4;

    int chosenRow() const { return m_cellRow; }
    int chosenColumn() const { return m_cellCol; }

public slots:
    void Form_Load();
    void File1_Click();
    void List1_Click();
    void cmdAdd_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Command5_Click();

    void MSFlexGrid1_Click();
    void cmdLang_Click();
    void cdmSave_Click();
    void Command1_Click(); // Update
    void Command2_Click(); // Replay
    void Command3_Click(); // Pause
    void Command4_Click(); // Play
    // False when the template is there but cannot be read (the operator is told).
    bool LoadTemplateGrid(const QString &templateName);
    void ApplyTemplateFont();
    void ChooseMovie(const QString &movieName);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void buildTemplatePanel();
    QString imagesFolder() const;
    bool showGif(QLabel *box, const QString &path);
    void closePicker();

    int m_cellRow = 0;
    int m_cellCol = 0;
};

// The designer the pickers answer, loaded when it is not.
frmMakeAds *pickerDesigner();
