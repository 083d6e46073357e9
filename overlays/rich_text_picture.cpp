/*
 * Turns the picture's pixel size into twips, fifteen to a pixel, and has the text drawn into the
 * picture's own image.
 */
#include "overlays/rich_text_picture.h"

#include "core/store.h"
#include "platform/rich_text_render.h"
#include "platform/value_rules.h"
#include "text/picture_box.h"

void RenderRichTextToPicture(const platform::RichTextBox &box, PictureBox &picture)
{
    constexpr int kTwips = 15;
    picture.Cls();
    const int width = picture.ScaleWidth() * kTwips;
    const int height = picture.ScaleHeight() * kTwips;
    // A frame 1920 wide puts the text's start at 28800 twips.
    const int left = platform::toI32(double(store().FrameWidth) * kTwips);
    platform::renderRichText(box, picture.image(), QRect(QPoint(left, 0), QPoint(width, height)),
        QRect(0, 0, width, height));
    picture.update();
}
