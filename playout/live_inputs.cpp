/*
 * Puts capture cards, network streams and pictures on the output player's overlay layers, with
 * chroma keys and a picture-in-picture box that fades in and out. LiveStart runs StartTV, which
 * either hands over to the stream path or opens the card, lays the background and montage and keys
 * the picture. Three timers carry the delayed work: starting an opened stream, retrying a dropped
 * one and stepping a fade. Settings are read from store() when a method runs, and
 * p.state.PIPIsRrunning tells the rest of the playout whether the box is up. The start procedures
 * run inside guarded, which turns an exception into an operator message, while the console methods
 * near the end let player errors reach their caller.
 */
#include "playout/live_inputs.h"

#include "core/capture_device_use.h"
#include "core/dialogs.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playout/playout.h"

#include <stdexcept>
#include <utility>

namespace {
constexpr int kReadIPStreamMs = 2000;
constexpr int kCheckStreamConnectionMs = 10000;
constexpr int kFadeStepMs = 10;
constexpr int kOffScreenLeftTwips = -85000;
// One pixel is 15 twips at 96 dots per inch (1440 / 96), so an OutputLeft of 1920 becomes 28800.
constexpr int kTwipsPerPixel = 15;
constexpr int kNoSound = -5;
constexpr int kPipCaptureWidth = 640;
constexpr int kPipCaptureHeight = 480;

int layer(uint8_t entry)
{
    return layerIndex(entry);
}

int frameWidth()
{
    return platform::toI32(store().FrameWidth);
}

int frameHeight()
{
    return platform::toI32(store().FrameHeight);
}

// The key colour as the settings keep it: the decimal text of a colour number.
int keyColour(const QString &text)
{
    return platform::toI32(platform::textToNumber(text));
}

// Takes the last n characters without looking for a dot: "clip.mpg" with 3 gives "MPG", but
// "photo.jpeg" gives "PEG". A name shorter than n comes back whole.
QString upperEnding(const QString &name, int n)
{
    return name.right(n).toUpper();
}

struct ExtraInput {
    int16_t card, input;
    uint8_t useIP;
    QString address;
    uint8_t background, live;
};

// Gathers the numbered settings of one extra input so that showExtraInput needs a single path for
// all three. Every n other than 2 or 3 yields input 4, so callers must pass 2 to 4.
ExtraInput extraInput(int n)
{
    const SettingsStore &s = store();
    using namespace OverlayLayerTable;
    switch (n) {
    case 2:
        return { s.InCardNo2, s.InputNo2, s.UseIPLive2, s.IPAddress2, LayerLive2Background,
            LayerLive2 };
    case 3:
        return { s.InCardNo3, s.InputNo3, s.UseIPLive3, s.IPAddress3, LayerLive3Background,
            LayerLive3 };
    default:
        return { s.InCardNo4, s.InputNo4, s.UseIPLive4, s.IPAddress4, LayerLive4Background,
            LayerLive4 };
    }
}
} // namespace

// The header declares ads before p, so ads is constructed while p is still unbound; its
// constructor may keep the LiveSide reference but must not call through it. The timers only get
// their intervals here and start when a procedure needs them.
LiveSide::LiveSide(Playout &playout)
    : ads(playout, *this)
    , p(playout)
{
    tmrReadIPStream.setInterval(kReadIPStreamMs);
    tmrCheckStreamConnection.setInterval(kCheckStreamConnectionMs);
    tmrFade.setInterval(kFadeStepMs);
    connect(&tmrReadIPStream, &QTimer::timeout, this, &LiveSide::tmrReadIPStream_Timer);
    connect(&tmrCheckStreamConnection, &QTimer::timeout, this,
        &LiveSide::tmrCheckStreamConnection_Timer);
    connect(&tmrFade, &QTimer::timeout, this, &LiveSide::tmrFade_Timer);
}

