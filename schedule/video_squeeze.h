#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

class FileListBox;
class QPushButton;
class QTimer;
class frmMovieData;

// The video squeeze for L-band advertisements: the programme video moves, in small steps, into
// the squeezed rectangle and a full-frame vertical banner from the data folder's verticalads
// folder is laid over it with its pure red keyed out; the restore takes it back. The steps are
// paced on a timer: a squeeze or restore takes about a second, a fade one call a tick, and
// whatever asks meanwhile runs after it.
class VideoSqueeze : public QObject {
    Q_OBJECT

public:
    explicit VideoSqueeze(frmMovieData &window);

    // Controls made here on the working window.
    FileListBox *fileVbanners;
    QPushButton *cmdCompressVideo;
    QTimer *tmrTBVertAdsDur;
    // Paces the animations.
    QTimer *tmrSqueezeStep;

    int16_t BannerIndex = 0;
    QString CurrentBanner;
    struct Rect {
        int32_t X = 0, Y = 0, W = 0, H = 0;
        bool operator==(const Rect &) const = default;
    };
    Rect SqueezeRect;
    struct Steps {
        double left = 0, top = 0, width = 0, height = 0;
    };
    Steps SqueezeSteps;
    int16_t VertAdElapsed = 0;
    int16_t VertAdDuration = 0;

    static constexpr int kStepMilliseconds = 20;
    static constexpr int kAnimationMilliseconds = 1000;

    // Milliseconds of a steady clock; tests drive it.
    std::function<int64_t()> clock;

    // The window's load: the banner list of the verticalads folder.
    void Form_Load();

    // True when the squeeze started now (it may still be moving); false when a guard stopped it
    // or it waits behind a running animation.
public slots:
    bool ContractVideo();
    void ExpandVideo();
    void cmdCompressVideo_Click();
    void ContractVideoScheduled(const QString &fname, int16_t Durn);
    void ExpandVideoScheduled();
    void tmrTBVertAdsDur_Timer();

    // One tick of the running animation: every step due by now, or one fade call.
    void tmrSqueezeStep_Timer();

public:
    bool animating() const { return !m_phases.empty(); }

private:
    using Phase = std::function<bool()>; // true when done
    bool blocked();
    bool bannersEmpty();
    void enqueue(std::function<void()> operation);
    void startPhases(std::deque<Phase> phases);
    Phase moveVideo(bool squeeze);
    Phase fade(bool in);
    void afterSqueeze(const QString &kind);
    void afterRestore();

    frmMovieData &w;
    std::deque<Phase> m_phases;
    std::deque<std::function<void()>> m_waiting;
    int64_t m_phaseStart = 0;
    int m_stepsDone = 0;
};
