#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

// A picture box of the colour picker in pixel scale: a back colour, a picture and what is drawn
// over them, kept in one image ("auto-redraw"). Setting the back colour or the picture clears
// the drawing; clearing the drawing keeps the picture.
class PickerBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int BackColor READ BackColor WRITE setBackColor)

public:
    explicit PickerBox(QWidget *parent, int border = 0);

    int32_t BackColor() const;
    void setBackColor(int32_t colour);
    void setPicture(const QImage &picture);
    void Cls();
    QImage &canvas() { return m_canvas; }
    QSize innerSize() const;
    // The colour shown at a point of the widget, -1 outside the inner area.
    int32_t colourAt(const QPoint &widgetPos) const;

signals:
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void moved(const QPoint &pos);
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_border;
    QImage m_picture;
    QImage m_canvas;
};
