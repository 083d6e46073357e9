/*
 * Shows a name and a heading as a Flash caption on its own overlay layer and fades it out when the
 * movie ends. ShowCaption fills the movie and starts a short wait, after which the hand-over puts
 * the box on the layer and starts the window copy. The movie's "end" command then starts the fade,
 * whose last step empties the fields. The two timers and the alpha value carry this sequence, so a
 * new caption or an early end has to settle them first.
 */
#include "overlays/captions.h"
#include "overlays/overlay_graphics.h"

#include "core/air_text.h"
#include "core/dialogs.h"
#include "core/news_text_files.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/caption_movie.h"
#include "overlays/pointer_guard.h"
#include "overlays/window_copy.h"
#include "platform/codepage.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playout/frmPlay.h"
#include "playout/playout_ports.h"

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

namespace {

constexpr int kCaptionAlpha = 200;

} // namespace

Captions::Captions(QWidget &window, const PlayoutPorts &ports)
    : picCaptionswf(named(new QWidget(&window), QStringLiteral("picCaptionswf")))
    , shCaptions(named(new platform::ShockwaveFlash(picCaptionswf), QStringLiteral("shCaptions")))
    , m_ports(ports)
    , m_handOver(new QTimer(this))
    , m_fade(new QTimer(this))
{
    picCaptionswf->hide();
    // A starting size that lasts until the movie is loaded and its header gives the real stage
    // size.
    picCaptionswf->resize(265, 66);
    // The movie plays once: its one "end" fades the caption.
    shCaptions->setLoop(false);
    shCaptions->installEventFilter(this);
    connect(
        shCaptions, &platform::ShockwaveFlash::FSCommand, this, &Captions::shCaptions_FSCommand);
    connect(shCaptions, &platform::ShockwaveFlash::pictureChanged, this, [this] {
        if (tmrCaptionswf)
            tmrCaptionswf->markChanged();
    });
    m_handOver->setSingleShot(true);
    m_handOver->setInterval(100);
    connect(m_handOver, &QTimer::timeout, this, &Captions::handOver);
    m_fade->setInterval(10);
    connect(m_fade, &QTimer::timeout, this, &Captions::fadeStep);
}

void Captions::ReadCaptions()
{
    // Emptied first: a shrunken file's old entries would come back on air.
    CaptionTables tables;
    QFile file(platform::paths::toNative(captionsPath()));
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMsg(QStringLiteral("Error when reading Captions RCP") + QString::number(53));
    } else {
        bool overflow = false;
        bool truncated = false;
        // The tables are published below even when a problem is reported, holding whatever was
        // read. Overflow is reported in preference to truncation, so one read gives at most one
        // message.
        readCaptionRecords(platform::fromCodePage(file.readAll()), tables, &overflow, &truncated);
        if (overflow)
            ShowMsg(QStringLiteral("Error when reading Captions RCP") + QString::number(9));
        else if (truncated)
            ShowMsg(QStringLiteral("Error when reading Captions RCP") + QString::number(62));
    }
    OutputCaptions &captions = outputCaptions();
    captions.CaptionKeys = tables.keys;
    captions.CaptionNames = tables.names;
    captions.CaptionHeadings = tables.headings;
}

void Captions::ShowCaption(const QString &cap1, const QString &head1)
{
    const SettingsStore &s = store();
    // A fade still running would lower the new caption's alpha and, at its end, stop the movie and
    // empty its fields, so it is finished before they are filled.
    if (m_fade->isActive())
        endFade();
    // The movie is loaded with the first caption and kept, so later ones just change its
    // variables. A failed write leaves it unloaded, and the next caption tries again.
    if (shCaptions->Movie().isEmpty()) {
        if (!ensureCaptionMovie()) {
            ShowMsg(QStringLiteral("Error when Showing Caption SCP") + QString::number(75));
            return;
        }
        shCaptions->setMovie(captionMoviePath());
        const platform::SwfHeader &stage = shCaptions->header();
        picCaptionswf->resize(stage.width, stage.height);
        shCaptions->setGeometry(picCaptionswf->rect());
    }
    // The movie's fields keep their size whatever the text: only the measuring is bounded, as
    // for the smallest line.
    shCaptions->SetVariable(QStringLiteral("txtname"),
        captionNameHtml(
            s.capFont, s.capfontSize, airText(cap1, 0, QStringLiteral("Caption name"))));
    shCaptions->SetVariable(QStringLiteral("txtheading"),
        captionHeadingHtml(
            s.capFont, s.capfontSize, airText(head1, 0, QStringLiteral("Caption heading"))));
    shCaptions->GotoFrame(1);
    shCaptions->Play();
    // The movie draws its first frame before the layer takes it.
    m_handOver->start();
}

