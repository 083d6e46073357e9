/*
 * Passes calls, properties and timer switches from the console to the output window and its
 * player. The window is looked up by name for each request and no pointer is kept, so it may come
 * and go between calls. Without it, reads give an invalid value and writes do nothing.
 */
#include "schedule/console_output.h"

#include <QDebug>
#include <QTimer>
#include <QWidget>

namespace console_output {

namespace {

QObject *outputPlayer()
{
    QWidget *output = outputWindow();
    return output ? output->findChild<QObject *>(QStringLiteral("Pexor1")) : nullptr;
}

} // namespace

QWidget *outputWindow()
{
    return platform::windows::find(QStringLiteral("frmPlay"));
}

platform::windows::CallResult askOutput(const char *procedure, const QVariantList &args)
{
    // The window is passed on untested, so callOn has to accept a null one.
    return platform::windows::callOn(outputWindow(), QLatin1String(procedure), args);
}

void callOutput(const char *procedure, const QVariantList &args)
{
    if (!askOutput(procedure, args).delivered())
        qInfo().noquote() << "frmMovieData:" << procedure << "not delivered to the output window";
}

QVariant outputValue(const char *name)
{
    const QWidget *output = outputWindow();
    return output ? output->property(name) : QVariant();
}

void setOutputValue(const char *name, const QVariant &value)
{
    if (QWidget *output = outputWindow())
        output->setProperty(name, value);
}

QVariant callOutputPlayer(const char *procedure, const QVariantList &args)
{
    QObject *player = outputPlayer();
    if (!player)
        return {};
    // Unlike callOutput, this logs nothing when the call is not delivered.
    return platform::windows::callOn(player, QLatin1String(procedure), args).value;
}

void setOutputPlayerValue(const char *name, const QVariant &value)
{
    if (QObject *player = outputPlayer())
        player->setProperty(name, value);
}

void enableOutputTimer(const char *name, bool enabled)
{
    QWidget *output = outputWindow();
    auto *timer = output ? output->findChild<QTimer *>(QLatin1String(name)) : nullptr;
    if (!timer)
        return;
    if (enabled)
        timer->start();
    else
        timer->stop();
}

} // namespace console_output
