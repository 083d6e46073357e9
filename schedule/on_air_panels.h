#pragma once

#include <QObject>

#include <memory>

class BackInCountdown;
class MagicBars;
class QPushButton;
class QTimer;
class VideoSqueeze;
class frmMovieData;

// The working window's panels around the output: the monitor, the shortcut panel, the record,
// stream and remote-line buttons. Their buttons are the window's, but for Record, made here.
class OnAirPanels : public QObject {
    Q_OBJECT

public:
    // backInTimer: the playback controls' tmrBackIn, which the back-in countdown runs on.
    OnAirPanels(frmMovieData &window, QTimer &backInTimer);
    ~OnAirPanels() override;

    // The window's load: the banner list, the magic bars at their tops, and the shortcut panel
    // placed, hidden.
    void Form_Load();

    void cmdMonitor_Click();
    // Record, Stream and Connect act on the running output.
    void cmdRecord_Click();
    void cmdStream_Click();
    void cmdConnectRemote_Click();

    // Shown only by the editions that record.
    QPushButton *cmdRecord;
    static constexpr const char *kRecordingFile = "c:\\Demo.avi";

    BackInCountdown &backIn() { return *m_backIn; }
    VideoSqueeze &squeeze() { return *m_squeeze; }
    MagicBars &magicBars() { return *m_magicBars; }

private:
    frmMovieData &w;
    std::unique_ptr<BackInCountdown> m_backIn;
    std::unique_ptr<VideoSqueeze> m_squeeze;
    std::unique_ptr<MagicBars> m_magicBars;
};
