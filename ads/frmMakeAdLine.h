#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Asks the name and the text format of a new ad, then prepares the designer for it through the
// group builder.
class frmMakeAdLine : public QWidget {
    Q_OBJECT

public:
    frmMakeAdLine();

    QRadioButton *optRTF, *optUTF;
    QLineEdit *txtName;
    QPushButton *Command1, *Command2;

public slots:
    void Form_Load();
    void Command1_Click(); // OK
    void Command2_Click(); // Cancel
};
