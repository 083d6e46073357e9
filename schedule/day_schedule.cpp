/*
 * Keeps one day's schedule in a grid, a row per time slot, and moves it to and from the day file
 * named by varLblDate. Loading fills the entries; the wizard passes lay ad lists over them and
 * save the day; LayOutContinuations spreads each entry over the rows it lasts and has
 * CheckScheduleLists colour them. Carrying over to the next day reads the columns that this
 * spreading fills, so it must come after it. SetupScheduleGrid gives the grid its size and comes
 * first. The grid is hidden while it is being changed and shown again on the way out.
 */
#include "schedule/day_schedule.h"

#include "core/day_schedule_record.h"
#include "core/debug_trace.h"
#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "schedule/ad_slot_record.h"
#include "schedule/day_slot.h"
#include "schedule/schedule_files.h"

#include <QFile>
#include <QFileInfo>

using namespace DaySlot;

const QColor DaySchedule::White(255, 255, 255);
const QColor DaySchedule::BandBlue(187, 232, 247);
const QColor DaySchedule::BandPink(245, 188, 230);
const QColor DaySchedule::MissingRed(255, 0, 0);

namespace {

const QColor kHourBlue(0, 0, 255);
const QColor kHalfHourRed(255, 0, 0);

// Seconds: 30000 is 8 hours 20 minutes, and stays under the 32767 that the record's 16-bit field
// can hold.
constexpr int kMovDurLimit = 30000;

QString trimmed(QStringView text)
{
    return platform::trimBlanks(text).toString();
}

// Stored text with the NULs of a never-written field read as blanks, then trimmed.
QString fieldText(QString text)
{
    return TrimNulls(text);
}

QString numberCell(qint64 value)
{
    return QString::number(value);
}

// A row that does not fit its record.
struct RefusedRow {
    // The grid row and the cell's text as it stands, for the message to the user.
    int row;
    QString value;
};

int16_t cellI16(const ScheduleGrid &grid, int row, int col)
{
    try {
        return platform::toI16(grid.number(row, col));
    } catch (const platform::RuntimeError &) {
        // Replaces the conversion error with one that knows the cell, so that callers can report
        // which row was refused.
        throw RefusedRow { row, grid.text(row, col) };
    }
}

QString tooLongMessage(const QString &list)
{
    return QStringLiteral("Cannot add this playlist ") + list
        + QStringLiteral(" as its too Long....\rShorten the playlist to 8 Hrs and try again");
}

QString inFolder(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('\\') + name;
}

} // namespace

void DaySchedule::SetupScheduleGrid()
{
    ScheduleGrid &g = MSHFlexGrid1;
    g.Visible = false;
    g.setSize(GridRows, GridColumns);
    const SettingsStore &s = store();
    QString movieHeading = QStringLiteral("Movie Track");
    if (s.QuillorEdition == 1 || s.QuillorProEdition == 1)
        movieHeading = QStringLiteral("News Track");
    else if (s.SonvelEdition == 1)
        movieHeading = QStringLiteral("Program Track");
    const QStringList headings
        = { QString(), movieHeading, QStringLiteral("Ad Track"), QStringLiteral("AdDurn"),
              QStringLiteral("MovDur"), QStringLiteral("*Sup2Play"), QStringLiteral("*PartNO"),
              QStringLiteral("*MOV/AD"), QStringLiteral("Filler Track"), QStringLiteral("FILNO") };
    // The columns of width 0 are out of sight but hold working data: durations, part numbers and
    // the entry being played.
    const int widths[GridColumns] = { 1200, 3000, 3000, 0, 0, 0, 0, 0, 3000, 0 };
    for (int c = 0; c < GridColumns; ++c) {
        g.setText(0, c, headings[c]);
        g.ColWidth[c] = widths[c];
    }
    // The first slot is set by hand because FillSlotTimes starts at the row after it.
    g.setText(FirstSlotRow, SlotTime, QStringLiteral("00:00:00"));
    g.cell(FirstSlotRow, SlotTime).bold = true;
    FillSlotTimes();
    g.TopRow = rowOfHour(6);
    g.Visible = true;
}

