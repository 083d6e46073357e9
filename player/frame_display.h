#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
class QRegion;
class QWindow;

namespace pexorin {

class X11FrameOutput;

// The output's window: shows the newest output frame. Used on the user-interface thread only;
// the output hands frames over by posted calls.
class FrameDisplay : public QWidget {
    Q_OBJECT

public:
    explicit FrameDisplay(QWidget *parent = nullptr);
    ~FrameDisplay() override;

    // Keeps the frame (sharing its memory) and repaints: only inside changed when it is given
    // (the frame differs from the one shown before only there), otherwise the whole window.
    void showFrame(const QImage &frame, const QRegion &changed = QRegion());
    QImage currentFrame() const;
    // Frames the display server took straight from the frame memory.
    int64_t framesPutByServer() const;
    // Told the size the window shows frames at whenever it changes: an empty size while the
    // window is hidden, and when it goes.
    void setShownSizeHook(std::function<void(QSize)> hook);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void tellShownSize();
    // Copies the frame's rows of region straight into the picture painter draws on, when it
    // can; false when the painter must draw the frame.
    bool copyStraight(QPainter &painter, const QRegion &region);
    // Has the display server put the frame's part inside region (window coordinates) on the
    // window, outside what widgets above it cover; false when the frame must be painted.
    bool putThroughServer(const QRegion &region);
    // Follows the exposures of the window the server puts frames on.
    void watchExposures(QWidget *host);

    QImage m_frame;
    std::unique_ptr<X11FrameOutput> m_server;
    int64_t m_serverFrames = 0;
    // The server put the last frame shown whole, or its changes over one it put whole: the window
    // holds that frame outside what widgets above it cover.
    bool m_serverShowsFrame = false;
    std::function<void(QSize)> m_shownSizeHook;
    QPointer<QWindow> m_exposed;
};

} // namespace pexorin
