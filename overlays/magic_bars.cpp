/*
 * Puts two Flash skin movies on their own output layers as still pictures that a window copy keeps
 * fresh. Each movie plays inside a hidden black box; showing loads both skins, grabs each box onto
 * its layer and then starts the copy, while hiding stops the copy and lays the boxes at alpha 0.
 * The two laid flags set by the last showing decide, for both paths, whether a layer gets the
 * box's picture or an empty one. The graphic at the end binds showing and hiding to item, filler
 * and live starts.
 */
#include "overlays/magic_bars.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

#include "core/debug_trace.h"
#include "core/dialogs.h"
#include "core/overlay_layers.h"
#include "core/settings_loader.h"
#include "core/store.h"
#include "overlays/window_copy.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playout/playout_ports.h"

#include <QWidget>

namespace {

// The box is a child of the window, which therefore deletes it. Without the auto-fill a child
// widget paints no background of its own, and the black would be missing from a grab.
QWidget *blackBox(QWidget &window, const QString &name)
{
    auto *box = named(new QWidget(&window), name);
    box->setAutoFillBackground(true);
    QPalette black = box->palette();
    black.setColor(QPalette::Window, Qt::black);
    box->setPalette(black);
    box->hide();
    return box;
}

// Loads and starts a band's skin; false when there is no movie to show.
bool loadBand(platform::ShockwaveFlash *movie, const QString &file, QSize band)
{
    // The movie is sized before the file check, so it has the band's size whether or not a skin is
    // found. The position is relative to its box, hence 0, 0.
    movie->setGeometry(QRect(QPoint(0, 0), band));
    movie->setBackgroundColor(0);
    if (!platform::paths::isFile(file)) {
        movie->Stop();
        return false;
    }
    movie->setMovie(file);
    // The header can be judged only after setMovie; a file that exists but is no movie ends here
    // without being played.
    if (!movie->header().readable)
        return false;
    movie->Play();
    return true;
}

} // namespace

// The boxes are declared ahead of the movies in the class, so they exist by the time each movie
// takes its box as parent.
OnAirMagicBars::OnAirMagicBars(QWidget &window, const PlayoutPorts &ports)
    : picMagicBar(blackBox(window, QStringLiteral("picMagicBar")))
    , picMagicBar2(blackBox(window, QStringLiteral("picMagicBar2")))
    , shockMagicU(named(new platform::ShockwaveFlash(picMagicBar), QStringLiteral("shockMagicU")))
    , shockMagicD(named(new platform::ShockwaveFlash(picMagicBar2), QStringLiteral("shockMagicD")))
    , m_ports(ports)
{
    // Shown inside their hidden boxes, so a grab of a box paints its movie.
    shockMagicU->show();
    shockMagicD->show();
}

// Box 0 and box 1 follow the order of the two layers in the graphic's refresh call, so both orders
// must change together. The copy is used at once and must not be null.
void OnAirMagicBars::attach(WindowCopy *copy)
{
    tmrMagicBarSWF = copy;
    copy->setBox(0, picMagicBar);
    copy->setBox(1, picMagicBar2);
    for (platform::ShockwaveFlash *movie : { shockMagicU, shockMagicD })
        connect(movie, &platform::ShockwaveFlash::pictureChanged, copy, &WindowCopy::markChanged);
}

// The band is as wide as the frame and a quarter as high: a width of 1920 gives 1920 by 480.
QSize OnAirMagicBars::bandSize(double frameWidth)
{
    return { platform::toI32(frameWidth), platform::toI32(frameWidth / 4) };
}

// The factor is fixed and does not follow the frame height, unlike the second band's: a setting of
// 100 comes to 426.6666 before it becomes an int.
int OnAirMagicBars::firstTop(double magicBar1Top)
{
    return settings_loader::wholeSetting(
        magicBar1Top, &SettingsValues::MagicBar1Top, [](double top) { return top * 4.266666; });
}

// Scales the setting so that 175 stands for the full frame height: 140 on a frame 1080 high gives
// 1080 * 140 / 175 = 864.
int OnAirMagicBars::secondTop(double frameHeight, double magicBar2Top)
{
    return settings_loader::wholeSetting(magicBar2Top, &SettingsValues::MagicBar2Top,
        [frameHeight](double top) { return frameHeight * top / 175; });
}

