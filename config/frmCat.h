#pragma once

#include <QString>
#include <QWidget>

#include <array>

class FileListBox;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The category window: the eight named video categories, the no-scroll, filler and
// spot-advertisement folders of the category file, and the filler-scroll switch.
class frmCat : public QWidget {
    Q_OBJECT

public:
    frmCat();

    QGroupBox *Frame1;
    QLabel *Label1;
    QLabel *Label5;
    std::array<QLabel *, 8> Label4 {};
    std::array<QLineEdit *, 8> TextCat {};
    std::array<QLineEdit *, 10> txtVideoPath {};
    std::array<QPushButton *, 11> cmdSelPath {};
    std::array<QPushButton *, 11> cmdOpenPath {};
    QLabel *Label7;
    QLabel *Label6;
    QLabel *Label2;
    QLineEdit *txtAdPath;
    QCheckBox *chkFillerScrolls;
    std::array<QFrame *, 3> Shape {};
    QPushButton *Command2;
    QPushButton *Command1;
    QPushButton *Command3;
    QLabel *Label3;
    FileListBox *File1;
    QTimer *Timer1;

    // The row of the last "Select" or drop: 0 to 9 the folder rows, 10 the spot-ad row.
    int SelectedRow = 0;

    Q_INVOKABLE QString ExtractFolderNameFromPath(const QString &path) const;

public slots:
    void Form_Load();
    void PathSelected();
    void HideFrmData();
    void cmdSelPath_Click(int row);
    void cmdOpenPath_Click(int row);
    void Command2_Click();
    void Command1_Click();
    void Command3_Click();
    void Timer1_Timer();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tests a stored folder as the window loads: a missing one is reported and its box turns red.
    void testFolder(QLineEdit *box);
    void dropOnto(int row, const QString &folder);
    // The row a value too long for start-up to read back whole is in, or -1.
    QString longValueRow() const;
};
