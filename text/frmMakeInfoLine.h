#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Names a new info-line message for the message editor: rich text, or a Unicode line.
class frmMakeInfoLine : public QWidget {
    Q_OBJECT

public:
    frmMakeInfoLine();

    QLineEdit *txtName;
    QCheckBox *chkUnicode;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

public slots:
    void chkUnicode_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
};
