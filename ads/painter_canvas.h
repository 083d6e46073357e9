#pragma once

#include <QImage>
#include <QWidget>

// The painter's canvas: a retained picture that survives covering, shown without a frame, so
// its inner and outer sizes are one. What it holds is what a save writes.
class PainterCanvas : public QWidget {
    Q_OBJECT

public:
    explicit PainterCanvas(QWidget *parent = nullptr);

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }

    // A new size keeps what is drawn in the part both sizes share; a part it adds is black
    // until the next redraw.
    void setCanvasSize(QSize size);
    // A picture becomes the canvas, which takes its size.
    void setPicture(const QImage &picture);

signals:
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};