void DaySchedule::FillSlotTimes()
{
    ScheduleGrid &g = MSHFlexGrid1;
    // The second test lets this run on a grid with fewer rows than a full day.
    for (int r = FirstSlotRow + 1; r <= LastSlotRow && r < g.rows(); ++r) {
        const QString time = SecsToTime(nominalStart(r));
        ScheduleCell &cell = g.cell(r, SlotTime);
        cell.text = time;
        // "14:00:00" is marked as a full hour and "14:30:00" as a half hour; the times between
        // stay plain.
        if (time.endsWith(QLatin1String("00:00"))) {
            cell.bold = true;
            cell.fore = kHourBlue;
        } else if (time.endsWith(QLatin1String("30:00"))) {
            cell.bold = true;
            cell.fore = kHalfHourRed;
        }
        g.cell(r, MovieTrack).alignment = Qt::AlignCenter;
        g.cell(r, AdTrack).alignment = Qt::AlignCenter;
    }
}

void DaySchedule::ClearScheduleGrid()
{
    // Starts at the movie column, so the slot times stay, and goes through the spare row, which is
    // saved along with the others.
    for (int r = FirstSlotRow; r <= SpareRow; ++r)
        for (int c = MovieTrack; c <= FILNO; ++c)
            MSHFlexGrid1.setText(r, c, QString());
    traceStep("CALCLK-10.1");
}

bool DaySchedule::SaveDaySchedule()
{
    // Without a date there is no file to name.
    if (!scheduleDate(varLblDate))
        return false;
    ScheduleGrid &g = MSHFlexGrid1;
    g.Visible = false;
    traceStep("CALCLK-11.C");
    const QString dayPath = dayFilePath(varLblDate);
    const QString copyPath = timeListPath(varLblDate);

    // Every row is converted before anything is written.
    QList<DayScheduleRecord> records;
    QString lines;
    try {
        for (int r = FirstSlotRow; r <= SpareRow; ++r) {
            DayScheduleRecord rec;
            rec.SlotTime = trimmed(g.text(r, SlotTime));
            rec.MovieTrack = trimmed(g.text(r, MovieTrack));
            rec.AdTrack = trimmed(g.text(r, AdTrack));
            rec.AdDurn = cellI16(g, r, AdDurn);
            // Rounded and compared before the 16-bit conversion, so a movie that is too long is
            // shortened with a message instead of refusing the whole day: 35000 is stored as
            // 30000, while the grid cell keeps 35000.
            const double movDur = platform::roundHalfEven(g.number(r, MovDur));
            if (movDur > kMovDurLimit) {
                ShowMsg(tooLongMessage(rec.MovieTrack));
                rec.MovDur = kMovDurLimit;
            } else {
                rec.MovDur = cellI16(g, r, MovDur);
            }
            rec.Sup2Play = trimmed(g.text(r, Sup2Play));
            rec.PartNO = cellI16(g, r, PartNO);
            rec.MovAd = g.text(r, MovAd);
            rec.FillerTrack = g.text(r, FillerTrack);
            rec.FILNO = cellI16(g, r, FILNO);
            // The text copy has a line per row with time, movie and ad, parted by tabs.
            lines += rec.SlotTime + QLatin1Char('\t') + rec.MovieTrack + QLatin1Char('\t')
                + rec.AdTrack + QStringLiteral("\r\n");
            records.append(rec);
        }
    } catch (const RefusedRow &refused) {
        // No file has been touched yet, so the day on disk stays as it was.
        schedule_files::reportRefusedRow(dayPath, refused.row, refused.value);
        g.Visible = true;
        return false;
    }

    QString error;
    // The day file goes first, and the text copy is tried only once that has succeeded.
    bool saved = writeRecordList(dayPath, records, &error);
    if (!saved) {
        schedule_files::reportWriteFailure(dayPath, error);
    } else if (!platform::writeFileAtomically(
                   platform::paths::toNative(copyPath), platform::toCodePage(lines), &error)) {
        // Nothing reads the copy: the day itself is saved.
        schedule_files::reportWriteFailure(copyPath, error);
    }
    traceStep("CALCLK-11.D");
    g.Visible = true;
    return saved;
}

