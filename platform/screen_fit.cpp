#include "platform/screen_fit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMargins>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace platform::windows {

namespace {

// Scrolls a window's content without taking anything from the window: the window's own keys
// still reach it, and it grows with its content as far as the screen allows.
class ContentArea : public QScrollArea {
public:
    explicit ContentArea(QWidget *parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override
    {
        const QWidget *content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        QSize hint = content->sizeHint().expandedTo(content->minimumSize());
        return hint.boundedTo(m_room);
    }

    QSize minimumSizeHint() const override
    {
        const QWidget *content = widget();
        if (!content)
            return QScrollArea::minimumSizeHint();
        return content->minimumSizeHint().expandedTo(content->minimumSize()).boundedTo(m_room);
    }

    void setRoom(const QSize &room)
    {
        m_room = room;
        updateGeometry();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override { event->ignore(); }

    // A control disabled while it has the focus hands the focus on: that scrolls nothing away
    // from the operator, only Tab brings the next control into view.
    bool focusNextPrevChild(bool next) override
    {
        if (const QWidget *focused = QApplication::focusWidget(); focused && !focused->isEnabled())
            return QWidget::focusNextPrevChild(next);
        return QScrollArea::focusNextPrevChild(next);
    }

    // A label's new text asks for a new layout every time, though the content keeps its size
    // (a clock ticking): the scroll bars are worked out, and the area repainted, only when the
    // content's size hints moved.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest && unchangedContent())
            return true;
        return QScrollArea::event(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The scroll bars are worked out for the content's size as it is now.
        if (watched == widget() && event->type() == QEvent::Resize)
            unchangedContent();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    bool unchangedContent()
    {
        const QWidget *content = widget();
        if (!content)
            return false;
        const QSize hint = content->sizeHint(), least = content->minimumSizeHint();
        const bool same = hint == m_hint && least == m_least;
        m_hint = hint;
        m_least = least;
        return same;
    }

    QSize m_room { QWIDGETSIZE_MAX, QWIDGETSIZE_MAX };
    QSize m_hint, m_least;
};

// A layout of the same kind holding the items of from, which gives them up; nullptr for a kind
// this cannot rebuild, and from keeps its items.
QLayout *takeItems(QLayout *from)
{
    if (auto *box = qobject_cast<QBoxLayout *>(from)) {
        auto *copy = new QBoxLayout(box->direction());
        copy->setSpacing(box->spacing());
        while (box->count() > 0) {
            const int stretch = box->stretch(0);
            QLayoutItem *item = box->takeAt(0);
            if (QLayout *inner = item->layout())
                copy->addLayout(inner, stretch);
            else
                copy->addItem(item);
            copy->setStretch(copy->count() - 1, stretch);
        }
        return copy;
    }
    if (auto *grid = qobject_cast<QGridLayout *>(from)) {
        auto *copy = new QGridLayout;
        copy->setHorizontalSpacing(grid->horizontalSpacing());
        copy->setVerticalSpacing(grid->verticalSpacing());
        copy->setOriginCorner(grid->originCorner());
        for (int r = 0; r < grid->rowCount(); ++r) {
            copy->setRowStretch(r, grid->rowStretch(r));
            copy->setRowMinimumHeight(r, grid->rowMinimumHeight(r));
        }
        for (int c = 0; c < grid->columnCount(); ++c) {
            copy->setColumnStretch(c, grid->columnStretch(c));
            copy->setColumnMinimumWidth(c, grid->columnMinimumWidth(c));
        }
        while (grid->count() > 0) {
            int row = 0, column = 0, rows = 1, columns = 1;
            grid->getItemPosition(0, &row, &column, &rows, &columns);
            QLayoutItem *item = grid->takeAt(0);
            if (QLayout *inner = item->layout())
                copy->addLayout(inner, row, column, rows, columns, item->alignment());
            else
                copy->addItem(item, row, column, rows, columns, item->alignment());
        }
        return copy;
    }
    if (auto *form = qobject_cast<QFormLayout *>(from)) {
        auto *copy = new QFormLayout;
        copy->setHorizontalSpacing(form->horizontalSpacing());
        copy->setVerticalSpacing(form->verticalSpacing());
        copy->setLabelAlignment(form->labelAlignment());
        copy->setFormAlignment(form->formAlignment());
        copy->setFieldGrowthPolicy(form->fieldGrowthPolicy());
        copy->setRowWrapPolicy(form->rowWrapPolicy());
        struct Placed {
            QLayoutItem *item;
            int row;
            QFormLayout::ItemRole role;
        };
        QList<Placed> placed;
        for (int i = 0; i < form->count(); ++i) {
            Placed p { form->itemAt(i), 0, QFormLayout::FieldRole };
            form->getItemPosition(i, &p.row, &p.role);
            placed << p;
        }
        while (form->count() > 0)
            form->takeAt(0);
        std::stable_sort(placed.begin(), placed.end(),
            [](const Placed &a, const Placed &b) { return a.row < b.row; });
        for (const Placed &p : placed) {
            if (QLayout *inner = p.item->layout())
                copy->setLayout(p.row, p.role, inner);
            else
                copy->setItem(p.row, p.role, p.item);
        }
        return copy;
    }
    return nullptr;
}

// What the window system adds around a window's own area; none before it frames the window.
QMargins frameOf(const QWidget *w)
{
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return { inner.left() - outer.left(), inner.top() - outer.top(),
        outer.right() - inner.right(), outer.bottom() - inner.bottom() };
}

QSize extent(const QMargins &frame)
{
    return { frame.left() + frame.right(), frame.top() + frame.bottom() };
}

// The frame the last framed window had; none until one is framed.
QMargins &knownFrame()
{
    static QMargins frame;
    return frame;
}

class ScreenFit : public QObject {
public:
    explicit ScreenFit(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || m_busy)
            return false;
        if (event->type() == QEvent::Hide) {
            m_framed = false;
        } else if (event->type() == QEvent::Show) {
            m_busy = true;
            fit();
            m_busy = false;
        } else if (event->type() == QEvent::Resize && m_window->isVisible() && !m_regrow) {
            // A window that grows while it is open is kept within its screen as well, once the
            // resize is done.
            m_regrow = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_regrow = false;
                    if (!m_window->isVisible())
                        return;
                    m_busy = true;
                    fit(true);
                    m_busy = false;
                },
                Qt::QueuedConnection);
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Paint)
            && m_window->isVisible() && !m_framed && !m_reframe) {
            // The window system frames a window after it is shown: once it has, the window is
            // fitted again for the frame it really has.
            const QMargins frame = frameOf(m_window);
            if (frame.isNull())
                return false;
            m_framed = true;
            knownFrame() = frame;
            // Fitted again even when the frame is the one allowed for: a window placed before it
            // was framed may have gone where it asked its frame to be.
            m_reframe = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_reframe = false;
                    if (!m_window->isVisible())
                        return;
                    m_busy = true;
                    fit();
                    m_busy = false;
                },
                Qt::QueuedConnection);
        } else if (event->type() == QEvent::MouseButtonDblClick && onBareContent(event)) {
            // The window asks which control is under a double-click on its own surface: with the
            // scroll area out of the way it finds none, as before the area was there.
            m_busy = true;
            m_area->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            QCoreApplication::sendEvent(m_window, event);
            m_area->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            m_busy = false;
            return true;
        }
        return false;
    }

