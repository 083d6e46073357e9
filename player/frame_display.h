#pragma once

#include <QImage>
#include <QWidget>

namespace pexorin {

// The output's window: shows the newest output frame. Used on the user-interface thread only;
// the output hands frames over by posted calls.
class FrameDisplay : public QWidget {
    Q_OBJECT

public:
    explicit FrameDisplay(QWidget *parent = nullptr);

    // Keeps the frame (sharing its memory) and repaints.
    void showFrame(const QImage &frame);
    QImage currentFrame() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
};

} // namespace pexorin
