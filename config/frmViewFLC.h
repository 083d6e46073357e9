#pragma once

#include <QWidget>

class FileListBox;
class FlcPlayer;
class QLabel;
class QPushButton;
class QSlider;

// The FLC offset viewer: plays an FLC advertisement and sets, on a slider, which band of it the
// output's FLC strip shows; the change acts at once on air and is handed to the settings window.
class frmViewFLC : public QWidget {
    Q_OBJECT

public:
    frmViewFLC();

    FileListBox *File1;
    FlcPlayer *MasFLCPlayer1;
    QSlider *Slider1;
    QLabel *lblOffset;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    void Form_Load();
    void File1_Click();
    void Slider1_Change();
    void cmdOK_Click();
    void cmdCancel_Click();
};