private:
    bool onBareContent(QEvent *event) const
    {
        if (!m_area || !m_area->widget())
            return false;
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        QWidget *viewport = m_area->viewport();
        QWidget *content = m_area->widget();
        return viewport->rect().contains(viewport->mapFrom(m_window, at))
            && !content->childAt(content->mapFrom(m_window, at));
    }

    QScreen *screenOf() const
    {
        if (QScreen *s = QGuiApplication::screenAt(m_window->frameGeometry().center()))
            return s;
        if (QScreen *s = m_window->screen())
            return s;
        return QGuiApplication::primaryScreen();
    }

    // tooLargeOnly: only a window grown past its screen or its edge is fitted, not one moved.
    void fit(bool tooLargeOnly = false)
    {
        QWidget *w = m_window;
        if (!w->isWindow() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        const QScreen *screen = screenOf();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        const QRect inner = w->geometry();
        QMargins frame = frameOf(w);
        const bool framed = !frame.isNull();
        // Before the window system has framed a window its frame reads as none: another
        // window's frame tells how much it will add.
        if (framed)
            knownFrame() = frame;
        else if (!(w->windowFlags() & Qt::FramelessWindowHint))
            frame = knownFrame();
        const QSize room = (available.size() - extent(frame)).expandedTo(QSize(1, 1));
        const bool tooLarge = inner.width() > room.width() || inner.height() > room.height();
        // One that grew past the screen's edge where it stands is moved back onto it.
        if (tooLargeOnly && !tooLarge
            && available.contains(QRect(w->pos(), inner.size() + extent(frame))))
            return;
        if (tooLarge && !m_area)
            wrap();
        const QSize before = w->size();
        if (m_area) {
            QSize areaRoom = room;
            if (const QWidget *menu = w->layout() ? w->layout()->menuBar() : nullptr)
                areaRoom.rheight() -= menu->sizeHint().height();
            m_area->setRoom(areaRoom.expandedTo(QSize(1, 1)));
            // The window's least size follows the room now, not when the layout next runs.
            if (QLayout *layout = w->layout())
                layout->activate();
            w->setMaximumSize(m_maximum.boundedTo(room));
            w->resize(w->size().boundedTo(room));
        }
        const QSize size = w->size() + extent(frame);
        const QPoint at = w->pos();
        const int x = std::max(available.left(),
            std::min(at.x(), available.left() + available.width() - size.width()));
        const int y = std::max(available.top(),
            std::min(at.y(), available.top() + available.height() - size.height()));
        if (framed) {
            if (QPoint(x, y) != at)
                w->move(x, y);
        } else if (QPoint(x, y) != at || (w->size() != before && w->testAttribute(Qt::WA_Moved))) {
            // Until the window is framed a move, or a resize after one, places its own area where
            // its frame was asked to be, so the title bar would lie above that place: its own area
            // goes inside the frame it will have. A window never placed is left to the window
            // system.
            w->setGeometry(QRect(QPoint(x + frame.left(), y + frame.top()), w->size()));
        }
    }

    // The window's controls and layout move into a scroll area filling the window.
    void wrap()
    {
        QWidget *w = m_window;
        QLayout *old = w->layout();
        QWidget *menu = old ? old->menuBar() : nullptr;
        QLayout *moved = old ? takeItems(old) : nullptr;
        if (old && !moved)
            return;
        const QSize design = w->size();
        m_maximum = w->maximumSize();
        auto *content = new QWidget;
        QList<QWidget *> controls;
        for (QObject *child : w->children()) {
            auto *c = qobject_cast<QWidget *>(child);
            if (c && !c->isWindow() && c != menu)
                controls << c;
        }
        QMargins margins;
        if (old) {
            margins = old->contentsMargins();
            old->setMenuBar(nullptr);
            delete old;
        }
        for (QWidget *c : controls) {
            const bool hidden = c->isHidden();
            const QRect at = c->geometry();
            c->setParent(content);
            c->setGeometry(at);
            c->setVisible(!hidden);
        }
        if (moved) {
            moved->setContentsMargins(margins);
            content->setLayout(moved);
        } else {
            // Placed by hand: the window's size is the size of its design.
            content->setMinimumSize(design);
        }
        m_area = new ContentArea(w);
        m_area->setWidget(content);
        auto *fill = new QVBoxLayout(w);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->setMenuBar(menu);
        fill->addWidget(m_area);
        w->setMinimumSize(0, 0);
        w->resize(design);
        m_area->show();
    }

    QWidget *m_window;
    ContentArea *m_area = nullptr;
    QSize m_maximum;
    bool m_busy = false;
    bool m_regrow = false;
    bool m_reframe = false;
    bool m_framed = false; // seen framed since it was last shown
};

} // namespace

