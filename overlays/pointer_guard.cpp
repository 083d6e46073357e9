/*
 * One function works out where the pointer belongs and touches nothing; the other reads the
 * cursor, asks it, and writes back only a changed position.
 */
#include "overlays/pointer_guard.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

QPoint guardedPointer(QPoint pointer, const QRect &mainScreen)
{
    if (pointer.x() < mainScreen.width())
        return pointer;
    // On a screen 1920 wide, x 1919 stays and x 1920 becomes 960.
    return { mainScreen.width() / 2, pointer.y() };
}

void guardPointer()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint pointer = QCursor::pos();
    const QPoint guarded = guardedPointer(pointer, screen->geometry());
    if (guarded != pointer)
        QCursor::setPos(guarded);
}
