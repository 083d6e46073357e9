#include "schedule/output_window.h"

#include "core/store.h"
#include "platform/windows.h"

#include <QDebug>
#include <QVariantList>
#include <QWidget>

namespace {

const QString kOutput = QStringLiteral("frmPlay");

QWidget *target(bool loadWhenNeeded)
{
    if (QWidget *loaded = platform::windows::find(kOutput))
        return loaded;
    if (!loadWhenNeeded || store().SessionStopped == 1)
        return nullptr;
    return platform::windows::load(kOutput);
}

void call(const char *procedure, const QVariantList &args = {}, bool loadWhenNeeded = true)
{
    QWidget *output = target(loadWhenNeeded);
    if (!output)
        return;
    if (!platform::windows::callOn(output, QLatin1String(procedure), args).delivered())
        qInfo().noquote() << "frmMovieData:" << procedure << "not delivered to the output window";
}

QVariant value(const char *name)
{
    QWidget *output = target(true);
    return output ? output->property(name) : QVariant();
}

void setValue(const char *name, int16_t v)
{
    if (QWidget *output = target(true))
        output->setProperty(name, QVariant::fromValue<short>(v));
}

} // namespace

void OutputWindowByName::PlayTopVideo()
{
    call("PlayTopVideo");
}
void OutputWindowByName::LiveStart()
{
    call("LiveStart");
}
void OutputWindowByName::SetFillerPath(int16_t fillno)
{
    call("SetFillerPath", { int(fillno) });
}
void OutputWindowByName::MakeRandomChart2011()
{
    call("MakeRandomChart2011");
}
void OutputWindowByName::PlayFillers()
{
    call("PlayFillers");
}
int16_t OutputWindowByName::PLAYINGFILLER()
{
    return int16_t(value("PLAYINGFILLER").toInt());
}
void OutputWindowByName::setPLAYINGFILLER(int16_t v)
{
    setValue("PLAYINGFILLER", v);
}
void OutputWindowByName::setPLAYINGSPOTADSCURRENTLY(int16_t v)
{
    setValue("PLAYINGSPOTADSCURRENTLY", v);
}
void OutputWindowByName::setSCROLLS_ALREADY_INITED(int16_t v)
{
    setValue("SCROLLS_ALREADY_INITED", v);
}
int OutputWindowByName::fileFillersCount()
{
    return value("fileFillersCount").toInt();
}
void OutputWindowByName::selectFirstFiller()
{
    call("SelectFirstFiller");
}
void OutputWindowByName::enableGapToShowControls(int milliseconds)
{
    call("EnableGapToShowControls", { milliseconds });
}
void OutputWindowByName::EnableLogos()
{
    call("EnableLogos");
}
void OutputWindowByName::enableScrollStart()
{
    call("EnableScrollStart");
}
void OutputWindowByName::tmrForScrollStart_Timer()
{
    call("tmrForScrollStart_Timer");
}
bool OutputWindowByName::isLoaded()
{
    return platform::windows::find(kOutput) != nullptr;
}
void OutputWindowByName::Form_KeyDown(int keyCode, int shift)
{
    call("Form_KeyDown", { keyCode, shift }, false);
}
void OutputWindowByName::DeletePowerOffVideos()
{
    call("DeletePowerOffVideos", {}, false);
}
