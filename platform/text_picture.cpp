/*
 * Keeps pictures drawn from text within kMaxBytes and measures such text at 96 dots per inch.
 * widest() turns a height into a permitted width, and within(), characters() and start() build on
 * it. lineHeight() and lineBox() take their figures from metricsAt96().
 */
#include "platform/text_picture.h"

#include "platform/units.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::text_picture {

namespace {

constexpr qint64 kBytesPerPixel = 4;
constexpr qint64 kSmallestLine = 16;

} // namespace

int widest(int height)
{
    // A height of zero or less counts as one row, which avoids a division by zero. For 1080 rows,
    // 67108864 pixels allow a width of 62137.
    const qint64 rows = std::max<qint64>(1, height);
    return int(std::clamp<qint64>(kMaxBytes / kBytesPerPixel / rows, 1, INT_MAX));
}

QSize within(const QSize &size)
{
    const int height = int(std::min<qint64>(size.height(), kMaxBytes / kBytesPerPixel));
    return QSize(std::min(size.width(), widest(height)), height);
}

qsizetype characters(int lineHeight)
{
    const qint64 line = std::max<qint64>(kSmallestLine, lineHeight);
    return std::max<qint64>(1, widest(int(std::min<qint64>(line, INT_MAX))) / line);
}

QString start(const QString &text, int lineHeight)
{
    qsizetype keep = characters(lineHeight);
    if (text.size() <= keep)
        return text;
    // The cut moves back one unit so a surrogate pair is not split, unless that would leave
    // nothing.
    if (text[keep - 1].isHighSurrogate() && keep > 1)
        --keep;
    return text.left(keep);
}

QFont layerFont(const QString &name, int points, bool bold, bool italic)
{
    QFont font(name);
    const int pixels = int(std::lround(pointsToPixels(points)));
    font.setPixelSize(std::max(1, std::abs(pixels)));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFontMetricsF metricsAt96(const QFont &font)
{
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.setDotsPerMeterX(3780);
    probe.setDotsPerMeterY(3780);
    return QFontMetricsF(font, &probe);
}

int lineHeight(const QFont &font)
{
    return int(std::ceil(metricsAt96(font).height()));
}

QRect lineBox(const QFont &font, const QString &text)
{
    return lineBox(metricsAt96(font), text);
}

QRect lineBox(const QFontMetricsF &metrics, const QString &text)
{
    const QRect cell(0, 0, int(std::ceil(metrics.horizontalAdvance(text))),
        int(std::ceil(metrics.height())));
    // boundingRect() is relative to the baseline; adding the ascent moves it into the cell's
    // coordinates, and toAlignedRect() rounds outward so that no ink is lost.
    return cell.united(
        metrics.boundingRect(text).translated(0, metrics.ascent()).toAlignedRect());
}

} // namespace platform::text_picture
