/*
 * Puts a banner file on one overlay layer of the player, either as a still bitmap or as a repeated
 * copy of an off-screen window. Loading a picture fills both a bitmap handle and the label's
 * pixmap; loading a movie plays it in the Flash widget that sits on the label and leaves the
 * handle 0. Laying sends the handle once, while keying copies the label's window at once and then
 * on each timer tick. Hiding sets the layer's alpha and stopping ends the refresh, as two separate
 * calls.
 */
#include "playout/vertical_banner.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/flash_player.h"
#include "platform/handles.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "player/Pexor.h"

#include <QLabel>
#include <QTimer>

KELVANE_REGISTER_PROVIDER(frmPlay, VerticalBanner);

namespace {

int bannerLayer()
{
    return layerIndex(OverlayLayerTable::LayerBanner);
}

} // namespace

VerticalBanner::VerticalBanner(QWidget &window, Pexor &player)
    : m_player(player)
{
    picbanner = named(new QLabel(&window), QStringLiteral("picbanner"));
    picbanner->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picbanner->setAutoFillBackground(true);
    QPalette red = picbanner->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    picbanner->setPalette(red);
    // Out of sight: the banner reaches the output only through its layer.
    picbanner->move(-10000, -10000);
    shockSWFBanner
        = named(new platform::ShockwaveFlash(picbanner), QStringLiteral("shockSWFBanner"));
    shockSWFBanner->hide();
    tmrSWFVA = named(new QTimer(&window), QStringLiteral("tmrSWFVA"));
    tmrSWFVA->setInterval(100);
    connect(tmrSWFVA, &QTimer::timeout, this, &VerticalBanner::tmrSWFVA_Timer);
}

VerticalBanner::~VerticalBanner()
{
    // A handle of 0 stands for no bitmap held, so there is then nothing to release.
    if (m_handle)
        platform::handles::releaseBitmap(m_handle);
}

void VerticalBanner::tmrSWFVA_Timer()
{
    m_player.UpdateBitmapOverlayFromWindow(
        bannerLayer(), int(platform::handles::windowHandle(picbanner)));
}

void VerticalBanner::StopBannerRefresh()
{
    tmrSWFVA->stop();
}

void VerticalBanner::LoadVerticalBanner(const QString &path)
{
    const SettingsStore &s = store();
    shockSWFBanner->setWMode(QStringLiteral("transparent"));
    if (m_handle)
        platform::handles::releaseBitmap(m_handle);
    // Zeroed straight after the release, so that a movie or an unreadable picture cannot leave the
    // old handle to be laid or released a second time.
    m_handle = 0;
    // The last three characters decide, in either case: "spot.swf" is a movie, and whatever else
    // is tried as a picture.
    if (path.right(3).toUpper() != QLatin1String("SWF")) {
        m_picture = QImage(platform::paths::toNative(path));
        if (!m_picture.isNull())
            m_handle = platform::handles::addBitmap(m_picture);
        picbanner->setPixmap(QPixmap::fromImage(m_picture));
        shockSWFBanner->hide();
    } else {
        // Nothing of a Flash banner is drawn here: the picture is cleared, the video shows alone.
        m_picture = QImage();
        shockSWFBanner->setMovie(path);
        shockSWFBanner->GotoFrame(1);
        shockSWFBanner->show();
        picbanner->clear();
        shockSWFBanner->Play();
    }
    shockSWFBanner->setGeometry(0, 0, int(s.FrameWidth), int(s.FrameHeight));
    picbanner->resize(s.OutWidth, s.OutHeight);
}

void VerticalBanner::LayVerticalBanner(int Alpha)
{
    m_player.SetBitmapOverlay(bannerLayer(), int(m_handle), 0, 0, 0, Alpha, 0, 0);
}

void VerticalBanner::HideVerticalBanner()
{
    m_player.SetOverlayAlpha(bannerLayer(), 0);
}

void VerticalBanner::KeyVerticalBanner()
{
    // The key 255 is the pure red that the constructor gives the label as background; the two must
    // change together.
    m_player.SetChromaKey(bannerLayer(), 255, 1);
    m_player.UpdateBitmapOverlayFromWindow(
        bannerLayer(), int(platform::handles::windowHandle(picbanner)));
    tmrSWFVA->start();
}
