#pragma once

class PictureBox;
namespace platform {
class RichTextBox;
}

// Renders the box's text into the picture, cleared first, starting one output frame width from
// its left edge: the scroll engine sizes the picture two frame widths plus the scroll's end point
// wide, so the text enters from the right edge.
void RenderRichTextToPicture(const platform::RichTextBox &box, PictureBox &picture);
