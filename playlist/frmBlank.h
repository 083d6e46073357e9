#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The length of a BLANK or LIVE item in hours and minutes; OK hands the item to the working
// window's Add and Insert.
class frmBlank : public QWidget {
    Q_OBJECT

public:
    frmBlank();

    QLineEdit *txtHrs;
    QLineEdit *txtMins;
    QLineEdit *txtSecs; // hidden, "00"
    QLabel *lblSecs;
    QLineEdit *txtTotal;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    // "HH:MM Hrs" of Label7: each box at least two digits, an empty box empty.
    static QString hoursAndMinutes(const QString &hours, const QString &minutes);

public slots:
    void Form_Load();
    void txtHrs_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
