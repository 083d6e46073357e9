#pragma once

#include <QStringList>
#include <QWidget>

class FileListBox;
class Pexor;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// Puts many files of one category into the playlist at once: each is opened in the window's
// own player, one a second, only to read its length.
class frmMultiFileSelector : public QWidget {
    Q_OBJECT

public:
    frmMultiFileSelector();

    QComboBox *Combo1;
    FileListBox *File1;
    QListWidget *List1;
    QPushButton *Command1; // Select >>
    QPushButton *Command5; // < Remove
    QPushButton *Command2; // << Remove All
    QPushButton *cmdDone[2]; // Add, Insert
    QPushButton *Command3; // Exit
    QLabel *lblStatus;
    QLabel *Label2;
    QLabel *lblMultiCat;
    Pexor *Pexor1; // a probe: it never shows its output
    QTimer *Timer1;

    QStringList ExtraCategoryPaths;
    QString MultiMode;
    int MultiNextIndex = 0;
    // Files of this run the player could not measure, listed once at the end.
    QStringList SkippedFiles;

    // The row's texts for a file of that length in seconds and category.
    static QStringList multiRow(const QString &name, double duration, const QString &cat,
        const QString &gbars);

public slots:
    void Form_Load();
    void Form_Unload();
    void Combo1_Click();
    void Command1_Click();
    void List1_Click();
    void Command5_Click();
    void Command2_Click();
    void cmdDone_Click(int index);
    void Command3_Click();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void WriteMultiRow(double duration);
    void listChanged();
    bool m_unloaded = false;
};
