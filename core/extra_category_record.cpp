/*
 * Converts an extra category between its fields and a fixed-length slot, with both directions
 * sharing the header's offsets so that they stay in step.
 */
#include "core/extra_category_record.h"

platform::RecordBuffer ExtraCategoryRecord::encode() const
{
    platform::RecordBuffer slot(SlotLength);
    // The fields end at byte 723; clearing first zeroes the rest, up to byte 1443.
    slot.clear();
    slot.setI16(NoOffset, No);
    slot.setText(TitleOffset, TextLength, Title);
    slot.setText(PathOffset, TextLength, Path);
    slot.setText(Text3Offset, TextLength, Text3);
    slot.setText(Text4Offset, TextLength, Text4);
    slot.setI16(ClosingOffset, Closing);
    return slot;
}

ExtraCategoryRecord ExtraCategoryRecord::decode(const platform::RecordBuffer &slot)
{
    ExtraCategoryRecord r;
    r.No = slot.i16(NoOffset);
    r.Title = slot.text(TitleOffset, TextLength);
    r.Path = slot.text(PathOffset, TextLength);
    r.Text3 = slot.text(Text3Offset, TextLength);
    r.Text4 = slot.text(Text4Offset, TextLength);
    r.Closing = slot.i16(ClosingOffset);
    return r;
}
