#pragma once

#include <QObject>
#include <QString>

#include <functional>

class FileListBox;
class OutputWindowPort;
class Pexor;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class frmMovieData;

// The console's playback controls: the buttons that hand operator keys to the output window,
// the playing progress and clock, the resume-point reset, the alignment to the clock, the
// extension of a live or blank item, the filler random list and the MP3 preview panel. The
// controls they need are made here, by name, on the working window.
class PlaybackControls : public QObject {
    Q_OBJECT

public:
    PlaybackControls(frmMovieData &window, OutputWindowPort &output);

    QLabel *LBLTIME;
    QLabel *lblTBTime;
    QWidget *PictureShield;
    // Shown while a blank or live item runs.
    QWidget *picLiveStatus;
    QPushButton *cmdResetTimer;
    QPushButton *Command38;
    QTimer *Timer2;
    QTimer *tmrLiveinTB;
    QTimer *tmrBackIn;
    FileListBox *fileMP3;
    Pexor *ActiveMovieMP3;
    QPushButton *Command40;
    QPushButton *Command23;

    void Form_Load();

public slots:
    void cmdPause_Click();
    void cmdNextVideo_Click();
    void cmdRewind1_Click();
    void cmdForward_Click();
    void cmdResetTimer_Click();
    void Command29_Click();
    void GA11();
    void Command38_Click();
    void GoaheadEX(const QString &extmin);
    void cmdRandomFillers_Click();
    void PictureShield_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void fileMP3_Click();
    void Command40_Click();
    void Command23_Click();

public:
    // The output window's alignment of the running playlist when the window is not loaded.
    std::function<void()> alignWithoutOutput;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmMovieData &w;
    OutputWindowPort &out;
    QString m_mp3File;
    bool m_mp3Running = false;
};
