/*
 * Runs four info lines, each a text over a bar that is either one picture or a PNG sequence. A
 * start loads the bar, lays it and then lays the text; the first start of a picture bar goes
 * through a fade-in that lays the text at its end. One fade-in state serves all four lines, so a
 * new start or a take-off completes the running fade first. Fade-outs are queues of alpha steps,
 * one per line, worked off together by a second timer. Public slots take an index from 0 to 3,
 * while the inner methods count lines from 1 to 4.
 */
#include "overlays/news_bars.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/info_lines.h"
#include "overlays/line_settings.h"
#include "platform/background_writes.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playout/playout_ports.h"
#include "text/info_line_files.h"
#include "text/picture_box.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

using namespace OverlayLayerTable;
const uint8_t kBarLayers[] = { LayerInfoBar1, LayerInfoBar2, LayerInfoBar3, LayerInfoBar4 };
// Red 16, green 0, blue 16: the bar's transparent colour.
constexpr int kBarKey = 1048592;
// For a line alpha of 255 the fade-in lays 0 to 250 in 26 steps; the first comes at once and the
// other 25 take at least 125 ms.
constexpr int kFadeStepMs = 5;

// The line must be 1 to 4; callers check this, as the array access does not.
int barLayer(int line)
{
    return layerIndex(kBarLayers[line - 1]);
}

} // namespace

NewsBars::NewsBars(QWidget &window, const PlayoutPorts &ports)
    : InfoLines(window, ports)
    , tmrInfoLineFade(named(new QTimer(&window), QStringLiteral("tmrInfoLineFade")))
    , m_ports(ports)
{
    const SettingsStore &s = store();
    for (int i = 0; i < 4; ++i) {
        auto *bar = named(new PictureBox(&window), QStringLiteral("FlashNewsBox(%1)").arg(i));
        bar->hide();
        // The height is a placeholder until loadBar resizes the box to its skin. The lower limit
        // keeps the width at 1 or more even when the scale is 0.
        bar->resize(std::max(1, platform::toI32(800 * s.ScaleX)), 1);
        FlashNewsBox[size_t(i)] = bar;
    }
    tmrBarFade.setInterval(kFadeStepMs);
    connect(&tmrBarFade, &QTimer::timeout, this, &NewsBars::fadeStep);
    tmrInfoLineFade->setInterval(kFadeStepMs);
    connect(tmrInfoLineFade, &QTimer::timeout, this, &NewsBars::lineFadeStep);
}

// An unchanged value sends no signal. The new value is stored before the signal, so a receiver
// that reads the property back sees it.
void NewsBars::setInfoLinesRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit InfoLinesRunningChanged(running);
}

// Fills line n's picture box from its skin. On a missing or unreadable skin it returns early, and
// the box keeps the picture it had.
void NewsBars::loadBar(int n)
{
    const InfoLineSettings set = infoLineSettings(n);
    const QString file
        = set.style == 1 ? info_line::newsbarPathOf(n) : info_line::gradientPathOf(n);
    // A skin still on its way to disk shows from its bytes.
    const std::optional<QByteArray> pending = platform::background::pending(file);
    const QFileInfo info(pending ? QString() : platform::paths::toNative(file));
    if (!pending && !info.isFile())
        return;
    // Both path and time must match, because a change of style selects a different file that could
    // carry the same time.
    if (!pending && m_barFile[size_t(n - 1)] == file
        && m_barTime[size_t(n - 1)] == info.lastModified())
        return;
    const QImage picture
        = pending ? QImage::fromData(*pending) : QImageReader(info.filePath()).read();
    // A skin that is not a picture counts as missing.
    if (picture.isNull())
        return;
    PictureBox &bar = *FlashNewsBox[size_t(n - 1)];
    bar.resize(picture.size());
    bar.setPicture(picture);
    m_barFile[size_t(n - 1)] = file;
    // A skin taken from pending bytes is stored without a time, so the next start after it reaches
    // the disk finds no match and reads the file.
    m_barTime[size_t(n - 1)] = pending ? QDateTime() : info.lastModified();
    ++barsLoaded;
}

void NewsBars::layBar(int n, int alpha)
{
    m_ports.Pexor1->SetBitmapOverlay(barLayer(n), FlashNewsBox[size_t(n - 1)]->image(), 0,
        infoLineSettings(n).top, kBarKey, alpha, 0, 0);
}

