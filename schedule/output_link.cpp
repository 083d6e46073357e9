/*
 * Every access to the output window goes by name and starts in outputWindow, which decides whether
 * the window may be loaded for it. Procedure calls and value access hand its result to
 * platform::windows. The player is itself read as a value of the window, so the player functions
 * need a window that is already loaded. Without a window or player the calls do nothing and the
 * reads give an invalid value.
 */
#include "schedule/output_link.h"

#include "core/air_text.h"
#include "core/store.h"
#include "platform/text_picture.h"
#include "player/Pexor.h"

#include <QDebug>

namespace output_link {

namespace {

const QString kOutput = QStringLiteral("frmPlay");

} // namespace

QWidget *outputWindow(Reach reach)
{
    // SessionStopped bars only a new load; a window still loaded after Stop is returned and can be
    // called.
    if (QWidget *loaded = platform::windows::find(kOutput))
        return loaded;
    if (reach == Reach::IfLoaded || store().SessionStopped == 1)
        return nullptr;
    return platform::windows::load(kOutput);
}

QObject *outputPlayer()
{
    return outputValue("Pexor1").value<QObject *>();
}

platform::windows::CallResult askOutput(const char *procedure, const QVariantList &args)
{
    return platform::windows::callOn(outputWindow(), QLatin1String(procedure), args);
}

bool callOutput(const char *procedure, const QVariantList &args, Reach reach)
{
    QWidget *w = outputWindow(reach);
    if (!w)
        return false;
    const bool delivered = platform::windows::callOn(w, QLatin1String(procedure), args).delivered();
    // The log line is for a loaded window that lacks the procedure; an unloaded window has already
    // returned false without a note.
    if (!delivered)
        qInfo().noquote() << "frmMovieData:" << procedure << "not delivered to the output window";
    return delivered;
}

QVariant outputValue(const char *name, Reach reach)
{
    return platform::windows::value(outputWindow(reach), QLatin1String(name));
}

void setOutputValue(const char *name, const QVariant &value, Reach reach)
{
    if (QWidget *w = outputWindow(reach))
        platform::windows::setValue(w, QLatin1String(name), value);
}

QVariant callOutputPlayer(const char *procedure, const QVariantList &args)
{
    QObject *player = outputPlayer();
    return player ? platform::windows::callOn(player, QLatin1String(procedure), args).value
                  : QVariant();
}

void setOutputPlayerValue(const char *name, const QVariant &value)
{
    if (QObject *player = outputPlayer())
        platform::windows::setValue(player, QLatin1String(name), value);
}

void setTextOverlay(int Index, const QString &Caption, int X, int Y, const QString &FontName,
    int FontSize, int fbold, int fitalic, int FColor, int BColor, int ScrollX, int ScrollY)
{
    QObject *player = outputPlayer();
    // The caption is converted only once a player that takes text layers has been found. Bold
    // needs exactly 1 here, while any non-zero value counts as italic.
    const auto shown = [&] {
        return airText(Caption,
            platform::text_picture::layerFont(FontName, FontSize, fbold == 1, fitalic != 0),
            QStringLiteral("Text layer %1").arg(Index));
    };
    if (auto *pexor = qobject_cast<Pexor *>(player))
        pexor->SetTextOverlay(Index, shown(), X, Y, FontName, FontSize, fbold, fitalic, FColor,
            BColor, ScrollX, ScrollY);
    else if (auto *other = dynamic_cast<TextOverlayPlayer *>(player))
        other->SetTextOverlay(Index, shown(), X, Y, FontName, FontSize, fbold, fitalic, FColor,
            BColor, ScrollX, ScrollY);
}

} // namespace output_link
