/*
 * Draws the poll as a Flash movie in a hidden box of the window and lays a picture of that box on
 * the poll layer. Texts and counts go into the movie as named variables; the first picture is
 * grabbed when the box is switched on, and a repeating copy carries later changes to the layer.
 * The movie is generated here and written to disk only when absent. The copy arrives through
 * attach after construction, so showing and hiding both allow for its pointer still being null.
 */
#include "overlays/poll_box.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

#include "core/overlay_layers.h"
#include "core/station_files.h"
#include "core/store.h"
#include "overlays/window_copy.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/swf_writer.h"
#include "playout/frmPlay.h"
#include "playout/playout_ports.h"
#include "playout/poll_result.h"

#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

} // namespace

PollBox::PollBox(QWidget &window, const PlayoutPorts &ports)
    : picPollswf(named(new QWidget(&window), QStringLiteral("picPollswf")))
    , shockPoll(named(new platform::ShockwaveFlash(picPollswf), QStringLiteral("shockPoll")))
    , m_window(window)
    , m_ports(ports)
{
    // A child widget paints its palette's Window colour only with auto-fill on; without it the
    // black would not be drawn behind the transparent movie.
    picPollswf->setAutoFillBackground(true);
    QPalette black = picPollswf->palette();
    black.setColor(QPalette::Window, Qt::black);
    picPollswf->setPalette(black);
    picPollswf->resize(kWidth, kHeight);
    // Hidden on the window, the box can still be pictured: QWidget::grab renders a hidden widget
    // too.
    picPollswf->hide();
    shockPoll->setWMode(QStringLiteral("Transparent"));
    shockPoll->setGeometry(0, 0, kWidth, kHeight);
    shockPoll->show();
    ensureMovie();
    shockPoll->setMovie(moviePath());
}

// Needs a real copy, as it is used at once. The pointer is only kept, not deleted here; the
// connection tells the copy when the movie's picture has changed.
void PollBox::attach(WindowCopy *copy)
{
    tmrPollswf = copy;
    copy->setBox(0, picPollswf);
    connect(shockPoll, &platform::ShockwaveFlash::pictureChanged, copy, &WindowCopy::markChanged);
}

QString PollBox::moviePath()
{
    return platform::paths::join(
        platform::paths::appPath(), QStringLiteral("BNSamples\\PollBox.swf"));
}

QByteArray PollBox::movie()
{
    platform::SwfWriter movie(QSize(kWidth, kHeight), 12);
    movie.setBackground(QColor(20, 24, 90));
    movie.defineFont(1, QStringLiteral("Arial"), true);
    // Id 1 belongs to the font, so the fields count from 2. The depth rises by one for each field
    // because an SWF depth holds one object at a time.
    int depth = 1;
    const auto field = [&](int id, QRect place, int size, const QColor &colour,
                           const QString &variable, const QString &text = QString()) {
        platform::SwfEditText f
            = platform::swfTextField(id, place.size(), 1, size, colour, variable, text);
        f.align = platform::SwfEditText::Align::Center;
        f.multiline = true;
        f.wordWrap = true;
        movie.defineEditText(f);
        movie.place(depth++, id, place.topLeft());
    };
    const QColor white(Qt::white);
    const QColor gold(255, 210, 60);
    field(2, QRect(2, 2, 196, 34), 13, white, QStringLiteral("txtLine1"));
    // Two columns of 97 pixels: the left covers 2 to 98, the right 101 to 197, which leaves two
    // pixels free at both sides and between them.
    field(3, QRect(2, 38, 97, 52), 9, white, QStringLiteral("txtLine2"));
    field(4, QRect(101, 38, 97, 52), 9, white, QStringLiteral("txtLine3"));
    // The same no text again, kept off the stage.
    field(5, QRect(0, 400, 97, 52), 9, white, QStringLiteral("txtLine4"));
    // Tops of 400 and 460 lie far below the 150 pixel stage, yet the fields still take their
    // variables.
    field(6, QRect(0, 460, 97, 52), 9, white, QStringLiteral("txtLine5"));
    // The two captions are given a text but no variable, so no SetVariable call changes them.
    field(7, QRect(2, 92, 97, 18), 12, gold, QString(), QStringLiteral("YES"));
    field(8, QRect(101, 92, 97, 18), 12, gold, QString(), QStringLiteral("NO"));
    field(9, QRect(2, 112, 97, 36), 24, white, QStringLiteral("polly"));
    field(10, QRect(101, 112, 97, 36), 24, white, QStringLiteral("polln"));
    movie.showFrame();
    return movie.bytes();
}