bool DaySchedule::LoadDaySchedule()
{
    if (!scheduleDate(varLblDate))
        return false;
    ScheduleGrid &g = MSHFlexGrid1;
    const QString date = varLblDate;
    g.Visible = false;
    lblStatus = QStringLiteral("Loading Schedule for ") + date;

    const QString path = dayFilePath(date);
    QList<DayScheduleRecord> records;
    int error = 0;
    if (!readRecordList(path, records, &error, true)) {
        schedule_files::reportReadFailure(path, error);
        // Without a date, a later SaveDaySchedule returns at its first check, so the file that
        // could not be read is not overwritten with what the grid still holds.
        varLblDate.clear();
        g.Visible = true;
        return false;
    }
    if (!records.isEmpty()) {
        for (qsizetype i = 0; i < records.size(); ++i) {
            const DayScheduleRecord &rec = records[i];
            // Records are counted from 1, so element 0 of the list is record 1.
            const int r = rowOfRecord(int(i) + 1);
            const QString adTrack = fieldText(rec.AdTrack);
            // Sup2Play, PartNO and MovAd are not taken from the record; LayOutContinuations clears
            // them and works them out from the tracks and durations.
            g.setText(r, SlotTime, fieldText(rec.SlotTime));
            g.setText(r, MovieTrack, fieldText(rec.MovieTrack));
            g.setText(r, AdTrack, adTrack);
            // A duration left in a record without an ad is dropped, because layout and colouring
            // add AdDurn to the movie's length.
            g.setText(r, AdDurn, adTrack.isEmpty() ? QStringLiteral("0") : numberCell(rec.AdDurn));
            g.setText(r, MovDur, numberCell(rec.MovDur));
            g.setText(r, FillerTrack, fieldText(rec.FillerTrack));
            g.setText(r, FILNO, numberCell(rec.FILNO));
        }
        lblStatus = QStringLiteral("Done Loading Schedule for ") + date;
        traceStep("CALCLK-10.2");
    } else {
        lblStatus = QStringLiteral("Making New Play List for ") + date;
        // An empty day file fills the time column alone. The other columns keep what the grid
        // held, so the grid has to be cleared before the load.
        FillSlotTimes();
        lblStatus = QStringLiteral("Finished Making New Play List for ") + date;
    }
    Label26 = QStringLiteral("Program  Date :   ") + date;
    g.Visible = true;
    return true;
}

// Writes what runs past the end of the shown day into the first record of the next day's file. The
// argument is the number of slots carried over.
bool DaySchedule::CarryOverToNextDay(int16_t carried)
{
    const std::optional<QDate> shown = scheduleDate(varLblDate);
    // Nothing to carry: a count below 1 would store a negative length.
    if (!shown || carried < 1)
        return false;
    const ScheduleGrid &g = MSHFlexGrid1;
    const QString path = dayFilePath(scheduleDateText(shown->addDays(1)));

    int16_t adDurn = 0;
    int16_t movDur = 0;
    try {
        // Both numbers are converted before the file is opened, so a refused value leaves the next
        // day untouched.
        adDurn = cellI16(g, LastSlotRow, AdDurn);
        // Worked out as a double, so the product cannot overflow before toI16 checks its range.
        movDur = platform::toI16(double(SlotSeconds) * carried - 5);
    } catch (const RefusedRow &refused) {
        schedule_files::reportRefusedRow(path, refused.row, refused.value);
        return false;
    } catch (const platform::RuntimeError &) {
        schedule_files::reportRefusedRow(path, LastSlotRow, QString::number(carried));
        return false;
    }

    // Only record 1's five fields change; every other byte of the file stays.
    QFile file(platform::paths::toNative(path));
    QByteArray bytes;
    // A next day without a file is no error: it starts from no bytes and is filled up below.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            schedule_files::reportReadFailure(path, platform::RuntimeError::FileAccessError);
            return false;
        }
        bytes = file.readAll();
        file.close();
    }
    // A short or new file is padded with zero bytes until the fields of record 1 fit.
    if (bytes.size() < DayScheduleRecord::FieldsLength)
        bytes.resize(DayScheduleRecord::FieldsLength, '\0');
    // The file may end inside record 1. Just the part that exists is copied into the slot and put
    // back, so such a file is not lengthened to a whole slot.
    const qsizetype first = qMin<qsizetype>(bytes.size(), DayScheduleRecord::SlotLength);
    platform::RecordBuffer slot(DayScheduleRecord::SlotLength);
    slot.bytes().replace(0, first, bytes.left(first));
    namespace F = DayScheduleField;
    slot.setText(F::SlotTime, DayScheduleRecord::SlotTimeLength, u"00:00:00");
    // The name comes from Sup2Play, since the last row may be a later part of an entry that
    // started further up. getAvailabilityOfREF strips the CONT: mark before it opens the list.
    slot.setText(F::MovieTrack, DayScheduleRecord::TrackLength,
        QStringLiteral("CONT:") + trimmed(g.text(LastSlotRow, Sup2Play)));
    slot.setText(F::AdTrack, DayScheduleRecord::TrackLength, g.text(LastSlotRow, AdTrack));
    slot.setI16(F::AdDurn, adDurn);
    slot.setI16(F::MovDur, movDur);
    bytes.replace(0, first, slot.bytes().left(first));

    QString error;
    if (!platform::writeFileAtomically(platform::paths::toNative(path), bytes, &error)) {
        schedule_files::reportWriteFailure(path, error);
        return false;
    }
    return true;
}

