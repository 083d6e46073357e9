#include "overlays/watermark.h"
#include "overlays/overlay_graphics.h"
#include "playout/playout.h"

#include "core/debug_trace.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playout/frmPlay.h"
#include "playout/playout_ports.h"
#include "playout/playout_state.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace {

constexpr int kWhite = 16777215;

} // namespace

Watermark::Watermark(QWidget &window, const PlayoutPorts &ports, const PlayoutState &state)
    : picWaterMark(named(new QLabel(&window), QStringLiteral("picWaterMark")))
    , tmrWaterMarkFade(named(new QTimer(&window), QStringLiteral("tmrWaterMarkFade")))
    , m_ports(ports)
    , m_state(state)
{
    picWaterMark->hide();
    tmrWaterMarkFade->setInterval(10);
    connect(tmrWaterMarkFade, &QTimer::timeout, this, &Watermark::tmrWaterMarkFade_Timer);
}

void Watermark::setPicture(const QImage &picture)
{
    picWaterMark->setPixmap(QPixmap::fromImage(picture));
    // Grabs of the box (the console's logo refresh) take the picture's size.
    picWaterMark->resize(picWaterMark->pixmap().size());
}

void Watermark::lay(int alpha)
{
    // An advertisement's own start, or a fade during it, would otherwise bring back what its
    // break took off.
    if (hiddenForBreak())
        return;
    const QImage picture = picWaterMark->pixmap().toImage();
    // An empty box would go on air as a black block.
    if (picture.isNull() || !m_ports.Pexor1)
        return;
    const SettingsStore &s = store();
    m_ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerWatermark), picture,
        s.LogoLeft5, s.LogoTop5, s.SEETHRUCOLOR5 != 0 ? kWhite : 0, alpha, 0, 0);
}

bool Watermark::hiddenForBreak() const
{
    return m_state.PLAYINGSPOTADSCURRENTLY != 0 && store().LogoHide5ForBreaks == 1;
}

void Watermark::ShowWaterMark()
{
    const SettingsStore &s = store();
    if (s.ShowLogo5 == 0)
        return;
    tmrWaterMarkFade->stop();
    const QString file = s.DataFolder + QLatin1Char('\\') + s.LogoName5;
    if (!s.LogoName5.isEmpty() && s.ShowLogo5 == 1) {
        const QImage picture
            = platform::paths::isFile(file) ? QImage(platform::paths::toNative(file)) : QImage();
        // A file that is no picture leaves the box's earlier picture on air.
        if (!picture.isNull()) {
            setPicture(picture);
        } else if (!m_missingSaid) {
            m_missingSaid = true;
            appendDebugTrace(file
                + QStringLiteral(" is missing or no picture: the watermark keeps its earlier one"));
        }
    }
    lay(s.WMARKTRANS);
}

void Watermark::ShowWaterMark(const QImage &picture)
{
    if (store().ShowLogo5 == 0)
        return;
    tmrWaterMarkFade->stop();
    if (!picture.isNull())
        setPicture(picture);
    lay(store().WMARKTRANS);
}

void Watermark::ShowWaterMarkFile(const QString &file)
{
    setPicture(QImage(platform::paths::toNative(file)));
    ShowWaterMark();
}

void Watermark::HideWaterMark()
{
    m_alpha = store().WMARKTRANS;
    tmrWaterMarkFade->start();
}

void Watermark::tmrWaterMarkFade_Timer()
{
    lay(std::max(0, m_alpha));
    if (--m_alpha < 0)
        tmrWaterMarkFade->stop();
}

void Watermark::hideForBreaks()
{
    tmrWaterMarkFade->stop();
    if (m_ports.Pexor1)
        m_ports.Pexor1->SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerWatermark), 0);
}

void Watermark::PlaceWatermark()
{
    const SettingsStore &s = store();
    // The box is empty until a watermark was loaded into it: a picture of the empty box would go
    // on air as a black block.
    if (s.ShowLogo5 != 1 || picWaterMark->pixmap().isNull() || !m_ports.Pexor1)
        return;
    m_ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerWatermark),
        picWaterMark->grab().toImage(), s.LogoLeft5, s.LogoTop5, s.SEETHRUCOLOR5 != 0 ? kWhite : 0,
        s.WMARKTRANS, 0, 0);
}

void Watermark::RefreshWaterMark()
{
    // At an advertisement's first frame the refresh must not bring back what its break took off.
    if (!hiddenForBreak())
        PlaceWatermark();
}

KELVANE_REGISTER_PROVIDER(frmPlay, Watermark);

const OnAirGraphic &watermarkGraphic()
{
    using namespace OverlayLayerTable;
    static const OnAirGraphic graphic
        = GraphicOf<Watermark>("watermark")
              .layers({ LayerWatermark })
              .make([](OverlayGraphics &g) {
                  return std::make_unique<Watermark>(g.window(), g.ports(), g.playout().state);
              })
              .place(
                  OnAirGraphics::Place::Watermark, [](Watermark &w, QSize) { w.PlaceWatermark(); })
              // The station's watermark file, read again at each movie or advertisement.
              .at(OnAirGraphics::ItemStart::Watermark, [](const Act<Watermark> &w) {
                  const SettingsStore &s = store();
                  w(KELVANE_PROCEDURE(ShowWaterMark),
                      QImage(platform::paths::toNative(
                          s.DataFolder + QLatin1Char('\\') + s.LogoName5)));
              });
    return graphic;
}
