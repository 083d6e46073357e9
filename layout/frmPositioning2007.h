#pragma once

#include "layout/screen_layout.h"

#include <QPoint>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QRubberBand;

// The layout editor: every overlay component of the output screen as a box on a canvas of half
// the output frame's size. The value labels are its model: a save writes them, whatever the
// boxes show.
class frmPositioning2007 : public QWidget {
    Q_OBJECT

public:
    frmPositioning2007();
    ~frmPositioning2007() override;

    QLabel *Picture1;
    std::array<QLabel *, kLayoutComponents> picComp {};
    std::array<QLabel *, kLayoutComponents> Label1 {};
    std::array<QLabel *, kLayoutComponents> lbltop {};
    std::array<QLabel *, kLayoutComponents> lblLeft {};
    // Only the Movie's (9) and the P-I-P's (11).
    std::array<QLabel *, kLayoutComponents> lblWidth {};
    std::array<QLabel *, kLayoutComponents> lblHeight {};
    QLabel *lblCompNo;
    QLabel *picSD;
    QLabel *picHD;
    QLabel *pichd1080;
    QLabel *picbaby720;
    QLabel *picbaby1080;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QFrame *Line1;
    QFrame *Frame1;
    QFrame *Frame2;
    QPushButton *cmdMoveUp;
    QPushButton *cmdMoveDown;
    QPushButton *cmdMoveLeft;
    QPushButton *cmdMoveRight;
    QPushButton *Command1;
    QPushButton *Command3;
    QPushButton *Command2;
    QPushButton *Command4;
    QPushButton *cmdDefa;
    QPushButton *cmdSave;
    QPushButton *Command5;
    QPushButton *cmdExit;

    const LayoutModel &model() const { return m_model; }
    int selected() const { return m_selected; }

public slots:
    void Form_Load();
    void selectComponent(int i);
    void Label1_Click(int i);
    void cmdMoveUp_Click();
    void cmdMoveDown_Click();
    void cmdMoveLeft_Click();
    void cmdMoveRight_Click();
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();
    void Command4_Click();
    void cmdDefa_Click();
    void cmdSave_Click();
    // "Show Backin Box": save and apply, then the back-in box with a sample count-down on air.
    void ShowBackInPreview();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void moveSelected(double down, double right);
    void growSelected(double wider, double higher);
    void startDrag(int i, QPoint offset);
    void endDrag(QPoint windowPoint);
    void paintBox(int i);
    // Widgets from the model, positions and sizes rounded for display.
    void showModel();

    LayoutModel m_model;
    int m_selected = 0;
    int m_dragged = -1;
    QPoint m_dragOffset;
    QRubberBand *m_outline = nullptr;
    // The boxes' visibility when the drag began, for a drop off the canvas.
    std::array<bool, kLayoutComponents> m_shownBeforeDrag {};
    QLabel *m_movieStill = nullptr;
};