bool DaySchedule::SuperImposeAdWizardList()
{
    // The order matters: the daily pass removes stale wizard entries, then the weekday pass writes
    // over what is left, so a weekday list wins over a daily one for the same slot. The other way
    // round, the daily pass would wipe weekday entries.
    OverlayDailyWizardAds();
    OverlayWeekdayWizardAds();
    return SaveDaySchedule();
}

// Rows are keyed by their nominal slot, not by the time text: a break that the fine tuning moved
// by a few seconds keeps its key.
void DaySchedule::overlayPass(const QString &dayCode, bool removeStale)
{
    ScheduleGrid &g = MSHFlexGrid1;
    // The first slot and the spare row are left out, so they get no wizard ads.
    for (int r = FirstSlotRow + 1; r <= LastSlotRow; ++r) {
        const QString key = SlotKey(dayCode, nominalStart(r));
        if (CheckIfWIZAdsAreThereForThisSlot(key) == 1) {
            g.setText(r, AdTrack, QStringLiteral("WIZ AD ") + key);
            // The total of the spots in the slot file; a file that cannot be read is reported and
            // counts as 0.
            g.setText(r, AdDurn, numberCell(qint64(getDurationOfAdFile(slotFilePath(key)))));
            g.setText(r, PartNO, QStringLiteral("1"));
            g.setText(r, MovAd, QStringLiteral("AD"));
        } else if (removeStale && g.text(r, AdTrack).startsWith(QLatin1String("WIZ"))) {
            // Entries that do not begin with WIZ stay, so an ad list entered in another way
            // survives a slot without a wizard file.
            g.setText(r, AdTrack, QString());
            g.setText(r, AdDurn, QStringLiteral("0"));
        }
    }
}

void DaySchedule::OverlayDailyWizardAds()
{
    MSHFlexGrid1.Visible = false;
    traceStep("CALCLK-11.0");
    overlayPass(EveryDayCode, true);
    traceStep("CALCLK-11.5");
    MSHFlexGrid1.Visible = true;
}

void DaySchedule::OverlayWeekdayWizardAds()
{
    MSHFlexGrid1.Visible = false;
    traceStep("CALCLK-11.A");
    // Stale entries are not removed here, or the daily ads just laid would vanish from each slot
    // without a weekday list. The weekday comes from the calendar, so its date has to be the one
    // loaded.
    if (MonthView1.isValid())
        overlayPass(WeekdayCode(MonthView1), false);
    traceStep("CALCLK-11.B");
    MSHFlexGrid1.Visible = true;
}

int16_t DaySchedule::CheckIfWIZAdsAreThereForThisSlot(const QString &key) const
{
    // Only a six-digit key names a slot file; the size alone gives the count, so nothing is
    // created.
    if (!isSlotKey(key))
        return 0;
    const QFileInfo info(platform::paths::toNative(slotFilePath(key)));
    if (!info.isFile())
        return 0;
    try {
        // The answer is a flag and not the count: 1 for a file with records, 0 for one without.
        return platform::RecordFile::countFor(info.size(), AdSlotRecord::SlotLength) != 0 ? 1 : 0;
    } catch (const platform::RuntimeError &) {
        return 1; // more records than a count holds
    }
}

double DaySchedule::getDurationOfAdFile(const QString &path) const
{
    QList<AdSlotRecord> records;
    int error = 0;
    if (!readAdSlotFile(path, records, &error)) {
        schedule_files::reportReadFailure(path, error);
        return 0;
    }
    double total = 0;
    for (const AdSlotRecord &r : records)
        total += r.Dur;
    return total;
}

