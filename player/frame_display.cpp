#include "player/frame_display.h"

#include "player/blend.h"
#include "player/x11_frame_output.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

namespace pexorin {

FrameDisplay::FrameDisplay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_server = X11FrameOutput::open();
}

FrameDisplay::~FrameDisplay()
{
    if (m_shownSizeHook)
        m_shownSizeHook(QSize());
}

void FrameDisplay::showFrame(const QImage &frame, const QRegion &changed)
{
    // Changes are told against the frame before, at the same size.
    const bool partial = !changed.isEmpty() && !m_frame.isNull() && frame.size() == m_frame.size()
        && frame.size() == size();
    m_frame = frame;
    if (m_server) {
        if (putThroughServer(partial && m_serverShowsFrame ? changed : QRegion(rect()))) {
            m_serverShowsFrame = true;
            ++m_serverFrames;
            return;
        }
        m_serverShowsFrame = false;
    }
    if (partial)
        update(changed);
    else
        update();
}

QImage FrameDisplay::currentFrame() const
{
    return m_frame;
}

int64_t FrameDisplay::framesPutByServer() const
{
    return m_serverFrames;
}

bool FrameDisplay::putThroughServer(const QRegion &region)
{
    if (m_frame.size() != size() || !isVisible() || devicePixelRatio() != 1.0)
        return false;
    QWidget *host = internalWinId() ? this : nativeParentWidget();
    if (!host || !host->internalWinId())
        return false;
    // Widgets stacked above this one are painted by Qt as before, with the frame under them.
    const QPoint at = mapTo(host, QPoint(0, 0));
    QRegion shown = region.translated(at) & QRect(at, size());
    QRegion covered;
    for (QWidget *child = this; child != host; child = child->parentWidget()) {
        QWidget *parent = child->parentWidget();
        const QPoint parentAt = parent == host ? QPoint(0, 0) : parent->mapTo(host, QPoint(0, 0));
        shown &= QRect(parentAt, parent->size());
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(child) + 1; i < siblings.size(); ++i) {
            auto *sibling = qobject_cast<QWidget *>(siblings[i]);
            if (sibling && !sibling->isWindow() && sibling->isVisible())
                covered += QRect(parentAt + sibling->pos(), sibling->size());
        }
    }
    watchExposures(host);
    covered &= shown;
    if (!m_server->put(m_frame, uint32_t(host->internalWinId()), at, shown - covered))
        return false;
    if (!covered.isEmpty())
        update(covered.translated(-at));
    return true;
}

void FrameDisplay::watchExposures(QWidget *host)
{
    QWindow *window = host->windowHandle();
    if (!window || window == m_exposed)
        return;
    if (m_exposed)
        m_exposed->removeEventFilter(this);
    m_exposed = window;
    window->installEventFilter(this);
}

bool FrameDisplay::eventFilter(QObject *watched, QEvent *event)
{
    // Qt's own picture of the window holds no frame the server put: where a window over it went
    // away Qt would show that stale picture, black, until a whole frame came, which a still
    // picture never brings. The frame is painted there first, and the next one put whole.
    if (watched == m_exposed && event->type() == QEvent::Expose) {
        m_serverShowsFrame = false;
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void FrameDisplay::setShownSizeHook(std::function<void(QSize)> hook)
{
    m_shownSizeHook = std::move(hook);
    tellShownSize();
}

void FrameDisplay::tellShownSize()
{
    if (m_shownSizeHook)
        m_shownSizeHook(isVisible() ? size() : QSize());
}

void FrameDisplay::showEvent(QShowEvent *)
{
    m_serverShowsFrame = false;
    if (m_shownSizeHook)
        m_shownSizeHook(size());
}

void FrameDisplay::hideEvent(QHideEvent *)
{
    m_serverShowsFrame = false;
    if (m_shownSizeHook)
        m_shownSizeHook(QSize());
}

void FrameDisplay::resizeEvent(QResizeEvent *)
{
    m_serverShowsFrame = false;
    tellShownSize();
}

bool FrameDisplay::copyStraight(QPainter &painter, const QRegion &region)
{
    // Only where the painter draws on the window's own picture, unscaled: then the frame's rows
    // go straight into it, past the cache, instead of through the painter's copy.
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto *target = static_cast<QImage *>(device);
    const QTransform placed = painter.deviceTransform();
    if (placed.type() > QTransform::TxTranslate || target->devicePixelRatio() != 1.0
        || !target->isDetached()
        || (target->format() != QImage::Format_RGB32
            && target->format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    const QPoint offset(qRound(placed.dx()), qRound(placed.dy()));
    const int toStride = int(target->bytesPerLine());
    const int fromStride = int(m_frame.bytesPerLine());
    uint8_t *to = target->bits();
    for (const QRect &asked : region) {
        const QRect onTarget = (asked & rect()).translated(offset) & target->rect();
        if (onTarget.isEmpty())
            continue;
        const QRect inFrame = onTarget.translated(-offset);
        blend::streamOpaqueRect(to + ptrdiff_t(onTarget.y()) * toStride + onTarget.x() * 4,
                                toStride,
                                m_frame.constBits() + ptrdiff_t(inFrame.y()) * fromStride
                                    + inFrame.x() * 4,
                                fromStride, inFrame.width(), inFrame.height());
    }
    return true;
}

void FrameDisplay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_frame.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    if (m_frame.size() == size() && m_frame.depth() == 32 && copyStraight(painter, event->region()))
        return;
    // A window shows no alpha: the premultiplied frame is the frame over black, so its bytes
    // are drawn as they are, opaque, which is the painter's plain copy.
    const QImage opaque(m_frame.constBits(), m_frame.width(), m_frame.height(),
        m_frame.bytesPerLine(), QImage::Format_RGB32);
    if (m_frame.size() == size())
        painter.drawImage(QPoint(0, 0), opaque);
    else
        painter.drawImage(rect(), opaque);
}

} // namespace pexorin
