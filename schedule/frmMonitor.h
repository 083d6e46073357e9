#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QTimer;

// The monitor window: a live copy of the output picture, the output's two VU bars and the
// program's own memory use, small and on top beside the console.
class frmMonitor : public QWidget {
    Q_OBJECT

public:
    frmMonitor();

    QWidget *Picture1;
    // The coloured bars and the covers that hide their unlit top part.
    std::array<QWidget *, 1> picVUBARL {};
    std::array<QWidget *, 1> picVUBARR {};
    std::array<QWidget *, 1> picVUBARDL {};
    std::array<QWidget *, 1> picVUBARDR {};
    QWidget *Picture2;
    QLabel *lblRAM;
    QTimer *Timer1;
    QTimer *TimerRam;

    int16_t MeterHeight = 200;
    int16_t MonitorZoomed = 0;

    // The output peak levels, 0 to 100; by default the output window's player's.
    std::function<void(int &left, int &right)> audioLevels;

    // The console's "Monitor": the window shown (loaded first when needed), then the output's
    // composed frames copied into Picture1.
    static frmMonitor *ShowFromConsole();

public slots:
    void Form_Load();
    void Form_Unload();
    void Timer1_Timer();
    void TimerRam_Timer();
    void Picture1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void resizeTwips(int width, int height);
    void layOut();
};
