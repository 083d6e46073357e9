/*
 * Drives the paint and wheel hooks on real widgets. The paint test sets colours before and after
 * hooking, then reads pixels and palettes to see what took effect. The wheel test sends made-up
 * wheel events to two windows and compares what their MouseWheel slots recorded. The wheel hook is
 * shared state that serves one window at a time, so the test releases it before its windows go
 * away.
 */
#include "core/window_hooks.h"

#include "platform/handles.h"
#include "platform/units.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <array>

namespace {

// A window with a grid that records the wheel turns it is told of.
class WheelForm : public QWidget {
    Q_OBJECT
public:
    WheelForm()
    {
        // 200 rows in a height of 150 leave the grid room to scroll, which the wheel test relies
        // on.
        grid = new QTableWidget(200, 2, this);
        grid->setGeometry(0, 0, 200, 150);
        resize(220, 170);
    }
    QTableWidget *grid;
    QList<std::array<int, 4>> turns;

public slots:
    // Being a slot, it can be called through the meta-object by code that does not know this
    // class.
    void MouseWheel(int keys, int rotation, int x, int y) { turns.append({keys, rotation, x, y}); }
};

void turnWheel(QWidget *target, int delta, QPoint global, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButtons buttons = {})
{
    // The local position is fixed at 10, 10 and only the global one varies, so the recorded x and
    // y show which of the two the hook passes on.
    QWheelEvent event(QPointF(10, 10), QPointF(global), QPoint(), QPoint(0, delta), buttons,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(WindowHooks, SolidColourReplacesTheFaceOnly)
{
    const QColor face(212, 211, 206);
    QWidget panel;
    panel.resize(120, 60);
    auto *caption = new QLabel(QStringLiteral("WWWWWWWW"), &panel);
    caption->setStyleSheet(QStringLiteral("color: black;"));
    caption->setGeometry(10, 10, 100, 30);
    const uint32_t handle = platform::handles::windowHandle(&panel);

    SetPaintStyle(handle, 0);
    SetSolidColor(handle, int32_t(platform::toWinColor(face)));
    HookPaint(handle);
    SetSolidColor(handle, int32_t(platform::toWinColor(Qt::red)));
    // A second hook changes nothing; the colour set last shows.
    HookPaint(handle);
    // The property is a flag and not a count: it still reads -1 after two calls.
    EXPECT_EQ(panel.property("Hooked").toInt(), -1);

    const QImage picture = panel.grab().toImage();
    // This point and the next lie outside the caption, which covers x 10 to 109 and y 10 to 39.
    EXPECT_EQ(QColor(picture.pixel(2, 2)), Qt::red);
    EXPECT_EQ(QColor(picture.pixel(115, 55)), Qt::red);
    bool captionDrawn = false;
    // Pure red has a lightness of about 127, so a pixel below 60 can only come from the black
    // text, not from the fill.
    for (int x = 10; x < 110 && !captionDrawn; ++x)
        for (int y = 10; y < 40 && !captionDrawn; ++y)
            captionDrawn = QColor(picture.pixel(x, y)).lightness() < 60;
    EXPECT_TRUE(captionDrawn);

    // A system colour is taken as the palette has it now.
    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("Playlist"));
    const uint32_t tabHandle = platform::handles::windowHandle(&tabs);
    SetPaintStyle(tabHandle, 0);
    // The stored property holds the resolved colour, not the system colour number passed in.
    SetSolidColor(tabHandle, int32_t(0x8000000F));
    EXPECT_EQ(tabs.property("MySolidColor").toUInt(),
              platform::toWinColor(QApplication::palette().color(QPalette::Button)));
    SetSolidColor(tabHandle, int32_t(platform::toWinColor(face)));
    HookPaint(tabHandle);
    EXPECT_EQ(tabs.palette().color(QPalette::Button), face);
    EXPECT_EQ(tabs.palette().color(QPalette::Window), face);
}

TEST(WindowHooks, WheelTurnsReachMouseWheelThenTheGrid)
{
    WheelForm form;
    WheelForm other;
    form.show();
    other.show();
    form.grid->setFocus();
    WheelHook(&form);

    turnWheel(form.grid->viewport(), -120, QPoint(30, 40), Qt::ShiftModifier, Qt::LeftButton);
    // The grid still has the turn towards the operator for itself.
    EXPECT_GT(form.grid->verticalScrollBar()->value(), 0);
    turnWheel(form.grid->viewport(), 120, QPoint(-3, -5), Qt::ControlModifier);
    turnWheel(&form, 240, QPoint(70000, 7));
    turnWheel(other.grid->viewport(), 120, QPoint(1, 1));
    // Shift (4) and the left button (1) add up to 0x05. The x value is kept as an unsigned 16-bit
    // number, so -3 becomes 65533 and 70000 becomes 4464, while y keeps its sign.
    const QList<std::array<int, 4>> expected = {
        {0x05, -120, 30, 40},
        {0x08, 120, 65533, -5},
        {0x00, 240, 70000 & 0xFFFF, 7},
    };
    EXPECT_EQ(form.turns, expected);
    EXPECT_TRUE(other.turns.isEmpty());

    // Hooking the other window leaves the first one alone; unhooking ends it all.
    WheelHook(&other);
    turnWheel(form.grid->viewport(), 120, QPoint(1, 1));
    turnWheel(other.grid->viewport(), 120, QPoint(1, 1));
    // Still the three turns from before: the turn over the first grid is no longer reported once
    // the hook has moved on.
    EXPECT_EQ(form.turns.size(), 3);
    EXPECT_EQ(other.turns.size(), 1);
    WheelUnHook();
    turnWheel(other.grid->viewport(), 120, QPoint(1, 1));
    EXPECT_EQ(other.turns.size(), 1);
    // Unhooking again with nothing hooked must do no harm.
    WheelUnHook();
}

#include "window_hooks_test.moc"
