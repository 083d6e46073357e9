#pragma once

#include "playout/playout_ports.h"

#include <QObject>
#include <QStringList>

#include <array>

class QLabel;
class QTimer;
class QWidget;

// The two emergency news lines: boxes of the output window itself raised over the player, each
// showing the first two lines of its text file in one label. They are windows, not layers, so
// they are not in the composed frame.
class EmergencyLines : public QObject {
    Q_OBJECT

public:
    // firstBarHeight: the first news bar's height, which line 2's box starts under.
    EmergencyLines(QWidget &window, int firstBarHeight);

    // FlashNewsBox(4) and FlashNewsBox(5), their labels NewsMessage(4) and NewsMessage(5), and the
    // part labels mpart(0) to mpart(3), two per line.
    std::array<QWidget *, 2> FlashNewsBox {};
    std::array<QLabel *, 2> NewsMessage {};
    std::array<QLabel *, 4> mpart {};
    // tmrFlashNews(4) and tmrFlashNews(5), 20 ms, doing nothing.
    std::array<QTimer *, 2> tmrFlashNews {};

    // Index 0 loads news1.txt into line 1, index 1 news2.txt into line 2; any index copies the
    // labels' fonts.
    void LoadEmergencyLine(int index);
    // The boxes back at their left edge.
    void placeNewsBoxes();
    // Line 0 or 1 shown, its timer running.
    void showEmergencyLine(int n);
    // Each shown box as high as 1.2 of its label, stacked from NEWSLINEBOXTOP.
    void stackEmergencyLines(bool line1, bool line2);
};