void NewsBars::layText(int n)
{
    const InfoLineSettings set = infoLineSettings(n);
    // A start point too large for a position starts at 0, as one that is no number.
    const double start = platform::roundHalfEven(platform::leadingNumberOrZero(set.startX));
    // Only a negative speed uses the start point; otherwise x is 0. The range is tested before the
    // conversion because turning a double outside int's range into an int is undefined. Half
    // values go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    const int x = set.speed < 0 && start >= INT32_MIN && start <= INT32_MAX ? int(start) : 0;
    layLine(n, x, set.top, set.speed);
    // Ends the hold set by HideInfoLinesOnly, so the end of a pass brings the next message again.
    SupressInofLines = 0;
    // From now on a start of this line counts as a restart and skips the fade-in.
    infoLineOnAir(n) = 1;
}

void NewsBars::clearInfoBarSequence(int line)
{
    if (line >= 1 && line <= 4)
        m_ports.Pexor1->SetImageSequenceOverlay(barLayer(line), QString(), 0, 0, 0, 0, 0);
}

void NewsBars::tmrFlashNews_START(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    const int n = Index + 1;
    const InfoLineSettings set = infoLineSettings(n);
    if (set.show != 1 || skipped(n))
        return;
    // Must come before the on-air flag is read below: if this same line is still fading in,
    // finishing sets its flag and the start goes on as a restart.
    finishFade();
    OutputPlayer &player = *m_ports.Pexor1;
    loadBar(n);
    const bool onAir = infoLineOnAir(n) == 1;
    if (set.style == 2) {
        if (!onAir) {
            // A first start empties the layer and lays the sequence; a restart only moves the
            // layer and leaves the sequence in place.
            player.SetImageSequenceOverlay(barLayer(n), QString(), 0, 0, 0, 0, 0);
            player.SetImageSequenceOverlay(barLayer(n),
                store().DataFolder + QStringLiteral("\\Skins\\InfoBarPNG%1\\*.png").arg(n), 0,
                set.top, 0, 255, 1);
        } else {
            player.MoveOverlay(barLayer(n), 0, set.top,
                platform::toI32(std::max(0.0, double(store().FrameWidth))), set.height, 1, 1);
        }
        // HideInfoLinesOnly and the fade-out leave the bar at alpha 0, so the alpha is set again
        // here.
        player.SetOverlayAlpha(barLayer(n), 255);
    } else if (onAir) {
        layBar(n, set.trans);
    } else {
        // The first start fades the bar in: 0, 10, 20 ... while not above the line's alpha.
        m_fadeLine = n;
        m_fadeAlpha = 0;
        // The first step runs at once. The text is not laid here because the last fade step does
        // that.
        fadeStep();
        return;
    }
    layText(n);
}

// Lays the bar at the current alpha and prepares the next. With a line alpha of 25 the bar is laid
// at 0, 10 and 20; the next value, 30, is too high, so the text follows in that same step. The
// line's alpha is read again at each step, so a changed setting moves the end of a running fade.
void NewsBars::fadeStep()
{
    if (m_fadeLine == 0) {
        tmrBarFade.stop();
        return;
    }
    const int n = m_fadeLine;
    layBar(n, m_fadeAlpha);
    m_fadeAlpha += 10;
    if (m_fadeAlpha <= infoLineSettings(n).trans) {
        if (!tmrBarFade.isActive())
            tmrBarFade.start();
        return;
    }
    tmrBarFade.stop();
    m_fadeLine = 0;
    layText(n);
}

void NewsBars::finishFade()
{
    if (m_fadeLine == 0)
        return;
    // The bar at the fade's last value, then the text as the fade's end would put it.
    const int n = m_fadeLine;
    // Integer division finds the last step the fade would reach: 255 gives 250.
    const int last = infoLineSettings(n).trans / 10 * 10;
    tmrBarFade.stop();
    m_fadeLine = 0;
    // m_fadeAlpha is already one step ahead, so the value on air is 10 less. With 50 prepared, 40
    // is on air and the bar is laid once more at 250; if the two are equal, nothing is laid.
    if (last > m_fadeAlpha - 10)
        layBar(n, last);
    layText(n);
}

void NewsBars::HideInfoLinesOnly()
{
    // A fade left running would lay the bar again after its alpha is set to 0. Finishing it also
    // clears the hold, which is why the hold is set at the very end.
    finishFade();
    OutputPlayer &player = *m_ports.Pexor1;
    for (int n = 1; n <= 4; ++n)
        player.SetOverlayAlpha(barLayer(n), 0);
    hideLines();
    SupressInofLines = 1;
}

