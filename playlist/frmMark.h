#pragma once

#include <QPointer>
#include <QWidget>

class Pexor;
class QLabel;
class QPushButton;
class SelectionSlider;
class frmMovieData;

// The mark window: chooses in whole seconds the stretch of the file loaded in the working
// window's preview player that a row plays, for a new row (from the media browser) or for the
// grid's current row (OK writes it).
class frmMark : public QWidget {
    Q_OBJECT

public:
    frmMark();
    ~frmMark() override;

    QWidget *PicMIMOPreview;
    SelectionSlider *Slider1;
    QLabel *lblPos;
    QLabel *lblTotal;
    QLabel *lblDurn;
    QLabel *lblMarkIn;
    QLabel *LblMarkOut;
    QPushButton *Command7; // Play
    QPushButton *Command8; // Pause
    QPushButton *Command6; // <<
    QPushButton *Command4; // <
    QPushButton *Command3; // >
    QPushButton *Command5; // >>
    QPushButton *Command1; // Mark In
    QPushButton *Command2; // Mark Out
    QPushButton *cmdAdd;
    QPushButton *cmdins;
    QPushButton *cmdOK;
    QPushButton *Command9; // Exit

    // The openers: the media browser's mark button, and the grid's mark command for a row.
    static frmMark *openForBrowser(frmMovieData &w);
    static frmMark *openForRow(frmMovieData &w, int row);

public slots:
    void Form_Load();
    void Slider1_Change();
    void Slider1_Scroll();
    void SeekPreview(double pos);
    void LockMarkControls();
    void UnlockMarkControls();
    void Command1_Click();
    void Command2_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void cmdAdd_Click();
    void cmdins_Click();
    void cmdOK_Click();
    void Step(int seconds);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    static frmMark *load();
    frmMovieData *working() const;
    Pexor *player() const;

    QPointer<Pexor> m_player;
};