// The exception stops here, so the caller carries on as if the action had returned. Player calls
// made before the throw are not undone, which makes the order of steps inside an action matter.
// Only types derived from std::exception are caught.
void LiveSide::guarded(int input, const char *procedure, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        const QString why = QString::fromUtf8(e.what());
        SessionLog::debugTrace(QStringLiteral("%1 of live input %2 failed: %3")
                                   .arg(QLatin1String(procedure))
                                   .arg(input)
                                   .arg(why));
        ShowMsg(QStringLiteral("Live input %1 could not be put on air: %2").arg(input).arg(why));
    }
}

// Throws on an unreadable file, so call it inside guarded. The old picture is dropped first, which
// means a failed load leaves picCHRBG1 null rather than holding the previous input's background.
void LiveSide::loadPicture(const QString &file)
{
    picCHRBG1 = QImage();
    // An empty name clears the picture box, as loading no picture does.
    if (file.isEmpty())
        return;
    QImage picture(platform::paths::toNative(file));
    if (picture.isNull())
        throw std::runtime_error(
            QStringLiteral("the picture \"%1\" cannot be loaded").arg(file).toStdString());
    picCHRBG1 = picture;
}

void LiveSide::markCardInUse(int card)
{
    // The table has entries for cards 0 to 9 only.
    auto &inUse = CaptureDeviceInUse;
    if (card >= 0 && card < int(inUse.size()))
        inUse[size_t(card)] = 1;
}

short LiveSide::PIPIsRrunning() const
{
    return p.state.PIPIsRrunning;
}

// A capture that fails is reported inside StartTV and does not throw, so ChannelStarted is still
// set to 1 and the controls are still enabled.
void LiveSide::LiveStart()
{
    SettingsStore &s = store();
    p.state.PLAYINGFILLER = 0;
    p.ports.graphics->at(OnAirGraphics::LiveStart::MovieName);
    StartTV();
    s.ChannelStarted = 1;
    p.ports.overlays->enableGapToShowControls();
    if (s.ShowMagicBars == 1 && p.state.PLAYINGSPOTADSCURRENTLY == 0)
        p.ports.graphics->at(OnAirGraphics::LiveStart::MagicBars);
}

void LiveSide::StartTV()
{
    SettingsStore &s = store();
    OnAirGraphics &graphics = *p.ports.graphics;
    s.LiveIsOn = 1;
    graphics.at(OnAirGraphics::LiveStart::LogoSlots);
    graphics.at(OnAirGraphics::LiveStart::tmrBARSSHOW);
    if (s.ShowCrawlers == 1) {
        p.state.SCROLLS_ALREADY_INITED = -1;
        graphics.call(QStringLiteral("tmrForScrollStart_Timer"));
    }
    // The stream path ends here: the window placement, the advertisement clock, the background,
    // the montage and the key below belong to the capture path only.
    if (s.UseIPLive == 1) {
        PlayIPStream();
        return;
    }
    // OutputPlacedByLive lets the window be placed once; later starts leave it where it is. The
    // flag is set even when no placeWindow callback is installed.
    if (s.OutputPlacedByLive == 0) {
        s.OutputPlacedByLive = 1;
        const int left = s.OffScreenOutput != 0 ? kOffScreenLeftTwips
                                                : platform::toI32(s.OutputLeft * kTwipsPerPixel);
        if (placeWindow)
            placeWindow(left);
    }
    guarded(1, "StartTV", [&] {
        OutputPlayer &player = *p.ports.Pexor1;
        openCapture();
        ads.enableClock();
        // The ending picks the overlay kind: MPG and AVI play as video, JPG and BMP are loaded as
        // a picture, and any other ending, or an empty name, lays no background.
        const QString ending = upperEnding(s.ChromaImage[1], 3);
        const int background = layer(OverlayLayerTable::LayerLive1Background);
        if (ending == QLatin1String("MPG") || ending == QLatin1String("AVI")) {
            player.SetVideoOverlay(background, s.ChromaImage[1], 0, 0, -1, 255, 0);
        } else if (ending == QLatin1String("JPG") || ending == QLatin1String("BMP")) {
            loadPicture(s.ChromaImage[1]);
            player.SetBitmapOverlay(background, picCHRBG1, 0, 0, -1, 255, 0, 0);
        }
        keyLive1();
        if (!s.MontageBG.isEmpty()) {
            loadPicture(s.MontageBG);
            player.SetBitmapOverlay(
                layer(OverlayLayerTable::LayerLive1Montage), picCHRBG1, 0, 0, -1, 255, 0, 0);
        }
        // Reached only if the capture, background, key and montage all went through, because a
        // throw above leaves the lambda.
        s.ApplyChromaAfterStart = 1;
        if (s.CompressInterval > 0)
            graphics.at(OnAirGraphics::LiveStart::Banner);
    });
}

