// A new station's first start writes the layout editor's default positions for its resolution,
// so that its first session shows each graphic at its place rather than all at the corner. The
// editor's defaults put some graphics over each other once what they draw on air is counted (the
// weather box on the score bar, the fourth logo on the breaking news, the score bar on the
// breaking news's item text); the later one of such a pair goes to the nearest free place of the
// frame.
#include "core/debug_trace.h"
#include "core/news_text_files.h"
#include "core/station_files.h"
#include "core/store.h"
#include "layout/screen_layout.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/swf_header.h"
#include "platform/text_picture.h"
#include "platform/units.h"
#include "platform/value_rules.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The key's value in the component's file, empty when it has none: the logo window may have
// placed the logos before any settings were saved.
QString storedText(const LayoutComponent &c, const char *key)
{
    if (!key)
        return {};
    const SettingsStore &s = store();
    const QString file = s.DataFolder
        + (c.file == LayoutComponent::File::Logo ? QStringLiteral("\\chlogo.ini")
                                                 : QLatin1Char('\\') + s.IniFileName);
    return platform::profile::readString(
        file, QStringLiteral("General"), QLatin1String(key), QString(), 8);
}

int number(const QString &label)
{
    return int(platform::roundHalfEven(platform::leadingNumberOrZero(label)));
}

} // namespace

QSize onAirSize(int no, const LayoutModel &model)
{
    const SettingsStore &s = store();
    const auto scaled = [](double v, double scale) { return int(std::lround(v * scale)); };
    switch (no) {
    case 1: { // the time box, its movie's stage at the output's scale
        if (s.VistrelEdition == 1)
            return { 75, 240 };
        const platform::SwfHeader stage = platform::readSwfHeaderOfFile(
            platform::paths::toNative(station_files::timeBoxMovie()));
        const QSize movie = stage.readable && stage.width > 0 && stage.height > 0
            ? QSize(int(stage.width), int(stage.height))
            : QSize(90, 32);
        return { scaled(movie.width(), s.ScaleX), scaled(movie.height(), s.ScaleY) };
    }
    case 2:
        return { 125, 75 };
    case 3: { // the animation, with its text line under it unless that is kept out
        int height = s.BNswfHeight;
        if (s.DNDTextInBNews != 1) {
            QFont font(s.BNFont);
            font.setPixelSize(std::max(1, int(std::lround(platform::pointsToPixels(s.BNSize)))));
            height += int(std::lround(1.25 * QFontMetrics(font).height()));
        }
        return { s.BNswfWidth, height };
    }
    case 8:
        return { 265, 66 };
    case 11:
        return { number(model.width[size_t(no)]), number(model.height[size_t(no)]) };
    case 12: { // the cricket panel's score bar, as wide as the frame (0.7 of it at 1920)
        const int height = s.Resolution == 1920 ? 107 : s.Resolution == 1280 ? 100 : 57;
        const double width = std::max(1.0, double(s.FrameWidth));
        return { int(std::lround(s.Resolution == 1920 ? width * 0.7 : width)), height };
    }
    case 13:
        return { 390, 130 };
    case 14:
        return { 200, 150 };
    default: {
        // A logo, the watermark, the Now and back-in boxes show the operator's own pictures:
        // the editor's box stands for them.
        const CanvasBox &box = model.boxes[size_t(no)];
        return { int(std::lround(box.width * 2)), int(std::lround(box.height * 2)) };
    }
    }
}

QRect onAirExtent(int no, const LayoutModel &model)
{
    const SettingsStore &s = store();
    QRect extent(QPoint(0, 0), onAirSize(no, model));
    // The text layers laid at a margin from the graphic's place, each one line in the layer's
    // font; a name or an item is seldom narrower than the box it goes with.
    const auto text = [&](int marginLeft, int marginTop, const QString &font, int points,
                          bool italic, const QString &line) {
        QRect box = platform::text_picture::lineBox(
            platform::text_picture::layerFont(font, points, true, italic), line);
        box.setWidth(std::max(box.width(), extent.width() - marginLeft));
        extent |= box.translated(marginLeft, marginTop);
    };
    switch (no) {
    case layout_no::BreakingNews: // the item over a picture sequence
        text(s.BNTextMarginLeft, s.BNTextMarginTop, s.BNFont, s.BNSize, true,
            s.BreakingNewsLines[0].isEmpty() ? defaultBreakingNewsLine()
                                             : s.BreakingNewsLines[0]);
        break;
    case layout_no::NowBG:
        text(s.NowNextMarginLeft, s.NowNextMarginTop, s.NowNextFont, s.NowTextSize,
            s.NowTextItalics != 0, QString());
        break;
    case layout_no::BackIn:
        text(s.BackinMarginLeft, s.BackinMarginTop, s.NowNextFont, s.NowTextSize,
            s.NowTextItalics != 0, QString());
        break;
    default:
        break;
    }
    return extent;
}

