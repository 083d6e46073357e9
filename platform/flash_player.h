#pragma once

#include "platform/swf_header.h"
#include "platform/swf_movie.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace platform {

// Stands in for the Flash player control, which does not exist here: it reads the movie's
// header and tags and counts its frames at the declared rate. It paints the movie's background
// (none in WMode "transparent") and its text fields, each showing the variable it is bound to
// or its initial text; variables no field shows are painted as plain lines. Frames count from 1
// to TotalFrames. An unreadable movie is 0 by 0 with one frame.
class ShockwaveFlash : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Movie READ Movie WRITE setMovie)
    Q_PROPERTY(bool Playing READ Playing WRITE setPlaying)
    Q_PROPERTY(bool Loop READ Loop WRITE setLoop)
    Q_PROPERTY(int TotalFrames READ TotalFrames)
    Q_PROPERTY(int CurrentFrame READ CurrentFrame)
    Q_PROPERTY(QString WMode READ WMode WRITE setWMode)
    Q_PROPERTY(int BackgroundColor READ BackgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(bool EmbedMovie READ EmbedMovie WRITE setEmbedMovie)

public:
    explicit ShockwaveFlash(QWidget *parent = nullptr);

    // A stored path (see platform::paths). Loading reads the header, goes to frame 1 and stops.
    QString Movie() const { return m_movie; }
    void setMovie(const QString &storedPath);
    // A movie built in memory; name is what Movie then gives.
    void setMovieData(const QByteArray &bytes, const QString &name);
    const SwfHeader &header() const { return m_data.header; }
    const SwfMovie &movie() const { return m_data; }

    bool Playing() const { return m_timer.isActive(); }
    void setPlaying(bool on);
    bool Loop() const { return m_loop; }
    void setLoop(bool on) { m_loop = on; }
    int TotalFrames() const;
    int CurrentFrame() const { return m_frame; }
    QString WMode() const { return m_wmode; }
    void setWMode(const QString &mode);
    // 0xRRGGBB painted in place of the movie's own background; -1 keeps the movie's.
    int BackgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(int rgb);
    // Kept for the host's saved properties; a movie is always read from its file.
    bool EmbedMovie() const { return m_embedMovie; }
    void setEmbedMovie(bool on) { m_embedMovie = on; }

    // The frame timer's interval in milliseconds, from the declared rate.
    int frameInterval() const { return m_timer.interval(); }
    // The variables in the order they were first set.
    const QList<QPair<QString, QString>> &variables() const { return m_variables; }

public slots:
    void Play();
    void Stop();
    void GotoFrame(int frame); // held to 1 .. TotalFrames
    // Level 0 replaces the movie; movies on other levels are not shown.
    void LoadMovie(int layer, const QString &url);
    // 8: the stage width, 9: its height, in pixels, as text; other properties are empty.
    QString TGetProperty(const QString &target, int property) const;
    void SetVariable(const QString &name, const QString &value);
    QString GetVariable(const QString &name) const;
    // One frame of the timer: on to the next frame (from the last back to 1 when looping). An
    // arrival at the last frame ends a pass: it raises lastFrameReached and the command "end",
    // which no script here can send; without Loop the movie then stops, and a tick while it
    // stands on its last frame is no new pass (a one-frame movie passes at each tick).
    void tick();

signals:
    // What the control paints changed: a movie loaded, a variable, a frame that places
    // something differently, the mode or the colour. A frame that only counts is no change.
    void pictureChanged();
    void lastFrameReached();
    void FSCommand(const QString &command, const QString &args);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void load(const QString &name, const QByteArray &bytes);
    // Shows frame; false when it paints just as the frame shown before.
    bool showFrame(int frame);
    void changed();
    // The value a field shows, when a variable is bound to it.
    const QString *boundValue(const QString &fieldVariable) const;
    void paintTimeline(QPainter &painter, const SwfTimelineSteps &timeline, int frame,
        const QTransform &toWidget, int nesting) const;
    void paintField(QPainter &painter, const SwfField &field, const QTransform &toWidget) const;
    void paintHtml(QPainter &painter, const SwfField &field, const QString &html, const QFont &font,
        const QColor &color, double scale, const QRectF &inner) const;

    QString m_movie;
    SwfMovie m_data;
    QTimer m_timer;
    bool m_loop = true;
    int m_frame = 1;
    QString m_wmode = QStringLiteral("Window");
    int m_backgroundColor = -1;
    bool m_embedMovie = false;
    QList<QPair<QString, QString>> m_variables;
};

} // namespace platform
