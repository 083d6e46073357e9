#pragma once

#include <QWidget>

class QToolButton;

// An up-down pair of arrow buttons; each press raises its own event.
class UpDownControl : public QWidget {
    Q_OBJECT

public:
    explicit UpDownControl(QWidget *parent = nullptr);

    QToolButton *upButton;
    QToolButton *downButton;

signals:
    void UpClick();
    void DownClick();
};
