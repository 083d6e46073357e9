#pragma once

#include <QWidget>

class QFrame;
class QLabel;

// The "Loading" notice shown while a window does a long piece of work.
class frmLoading : public QWidget {
    Q_OBJECT

public:
    frmLoading();

    // 1 lets a click dismiss the notice.
    int CanStop = 0;

    QLabel *Image1;
    QFrame *Frame1;
    QLabel *lblNotice;

public slots:
    void Form_Load();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
