/*
 * Each method turns one typed call of the port into a by-name call or value access through
 * output_link. The playout methods pass LoadUnlessStopped, so the first of them may load the
 * output window. The last three use the default reach and leave an unloaded window alone.
 */
#include "schedule/output_window.h"

#include "core/playlist_record.h"
#include "platform/paths.h"
#include "schedule/output_link.h"

#include <QFile>
#include <QVariantList>

using output_link::callOutput;
using output_link::outputValue;
using output_link::Reach;

namespace {

// The value travels in a QVariant that holds a short, not an int. Reading the variant's own type
// therefore gives the 16-bit type the callers pass.
void setOutputValue(const char *name, int16_t v)
{
    output_link::setOutputValue(name, QVariant::fromValue<short>(v), Reach::LoadUnlessStopped);
}

} // namespace

void OutputWindowByName::PlayTopVideo()
{
    callOutput("PlayTopVideo", {}, Reach::LoadUnlessStopped);
}
void OutputWindowByName::LiveStart()
{
    callOutput("LiveStart", {}, Reach::LoadUnlessStopped);
}
void OutputWindowByName::SetFillerPath(int16_t fillno)
{
    callOutput("SetFillerPath", { int(fillno) }, Reach::LoadUnlessStopped);
}
void OutputWindowByName::MakeRandomChart2011()
{
    callOutput("MakeRandomChart2011", {}, Reach::LoadUnlessStopped);
}
void OutputWindowByName::PlayFillers()
{
    callOutput("PlayFillers", {}, Reach::LoadUnlessStopped);
}
int16_t OutputWindowByName::PLAYINGFILLER()
{
    // Even this read can load the window. After Stop, with nothing loaded, the value is invalid
    // and toInt makes it 0, the same answer as a flag that is off.
    return int16_t(outputValue("PLAYINGFILLER", Reach::LoadUnlessStopped).toInt());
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
    // A count of 0 can mean an empty filler list or a window that could not be reached.
    return outputValue("fileFillersCount", Reach::LoadUnlessStopped).toInt();
}
void OutputWindowByName::selectFirstFiller()
{
    callOutput("SelectFirstFiller", {}, Reach::LoadUnlessStopped);
}
void OutputWindowByName::enableGapToShowControls(int milliseconds)
{
    callOutput("EnableGapToShowControls", { milliseconds }, Reach::LoadUnlessStopped);
}
void OutputWindowByName::EnableLogos()
{
    callOutput("EnableLogos", {}, Reach::LoadUnlessStopped);
}
void OutputWindowByName::enableScrollStart()
{
    callOutput("EnableScrollStart", {}, Reach::LoadUnlessStopped);
}
void OutputWindowByName::tmrForScrollStart_Timer()
{
    callOutput("tmrForScrollStart_Timer", {}, Reach::LoadUnlessStopped);
}
bool OutputWindowByName::isLoaded()
{
    // The default reach matters here: with LoadUnlessStopped the question itself would load the
    // window and the answer would nearly always be true.
    return output_link::outputWindow() != nullptr;
}
void OutputWindowByName::Form_KeyDown(int keyCode, int shift)
{
    callOutput("Form_KeyDown", { keyCode, shift });
}
void OutputWindowByName::DeletePowerOffVideos()
{
    callOutput("DeletePowerOffVideos");
}
