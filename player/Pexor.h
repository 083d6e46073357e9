#pragma once

#include <QWidget>

// The player and compositor control: plays media and composes every overlay layer into the
// output frame. One instance lives on each window that needs a player.
class Pexor : public QWidget {
    Q_OBJECT

public:
    explicit Pexor(QWidget *parent = nullptr);
    ~Pexor() override;

    // The media framework the control plays through, as "GStreamer x.y.z".
    static QString mediaFrameworkVersion();

protected:
    void paintEvent(QPaintEvent *event) override;
};
