#include "playout/overlay_visibility.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "playlist/file_list_box.h"
#include "playout/playout.h"

#include <stdexcept>

namespace {
constexpr int kGapToShowControlsMs = 250;
} // namespace

OverlayVisibility::OverlayVisibility(Playout &playout)
    : p(playout)
{
    tmrGapToShowControls.setInterval(kGapToShowControlsMs);
    connect(&tmrGapToShowControls, &QTimer::timeout, this,
        &OverlayVisibility::tmrGapToShowControls_Timer);
    if (!p.ports.overlays)
        p.ports.overlays = this;
}

OverlayVisibility::~OverlayVisibility()
{
    if (p.ports.overlays == this)
        p.ports.overlays = nullptr;
}

void OverlayVisibility::EnableGapToShowControls(int interval)
{
    tmrGapToShowControls.setInterval(interval);
    enableGapToShowControls();
}

// A break's start and its return, step by step (the tables of playout_ports.h). The graphics
// answer theirs, each deciding from its own state; the steps between are the
// playout's own and the working window's.
void OverlayVisibility::HideCONTROLS()
{
    SettingsStore &s = store();
    if (s.ControlsHidden == 1)
        return;
    s.OverlaysShown = 0;
    s.ControlsHidden = 1;
    using Hide = OnAirGraphics::BreakHide;
    OnAirGraphics &graphics = *p.ports.graphics;
    WorkingWindow &working = *p.ports.working;

    p.ports.live->HidePIP();
    graphics.at(Hide::TimeBox);
    for (OnAirGraphics::Step step :
        { Hide::NowNext, Hide::LogoSlots, Hide::InfoLines, Hide::Scrolls })
        graphics.at(step);
    graphics.at(Hide::BreakingNews);
    if (working.ShockPoll_Visible())
        working.cmdSMSPoll_Click();
    if (working.CricketButtonPressed())
        working.ShowHideCricketScores(0);
    graphics.at(Hide::DirectScores);
    graphics.at(Hide::WeatherBox);
}

void OverlayVisibility::ShowCONTROLS()
{
    SettingsStore &s = store();
    using Return = OnAirGraphics::BreakReturn;
    OnAirGraphics &graphics = *p.ports.graphics;
    WorkingWindow &working = *p.ports.working;

    if (s.PicInPic == 1 && s.LiveSession == 0)
        p.ports.live->StartPIP();
    if (s.InfoLine1Started == 1)
        working.cmdStartStopInfoLines_Click();
    s.ControlsHidden = 0;
    if (!s.JOVAKID.isEmpty() && s.ShowPolls == 1) {
        // Seeing the box as hidden, the poll button shows it.
        working.setShockPoll_Visible(false);
        working.cmdSMSPoll_Click();
    }
    if (working.CricketButtonPressed())
        working.ShowHideCricketScores(1);
    graphics.at(Return::DirectScores);
    // The info-lines button toggles the lines' running state: lines that ran start again from
    // their beginning, lines the operator stopped stay off, lines never started start.
    working.cmdStartStopInfoLines_Click();
    graphics.at(Return::WeatherBox);
    graphics.at(Return::TimeBox);
    graphics.at(Return::NewsBoxes);
    graphics.at(Return::EmergencyLines);

    // Fillers that hide the scrolls keep them off; otherwise the scrolls decide.
    if (s.HideFillerScrolls == 1 && p.state.PLAYINGFILLER != 0)
        graphics.at(Return::FillerScrolls);
    else
        graphics.at(Return::Scrolls);
    graphics.at(Return::BreakingNews);
    s.OverlaysShown = 1;
}

void OverlayVisibility::enableGapToShowControls()
{
    // Enabling a running timer does not restart its count.
    if (!tmrGapToShowControls.isActive())
        tmrGapToShowControls.start();
}

void OverlayVisibility::disableGapToShowControls()
{
    tmrGapToShowControls.stop();
}

void OverlayVisibility::tmrGapToShowControls_Timer()
{
    tmrGapToShowControls.stop();
    tmrGapToShowControls.setInterval(kGapToShowControlsMs);
    if (store().HoldOverlaysHidden == 0)
        ShowCONTROLS();
}

void OverlayVisibility::Pexor1_Started()
{
    SettingsStore &s = store();
    WorkingWindow &working = *p.ports.working;
    working.cmdRefreshLogos_Click();
    p.ports.live->streamStarted();
    if (s.ChromaTolerance[1] > 0 && s.ApplyChromaAfterStart == 1) {
        s.ApplyChromaAfterStart = 0;
        working.SetChromaNow(working.lblBackImage());
        p.ports.Pexor1->SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerPIP), 0);
    }
}

void OverlayVisibility::PexorMP3_Complete()
{
    PlayoutState &st = p.state;
    if (st.PlayMP3 == 0)
        return;
    FileListBox &music = p.loop.FileMP3();
    music.Refresh();
    const int count = music.count();
    st.lblTotalMP3 = QString::number(count);
    int next = st.MP3Index + 1;
    if (count <= next)
        next = 0;
    // A file that cannot be played is passed over; once round the folder without one that
    // plays, or an empty folder, ends the music.
    for (int tried = 0; tried < count; ++tried, next = (next + 1) % count) {
        st.MP3Index = int16_t(next);
        music.setCurrentRow(next);
        try {
            p.ports.PexorMP3->OpenFile(
                music.Path + QLatin1Char('\\') + music.fileName(next), 0, 0, 0);
        } catch (const std::exception &e) {
            SessionLog::debugTrace(QStringLiteral("Music could not play: %1").arg(e.what()));
            continue;
        }
        p.ports.PexorMP3->Start();
        return;
    }
    st.MP3Index = 0;
    stopMusic();
}

void OverlayVisibility::stopMusic()
{
    p.state.PlayMP3 = 0;
    p.ports.PexorMP3->Stop();
}