void PollBox::ensureMovie()
{
    // Off this thread, so that a slow disk does not hold the output window's load; the box plays
    // the bytes meanwhile.
    station_files::writeUnlessPresent(moviePath(), &PollBox::movie);
}

// Changes the movie only. The layer follows through the running copy, so counts that come after
// HidePollBox do not reach the air.
void PollBox::setPollCounts(int yes, int no)
{
    shockPoll->SetVariable(QStringLiteral("polly"), QString::number(yes));
    shockPoll->SetVariable(QStringLiteral("polln"), QString::number(no));
}

void PollBox::ShowPollBox(const QString &Question, const QString &YesLine, const QString &NoLine)
{
    const std::pair<const char *, QString> lines[]
        = { { "txtLine1", Question }, { "txtLine2", YesLine }, { "txtLine3", NoLine },
              { "txtLine4", NoLine }, { "txtLine5", NoLine } };
    for (const auto &[name, text] : lines)
        shockPoll->SetVariable(QString::fromLatin1(name), text);
    // The result request and its clock are the output window's.
    if (auto *output = qobject_cast<frmPlay *>(&m_window)) {
        // Called by hand because a started QTimer first fires after a whole interval.
        output->poll().tmrPOLL_Timer();
        if (output->tmrPOLL)
            output->tmrPOLL->start();
    }
    shockPoll->GotoFrame(1);
    shockPoll->Play();
    // Both sizes are set again before the grab, which takes the box at whatever size it has then.
    shockPoll->setGeometry(0, 0, kWidth, kHeight);
    picPollswf->resize(kWidth, kHeight);
    const SettingsStore &s = store();
    // Laid at once from a fresh grab, so the box does not wait for the copy's first tick.
    m_ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerPoll),
        picPollswf->grab().toImage(), s.PollBoxleft, s.PollBoxTop, -1, 255, 0, 0);
    if (tmrPollswf)
        tmrPollswf->start();
}

void PollBox::HidePollBox()
{
    if (auto *output = qobject_cast<frmPlay *>(&m_window); output && output->tmrPOLL)
        output->tmrPOLL->stop();
    // Clearing the layer is not enough: a copy left running would go on laying the box. The movie
    // itself is not stopped.
    if (tmrPollswf)
        tmrPollswf->stop();
    m_ports.Pexor1->SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerPoll), 0);
}

KELVANE_REGISTER_PROVIDER(frmPlay, PollBox);

const OnAirGraphic &pollBoxGraphic()
{
    using namespace OverlayLayerTable;
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid. The timer's function reads tmrPollswf when called, not when the table is built.
    static const OnAirGraphic graphic
        = GraphicOf<PollBox>("poll box")
              .layers({ LayerPoll })
              .make([](OverlayGraphics &g) {
                  return std::make_unique<PollBox>(g.window(), g.ports());
              })
              .refresh(
                  "tmrPollswf", 100, { LayerPoll }, [](PollBox &p, WindowCopy &c) { p.attach(&c); })
              .timer(QStringLiteral("tmrPollswf"), [](PollBox &p) { return p.tmrPollswf; })
              .stopAt(OnAirGraphics::Unload::tmrPollswf);
    return graphic;
}
