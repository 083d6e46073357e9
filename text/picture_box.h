#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>

// A picture box in pixels: a persistent image as large as the box, cleared in its BackColor,
// that drawing goes into and that the box shows.
class PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int BackColor READ BackColor WRITE setBackColor)

public:
    explicit PictureBox(QWidget *parent = nullptr);

    int32_t BackColor() const { return m_backColor; }
    // Clears the picture in the new colour, as a picture box's drawing does.
    void setBackColor(int32_t color);
    void Cls();

    int ScaleWidth() const { return width(); }
    int ScaleHeight() const { return height(); }
    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }
    // Shows a loaded picture; the box keeps its size.
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int32_t m_backColor = 0xFFFFFF;
    QImage m_image;
};
