/*
 * Ties each field of a playlist record to one grid column through a constant table. The templates
 * text, number and time each build a Column whose three functions have the record's field fixed at
 * compile time: one gives the raw value, one the grid text, one reads a text back into the record.
 * The rest of the program gets at the table through at() and heading(), which take a column number
 * from the enum.
 */
#include "core/playlist_columns.h"

#include "core/helpers.h"
#include "platform/value_rules.h"

namespace PlaylistColumn {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

// Whether a text is trimmed always or only when the caller asks.
enum Trim : bool { Asked = false, Always = true };

QString trimmed(const QString &text, Trim how, bool asked)
{
    return how == Always || asked ? text.trimmed() : text;
}

// The two policies are set apart: Time and File are shown trimmed but read back as typed unless
// trim is asked for, while Inst and GBARS are the other way round.
template <auto field, Trim shown, Trim read>
constexpr Column text(const char *heading, int widthTwips, int alignment = 0)
{
    return { heading, widthTwips, alignment,
        [](const PlaylistRecord &r) { return QVariant(r.*field); },
        [](const PlaylistRecord &r, bool trim) { return trimmed(r.*field, shown, trim); },
        [](PlaylistRecord &r, const QString &t, bool trim) { r.*field = trimmed(t, read, trim); } };
}

// A whole number: the text's leading number, rounded half to even into the field's range.
template <auto field, auto convert>
constexpr Column number(const char *heading, int widthTwips)
{
    return { heading, widthTwips, 0, [](const PlaylistRecord &r) { return QVariant(r.*field); },
        [](const PlaylistRecord &r, bool) { return QString::number(r.*field); },
        [](PlaylistRecord &r, const QString &t, bool) {
            r.*field = convert(platform::leadingNumber(t));
        } };
}

// Seconds shown as "HH:MM:SS".
template <auto field>
constexpr Column time(const char *heading, int widthTwips)
{
    // toI32 limits what can be shown: 9999999 hours are 35999996400 seconds, past the 32-bit
    // maximum of 2147483647, so such a record has no text.
    return { heading, widthTwips, kCentre,
        [](const PlaylistRecord &r) { return QVariant(r.*field); },
        [](const PlaylistRecord &r, bool) { return SecsToTime(platform::toI32(r.*field)); },
        [](PlaylistRecord &r, const QString &t, bool) { r.*field = TimeToSecs(t.trimmed()); } };
}

using R = PlaylistRecord;
// at() finds a column by position, so the lines must stand in the order of the enum. A line too
// few would still compile and leave a last entry with null functions.
const std::array<Column, Count> kColumns = {
    text<&R::Time, Always, Asked>("Time", 2000),
    text<&R::File, Always, Asked>("File", 6090, kLeft),
    number<&R::Duration, platform::toI16>("Duration", 900),
    number<&R::CAT, platform::toI16>("CAT", 0),
    number<&R::VDOT, platform::toU8>("VDOT", 0),
    number<&R::COMT, platform::toU8>("COMT", 0),
    number<&R::BLNK, platform::toU8>("BLNK", 0),
    time<&R::From>("From", 1000),
    time<&R::To>("To", 1000),
    text<&R::Inst, Asked, Always>("Inst", 500, kCentre),
    text<&R::GBARS, Asked, Always>("GBARS", 0),
};

} // namespace

// A column outside the table throws std::out_of_range; a negative one turns into a huge size_t and
// throws as well.
const Column &at(int column)
{
    return kColumns.at(size_t(column));
}

QString heading(int column)
{
    return QString::fromLatin1(at(column).heading);
}

} // namespace PlaylistColumn
