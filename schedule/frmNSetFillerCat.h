#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ScheduleEditor;

// "Set Filler Category": writes a filler category's caption and code into the schedule's filler
// track for a number of hours, from the double-clicked slot on.
class frmNSetFillerCat : public QWidget {
    Q_OBJECT

public:
    frmNSetFillerCat();

    QLabel *Label4;
    QComboBox *Combo1;
    QLabel *Label1;
    QLineEdit *Text4;
    QPushButton *Command1;
    QPushButton *Command2;
    int16_t FillerCode = 0;

    // The first row of the editor written, in the date shown now.
    void openFor(ScheduleEditor &editor, const QString &date, int row);

public slots:
    void Form_Load();
    void Combo1_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Gone with the working window.
    QPointer<ScheduleEditor> m_editor;
    QString m_date;
    int m_row = -1;
};
