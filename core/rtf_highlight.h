#pragma once

#include <QString>

#include <cstdint>

namespace platform {
class RichTextBox;
}

// The index of colour (an RGB value) in the rich text's colour table, adding the entry, and
// the table right after the font table (or after the header's control words when there is no
// font table either), when needed. An empty table "{\colortbl ;}" has no entries.
int16_t AddRTFColor(QString &rtf, int32_t colour);

// Gives the selection of the box colour as its highlight, by editing the rich text: the
// selection is wrapped in the markers 157 and 129, which become "\up1\highlightN " and
// "\highlight0\up0 ". The selection start is kept, the selection itself is not.
void HighlightRTF(platform::RichTextBox *rtb, int32_t colour);
