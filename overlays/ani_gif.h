#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QTimer>

// The animated-GIF control of the output window: a GIF decoded once when loaded, its frames laid
// on the back colour (keyed out on the layer), shown one after another at their own delays. Each
// new frame raises frameEvent; stopping is the only thing that ends them.
class AniGif : public QObject {
    Q_OBJECT

public:
    explicit AniGif(QObject *parent = nullptr);

    enum class Load { Ok, NotFound, Unreadable };
    // A stored path. A file that cannot be read leaves the control empty and stopped.
    Load load(const QString &storedPath);
    void clear();
    QString fileName() const { return m_file; }

    void setBackColor(const QColor &colour);
    QColor backColor() const { return m_back; }

    void start();
    void stop();
    bool running() const { return m_running; }
    int currentFrame() const { return m_current + 1; } // from 1; 0 when empty
    int frameCount() const { return int(m_frames.size()); }
    // The current frame on the back colour; null when empty.
    QImage picture() const;

    // The animation's next frame, what its timer does while it runs; tests call it instead of
    // waiting.
    void tick();

signals:
    void frameEvent();

private:
    void scheduleNext();

    QString m_file;
    QList<QImage> m_frames;
    QList<int> m_delays;
    int m_current = -1;
    bool m_running = false;
    QColor m_back = Qt::black;
    QTimer m_timer;
};
