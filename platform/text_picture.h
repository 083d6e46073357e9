#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <QSize>
#include <QString>

// What one picture drawn from a text for air may cost. Every text that goes on air (text layers,
// info lines, scroll strips, captions, breaking news and emergency lines) keeps to it, so no text,
// however long, takes the machine's memory or holds the user interface.
namespace platform::text_picture {

// Four bytes a pixel.
constexpr qint64 kMaxBytes = qint64(256) << 20;

// The widest picture of this height within kMaxBytes, at least one pixel.
int widest(int height);
// The size cut to kMaxBytes: the width first, then the height.
QSize within(const QSize &size);
// The characters a text drawn in lines this high keeps: as many as the widest picture holds
// squares of the line's height (a glyph is seldom wider than its line is high; the picture's own
// bound takes the rest). A line under 16 pixels counts as 16, so a text is never longer than the
// user interface measures at once.
qsizetype characters(int lineHeight);
// The text's start within characters(lineHeight), never splitting a surrogate pair.
QString start(const QString &text, int lineHeight);

// The font of a text layer: its size in points drawn at 96 dots per inch.
QFont layerFont(const QString &name, int points, bool bold, bool italic);
// The font's metrics at 96 dots per inch, where text layers are drawn.
QFontMetricsF metricsAt96(const QFont &font);
// One line of the font, in whole pixels, at 96 dots per inch.
int lineHeight(const QFont &font);
// What a text layer's line covers from the point it is placed at: the line's cell (its advance
// by lineHeight) and any ink outside it, such as an italic's overhang.
QRect lineBox(const QFont &font, const QString &text);
// lineBox() with the font's metricsAt96() at hand.
QRect lineBox(const QFontMetricsF &metrics, const QString &text);

} // namespace platform::text_picture