const std::vector<int> &firstLayoutGraphics()
{
    // What the layout places over the programme; the Movie box is the programme itself and the
    // Scala box a window of its own.
    static const std::vector<int> graphics { 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 17, 19 };
    return graphics;
}

void spreadFirstLayout(LayoutModel &model, const std::array<bool, kLayoutComponents> &kept)
{
    const SettingsStore &s = store();
    const int frameWidth = std::max(1, int(s.FrameWidth));
    const int frameHeight = std::max(1, int(s.FrameHeight));
    const QRect frame(0, 0, frameWidth, frameHeight);
    // What a graphic draws at a place: its picture and its texts, as far as the frame shows them.
    std::array<QRect, kLayoutComponents> extents;
    for (int no : firstLayoutGraphics())
        extents[size_t(no)] = onAirExtent(no, model);
    const auto drawnAt = [&](int no, QPoint at) {
        return extents[size_t(no)].translated(at).intersected(frame);
    };
    const auto placeOf = [&](int no) {
        return QPoint(number(model.left[size_t(no)]), number(model.top[size_t(no)]));
    };
    // A place the station has, and each graphic clear of those before it, stay.
    std::vector<QRect> taken;
    std::vector<int> movers;
    for (int no : firstLayoutGraphics()) {
        if (kept[size_t(no)])
            taken.push_back(drawnAt(no, placeOf(no)));
    }
    for (int no : firstLayoutGraphics()) {
        if (kept[size_t(no)])
            continue;
        const QRect place = drawnAt(no, placeOf(no));
        if (place.isEmpty()
            || std::none_of(taken.begin(), taken.end(),
                [&](const QRect &r) { return r.intersects(place); }))
            taken.push_back(place);
        else
            movers.push_back(no);
    }
    // The largest first, so that the small ones fill what is left near their places.
    std::stable_sort(movers.begin(), movers.end(), [&](int a, int b) {
        const QSize sa = extents[size_t(a)].size();
        const QSize sb = extents[size_t(b)].size();
        return qint64(sa.width()) * sa.height() > qint64(sb.width()) * sb.height();
    });
    for (int no : movers) {
        const QPoint place = placeOf(no);
        const QRect extent = extents[size_t(no)];
        const QSize picture = onAirSize(no, model);
        std::optional<QPoint> best;
        qint64 bestDistance = 0;
        // Even places, as the editor's canvas shows them, where the picture lies on the frame and
        // each text line shows whole in height; a line may run out at the frame's right edge.
        const int firstY = std::max(0, -extent.top());
        const int lastY = std::min(frameHeight - picture.height(), frameHeight - 1 - extent.bottom());
        const int firstX = std::max(0, -extent.left());
        for (int y = firstY + (firstY & 1); y <= lastY; y += 2) {
            for (int x = firstX + (firstX & 1); x + picture.width() <= frameWidth; x += 2) {
                const qint64 dx = x - place.x();
                const qint64 dy = y - place.y();
                const qint64 distance = dx * dx + dy * dy;
                if (best && distance >= bestDistance)
                    continue;
                const QRect at = drawnAt(no, QPoint(x, y));
                if (std::any_of(taken.begin(), taken.end(),
                        [&](const QRect &r) { return r.intersects(at); }))
                    continue;
                best = QPoint(x, y);
                bestDistance = distance;
            }
        }
        if (!best) {
            appendDebugTrace(QStringLiteral("No free place for ")
                + QLatin1String(layoutComponents()[size_t(no)].label) + QStringLiteral(" at ")
                + QString::number(frameWidth) + u'x' + QString::number(frameHeight));
            taken.push_back(drawnAt(no, place));
            continue;
        }
        taken.push_back(drawnAt(no, *best));
        CanvasBox &box = model.boxes[size_t(no)];
        box.left = best->x() / 2.0;
        box.top = best->y() / 2.0;
        model.left[size_t(no)] = positionLabel(best->x());
        model.top[size_t(no)] = positionLabel(best->y());
    }
}

namespace {

void writeDefaultLayout()
{
    const SettingsStore &s = store();
    LayoutModel model;
    LoadPositions(model);
    applyDefaultLayout(model, s.Resolution, s.FrameWidth, s.FrameHeight);
    // A key the station has keeps its value.
    std::array<bool, kLayoutComponents> kept {};
    for (const LayoutComponent &c : layoutComponents()) {
        const size_t i = size_t(c.no);
        for (const auto &[key, label] :
            { std::pair { c.topKey, &model.top[i] }, { c.leftKey, &model.left[i] },
                { c.widthKey, &model.width[i] }, { c.heightKey, &model.height[i] } }) {
            const QString text = storedText(c, key);
            if (!text.isEmpty()) {
                *label = text;
                if (key == c.topKey || key == c.leftKey)
                    kept[i] = true;
            }
        }
    }
    spreadFirstLayout(model, kept);
    SavePositions(model);
}

const bool registered = registerNewStationStep(&writeDefaultLayout);

} // namespace
