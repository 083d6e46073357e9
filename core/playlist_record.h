#pragma once

#include "platform/record_file.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The category number of a playlist row (`CAT`).
namespace PlaylistCategory {
constexpr int16_t FirstUser = 1;    // 1 to 8: the named categories
constexpr int16_t LastUser = 8;
constexpr int16_t NoScroll = 9;     // the folder without scrolls
constexpr int16_t Fillers = 10;
constexpr int16_t Ads = 11;         // spot advertisements
constexpr int16_t Live = 97;
constexpr int16_t ComingUpList = 98;
constexpr int16_t Blank = 99;
constexpr int16_t AdsFillers = 100; // filler rows only: fillers from the advertisement folder

// Extra category k (k >= 1, record k of extracats.ref).
constexpr int16_t extra(int k)
{
    return int16_t(AdsFillers + k);
}
constexpr bool isExtra(int16_t cat)
{
    return cat > AdsFillers;
}
} // namespace PlaylistCategory

// One row of every playlist file. Text fields hold what the slot holds, blanks included:
// trimming is the reader's business. Which special row a File names is playlist_row_kind.h's.
struct PlaylistRecord {
    static constexpr int SlotLength = 712;
    static constexpr int FieldsLength = 367;
    static constexpr int TimeLength = 30;
    static constexpr int FileLength = 180;
    static constexpr int InstLength = 124;
    static constexpr int GbarsLength = 10;

    QString Time;
    QString File;
    int16_t Duration = 0;
    int16_t CAT = 0;
    uint8_t VDOT = 0;
    uint8_t COMT = 0;
    uint8_t BLNK = 0;
    double From = 0;
    double To = 0;
    QString Inst;
    QString GBARS;

    // Fields padded with blanks (or cut), the unused tail zero.
    void encode(platform::RecordBuffer &slot) const;
    platform::RecordBuffer encode() const;
    static PlaylistRecord decode(const platform::RecordBuffer &slot);

    bool operator==(const PlaylistRecord &) const = default;
};

// The running playlist of the data folder, the backup it loops from, and the resume point of
// its first item.
QString runningPlaylistPath();
QString backupPlaylistPath();
QString resumePointPath();

// The resume point belongs to the item it was saved for, record 1 of the running playlist.
// Whether a row is still that item: its file, category and marks, not its time.
bool sameResumeItem(const PlaylistRecord &saved, const PlaylistRecord &now);
// point.txt removed, and no write asked for before brings it back. True when none is left;
// else error says why.
bool removeResumePointFile(QString *error = nullptr);
// Whether a resume point waits for the next start: in memory or in point.txt.
bool resumePointPending();

// A number file of the data folder (point.txt, au.txt) replaced whole, atomically: the number
// with a leading blank unless negative and a trailing blank, then CR LF.
QString numberFileField(int64_t value);
// The whole file of one number: its field and a line end.
QByteArray numberFileBytes(int64_t value);
bool writeNumberFile(const QString &storedPath, int64_t value, QString *error = nullptr);

// Every row of a playlist file. A missing file is created empty, as every reader of playlists
// does. False when the file cannot be opened or read; *error gets the error number
// (76 path not found, 52 bad file name, 6 more than 32767 rows, 57 a failed read).
bool readPlaylistFile(const QString &storedPath, QList<PlaylistRecord> &rows, int *error = nullptr);

// Replaces the file whole with the rows, atomically: a failure leaves the old file as it was.
bool writePlaylistFile(const QString &storedPath, const QList<PlaylistRecord> &rows,
                       QString *error = nullptr);
// The bytes writePlaylistFile() puts in the file.
QByteArray playlistFileBytes(const QList<PlaylistRecord> &rows);
// The rows of a playlist file's bytes, counted as a file of that length counts them; a last
// slot cut short reads as if padded with zeros.
QList<PlaylistRecord> playlistRowsOf(const QByteArray &bytes);

// A playlist file's rows as they lie in it: a list written record by record ends right after its
// last record's fields, and goes into another file so, byte for byte.
struct PlaylistFileRows {
    QList<PlaylistRecord> rows;
    int lastSlot = PlaylistRecord::SlotLength; // the bytes the last record takes

    // The rows of a file's bytes, counted as playlistRowsOf() counts them.
    static PlaylistFileRows of(const QByteArray &bytes);
    QByteArray bytes() const;
};
// The whole file as it lies; nothing when it cannot be opened (error: why).
std::optional<PlaylistFileRows> readPlaylistFileRows(
    const QString &storedPath, QString *error = nullptr);
