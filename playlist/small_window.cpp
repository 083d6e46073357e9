/*
 * Makes a window top-level and stay-on-top, then gives it the icon of frmMain, or the icon "AAA"
 * when frmMain is absent or has none.
 */
#include "playlist/small_window.h"

#include "core/window_hooks.h"
#include "platform/handles.h"
#include "platform/windows.h"

#include <QWidget>

void setUpSmallWindow(QWidget *window)
{
    window->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    if (const QWidget *main = platform::windows::find(QStringLiteral("frmMain"));
        main && !main->windowIcon().isNull())
        window->setWindowIcon(main->windowIcon());
    else
        SetIcon(platform::handles::windowHandle(window), QStringLiteral("AAA"), false);
}
