#pragma once

#include <QWidget>

class FileListBox;
class QPushButton;

// Stands in for the picture picker frmSelectLogo of the ad-making windows until they are
// built: in the instruction mode it lists the data folder's pictures and hands the chosen file
// name to the label of the request.
class LogoPickerStandIn : public QWidget {
    Q_OBJECT

public:
    LogoPickerStandIn();

    FileListBox *File1;
    QPushButton *cmdOK;
    QPushButton *cmdExit;

public slots:
    void Form_Load();
    void cmdOK_Click();
    void cmdExit_Click();
};

// Registers the stand-in under frmSelectLogo unless a picker of that name exists.
void ensureLogoPickerRegistered();
