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

void callOutput(const char *procedure, const QVariantList &args = {}, bool loadWhenNeeded = true)
{
    QWidget *output = target(loadWhenNeeded);
    if (!output)
        return;
    if (!platform::windows::callOn(output, QLatin1String(procedure), args).delivered())
        qInfo().noquote() << "frmMovieData:" << procedure << "not delivered to the output window";
}

QVariant outputValue(const char *name)
{
    QWidget *output = target(true);
    return output ? output->property(name) : QVariant();
}

void setOutputValue(const char *name, int16_t v)
{
    if (QWidget *output = target(true))
        output->setProperty(name, QVariant::fromValue<short>(v));
}

} // namespace

void OutputWindowByName::PlayTopVideo()
{
    callOutput("PlayTopVideo");
}
void OutputWindowByName::LiveStart()
{
    callOutput("LiveStart");
}
void OutputWindowByName::SetFillerPath(int16_t fillno)
{
    callOutput("SetFillerPath", { int(fillno) });
}
void OutputWindowByName::MakeRandomChart2011()
{
    callOutput("MakeRandomChart2011");
}
void OutputWindowByName::PlayFillers()
{
    callOutput("PlayFillers");
}
int16_t OutputWindowByName::PLAYINGFILLER()
{
    return int16_t(outputValue("PLAYINGFILLER").toInt());
}
void OutputWindowByName::setPLAYINGFILLER(int16_t v)
{
    setOutputValue("PLAYINGFILLER", v);
}
void OutputWindowByName::setPLAYINGSPOTADSCURRENTLY(int16_t v)
{
    setOutputValue("PLAYINGSPOTADSCURRENTLY", v);
}
void OutputWindowByName::setSCROLLS_ALREADY_INITED(int16_t v)
{
    setOutputValue("SCROLLS_ALREADY_INITED", v);
}
int OutputWindowByName::fileFillersCount()
{
    return outputValue("fileFillersCount").toInt();
}
void OutputWindowByName::selectFirstFiller()
{
    callOutput("SelectFirstFiller");
}
void OutputWindowByName::enableGapToShowControls(int milliseconds)
{
    callOutput("EnableGapToShowControls", { milliseconds });
}
void OutputWindowByName::EnableLogos()
{
    callOutput("EnableLogos");
}
void OutputWindowByName::enableScrollStart()
{
    callOutput("EnableScrollStart");
}
void OutputWindowByName::tmrForScrollStart_Timer()
{
    callOutput("tmrForScrollStart_Timer");
}
bool OutputWindowByName::isLoaded()
{
    return platform::windows::find(kOutput) != nullptr;
}
void OutputWindowByName::Form_KeyDown(int keyCode, int shift)
{
    callOutput("Form_KeyDown", { keyCode, shift }, false);
}
void OutputWindowByName::DeletePowerOffVideos()
{
    callOutput("DeletePowerOffVideos", {}, false);
}