// The mixer and deinterlace settings are given to the player before the input is opened.
// reopenCapture skips them and runs captureSteps alone.
void LiveSide::openCapture()
{
    SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    if (s.QuillorEdition == 1 || s.QuillorProEdition == 1)
        player.setDVMixer(1);
    player.setDeinterlaceInput(s.InInterlace);
    captureSteps();
}

// Shared by the first start and reopenCapture. Errors other than the one from OpenFile pass to the
// caller's guarded.
void LiveSide::captureSteps()
{
    SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    // The control opens nothing for this name; the live start relies on nothing from it.
    try {
        player.OpenFile(QStringLiteral("-1"), 0, 0, 0);
    } catch (const std::exception &e) {
        SessionLog::debugTrace(QStringLiteral("Live input 1: OpenFile -1: %1").arg(e.what()));
    }
    player.OpenLive(s.InCardNo, s.InputNo, s.InWidth, s.InHeight, s.AudioCardNo, 0);
    p.ports.working->SetAspectRatio();
    // Marked after OpenLive, so a card that failed to open is not recorded as in use.
    markCardInUse(s.InCardNo);
    player.Start();
    player.MoveOverlay(layer(OverlayLayerTable::LayerLive1), 0, 0, frameWidth(), frameHeight(),
        frameWidth(), frameHeight());
}

void LiveSide::keyLive1()
{
    const SettingsStore &s = store();
    p.ports.Pexor1->SetChromaKey(
        layer(OverlayLayerTable::LayerLive1), keyColour(s.ChromaColor[1]), s.ChromaTolerance[1]);
}

// Sets the key again after the capture steps, but leaves the background and montage layers as they
// are.
void LiveSide::reopenCapture()
{
    guarded(1, "reopen", [&] {
        captureSteps();
        keyLive1();
    });
}

void LiveSide::PlayIPStream()
{
    guarded(1, "PlayIPStream", [&] { openStream(); });
}

// Opens the address without starting playback; tmrReadIPStream calls Start two seconds later. If
// OpenFile throws, that timer is not started. An address containing "youtube" in any case is
// replaced by YTAddress1, which must end in m3u8, also in any case.
void LiveSide::openStream()
{
    const SettingsStore &s = store();
    QString address = s.IPAddress1;
    bool open = true;
    if (address.contains(QLatin1String("YOUTUBE"), Qt::CaseInsensitive)) {
        address = s.YTAddress1;
        if (upperEnding(address, 4) != QLatin1String("M3U8")) {
            // Not a modal box: it would hold up the output on air.
            ShowMsg(QStringLiteral("Invalid Youtube Link"));
            open = false;
        }
    }
    if (open)
        p.ports.Pexor1->OpenFile(address, 0, 0, 0);
    tmrReadIPStream.start();
}

void LiveSide::tmrReadIPStream_Timer()
{
    // Stopping first makes the repeating timer fire once per opened stream.
    tmrReadIPStream.stop();
    p.ports.Pexor1->Start();
}

