#include "core/window_hooks.h"

#include "platform/back_color.h"
#include "platform/handles.h"
#include "platform/units.h"
#include "platform/windows.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include <optional>

namespace {

// The program icon in its three sizes: a blue square with a white K.
QIcon programIcon()
{
    QIcon icon;
    for (const int side : {16, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(24, 80, 170));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, side, side), side / 8.0, side / 8.0);
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(side * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("K"));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The hooked window paints its own face colours in the solid colour; what it draws in other
// colours (captions, borders) stays.
void applySolidColour(QWidget *widget)
{
    if (widget->property("Hooked").toInt() == 0 || widget->property("MyStyle").toInt() != 0)
        return;
    const QColor colour = platform::fromWinColor(widget->property("MySolidColor").toUInt());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Mouse-key flags of the wheel message's first parameter.
int32_t wheelKeys(const QWheelEvent *wheel)
{
    int32_t keys = 0;
    const Qt::MouseButtons buttons = wheel->buttons();
    const Qt::KeyboardModifiers modifiers = wheel->modifiers();
    if (buttons & Qt::LeftButton)
        keys |= 0x01;
    if (buttons & Qt::RightButton)
        keys |= 0x02;
    if (modifiers & Qt::ShiftModifier)
        keys |= 0x04;
    if (modifiers & Qt::ControlModifier)
        keys |= 0x08;
    if (buttons & Qt::MiddleButton)
        keys |= 0x10;
    if (buttons & Qt::BackButton)
        keys |= 0x20;
    if (buttons & Qt::ForwardButton)
        keys |= 0x40;
    return keys;
}

// Watches the whole application, because a wheel turn reaches the control under the mouse
// first and the window only if the control leaves it.
class WheelHookFilter : public QObject {
public:
    QPointer<QWidget> form;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || !form)
            return false;
        auto *target = qobject_cast<QWidget *>(watched);
        if (!target || (target != form && !form->isAncestorOf(target)))
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        // A sideways wheel is another message, not hooked.
        if (wheel->angleDelta().y() == 0)
            return false;
        // One turn reaches several widgets of the window: passed on to the parents as copies, and
        // handed on by a grid to its scroll bar. The window hears of each turn once.
        const Turn turn{event, wheel->timestamp(), wheel->globalPosition(), wheel->angleDelta()};
        if (m_lastTurn && m_lastTurn->sameAs(turn))
            return false;
        m_lastTurn = turn;
        const QPoint global = wheel->globalPosition().toPoint();
        const int32_t rotation = qBound(-32768, wheel->angleDelta().y(), 32767);
        const int32_t x = global.x() & 0xFFFF;
        const int32_t y = int16_t(global.y() & 0xFFFF);
        platform::windows::callOn(form, QStringLiteral("MouseWheel"),
                                  {wheelKeys(wheel), rotation, x, y});
        return false;
    }

private:
    struct Turn {
        const QEvent *event;
        quint64 timestamp;
        QPointF global;
        QPoint delta;
        // Real turns carry their own time stamps; made-up ones are the same turn only as the
        // same event.
        bool sameAs(const Turn &o) const
        {
            return timestamp == o.timestamp && global == o.global && delta == o.delta
                   && (timestamp != 0 || event == o.event);
        }
    };
    std::optional<Turn> m_lastTurn;
};

WheelHookFilter *&wheelHook()
{
    static WheelHookFilter *hook = nullptr;
    return hook;
}

} // namespace

void SetIcon(uint32_t hWnd, const QString &iconName, bool setTopOwner)
{
    // Resource names match without regard to case.
    if (iconName.compare(QLatin1String("AAA"), Qt::CaseInsensitive) != 0)
        return;
    QWidget *widget = platform::handles::window(hWnd);
    if (!widget)
        return;
    const QIcon icon = programIcon();
    if (setTopOwner) {
        QWidget *top = widget;
        while (top->parentWidget())
            top = top->parentWidget();
        top->setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
    }
    widget->setWindowIcon(icon);
}

void SetPaintStyle(uint32_t hWnd, int32_t style)
{
    if (QWidget *widget = platform::handles::window(hWnd))
        widget->setProperty("MyStyle", style);
}

void SetSolidColor(uint32_t hWnd, int32_t colour)
{
    QWidget *widget = platform::handles::window(hWnd);
    if (!widget)
        return;
    uint32_t value = uint32_t(colour);
    if (value & 0x80000000u)
        value = platform::toWinColor(platform::systemColor(int(value & 0xFFFFu)));
    widget->setProperty("MySolidColor", value);
    applySolidColour(widget);
}

void HookPaint(uint32_t hWnd)
{
    QWidget *widget = platform::handles::window(hWnd);
    if (!widget || widget->property("Hooked").toInt() != 0)
        return;
    widget->setProperty("Hooked", -1);
    applySolidColour(widget);
}

void WheelHook(QWidget *frm)
{
    if (wheelHook())
        WheelUnHook();
    if (!frm || !qApp)
        return;
    auto *hook = new WheelHookFilter;
    hook->form = frm;
    wheelHook() = hook;
    qApp->installEventFilter(hook);
}

void WheelUnHook()
{
    WheelHookFilter *hook = wheelHook();
    if (!hook)
        return;
    wheelHook() = nullptr;
    if (qApp)
        qApp->removeEventFilter(hook);
    // The window's MouseWheel may itself unhook, from inside the filter.
    hook->deleteLater();
}
