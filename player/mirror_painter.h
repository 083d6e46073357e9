#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>

class QWidget;

namespace pexorin {

// Shows a picture on someone else's window: keeps one picture per window and paints it over the
// window's client area when the window paints. User-interface thread only.
class MirrorPainter : public QObject {
public:
    explicit MirrorPainter(QObject *parent = nullptr);
    ~MirrorPainter() override;

    // Scales the picture to the window's size and asks the window to repaint.
    void show(QWidget *window, const QImage &picture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<QObject *, QImage> m_pictures;
    QHash<QObject *, QPointer<QWidget>> m_windows;
};

} // namespace pexorin
