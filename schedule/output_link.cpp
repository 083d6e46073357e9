#include "schedule/output_link.h"

#include "platform/windows.h"
#include "player/Pexor.h"

#include <QDebug>

namespace output_link {

QWidget *outputWindow()
{
    return platform::windows::find(QStringLiteral("frmPlay"));
}

QObject *outputPlayer()
{
    QWidget *w = outputWindow();
    return w ? w->findChild<QObject *>(QStringLiteral("Pexor1")) : nullptr;
}

bool callOutput(const char *procedure, const QVariantList &args)
{
    QWidget *w = outputWindow();
    if (!w)
        return false;
    const bool delivered = platform::windows::callOn(w, QLatin1String(procedure), args).delivered();
    if (!delivered)
        qInfo().noquote() << "frmMovieData:" << procedure << "not delivered to the output window";
    return delivered;
}

QVariant callOutputPlayer(const char *procedure, const QVariantList &args)
{
    QObject *player = outputPlayer();
    return player ? platform::windows::callOn(player, QLatin1String(procedure), args).value
                  : QVariant();
}

void setTextOverlay(int Index, const QString &Caption, int X, int Y, const QString &FontName,
    int FontSize, int fbold, int fitalic, int FColor, int BColor, int ScrollX, int ScrollY)
{
    QObject *player = outputPlayer();
    if (auto *pexor = qobject_cast<Pexor *>(player))
        pexor->SetTextOverlay(Index, Caption, X, Y, FontName, FontSize, fbold, fitalic, FColor,
            BColor, ScrollX, ScrollY);
    else if (auto *other = dynamic_cast<TextOverlayPlayer *>(player))
        other->SetTextOverlay(Index, Caption, X, Y, FontName, FontSize, fbold, fitalic, FColor,
            BColor, ScrollX, ScrollY);
}

QVariant outputValue(const char *name)
{
    const QWidget *w = outputWindow();
    return w ? w->property(name) : QVariant();
}

void setOutputValue(const char *name, const QVariant &value)
{
    if (QWidget *w = outputWindow())
        w->setProperty(name, value);
}

} // namespace output_link