void keepWithinScreen(QWidget *window)
{
    if (window)
        new ScreenFit(window);
}

void bringIntoView(QWidget *control)
{
    if (!control)
        return;
    QPointer<QWidget> shown(control);
    QMetaObject::invokeMethod(
        control,
        [shown] {
            if (!shown || !shown->isVisible())
                return;
            for (QWidget *p = shown->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
                if (auto *area = dynamic_cast<ContentArea *>(p)) {
                    // The scroll bars as they stand once the window has laid out what changed.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    QWidget *content = area->widget();
                    // What it shows from its top left, not the room a layout stretched it to.
                    const QRect shows(shown->mapTo(content, QPoint(0, 0)),
                        shown->sizeHint().boundedTo(shown->size()));
                    area->ensureVisible(shows.center().x(), shows.center().y(),
                        shows.width() / 2 + 1, shows.height() / 2 + 1);
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

namespace {

// A window shown once under the window manager may still hear its placement after it was taken
// out of its hands: moved anywhere but its place, it goes back there.
class KeptOffScreen : public QObject {
public:
    KeptOffScreen(QWidget *window, const QPoint &place)
        : QObject(window)
        , m_place(place)
    {
        window->installEventFilter(this);
    }
    static KeptOffScreen *of(QWidget *window)
    {
        for (QObject *child : window->children())
            if (auto *kept = dynamic_cast<KeptOffScreen *>(child))
                return kept;
        return nullptr;
    }
    QPoint m_place;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        if ((event->type() == QEvent::Move || event->type() == QEvent::Show)
            && window->pos() != m_place) {
            const QPointer<QWidget> alive = window;
            QMetaObject::invokeMethod(
                this,
                [alive, place = m_place] {
                    if (alive && alive->pos() != place)
                        alive->move(place);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void placeOffScreenAllowed(QWidget *window, const QPoint &place)
{
    const QRect rect(place, window->size());
    bool onAScreen = false;
    for (const QScreen *screen : QGuiApplication::screens())
        onAScreen = onAScreen || screen->geometry().intersects(rect);
    KeptOffScreen *kept = KeptOffScreen::of(window);
    if (onAScreen) {
        delete kept;
    } else if (kept) {
        kept->m_place = place;
    } else {
        new KeptOffScreen(window, place);
    }
    if (window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint) != onAScreen) {
        window->move(place);
        return;
    }
    // A change of the window's flags hides it.
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::X11BypassWindowManagerHint, !onAScreen);
    window->move(place);
    if (shown)
        window->show();
}

} // namespace platform::windows
