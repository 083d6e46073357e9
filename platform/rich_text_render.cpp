/*
 * Paints a text document into an image by way of a temporary clone, so the margin, width and paint
 * device set for the picture do not disturb the document on screen. Twips become pixels, the clone
 * is laid out to the drawing width, and the painter clips the result. The box overload supplies
 * only its document and text colour.
 */
#include "platform/rich_text_render.h"

#include "platform/rich_text_box.h"
#include "platform/units.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <memory>

namespace platform {

namespace {

QRect toPixels(const QRect &twips)
{
    return QRect(QPoint(twipsToPixels(twips.left()), twipsToPixels(twips.top())),
        QSize(twipsToPixels(twips.width()), twipsToPixels(twips.height())));
}

} // namespace

void renderRichText(const QTextDocument &document, QImage &picture, const QRect &drawTwips,
                    const QRect &pageTwips, const QColor &textColor)
{
    if (picture.isNull())
        return;
    // 96 dots per inch, so a font of N points is N x 96 / 72 pixels high.
    constexpr int kDotsPerMeter = 3780;
    // The resolution must be set before the layout takes the picture as its paint device, because
    // font heights are derived from it.
    picture.setDotsPerMeterX(kDotsPerMeter);
    picture.setDotsPerMeterY(kDotsPerMeter);

    const QRect draw = toPixels(drawTwips);
    const QRect page = toPixels(pageTwips);
    if (draw.width() <= 0 || draw.height() <= 0)
        return;

    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDocumentMargin(0);
    copy->documentLayout()->setPaintDevice(&picture);
    copy->setTextWidth(draw.width());

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // An invalid page rectangle sets no limit. The clip comes before the translation because both
    // rectangles are in picture coordinates.
    painter.setClipRect(draw.intersected(page.isValid() ? page : draw));
    painter.translate(draw.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    // This colour applies to text that has none of its own.
    context.palette.setColor(QPalette::Text, textColor);
    context.clip = QRectF(0, 0, draw.width(), draw.height());
    copy->documentLayout()->draw(&painter, context);
}

void renderRichText(const RichTextBox &box, QImage &picture, const QRect &drawTwips,
                    const QRect &pageTwips)
{
    renderRichText(*box.document(), picture, drawTwips, pageTwips,
        box.palette().color(QPalette::Text));
}

} // namespace platform
