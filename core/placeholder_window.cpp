/*
 * Builds a small notice window and puts it in the window registry under a name that has none.
 * showWindow() registers first and loads second, so the load finds either the window already
 * registered or this one.
 */
#include "core/placeholder_window.h"

#include "platform/windows.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString &name)
{
    setObjectName(name);
    setWindowTitle(name);
    lblName = new QLabel(name, this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setAlignment(Qt::AlignCenter);
    QFont font = lblName->font();
    font.setBold(true);
    lblName->setFont(font);
    lblNotice = new QLabel(QStringLiteral("not available yet"), this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(lblNotice);
    resize(320, 120);
}

bool PlaceholderWindow::ensureRegistered(const QString &name)
{
    if (platform::windows::isRegistered(name))
        return false;
    // The name is captured by copy, since the registry may call the factory after this function
    // has returned.
    platform::windows::registerWindow(name, [name] { return new PlaceholderWindow(name); });
    return true;
}

bool PlaceholderWindow::isPlaceholder(const QWidget *window)
{
    return qobject_cast<const PlaceholderWindow *>(window) != nullptr;
}

QWidget *PlaceholderWindow::showWindow(const QString &name)
{
    // The result is not needed: either way the name is registered now.
    ensureRegistered(name);
    QWidget *window = platform::windows::load(name);
    if (window)
        window->show();
    return window;
}
