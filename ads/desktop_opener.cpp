/*
 * Hands a native path to the replacement opener when one is set, otherwise to the desktop
 * launcher, whose failure is logged with its error text and returned as false.
 */
#include "ads/desktop_opener.h"

#include "platform/launcher.h"

#include <QDebug>

namespace {

std::function<bool(const QString &)> &opener()
{
    static std::function<bool(const QString &)> o;
    return o;
}

} // namespace

bool openOnDesktop(const QString &nativePath)
{
    if (opener())
        return opener()(nativePath);
    QString error;
    if (platform::launcher::openWithDesktop(nativePath, &error))
        return true;
    qWarning().noquote() << "not opened:" << nativePath << error;
    return false;
}

void setDesktopOpenerForAds(std::function<bool(const QString &)> o)
{
    opener() = std::move(o);
}
