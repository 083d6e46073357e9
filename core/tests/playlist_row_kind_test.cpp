#include "core/playlist_row_kind.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

// A failing case shows its kinds as the letters of the table.
void PrintTo(RowKind kind, std::ostream *os)
{
    *os << "OFCBL"[int(kind)];
}

namespace {

constexpr RowKind O = RowKind::Other;
constexpr RowKind F = RowKind::Filler;
constexpr RowKind C = RowKind::ComingUp;
constexpr RowKind B = RowKind::Blank;
constexpr RowKind L = RowKind::Live;

// The kind each use gives, in the order: play, colour, Add's colour, Insert's colour, check,
// edit, trimmed edit.
using Kinds = std::array<RowKind, 7>;

Kinds kindsOf(const QString &file)
{
    return { row_kind::play(file), row_kind::colour(file), row_kind::addedColour(file, true),
        row_kind::addedColour(file, false), row_kind::check(file), row_kind::edit(file),
        row_kind::trimmedEdit(file) };
}

} // namespace

TEST(RowKind, EachUseTestsTheNameItsOwnWay)
{
    struct Case {
        const char *file;
        Kinds kinds;
    };
    // clang-format off
    const Case cases[] = {
        // name               play colour Add Insert check edit trimmedEdit
        { "FILLER - Fillers",   { F, F, O, O, F, F, F } }, // never a filler colour when added
        { "  FILLER - Fillers", { F, F, O, O, F, O, F } },
        { "FILLERS.AVI",        { F, F, O, O, F, F, F } },
        { "FILLE",              { O, O, O, O, O, O, O } },
        { "filler - Fillers",   { O, O, O, O, O, O, O } },
        { "COMING UP LIST",     { C, C, C, C, C, O, O } },
        { "COMING UP LIST  ",   { C, C, C, C, C, O, O } },
        { "  COMING UP LIST",   { C, O, C, O, C, O, O } },
        { "COMING UP LIST 24-12-2026", { C, C, C, C, O, O, O } },
        { "COMING UP",          { C, C, C, C, O, O, O } },
        { "coming up list",     { O, O, O, O, O, O, O } },
        { "BLANK",              { B, B, B, B, B, B, B } },
        { " BLANK ",            { B, B, B, B, B, O, B } },
        { "BLAN",               { O, B, B, B, B, O, B } },
        { "BLANKET.AVI",        { O, B, B, B, B, O, B } },
        { "blank",              { O, O, O, O, O, O, O } },
        { "LIVE",               { L, L, L, L, L, L, L } },
        { "\tLIVE",             { L, L, L, L, L, O, L } },
        { "LIVE\r",             { O, L, L, L, L, O, L } }, // playout trims blanks and tabs only
        { "LIVERPOOL.AVI",      { O, L, L, L, L, O, L } },
        { "live",               { O, O, O, O, O, O, O } },
        { "",                   { O, O, O, O, O, O, O } },
        { "FILM.AVI",           { O, O, O, O, O, O, O } },
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(kindsOf(QString::fromLatin1(c.file)), c.kinds) << '"' << c.file << '"';
}