bool Captions::handOverPending() const
{
    return m_handOver->isActive();
}

bool Captions::fading() const
{
    return m_fade->isActive();
}

void Captions::handOver()
{
    // The single-shot timer has already stopped after its own timeout; for a direct call this
    // cancels the pending one, so the caption is not handed over twice.
    m_handOver->stop();
    const SettingsStore &s = store();
    shCaptions->show();
    try {
        m_ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerCaption),
            picCaptionswf->grab().toImage(), s.CAPTIONLEFT, s.CAPTIONTOP, -1, kCaptionAlpha, 0, 0);
    } catch (const std::exception &) {
        // Returning here leaves the window copy unstarted, so a refused layer is not followed by
        // refreshes of it.
        ShowMsg(QStringLiteral("Error when Showing Caption SCP") + QString::number(440));
        return;
    }
    if (tmrCaptionswf)
        tmrCaptionswf->start();
}

void Captions::shCaptions_FSCommand(const QString &command, const QString &)
{
    if (command != QLatin1String("end"))
        return;
    // A second "end" during a fade finishes the old one, and the new fade begins from the full
    // alpha.
    if (m_fade->isActive())
        endFade();
    // An end before the hand-over: the layer is never handed this caption.
    m_handOver->stop();
    m_alpha = kCaptionAlpha;
    fadeStep();
}

void Captions::fadeStep()
{
    // The first step runs directly and starts the timer; the others follow every 10 ms. The alpha
    // goes 200, 190 and so on down to 0, and the step that sets 0 leaves -10, which ends the fade
    // after about 200 ms.
    m_ports.Pexor1->SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerCaption), m_alpha);
    m_alpha -= 10;
    if (m_alpha < 0)
        endFade();
    else if (!m_fade->isActive())
        m_fade->start();
}

void Captions::endFade()
{
    m_fade->stop();
    // Set here as well because a fade can be cut short at a higher alpha.
    m_ports.Pexor1->SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerCaption), 0);
    if (tmrCaptionswf)
        tmrCaptionswf->stop();
    shCaptions->Stop();
    shCaptions->SetVariable(QStringLiteral("txtname"), QString());
    shCaptions->SetVariable(QStringLiteral("txtheading"), QString());
}

bool Captions::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on afterwards, so the control still receives its focus as usual.
    if (watched == shCaptions && event->type() == QEvent::FocusIn)
        guardPointer();
    return QObject::eventFilter(watched, event);
}

KELVANE_REGISTER_PROVIDER(frmPlay, Captions);

const OnAirGraphic &captionsGraphic()
{
    using namespace OverlayLayerTable;
    static const OnAirGraphic graphic
        = GraphicOf<Captions>("captions")
              .layers({ LayerCaption })
              .make([](OverlayGraphics &g) {
                  return std::make_unique<Captions>(g.window(), g.ports());
              })
              .refresh("tmrCaptionswf", 100, { LayerCaption },
                  [](Captions &c, WindowCopy &copy) {
                      // The methods test this pointer before use, as it is null until the refresh
                      // is set up here.
                      c.tmrCaptionswf = &copy;
                      copy.setBox(0, c.picCaptionswf);
                  })
              .timer(QStringLiteral("tmrCaptionswf"), [](Captions &c) { return c.tmrCaptionswf; })
              .stopAt(OnAirGraphics::Unload::tmrCaptionswf);
    return graphic;
}
