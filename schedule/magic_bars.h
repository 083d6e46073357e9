#pragma once

#include <QObject>

#include <cstdint>

class QLabel;
class QWidget;
class frmMovieData;

// The magic bars' preview on the console's panel Picture2: the operator drags the two bars to
// their places (press, move and release on the panel), resets and saves them; a save lays the
// bars on the output again when they are shown there.
class MagicBars : public QObject {
    Q_OBJECT

public:
    explicit MagicBars(frmMovieData &window);

    QLabel *picMagicBar;
    QLabel *picMagicBar2;
    QLabel *Command6; // save
    QLabel *Command14; // reset
    // Vertical grab point inside the dragged bar.
    int16_t DragOffsetY = 0;

    static constexpr int kBarHeight = 40;

    // The window's load: the bars at the saved tops.
    void Form_Load();
    void Command6_Click();
    void Command14_Click();
    // The panel's drop: the preview player back, the bar at Y less the grab point, Left 0.
    void Picture2_DragDrop(QWidget *source, int X, int Y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The bars as wide as the panel, shown while the station shows magic bars.
    void followPanel();

    frmMovieData &w;
    QWidget *m_dragged = nullptr;
};
