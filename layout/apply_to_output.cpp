#include "layout/apply_to_output.h"

#include "core/debug_trace.h"
#include "core/overlay_layers.h"
#include "core/settings_loader.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "schedule/output_link.h"

using namespace output_link;

namespace {

void mark(const char *step)
{
    if (store().DebugVersion == 1)
        appendDebugTrace(QLatin1String(step));
}

int whole(double value)
{
    return int(platform::roundHalfEven(value));
}

// The output frame's size, with which the player laid every layer: a move that keeps it only
// moves. A smaller reference would crop the layer, and one cropped past its size goes off air.
QSize referenceSize()
{
    return callOutputPlayer("OutputFrameSize").toSize();
}

// A layer moved, keeping its size when w and h are -1.
void moveLayer(uint8_t entry, int x, int y, int w = -1, int h = -1)
{
    const QSize reference = referenceSize();
    callOutputPlayer("MoveOverlay",
        { layerIndex(entry), x, y, w, h, reference.width(), reference.height() });
}

QSize boxSize(const char *control)
{
    const QWidget *box = outputControl<QWidget>(control);
    return box ? box->size() : QSize();
}

void placeSignageWindow()
{
    const SettingsStore &s = store();
    // Twips, as the output window places the signage player's window itself.
    const int top = settings_loader::wholeSetting(
        s.SCALATOP, &SettingsValues::SCALATOP, [](double t) { return t * 15; });
    callOutput("PlaceScalaWindow", { whole(s.SignageLeftPixels * 15), top });
    QWidget *console = platform::windows::find(QStringLiteral("frmMovieData"));
    if (!console)
        return;
    if (auto *cover = console->findChild<QWidget *>(QStringLiteral("PictureCover")))
        cover->hide();
    if (auto *exit = console->findChild<QWidget *>(QStringLiteral("cmdExit")))
        exit->setEnabled(true);
}

} // namespace

void ApplyToOutput()
{
    using namespace OverlayLayerTable;
    const SettingsStore &s = store();
    if (s.OutputWindowRunning != 1 || !outputWindow())
        return;

    mark("RPO-1");
    callOutput("PlaceWeatherBox");
    mark("RPO-2");
    if (s.ScrollEngine == QLatin1String("SCALA"))
        placeSignageWindow();
    mark("RPO-3");
    callOutput("PlaceWatermark");
    mark("RPO-4");
    const QSize reference = referenceSize();
    callOutput("PlaceLogos", { reference.width(), reference.height() });
    mark("RPO-5");
    callOutput("PlaceTimeBox");
    if (outputValue("PIPIsRrunning").toInt() == 1)
        moveLayer(LayerPIP, s.WLIVELEFT, s.WLIVETOP, s.WLIVEWIDTH, s.WLIVEHEIGHT);
    mark("RPO-6");
    // The Now box's picture is always 365 by 67 on the output.
    moveLayer(LayerMovieNamePicture, s.NowBGLeft, s.NowBGTop, 365, 67);
    const QSize nowText = boxSize("PicMovieName");
    moveLayer(LayerNowNextText, s.NowBGLeft + s.NowNextMarginLeft, s.NowBGTop + s.NowNextMarginTop,
        nowText.width(), nowText.height());
    mark("RPO-7");
    // Off and on again: a Now box on air comes back at its new place, one that was off ends off.
    if (platform::windows::isLoaded(QStringLiteral("frmMovieData"))) {
        platform::windows::call(
            QStringLiteral("frmMovieData"), QStringLiteral("cmdMovieName_Click"));
        platform::windows::call(
            QStringLiteral("frmMovieData"), QStringLiteral("cmdMovieName_Click"));
    }
    mark("RPO-8");
    callOutput("PlaceScores", { reference.width(), reference.height() });
    if (outputValue("BreakingNewsShowing").toInt() == 1)
        mark("RPO-9");
    callOutput("PlaceBreakingNews", { reference.width(), reference.height() });
    mark("RPO-10-END");
}

QString backInPattern(const QString &skin)
{
    if (skin.isEmpty() || !platform::paths::isFile(skin))
        return {};
    const qsizetype slash = skin.lastIndexOf(QLatin1Char('\\'));
    const QString folder = slash >= 0 ? skin.left(slash + 1) : QString();
    return folder + QStringLiteral("*.") + skin.right(3);
}

void showBackInOnOutput()
{
    using namespace OverlayLayerTable;
    const SettingsStore &s = store();
    if (s.OutputWindowRunning != 1 || !outputWindow())
        return;
    const int picture = layerIndex(LayerMovieNamePicture);
    callOutputPlayer("SetImageSequenceOverlay", { picture, QString(), 0, 0, 0, 0, 0 });
    callOutputPlayer("SetImageSequenceOverlay",
        { picture, backInPattern(s.BackInPNGSkin), s.BackinBGLeft, s.BackinBGTop, 0, 255, 1 });
    setTextOverlay(layerIndex(LayerNowNextText), QStringLiteral("00:00"),
        s.BackinBGLeft + s.BackinMarginLeft, s.BackinBGTop + s.BackinMarginTop, s.NowNextFont,
        s.NowTextSize, 1, s.NowTextItalics, 16777215, -1, 0, 0);
    callOutputPlayer("SetOverlayAlpha", { picture, 255 });
}
