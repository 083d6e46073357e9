/*
 * Converts playlist rows to and from fixed slots of 712 bytes, and keeps the small files around
 * the running playlist. Whole lists go through the shared record list functions, while
 * playlistRowsOf() cuts raw bytes into slots itself, so that PlaylistFileRows can also remember
 * how long the last one was. The paths are built from the store's DataFolder at each call. Code
 * that removes or replaces a number file first cancels what the bookkeeping writer still holds for
 * it.
 */
#include "core/playlist_record.h"

#include "core/bookkeeping_writer.h"
#include "core/record_list.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/paths.h"

#include "platform/value_rules.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Byte offsets in the slot, packed without gaps: each is the one before plus that field's length,
// as 30 + 180 = 210 for kDuration and 217 + 8 = 225 for kTo. The last field ends at 357 + 10 =
// 367, which is FieldsLength. encode() and decode() share them, so moving one changes the format
// of existing files.
constexpr int kTime = 0;
constexpr int kFile = 30;
constexpr int kDuration = 210;
constexpr int kCat = 212;
constexpr int kVdot = 214;
constexpr int kComt = 215;
constexpr int kBlnk = 216;
constexpr int kFrom = 217;
constexpr int kTo = 225;
constexpr int kInst = 233;
constexpr int kGbars = 357;

} // namespace

void PlaylistRecord::encode(platform::RecordBuffer &slot) const
{
    Q_ASSERT(slot.slotLength() == SlotLength);
    // The fields fill only the first 367 bytes; without the clear a reused slot would carry the
    // former record's bytes in the other 345.
    slot.clear();
    slot.setText(kTime, TimeLength, Time);
    slot.setText(kFile, FileLength, File);
    slot.setI16(kDuration, Duration);
    slot.setI16(kCat, CAT);
    slot.setU8(kVdot, VDOT);
    slot.setU8(kComt, COMT);
    slot.setU8(kBlnk, BLNK);
    slot.setF64(kFrom, From);
    slot.setF64(kTo, To);
    slot.setText(kInst, InstLength, Inst);
    slot.setText(kGbars, GbarsLength, GBARS);
}

platform::RecordBuffer PlaylistRecord::encode() const
{
    platform::RecordBuffer slot(SlotLength);
    encode(slot);
    return slot;
}

PlaylistRecord PlaylistRecord::decode(const platform::RecordBuffer &slot)
{
    // Less strict than encode(): the fields alone are enough, since nothing past byte 367 is read.
    Q_ASSERT(slot.slotLength() >= FieldsLength);
    PlaylistRecord r;
    r.Time = slot.text(kTime, TimeLength);
    r.File = slot.text(kFile, FileLength);
    r.Duration = slot.i16(kDuration);
    r.CAT = slot.i16(kCat);
    r.VDOT = slot.u8(kVdot);
    r.COMT = slot.u8(kComt);
    r.BLNK = slot.u8(kBlnk);
    r.From = slot.f64(kFrom);
    r.To = slot.f64(kTo);
    r.Inst = slot.text(kInst, InstLength);
    r.GBARS = slot.text(kGbars, GbarsLength);
    return r;
}

bool readPlaylistFile(const QString &storedPath, QList<PlaylistRecord> &rows, int *error)
{
    return readRecordList(storedPath, rows, error, true);
}

bool writePlaylistFile(const QString &storedPath, const QList<PlaylistRecord> &rows, QString *error)
{
    return writeRecordList(storedPath, rows, error, false);
}

QByteArray playlistFileBytes(const QList<PlaylistRecord> &rows)
{
    // The flag must stay the same as in writePlaylistFile(), or these bytes would no longer be
    // those of the file.
    return recordListBytes(rows, false);
}