void DaySchedule::layOutEntry(int row, int column, const QString &track, int lastRow)
{
    ScheduleGrid &g = MSHFlexGrid1;
    // The length in slots takes in the ad and the movie of the row, whichever of the two is being
    // laid out.
    const double n = (g.number(row, AdDurn) + g.number(row, MovDur)) / SlotSeconds;
    if (!(n > 0))
        return;
    // A length of 2.25 slots gives 3.25, so 3 parts; 2.5 gives 3.5, which rounds to the even 4.
    const double k = platform::roundHalfEven(n + 1);
    const QString movAd = column == AdTrack ? QStringLiteral("AD") : QStringLiteral("MOV");
    int part = 1;
    // Ends at lastRow even when parts are left over. The parts are numbered from 1 at the entry's
    // own row.
    for (int r = row; r <= lastRow && part <= k; ++r, ++part) {
        g.setText(r, Sup2Play, track);
        g.setText(r, PartNO, QString::number(part));
        g.setText(r, MovAd, movAd);
    }
}

void DaySchedule::LayOutContinuations()
{
    ScheduleGrid &g = MSHFlexGrid1;
    g.Visible = false;
    traceStep("CALCLK-PG.1");
    // The old parts are cleared first, or an entry that was shortened or removed would leave its
    // later parts behind.
    for (int r = FirstSlotRow; r <= SpareRow; ++r)
        for (int c : { Sup2Play, PartNO, MovAd })
            g.setText(r, c, QString());
    traceStep("CALCLK-PG.2");
    // Ads are laid before movies, so where both cover a row the movie's values remain. Within a
    // pass an entry further down writes over the tail of the one above it.
    for (int r = FirstSlotRow; r <= SpareRow; ++r)
        if (!g.text(r, AdTrack).isEmpty())
            layOutEntry(r, AdTrack, g.text(r, AdTrack), SpareRow);
    traceStep("CALCLK-12");
    // A movie band stops at the last slot; an entry in the spare row covers only that row.
    for (int r = FirstSlotRow; r <= SpareRow; ++r)
        if (!g.text(r, MovieTrack).isEmpty())
            layOutEntry(r, MovieTrack, g.text(r, MovieTrack), qMax(r, int(LastSlotRow)));
    traceStep("CALCLK-13");
    CheckScheduleLists();
    traceStep("CALCLK-14");
    g.Visible = true;
}

// Checks the lists named in the grid, colours the rows that are filled, and gathers the bad
// entries into one message. An entry that lasts beyond its slot passes its remaining seconds down
// to the next row.
void DaySchedule::CheckScheduleLists()
{
    ScheduleGrid &g = MSHFlexGrid1;
    const QString data = store().DataFolder;
    bool failed = false;
    bool anyFailed = false;
    double carry = 0;
    QString bad;
    const auto note = [&](uint8_t problem, const QString &entry) {
        // Holds the result of the latest entry checked and outlives the row, so the continuation
        // rows of a bad list, which name no list themselves, turn pink as well. On a row with
        // both, the movie's result replaces the ad's.
        failed = problem == 1;
        if (failed) {
            anyFailed = true;
            bad += QStringLiteral("\r\n") + entry;
        }
    };
    // A grid not laid out yet (no day open) has no rows to check.
    for (int r = FirstSlotRow; r <= SpareRow && g.contains(r, MovieTrack); ++r) {
        const QString ad = g.text(r, AdTrack);
        if (!ad.isEmpty() && ad.endsWith(QLatin1String("REF")))
            note(getAvailabilityOfREF(inFolder(data + QStringLiteral("\\playlists\\ads"), ad)), ad);
        if (ad.startsWith(QLatin1String("WIZ"))) {
            const QString key = ad.right(6);
            // A malformed key counts as a problem without a file being looked for.
            note(isSlotKey(key) ? getAvailabilityOfREFWIZ(slotFilePath(key)) : uint8_t(1), key);
        }
        // For an entry of 2.5 slots, the first row passes on 1.5 slots, the second 0.5 and the
        // third nothing, so three rows are coloured.
        const double total = g.number(r, MovDur) + carry + g.number(r, AdDurn);
        const QString movie = g.text(r, MovieTrack);
        ScheduleCell &cell = g.cell(r, MovieTrack);
        if (!movie.isEmpty() && movie.endsWith(QLatin1String("REF"), Qt::CaseInsensitive)) {
            const uint8_t problem = getAvailabilityOfREF(
                inFolder(data + QStringLiteral("\\playlists\\Movies"), movie));
            note(problem, movie);
            cell.fore = problem == 1 ? MissingRed : QColor();
            cell.bold = problem == 1;
        }
        // Starts from white, so a row that no entry reaches any more loses its old band.
        cell.back = White;
        carry = 0;
        if (total > 0) {
            cell.back = failed ? BandPink : BandBlue;
            carry = qMax(0.0, total - SlotSeconds);
        }
    }
    if (anyFailed)
        ShowMsg(QStringLiteral("Warning! At least One Playlist has Invalid Videos...\r\n"
                               "Check the Pink colored entires and correct them first...\r\n")
            + bad);
}

