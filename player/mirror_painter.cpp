/*
 * Shows copies of a picture in widgets that know nothing of it, by filtering their paint events.
 * The show method stores a copy at the widget's size and asks for a repaint; eventFilter then
 * draws it in place of the widget's own painting.
 */
#include "player/mirror_painter.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace pexorin {

MirrorPainter::MirrorPainter(QObject *parent) : QObject(parent) {}

MirrorPainter::~MirrorPainter()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows)) {
        if (window)
            window->removeEventFilter(this);
    }
}

void MirrorPainter::show(QWidget *window, const QImage &picture)
{
    if (!window || picture.isNull())
        return;
    const QSize size = window->size();
    if (size.isEmpty())
        return;
    if (!m_windows.contains(window)) {
        m_windows.insert(window, window);
        window->installEventFilter(this);
        // Entries are keyed by address, so they go with the widget; otherwise a new one at that
        // address would be taken for known and get no filter.
        connect(window, &QObject::destroyed, this, [this](QObject *gone) {
            m_windows.remove(gone);
            m_pictures.remove(gone);
        });
    }
    // Own pixels either way: the caller reuses its buffer for the next frame.
    m_pictures.insert(window, picture.size() == size
                                  ? picture.copy()
                                  : picture.scaled(size, Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation));
    window->update();
}

bool MirrorPainter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        const auto it = m_pictures.constFind(watched);
        if (it != m_pictures.constEnd()) {
            auto *window = static_cast<QWidget *>(watched);
            QPainter painter(window);
            // After a resize the stored picture is stretched until the next show.
            painter.drawImage(window->rect(), *it);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pexorin
