#pragma once

#include <QVariant>
#include <QWidget>

#include <array>
#include <memory>

class Pexor;
class Chanlogo;
class Playout;
class PexorPlayer;
class OutputGraphics;
class LiveSide;
class FillerListLink;
class WorkingWindowLink;
class OverlayVisibility;
class OperatorKeys;
class PlayReports;
class PollResult;
class ScheduledShutdown;
class TelephoneControl;
class VerticalBanner;
class QLineEdit;
class QTimer;
namespace platform {
class ShockwaveFlash;
}

// The output window: the output player with every on-air layer, and the playout that runs the
// session. It owns its controls; the playout, the overlays' hide and show, the live side, the
// telephone, the operator keys and the poll live in their own objects. Each part that answers
// procedures or values other windows reach by name is one of its procedure providers.
class frmPlay : public QWidget {
    Q_OBJECT
    // The output player, as the windows that call it by name find it.
    Q_PROPERTY(QObject *Pexor1 READ outputPlayer)

public:
    frmPlay();
    ~frmPlay() override;

    Pexor *Pexor1;
    Pexor *PexorMP3;
    QObject *outputPlayer() const;
    // The channel-logo control above the player's window; empty, never part of the output frame.
    Chanlogo *Chanlive;

    // Makes the on-air graphics when the window is built; the overlays library sets it.
    using GraphicsFactory = std::unique_ptr<OutputGraphics> (*)(frmPlay &window, Playout &playout);
    static GraphicsFactory &graphicsFactory();

    Playout &playout() { return *m_playout; }
    OverlayVisibility &overlays() { return *m_overlays; }
    OperatorKeys &keys() { return *m_keys; }
    OutputGraphics &graphics() { return *m_graphics; }
    LiveSide &live() { return *m_live; }

    // Advertisement play reports: the report timer and the hidden box of the last reply.
    PlayReports &reports() { return *m_reports; }
    QLineEdit *txtadlog;
    // The minute check of the scheduled shutdown and program end.
    ScheduledShutdown &shutdown() { return *m_shutdown; }
    // Telephone remote control: the line, the call and its panel PICtapi.
    TelephoneControl &telephone() { return *m_telephone; }

    // Starts the scroll engine once when it fires (the time-based playout enables it).
    QTimer *tmrForScrollStart;

    // The vertical banner of the video squeeze: picbanner, shockSWFBanner and tmrSWFVA; a
    // procedure provider.
    VerticalBanner &banner() { return *m_banner; }
    // The Now box's text, whose size the movie name gives its layer when the layout moves it.
    QWidget *PicMovieName = nullptr;
    // The poll result request, its 15-second timer and the hidden box of its last reply.
    QTimer *tmrPOLL = nullptr;
    PollResult &poll() { return *m_poll; }
    QLineEdit *Text1 = nullptr;

public slots:
    void Form_Load();
    // The stop sequence, once, whether the window is unloaded, closed or destroyed.
    void Form_Unload();
    void Form_KeyPress(int) { }
    void SetMoviePositionS();
    void ShowMouse() { }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetContainerZOrder();
    void runLoadStep(int step, const std::function<void()> &action);
    void buildConsoleGraphics();

    std::unique_ptr<PexorPlayer> m_output;
    std::unique_ptr<PexorPlayer> m_music;
    std::unique_ptr<OutputGraphics> m_graphics;
    std::unique_ptr<LiveSide> m_live;
    std::unique_ptr<VerticalBanner> m_banner;
    std::unique_ptr<PlayReports> m_reports;
    std::unique_ptr<PollResult> m_poll;
    std::unique_ptr<ScheduledShutdown> m_shutdown;
    std::unique_ptr<FillerListLink> m_fillerList;
    std::unique_ptr<TelephoneControl> m_telephone;
    std::unique_ptr<WorkingWindowLink> m_working;
    std::unique_ptr<Playout> m_playout;
    std::unique_ptr<OverlayVisibility> m_overlays;
    std::unique_ptr<OperatorKeys> m_keys;
    bool m_unloaded = false;
    // The player's sink for skipped files before this window's.
    std::function<void(const QString &)> m_previousSkippedFileSink;
};