// Category numbers fall into ranges: 0 to 10 pick a video folder, 11 to 99 the ad folder, and 101
// upwards the extra folders. Negative numbers, 100 itself and numbers past the extra list give an
// empty path, which videoExists takes as not found.
QString DaySchedule::categoryFolder(int16_t cat) const
{
    const SettingsStore &s = store();
    if (cat >= 100) {
        // The provider of extra folders may be unset; there are then no extra categories.
        const QStringList extra = extraCategoryPaths ? extraCategoryPaths() : QStringList();
        const int k = cat - 100;
        return k >= 1 && k < extra.size() ? extra[k] : QString();
    }
    if (cat >= 11)
        return s.AdPath;
    // VideoPath must have elements 0 to 10, since the index is not checked further.
    if (cat >= 0)
        return s.VideoPath[size_t(cat)];
    return QString();
}

bool DaySchedule::videoExists(const QString &file, int16_t cat) const
{
    const QString folder = categoryFolder(cat);
    // An empty folder or name is refused before the join, which would otherwise yield a path that
    // means something else.
    return !folder.isEmpty() && !file.isEmpty() && platform::paths::isFile(inFolder(folder, file));
}

double DaySchedule::getDurationOfREF(const QString &path) const
{
    // A missing list is not made: it would then show among the lists to pick.
    QList<PlaylistRecord> rows;
    int error = 0;
    if (!readRecordList(path, rows, &error)) {
        schedule_files::reportReadFailure(path, error);
        return 0;
    }
    double total = 0;
    for (PlaylistRecord &row : rows) {
        // A video that is not found still counts towards the total; it just adds a message of its
        // own.
        total += row.Duration;
        const QString file = TrimNulls(row.File);
        if (!videoExists(file, row.CAT))
            ShowMsg(QStringLiteral("Invalid Video ") + file + QStringLiteral(" In Category ")
                + categoryFolder(row.CAT));
    }
    return total;
}

// The answer is 1 for a problem and 0 for a list whose videos are all found, the reverse of what
// the name suggests.
uint8_t DaySchedule::getAvailabilityOfREF(const QString &path) const
{
    QString name = path;
    // A movie cell may carry these marks, and they are no part of the file name:
    // "Movies\CONT:a.REF" is opened as "Movies\a.REF".
    name.remove(QLatin1String("CONT:"));
    name.remove(QLatin1String("NS:"));
    QList<PlaylistRecord> rows;
    int error = 0;
    if (!readRecordList(name, rows, &error)) {
        // A list that cannot be read is a problem, not a pass.
        ShowMsg(schedule_files::errorText(error) + QStringLiteral(" GAOREF"));
        return 1;
    }
    // A list without rows has nothing to play and counts as a problem.
    if (rows.isEmpty())
        return 1;
    for (PlaylistRecord &row : rows)
        if (!videoExists(TrimNulls(row.File), row.CAT))
            return 1;
    return 0;
}

// Uses the same 1 for a problem, but shows no message of its own when the read fails;
// CheckScheduleLists puts the key in its warning.
uint8_t DaySchedule::getAvailabilityOfREFWIZ(const QString &path) const
{
    QList<AdSlotRecord> records;
    if (!readAdSlotFile(path, records) || records.isEmpty())
        return 1;
    // Spot ads carry no category, so they are all looked for in the one ad folder.
    const QString adFolder = store().AdPath;
    for (AdSlotRecord &r : records) {
        const QString file = TrimNulls(r.AdFile);
        if (file.isEmpty() || !platform::paths::isFile(inFolder(adFolder, file)))
            return 1;
    }
    return 0;
}
