#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

class Pexor;
class QLabel;
class QPushButton;
class QTimer;
class ScheduleEditor;

// "Video Point Fine Tuning": shows the movie's frame where an ad break falls, steps the break by
// whole seconds, and on OK writes the moved time into the ad row's time cell.
class frmVideoPoint : public QWidget {
    Q_OBJECT

public:
    frmVideoPoint();

    QLabel *lblfilename; // hidden
    QLabel *lblPoint; // hidden
    QLabel *Label1;
    QLabel *lblPlaytime;
    QPushButton *Command3;
    QPushButton *Command5;
    QPushButton *Command4;
    QPushButton *Command6;
    Pexor *Pexor1;
    QTimer *Timer1;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    // The editor's row of the shown date the window writes into, and what it starts from.
    void openFor(ScheduleEditor &editor, const QString &date, int row, const QString &file,
        int32_t point, const QString &playTime);

public slots:
    void Form_Load();
    void Timer1_Timer();
    void Command3_Click();
    void Command5_Click();
    void Command4_Click();
    void Command6_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showFrameAt(int32_t point);
    void later(int32_t n);
    void earlier(int32_t n);

    // Gone with the working window.
    QPointer<ScheduleEditor> m_editor;
    QString m_date;
    int m_row = -1;
};
