#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

class frmMovieData;
class Pexor;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

// The console's "Live Video" tab: the four live inputs and their settings, and a file of the
// media browser played over the live picture (full frame or in the picture-in-picture window),
// with its muted preview and progress bar.
class LiveVideoPanel : public QObject {
    Q_OBJECT

public:
    LiveVideoPanel(frmMovieData &window, QWidget *panel);

    std::array<QPushButton *, 4> cmdInputSet {};
    QPushButton *cmdLiveSettings;
    QPushButton *cmdLoadVideoDuringLive;
    QPushButton *cmdStopVideoDuringLive;
    QCheckBox *chkADPIP;
    QWidget *picProgbarContainer;
    QWidget *picProgressBar;
    QTimer *Timer3Ad;
    Pexor *Pexor1Live;
    QLabel *picPlayStop;
    // The file taken by Load, its category, and the bar's pixels per second.
    QString LiveOverlayVideoFile;
    int16_t OverLiveCategory = 0;
    double LiveVideoProgressStep = 0;
    // Width of the progress bar, kept exact between ticks.
    double progressWidth = 0;

public slots:
    void cmdStart_Click(int input); // 1 to 4
    void cmdInputSet_Click(int input); // 1 to 4
    void cmdLiveSettings_Click();
    void cmdPIP_Click();
    void cmdLoadVideoDuringLive_Click();
    void cmdPlayVideoDuringLive_Click();
    void cmdStopVideoDuringLive_Click();
    void picPlayStop_MouseUp(int x);
    void Timer3Ad_Timer();

public:
    // The media browser's double-click while the live view shows: false when it does not.
    bool openOnLiveView(const QString &file);
    void PrepareLiveVideo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openSettings(int input, bool setLinksTab);

    frmMovieData &w;
};