QList<PlaylistRecord> playlistRowsOf(const QByteArray &bytes)
{
    const int count = platform::RecordFile::countFor(bytes.size(), PlaylistRecord::SlotLength);
    QList<PlaylistRecord> rows;
    rows.reserve(count);
    for (int n = 0; n < count; ++n) {
        platform::RecordBuffer slot(PlaylistRecord::SlotLength);
        // Only the last part can come out short. With 1079 bytes counted as two rows, the second
        // part is bytes 712 to 1078, 367 long, and 345 zeros fill it up to a slot.
        QByteArray part = bytes.mid(qsizetype(n) * PlaylistRecord::SlotLength,
            PlaylistRecord::SlotLength);
        part.append(PlaylistRecord::SlotLength - part.size(), '\0');
        slot.bytes() = part;
        rows.append(PlaylistRecord::decode(slot));
    }
    return rows;
}

PlaylistFileRows PlaylistFileRows::of(const QByteArray &bytes)
{
    PlaylistFileRows list;
    list.rows = playlistRowsOf(bytes);
    constexpr qint64 slot = PlaylistRecord::SlotLength;
    // What is left after the full slots before it: 1079 bytes in two rows give 1079 - 712 = 367.
    // The clamp keeps the result between 1 and 712 whatever the count was; an empty list keeps the
    // default of a full slot.
    if (!list.rows.isEmpty())
        list.lastSlot = int(std::clamp<qint64>(
            bytes.size() - qint64(list.rows.size() - 1) * slot, 1, slot));
    return list;
}

QByteArray PlaylistFileRows::bytes() const
{
    return platform::RecordFile::bytesOf(recordBuffers(rows), lastSlot);
}

std::optional<PlaylistFileRows> readPlaylistFileRows(const QString &storedPath, QString *error)
{
    QFile file(platform::paths::toNative(storedPath));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return PlaylistFileRows::of(file.readAll());
}

QString runningPlaylistPath()
{
    return platform::paths::join(store().DataFolder, QStringLiteral("PlayList.Ref"));
}

QString backupPlaylistPath()
{
    return platform::paths::join(store().DataFolder, QStringLiteral("PlayList.bak"));
}

QString resumePointPath()
{
    return platform::paths::join(store().DataFolder, QStringLiteral("point.txt"));
}

bool sameResumeItem(const PlaylistRecord &saved, const PlaylistRecord &now)
{
    // The grid shows the marks in whole seconds: a row loaded and saved again is the same item.
    const auto whole = [](double seconds) { return platform::roundHalfEven(seconds); };
    // File is compared without outer blanks and CAT exactly. A mark of 12.4 saved from the record
    // equals the 12 read back from the grid, as both round to 12.
    return saved.File.trimmed() == now.File.trimmed() && saved.CAT == now.CAT
        && whole(saved.From) == whole(now.From) && whole(saved.To) == whole(now.To);
}

bool removeResumePointFile(QString *error)
{
    QFile file(platform::paths::toNative(resumePointPath()));
    // Cancelled before the removal, because a write still waiting could otherwise run after it and
    // create the file anew.
    bookkeeping::cancel(file.fileName());
    // remove() also fails when there was no file, so the second test decides: a file already gone
    // counts as success.
    if (file.remove() || !QFileInfo::exists(file.fileName()))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool resumePointPending()
{
    return store().PlayPoint != 0
        || QFileInfo::exists(platform::paths::toNative(resumePointPath()));
}

QString numberFileField(int64_t value)
{
    const QString digits = QString::number(value);
    // 5 becomes " 5 " and -5 becomes "-5 ": the minus sign takes the place of the leading blank.
    return (value < 0 ? digits : u' ' + digits) + u' ';
}

QByteArray numberFileBytes(int64_t value)
{
    return platform::toCodePage(numberFileField(value) + QStringLiteral("\r\n"));
}

bool writeNumberFile(const QString &storedPath, int64_t value, QString *error)
{
    // What the session's writer still holds for the file is older than this.
    bookkeeping::cancel(platform::paths::toNative(storedPath));
    return platform::writeFileAtomically(
        platform::paths::toNative(storedPath), numberFileBytes(value), error);
}
