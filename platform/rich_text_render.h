#pragma once

#include <QRect>

class QImage;
class QTextDocument;

namespace platform {

class RichTextBox;

// Draws a document into a picture the way a rich-edit control's format-range rendering does,
// at 96 dots per inch whatever the screen: the text is laid out to the width of the drawing
// rectangle, drawn from its top-left corner and clipped to it and to the page rectangle. Both
// rectangles are in twips (15 a pixel). Only the text and its highlights are drawn: the
// picture's own pixels show through elsewhere.
void renderRichText(const QTextDocument &document, QImage &picture, const QRect &drawTwips,
                    const QRect &pageTwips, const QColor &textColor = Qt::black);
// The box's document with the box's text colour.
void renderRichText(const RichTextBox &box, QImage &picture, const QRect &drawTwips,
                    const QRect &pageTwips);

} // namespace platform
