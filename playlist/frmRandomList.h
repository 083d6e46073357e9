#pragma once

#include <QWidget>

class Pexor;
class QLabel;
class QListWidget;
class QPushButton;

// The filler random list: the filler files in the order the session plays them, a new order on
// request, and a decoder check of an entry. The media browser's all-formats view shows its
// sample files in the same window.
class frmRandomList : public QWidget {
    Q_OBJECT

public:
    frmRandomList();

    QListWidget *List1;
    QPushButton *cmdRandomize;
    QPushButton *Command1; // OK
    QLabel *Label2;
    QLabel *Label1;
    Pexor *Pexor1; // a probe: it never shows its output

    // The folder of the filler order's names, which are listed without it.
    QString FillerFolder;

public slots:
    // The play loop's order (names in folder); the window is not shown by this.
    void showOrder(const QStringList &names, const QString &folder);
    // The console's Random button: the filler list with its caption and Randomize button back.
    void showAsFillerList();
    // The media browser's all-formats view: full paths, no Randomize.
    void showAllFormats(const QStringList &paths);
    void Command1_Click();
    void cmdRandomize_Click();
    void List1_DblClick();
};
