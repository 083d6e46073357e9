#pragma once

#include "core/playlist_record.h"

#include <QString>
#include <QVariant>

#include <array>

// The running list's columns, in the order of the record's fields: the grid shows them, the
// model answers them and the grid's texts go to and from the record through them. A column is
// one line of the table in playlist_columns.cpp.
namespace PlaylistColumn {
enum : int { Time, File, Duration, CAT, VDOT, COMT, BLNK, From, To, Inst, GBARS, Count };

struct Column {
    const char *heading;
    int widthTwips; // 0: the grid hides it
    int alignment;  // a made cell's alignment; 0: the view's own
    // The record's value as the model answers it.
    QVariant (*field)(const PlaylistRecord &r);
    // The record's value as grid text; trim: the column's optional trimming, asked for. Throws
    // platform::RuntimeError when the value has no text.
    QString (*text)(const PlaylistRecord &r, bool trim);
    // The grid text into the record; trim as for text. Throws platform::RuntimeError or
    // std::invalid_argument when the text cannot be stored.
    void (*read)(PlaylistRecord &r, const QString &text, bool trim);
};

const Column &at(int column);
QString heading(int column);
} // namespace PlaylistColumn

// The texts of one grid row.
using PlaylistCells = std::array<QString, PlaylistColumn::Count>;
