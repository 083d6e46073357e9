#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

class FileListBox;
class frmMovieData;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

// The console's "Chroma Keying": one key colour, tolerance and background per live input 1 to 4,
// shown for the input chosen, saved to the settings, and applied to the output player; and the
// main video's rectangle on the output.
class ChromaKeying : public QObject {
    Q_OBJECT

public:
    ChromaKeying(frmMovieData &window, QWidget *panel);

    QWidget *Frame1;
    std::array<QRadioButton *, 4> Option1 {};
    QWidget *Picture23;
    QScrollBar *HScroll1;
    QLabel *lbltolerance;
    QLabel *lblBackImage;
    FileListBox *fileBG;
    QPushButton *cmdSaveChromaSettings;
    QPushButton *Command56;
    QPushButton *Command57;
    QPushButton *Command13;
    QPushButton *cmdOpenChromaBG;
    // The background picture and the news editions' montage picture, as last loaded.
    QImage Image1;
    QImage imgUsedInQuillor;
    int16_t ChromaInput = 0;
    QString ChromaPictureKind;

    // The load's step: input 1's settings in the panel.
    void LoadChromaPanel();

public slots:
    void SetChromaNow(const QString &filenameX);
    void SetAspectRatio();
    void SaveChromaSettings(int16_t input);
    void Option1_Click(int index);
    void fileBG_Click();
    void Command56_Click();
    void Command57_Click();
    void cmdOpenChromaBG_Click();
    void Picture23_Click();

public:
    // Upper-cased last three characters of a file name.
    static QString kindOf(const QString &fileName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyChroma(const QString &filenameX, bool backgroundSlot);

    frmMovieData &w;
};