// Queues the whole fade anew, dropping steps left from an earlier call. With a line alpha of 255
// there are 26 text steps from 255 to 5, then 26 bar steps over the same values, then the two
// closing zeros: 54 in all.
void NewsBars::FadeOutInfoLine(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    QList<FadeOutStep> &fade = m_fadeOuts[size_t(Index)];
    fade.clear();
    for (int alpha = 255; alpha >= 5; alpha -= 10)
        fade.append({ false, alpha });
    for (int alpha = infoLineSettings(Index + 1).trans; alpha >= 0; alpha -= 10)
        fade.append({ true, alpha });
    // Steps of 10 can stop short of 0, as 255 does at 5, so both layers get a closing 0.
    fade.append({ false, 0 });
    fade.append({ true, 0 });
    // The first step at once; a line that joins a running fade takes its first at the next tick.
    if (!tmrInfoLineFade->isActive()) {
        lineFadeStep();
        tmrInfoLineFade->start();
    }
}

// Only the queue is emptied, so alphas already set stay. The shared timer stops itself at its next
// tick if no other line has steps left.
void NewsBars::StopInfoLineFade(int Index)
{
    if (Index >= 0 && Index <= 3)
        m_fadeOuts[size_t(Index)].clear();
}

void NewsBars::lineFadeStep()
{
    bool more = false;
    for (int n = 1; n <= 4; ++n) {
        QList<FadeOutStep> &fade = m_fadeOuts[size_t(n - 1)];
        if (fade.isEmpty())
            continue;
        const FadeOutStep step = fade.takeFirst();
        if (step.bar)
            m_ports.Pexor1->SetOverlayAlpha(barLayer(n), step.alpha);
        else
            setLineAlpha(n, step.alpha);
        // Looks at the queue after its step is taken, so the timer stops on the tick that uses up
        // the last one.
        more = more || !fade.isEmpty();
    }
    if (!more)
        tmrInfoLineFade->stop();
}

// Unlike finishFade, this drops a running fade without laying its last bar or its text.
void NewsBars::clearNewsBarFlags()
{
    tmrBarFade.stop();
    m_fadeLine = 0;
    tmrInfoLineFade->stop();
    for (QList<FadeOutStep> &fade : m_fadeOuts)
        fade.clear();
    for (int n = 1; n <= 4; ++n)
        infoLineOnAir(n) = 0;
    setInfoLinesRunning(false);
}

KELVANE_REGISTER_PROVIDER(frmPlay, NewsBars);

const OnAirGraphic &infoLinesGraphic()
{
    using namespace OverlayLayerTable;
    static const OnAirGraphic graphic = [] {
        const uint8_t lines[] = { LayerInfoLine1, LayerInfoLine2, LayerInfoLine3, LayerInfoLine4 };
        GraphicOf<NewsBars> d("info lines");
        d.layers({ lines[0], lines[1], lines[2], lines[3], LayerInfoBar1, LayerInfoBar2,
                     LayerInfoBar3, LayerInfoBar4 })
            .make([](OverlayGraphics &g) {
                return std::make_unique<NewsBars>(g.window(), g.ports());
            });
        d.atLoad(OnAirGraphics::WindowLoad::InfoLines, [](NewsBars &l) { l.RefreshInfoLines(); })
            .at(OnAirGraphics::BreakHide::InfoLines, KELVANE_PROCEDURE(HideInfoLinesOnly))
            .at(OnAirGraphics::ItemStart::ComingUpInfoLines, KELVANE_PROCEDURE(HideInfoLinesOnly))
            .at(OnAirGraphics::ComingUpShow::InfoLines, KELVANE_PROCEDURE(HideInfoLinesOnly));
        using Unload = OnAirGraphics::Unload;
        const Unload sequences[] = { Unload::InfoBar1Sequence, Unload::InfoBar2Sequence,
            Unload::InfoBar3Sequence, Unload::InfoBar4Sequence };
        // Each unload event passes its own bar number to the one slot, which ignores numbers
        // outside 1 to 4.
        for (int bar = 1; bar <= 4; ++bar)
            d.at(sequences[bar - 1], KELVANE_PROCEDURE(clearInfoBarSequence), bar);
        d.at(OnAirGraphics::Unload::NewsBarFlags, KELVANE_PROCEDURE(clearNewsBarFlags));
        // A line's pass ended: its next message, unless the lines are held.
        for (int n = 1; n <= 4; ++n)
            d.onLayer(
                OnAirGraphic::LayerEvent::ScrollOver, lines[n - 1],
                [](NewsBars &l) { return l.SupressInofLines == 0; },
                [n](NewsBars &l, OverlayGraphics &) { l.advance(n); });
        return OnAirGraphic(d);
    }();
    return graphic;
}