void OnAirMagicBars::showMagicBarsNow()
{
    const SettingsStore &s = store();
    try {
        const QSize band = bandSize(s.FrameWidth);
        const QString skins = s.DataFolder + QStringLiteral("\\skins\\");
        // Both loads run as statements of their own, so a missing first skin does not keep the
        // second from being loaded.
        m_laidD = loadBand(shockMagicD, skins + QStringLiteral("starsd.swf"), band);
        m_laidU = loadBand(shockMagicU, skins + QStringLiteral("starsu.swf"), band);
        if (!m_missingSaid && !(m_laidD && m_laidU)) {
            // Set before the loop, so that one showing can name both bands; later showings add no
            // further line.
            m_missingSaid = true;
            for (const auto &[laid, name] :
                { std::pair { m_laidU, "starsu.swf" }, { m_laidD, "starsd.swf" } }) {
                if (!laid)
                    appendDebugTrace(skins + QLatin1String(name)
                        + QStringLiteral(" is missing or no movie: its magic bar is not shown"));
            }
        }
        // The boxes must have the band's size before the grabs below, which take the picture at
        // the box's current size.
        for (QWidget *box : { picMagicBar, picMagicBar2 })
            box->setGeometry(QRect(QPoint(0, 0), band));
        const int top1 = firstTop(s.MagicBar1Top);
        const int top2 = secondTop(s.FrameHeight, s.MagicBar2Top);
        OutputPlayer &player = *m_ports.Pexor1;
        // An empty picture empties the layer: no skin, no band.
        const auto lay = [&](uint8_t entry, bool laid, QWidget *box, int top) {
            player.SetBitmapOverlay(
                layerIndex(entry), laid ? box->grab().toImage() : QImage(), 0, top, -1, 255, 0, 0);
        };
        lay(OverlayLayerTable::LayerMagicBar1, m_laidU, picMagicBar, top1);
        lay(OverlayLayerTable::LayerMagicBar2, m_laidD, picMagicBar2, top2);
        if (tmrMagicBarSWF) {
            // A band that was not laid gives the copy no box, in step with the empty picture put
            // on its layer above.
            tmrMagicBarSWF->setBox(0, m_laidU ? picMagicBar : nullptr);
            tmrMagicBarSWF->setBox(1, m_laidD ? picMagicBar2 : nullptr);
            tmrMagicBarSWF->start();
        }
        // Set last, so an exception on the way leaves the flag as it was.
        m_showing = 1;
    } catch (const platform::RuntimeError &e) {
        // A runtime error brings its own number; other standard exceptions are reported as 5.
        ShowMsg(
            QStringLiteral("Error when displaying Magic Bars SMB") + QString::number(e.number()));
    } catch (const std::exception &) {
        ShowMsg(QStringLiteral("Error when displaying Magic Bars SMB") + QString::number(5));
    }
}

void OnAirMagicBars::HideMagicBars()
{
    // The copy stops first, so that it does not lay a fresh picture after the layers are hidden.
    if (tmrMagicBarSWF)
        tmrMagicBarSWF->stop();
    OutputPlayer &player = *m_ports.Pexor1;
    const auto hide = [&](uint8_t entry, bool laid, QWidget *box) {
        player.SetBitmapOverlay(
            layerIndex(entry), laid ? box->grab().toImage() : QImage(), 0, 0, -1, 0, 0, 0);
    };
    hide(OverlayLayerTable::LayerMagicBar1, m_laidU, picMagicBar);
    hide(OverlayLayerTable::LayerMagicBar2, m_laidD, picMagicBar2);
    // Clearing the flag lets the next movie, filler or live start lay the bars again.
    m_showing = 0;
}

KELVANE_REGISTER_PROVIDER(frmPlay, OnAirMagicBars);

const OnAirGraphic &magicBarsGraphic()
{
    using namespace OverlayLayerTable;
    using M = OnAirMagicBars;
    // Laid again only when off: laying restarts the skins.
    const auto showUnlessOnAir = [](const Act<M> &m) {
        if (!m.showing())
            m(KELVANE_PROCEDURE(showMagicBarsNow));
    };
    // Built on the first call and handed out by reference afterwards.
    static const OnAirGraphic graphic
        = GraphicOf<M>("magic bars")
              .layers({ LayerMagicBar1, LayerMagicBar2 })
              .make([](OverlayGraphics &g) { return std::make_unique<M>(g.window(), g.ports()); })
              .refresh("tmrMagicBarSWF", 100, { LayerMagicBar1, LayerMagicBar2 },
                  [](M &m, WindowCopy &c) { m.attach(&c); })
              .showing([](M &m) { return m.MagicBarsAreShowing() != 0; })
              .at(OnAirGraphics::ItemStart::AdMagicBars, KELVANE_PROCEDURE(HideMagicBars))
              .at(OnAirGraphics::ItemStart::MovieMagicBars, showUnlessOnAir)
              .at(OnAirGraphics::FillerStart::MagicBars, showUnlessOnAir)
              .at(OnAirGraphics::LiveStart::MagicBars, showUnlessOnAir);
    return graphic;
}
