#pragma once

#include <QWidget>

class FileListBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace platform {
class ShockwaveFlash;
}

// "Time Based Vertical Ads": the times of day at which a vertical banner squeezes the video, kept
// in VerticalSchedule.ref, and the switch TBVerticalAds. Row 0 of the list holds the headings.
class frmVerticalAdSch : public QWidget {
    Q_OBJECT

public:
    frmVerticalAdSch();

    QCheckBox *Check1;
    QLineEdit *txtTime1;
    QLineEdit *txtTime2;
    QLineEdit *txtDuration;
    FileListBox *File1;
    QLabel *Image1;
    platform::ShockwaveFlash *ShockwaveFlash1;
    QTableWidget *MSHFlexGrid1;
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;
    QPushButton *Command4;

public slots:
    void Form_Load();
    void File1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    void LoadVerticalSchedule();
    void SaveVerticalSchedule();
    void appendRow(const QStringList &cells);
};
