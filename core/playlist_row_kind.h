#pragma once

#include <QString>

// The special rows a playlist row's File can name. Each use words the test its own way (what is
// trimmed, whole name or beginning); every use asks its own function here, and no caller
// compares the names itself. All tests are case-sensitive.
enum class RowKind { Other, Filler, ComingUp, Blank, Live };

namespace row_kind {

// Playout: File trimmed of blanks and tabs; "FILLER", "COMING UP" begin it, "BLANK", "LIVE" are it.
RowKind play(const QString &file);
// Grid colours: "BLAN", "LIVE", "FILLER" begin File trimmed; "COMING UP" begins File untrimmed.
RowKind colour(const QString &file);
// A row Add or Insert writes: colour() but never a filler; Add also trims for "COMING UP".
RowKind addedColour(const QString &caption, bool trimComingUp);
// Playlist check: colour() on File trimmed, but only "COMING UP LIST" exactly is a coming-up row.
RowKind check(const QString &file);
// Grid edits (delete, menus, Add's BLNK): File as is; "FILLER" begins it, "BLANK", "LIVE" are it.
RowKind edit(const QString &file);
// Edits that trim (Insert's BLNK and fillers, fixed play time): colour() but no "COMING UP".
RowKind trimmedEdit(const QString &file);

} // namespace row_kind