// The first attempt comes ten seconds after this call, then one every ten seconds until
// streamStarted clears the flag. Calling it again restarts the ten-second wait.
void LiveSide::reconnectStream()
{
    StreamReconnectPending = 1;
    tmrCheckStreamConnection.start();
}

void LiveSide::tmrCheckStreamConnection_Timer()
{
    if (StreamReconnectPending != 1) {
        tmrCheckStreamConnection.stop();
        return;
    }
    // A reopen that fails says nothing; the next tick tries again.
    try {
        // Calls openStream rather than PlayIPStream, whose guarded would show the operator a
        // message for each failed attempt.
        openStream();
    } catch (const std::exception &e) {
        SessionLog::debugTrace(QStringLiteral("Live stream reconnection failed: %1").arg(e.what()));
    }
}

void LiveSide::streamStarted()
{
    StreamReconnectPending = 0;
    tmrCheckStreamConnection.stop();
}

// The background must be a picture or empty: a name that cannot be loaded throws before the live
// layer is touched, so the input does not appear.
void LiveSide::showExtraInput(int n)
{
    const SettingsStore &s = store();
    const ExtraInput in = extraInput(n);
    guarded(n, "ShowTVNo", [&] {
        OutputPlayer &player = *p.ports.Pexor1;
        const int background = layer(in.background);
        const int live = layer(in.live);
        loadPicture(s.ChromaImage[size_t(n)]);
        // Laid with alpha 0 and raised to 255 only once the live layer is in place, so the
        // background is not seen alone and stays hidden if opening the input throws.
        player.SetBitmapOverlay(background, picCHRBG1, 0, 0, -1, 0, 0, 0);
        if (in.useIP == 0) {
            player.SetLiveOverlay(live, in.card, in.input, frameWidth(), frameHeight(), 0, 0, -1,
                255, 0, 0, kNoSound, 0);
            markCardInUse(in.card);
        } else {
            // A stream is shown like a capture input: opaque over its background, keyed.
            player.SetVideoOverlay(live, in.address, 0, 0, -1, 255, 0);
            player.MoveOverlay(
                live, 0, 0, frameWidth(), frameHeight(), frameWidth(), frameHeight());
        }
        player.SetOverlayAlpha(background, 255);
        player.SetChromaKey(
            live, keyColour(s.ChromaColor[size_t(n)]), s.ChromaTolerance[size_t(n)]);
    });
}

// Only 0 has an effect; other numbers are ignored.
void LiveSide::StopChroma(int Liveno)
{
    if (Liveno == 0)
        p.ports.Pexor1->SetChromaKey(-1, -1, -1);
}

void LiveSide::StartPIP()
{
    const SettingsStore &s = store();
    // A fade-out still running would otherwise end by removing the layer that is about to be
    // filled.
    stopFade();
    guarded(1, "StartPIP", [&] {
        OutputPlayer &player = *p.ports.Pexor1;
        const int pip = layer(OverlayLayerTable::LayerPIP);
        player.SetLiveOverlay(pip, s.InCardNo, s.InputNo, kPipCaptureWidth, kPipCaptureHeight, 0, 0,
            -1, 0, 0, 0, kNoSound, 0);
        player.MoveOverlay(
            pip, s.WLIVELEFT, s.WLIVETOP, s.WLIVEWIDTH, s.WLIVEHEIGHT, frameWidth(), frameHeight());
        // The values run 0, 5, up to 255, plus a closing 255: 53 steps. The first is applied at
        // once and the other 52 on 10 ms ticks, so the box takes about half a second to appear.
        // PIPIsRrunning turns 1 only after the last step.
        std::vector<int> alphas;
        for (int alpha = 0; alpha <= 255; alpha += 5)
            alphas.push_back(alpha);
        alphas.push_back(255);
        startFade(alphas, [this] { p.state.PIPIsRrunning = 1; });
    });
}

