/*
 * Builds the score bar as a one-frame movie of named text fields. Six fields share the top half by
 * fixed width shares, and one field fills the rest below.
 */
#include "playout/score_bar_movie.h"

#include "platform/swf_writer.h"

#include <algorithm>
#include <cmath>

namespace score_bar {

QByteArray movie(QSize size)
{
    const int width = std::max(1, size.width());
    // Two pixels at least, so that each row gets one.
    const int height = std::max(2, size.height());
    platform::SwfWriter w(QSize(width, height), 25);
    w.setBackground(kBarColour);
    constexpr int kFont = 1;
    w.defineFont(kFont, QStringLiteral("Arial"), true);

    // The team score and the target take the most room; the overs the least.
    constexpr double kShares[] = { 0.24, 0.10, 0.10, 0.18, 0.18, 0.20 };
    const int rowHeight = height / 2;
    const int fontHeight = std::max(1, int(std::lround(rowHeight * 0.62)));
    int id = 2;
    int depth = 1;
    int left = 0;
    for (size_t i = 0; i < std::size(kFirstRow); ++i) {
        // The last field runs to the right edge and absorbs the rounding: at width 720 the first
        // five end at 173, 245, 317, 447 and 577, leaving 143.
        const int right
            = i + 1 == std::size(kFirstRow) ? width : left + int(std::lround(width * kShares[i]));
        platform::SwfEditText field;
        field.id = id;
        field.bounds = QRect(0, 0, std::max(1, right - left), rowHeight);
        field.fontId = kFont;
        field.fontHeight = fontHeight;
        field.color = Qt::white;
        field.align
            = i == 0 ? platform::SwfEditText::Align::Left : platform::SwfEditText::Align::Center;
        field.variable = QString::fromLatin1(kFirstRow[i]);
        w.defineEditText(field);
        // Ids start at 2 because the font holds 1; both counters move on, so the second row's
        // field gets the next free id and depth.
        w.place(depth++, id++, QPoint(left, 0));
        left = right;
    }
    platform::SwfEditText line;
    line.id = id;
    // Takes the odd pixel: a height of 61 gives rows of 30 and 31.
    line.bounds = QRect(0, 0, width, height - rowHeight);
    line.fontId = kFont;
    line.fontHeight = fontHeight;
    line.color = Qt::white;
    line.align = platform::SwfEditText::Align::Center;
    line.variable = QString::fromLatin1(kSecondRow);
    w.defineEditText(line);
    w.place(depth, id, QPoint(0, rowHeight));
    w.showFrame();
    return w.bytes(true);
}

} // namespace score_bar
