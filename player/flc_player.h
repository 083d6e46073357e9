#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

// The FLC animation control: plays an FLC/FLI file (GStreamer's flxdec) into its own window,
// frame by frame at the file's speed, raising StartAnimation at the first frame shown and
// EndAnimation once when the animation has played through (or cannot play).
class FlcPlayer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(int StartFrame READ StartFrame WRITE setStartFrame)
    Q_PROPERTY(int PlayState READ PlayState WRITE setPlayState)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)

public:
    explicit FlcPlayer(QWidget *parent = nullptr);
    ~FlcPlayer() override;

    // A stored path; a new name stops what plays.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &storedPath);
    // Frames before this one (from 1) are not shown.
    int StartFrame() const { return m_startFrame; }
    void setStartFrame(int frame) { m_startFrame = frame; }
    // 1 plays from StartFrame, 0 stops; the last frame shown stays.
    int PlayState() const { return m_playState; }
    void setPlayState(int state);
    // True: the frames fill the control; false: they show at their own size at the top left.
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);

    // Why the file at the stored path is not handed to the decoder: "is missing or does not
    // read" (no FLC header), "is damaged: ..." (a frame or a palette that runs past what holds
    // it); empty when it may play. A file that fails ends at once without starting.
    static QString fileFault(const QString &storedPath);

    // The frame shown, at the file's size; null before the first.
    QImage currentFrame() const { return m_frame; }
    // Number (from 1) of the frame shown, 0 before the first.
    int frameNumber() const { return m_frameNumber; }

signals:
    void StartAnimation();
    void EndAnimation();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Run;
    // Streaming-thread callbacks: they hand their work to the control's thread.
    static int onSample(void *sink, void *run);
    static void onEos(void *sink, void *run);
    static int onBusMessage(void *bus, void *message, void *run);
    void stop();
    void showFrame(int generation, int number, const QImage &frame);
    void finish(int generation);

    QString m_fileName;
    int m_startFrame = 1;
    int m_playState = 0;
    bool m_stretch = false;
    QImage m_frame;
    int m_frameNumber = 0;
    bool m_started = false;
    bool m_ended = false;
    int m_generation = 0;
    std::unique_ptr<Run> m_run;
};
