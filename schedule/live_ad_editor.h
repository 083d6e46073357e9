#pragma once

#include <QObject>

class frmMovieData;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class UpDownControl;

// The console's editor of the live advertisement list: a time "HHMM" and a spot advertisement
// per row, saved to LiveAdList.ref, which the output window reads each second during live.
class LiveAdEditor : public QObject {
    Q_OBJECT

public:
    LiveAdEditor(frmMovieData &window, QWidget *panel);

    QTableWidget *LiveAdlistGrid;
    QLineEdit *txtLiveAdlistTime;
    QPushButton *Command10;
    QPushButton *Command15;
    QPushButton *cmdSaveLiveAdList;
    UpDownControl *UpDown2;

public slots:
    void LoadLiveAdList();
    void Command10_Click();
    void Command15_Click();
    void cmdSaveLiveAdList_Click();
    void UpDown2_DownClick();
    void UpDown2_UpClick();

public:
    // A time the output can match: four digits, 0000 to 2359.
    static bool isPlayableTime(const QString &hhmm);

private:
    void swapRows(int a, int b);

    frmMovieData &w;
};
