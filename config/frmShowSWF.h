#pragma once

#include <QWidget>

class FileListBox;
class QPushButton;

namespace platform {
class ShockwaveFlash;
}

// Lists the Flash skins of the video bar, plays the one clicked and hands the chosen file to
// the settings window's skin label.
class frmShowSWF : public QWidget {
    Q_OBJECT

public:
    frmShowSWF();

    FileListBox *fileSkinBar;
    platform::ShockwaveFlash *shockPreviewSkin;
    QPushButton *Command3;
    QPushButton *Command4;

public slots:
    void Form_Load();
    void fileSkinBar_Click();
    void Command3_Click();
    void Command4_Click();

private:
    QString chosenPath() const;
};