void LiveSide::HidePIP()
{
    // Captures only this, because the copy handed to startFade runs after HidePIP has returned.
    // The state is cleared outside guarded, so it drops to 0 even when the player refuses the
    // call.
    const auto remove = [this] {
        guarded(1, "HidePIP", [&] {
            p.ports.Pexor1->SetLiveOverlay(
                layer(OverlayLayerTable::LayerPIP), -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        });
        p.state.PIPIsRrunning = 0;
    };
    // With no box there is nothing to fade: a fade would outlive the caller and could take
    // away what the caller puts on the layer next.
    if (!tmrFade.isActive() && p.state.PIPIsRrunning == 0) {
        remove();
        return;
    }
    stopFade();
    // 255, 245, down to 5 makes 26 steps, about a quarter of a second, after which remove empties
    // the layer.
    std::vector<int> alphas;
    for (int alpha = 255; alpha >= 5; alpha -= 10)
        alphas.push_back(alpha);
    startFade(alphas, remove);
}

// alphas must not be empty, or done would never run. The direct call applies the first value
// before returning instead of one tick later, and with a single value done also runs before the
// return.
void LiveSide::startFade(std::vector<int> alphas, std::function<void()> done)
{
    m_fadeAlphas = std::move(alphas);
    m_fadeStep = 0;
    m_fadeDone = std::move(done);
    tmrFade.start();
    tmrFade_Timer();
}

void LiveSide::tmrFade_Timer()
{
    if (m_fadeStep >= m_fadeAlphas.size())
        return;
    // A failed step is only traced and the fade goes on, so done still runs and the box's state
    // does not get stuck.
    try {
        p.ports.Pexor1->SetOverlayAlpha(
            layer(OverlayLayerTable::LayerPIP), m_fadeAlphas[m_fadeStep]);
    } catch (const std::exception &e) {
        SessionLog::debugTrace(QStringLiteral("Picture-in-picture fade: %1").arg(e.what()));
    }
    if (++m_fadeStep < m_fadeAlphas.size())
        return;
    tmrFade.stop();
    m_fadeAlphas.clear();
    // m_fadeDone is emptied before the call, so done may itself start a new fade without having
    // its callback wiped.
    if (auto done = std::exchange(m_fadeDone, nullptr))
        done();
}

// Drops the pending last step too, so an interrupted fade-out leaves its overlay on the layer; the
// caller has to refill or empty it.
void LiveSide::stopFade()
{
    if (!tmrFade.isActive())
        return;
    tmrFade.stop();
    // The direction is read from the first value: fade-in lists start at 0 and fade-out lists at
    // 255. A new kind of fade has to keep to that, or PIPIsRrunning goes wrong.
    const bool fadingOut = !m_fadeAlphas.empty() && m_fadeAlphas.front() == 255;
    m_fadeAlphas.clear();
    m_fadeDone = nullptr;
    // A box on its way out is gone for the working window; one on its way in never came.
    if (fadingOut)
        p.state.PIPIsRrunning = 0;
}

void LiveSide::StartVideo4LivePIP(const QString &filename)
{
    const SettingsStore &s = store();
    // Without this, a running fade would go on changing the alpha of the video, or remove it at
    // its end.
    stopFade();
    guarded(1, "StartVideo4LivePIP", [&] {
        OutputPlayer &player = *p.ports.Pexor1;
        const int pip = layer(OverlayLayerTable::LayerPIP);
        player.SetVideoOverlay(pip, filename, 0, 0, -1, 255, 0);
        player.MoveOverlay(pip, s.WLIVELEFT, s.WLIVETOP, s.WLIVEWIDTH, s.WLIVEHEIGHT,
            platform::toI32(s.FrameWidth / 2), platform::toI32(s.FrameHeight / 2));
    });
}

// Clears the marks of all cards, those of the extra inputs included. The player itself is not
// stopped here.
void LiveSide::StopLive()
{
    ads.tmrAds4Live.stop();
    CaptureDeviceInUse.fill(0);
}

void LiveSide::PlacePIP(int RefWidth, int RefHeight)
{
    // The state is 1 from the end of the fade-in until the box is removed, so a box still fading
    // in is not moved, while one fading out is.
    if (p.state.PIPIsRrunning != 1)
        return;
    const SettingsStore &s = store();
    p.ports.Pexor1->MoveOverlay(layer(OverlayLayerTable::LayerPIP), s.WLIVELEFT, s.WLIVETOP,
        s.WLIVEWIDTH, s.WLIVEHEIGHT, RefWidth, RefHeight);
}

void LiveSide::PlayVideoOverLive(const QString &File)
{
    const SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    // The local name hides the layer() helper, hence the direct call to layerIndex.
    const int layer = layerIndex(OverlayLayerTable::LayerVideoOverLive);
    player.SetVideoOverlay(layer, File, 0, 0, -1, 255, 0);
    const int width = int(s.FrameWidth);
    const int height = int(s.FrameHeight);
    // The reference is the whole frame, as for an advertisement over live: half the frame's width
    // would crop the middle half of the video and stretch it, or draw nothing of a narrow one.
    player.MoveOverlay(layer, 0, 0, width, height, width, height);
}

void LiveSide::EndVideoOverLive(int Restore)
{
    const SettingsStore &s = store();
    OutputPlayer &player = *p.ports.Pexor1;
    const int layer = layerIndex(OverlayLayerTable::LayerVideoOverLive);
    player.SetVideoOverlay(layer, QString(), 0, 0, 0, 0, 0);
    if (Restore != 0)
        player.MoveOverlay(layer, 0, 0, int(s.FrameWidth), int(s.FrameHeight), 0, 0);
    // Runs whether or not Restore is set; the next PlayVideoOverLive passes 255 again when it lays
    // its video.
    player.SetOverlayAlpha(layer, 0);
}

void LiveSide::LayLiveMontagePicture(const QImage &Picture)
{
    p.ports.Pexor1->SetBitmapOverlay(
        layer(OverlayLayerTable::LayerLive1Montage), Picture, 0, 0, -1, 255, 0, 0);
}

void LiveSide::PlayLiveMontageVideo(const QString &File)
{
    p.ports.Pexor1->SetVideoOverlay(
        layer(OverlayLayerTable::LayerLive1Montage), File, 0, 0, -1, 255, 0);
}

void LiveSide::LayLiveBackgroundPicture(const QImage &Picture)
{
    OutputPlayer &player = *p.ports.Pexor1;
    const int background = layer(OverlayLayerTable::LayerLive1Background);
    // A background video playing would go on writing over the picture.
    player.SetVideoOverlay(background, QString(), 0, 0, -1, 255, 0);
    player.SetBitmapOverlay(background, Picture, 0, 0, -1, 255, 0, 0);
}

void LiveSide::PlayLiveBackgroundVideo(const QString &File)
{
    p.ports.Pexor1->SetVideoOverlay(
        layer(OverlayLayerTable::LayerLive1Background), File, 0, 0, -1, 255, 0);
}

// Leaves the stored settings alone, so the next StartTV on a capture card, or reopenCapture, puts
// the saved colour and tolerance back.
void LiveSide::KeyLiveInput1(int Colour, int Tolerance)
{
    p.ports.Pexor1->SetChromaKey(layer(OverlayLayerTable::LayerLive1), Colour, Tolerance);
}

// Only the alpha changes: the overlays stay loaded and the inputs open. The loop depends on the
// table's entries being consecutive from the montage to 10, so reordering them changes what gets
// hidden.
void LiveSide::HideLiveLayers()
{
    // Live input 1's montage up to input 4, and the free layer 10 above them.
    for (int entry = OverlayLayerTable::LayerLive1Montage; entry <= 10; ++entry)
        p.ports.Pexor1->SetOverlayAlpha(layer(uint8_t(entry)), 0);
}
