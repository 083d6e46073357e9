/*
 * Checks that each row of the running list leads to a media file and writes the rows that do not
 * to Missing.txt. CheckPlaylist() pulls the list, rowPath() turns a row's category and file name
 * into a path, and missingReportLine() sets the report's columns. A list that cannot be read or a
 * category without a folder throws BadPlaylist, which ends the check and brings a message instead
 * of the opened report.
 */
#include "core/playlist_check.h"

#include "core/dialogs.h"
#include "core/playlist_record.h"
#include "core/playlist_row_kind.h"
#include "core/running_list.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/launcher.h"
#include "platform/paths.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Width of a report zone in characters; items after the first start at a multiple of it.
constexpr int kZone = 14;

// A playlist the check cannot make sense of.
struct BadPlaylist {};

const QString &rule()
{
    static const QString line(75, QLatin1Char('-'));
    return line;
}

// Hidden files count as missing, as a session could not play them either.
bool isOrdinaryFile(const QString &storedPath)
{
    if (storedPath.isEmpty())
        return false;
    const QFileInfo info(platform::paths::toNative(storedPath));
    return info.isFile() && !info.isHidden();
}

QString inFolder(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('\\') + name;
}

// The path of a row, or the current one for rows without a folder of their own.
QString rowPath(const PlaylistRecord &row, const QString &current)
{
    const SettingsStore &s = store();
    const QString name = row.File.trimmed();
    const int cat = row.CAT;
    if (cat == PlaylistCategory::Ads)
        return inFolder(s.AdPath, name);
    if (cat >= 0 && cat < int(s.VideoPath.size())) {
        QString path = inFolder(s.VideoPath[cat], name);
        // Category 1 may also live in the folders of categories 2 to 4.
        if (cat == 1 && !isOrdinaryFile(path)) {
            // The first folder that has the file wins. When none has it, the category 1 path is
            // returned, so that is the one reported.
            for (int other = 2; other <= 4; ++other) {
                const QString candidate = inFolder(s.VideoPath[other], name);
                if (isOrdinaryFile(candidate))
                    return candidate;
            }
        }
        return path;
    }
    // These rows take the path of the row before them, so they are reported as missing along with
    // it unless row_kind knows them as special.
    if (cat >= 90 && cat <= PlaylistCategory::AdsFillers)
        return current;
    if (PlaylistCategory::isExtra(row.CAT)) {
        // The folder's index is the category's distance from AdsFillers. One past the configured
        // folders falls through to the throw.
        const int k = cat - PlaylistCategory::AdsFillers;
        if (k < s.ExtraCategoryPaths.size())
            return inFolder(s.ExtraCategoryPaths[k], name);
    }
    throw BadPlaylist{};
}

void appendLine(QByteArray &report, const QString &line)
{
    report += platform::toCodePage(line);
    report += "\r\n";
}

} // namespace

QString missingReportLine(const QStringList &items)
{
    QString line;
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // At least one blank between items, the first item filling two zones.
            const int minimum = i == 1 ? 2 * kZone : 0;
            // The next zone start past the text: the headings "Video File", "Duration", "Ad" and
            // "PlayTime" begin at 0, 28, 42 and 56. A first item of 30 characters pushes the
            // second to 42.
            int column = (line.size() / kZone + 1) * kZone;
            column = qMax(column, minimum);
            line = line.leftJustified(column, QLatin1Char(' '));
        }
        line += items[i];
    }
    return line;
}

// False means the list could not be made sense of. Missing files still give true; the operator
// learns of them from the report.
bool CheckPlaylist()
{
    const SettingsStore &s = store();
    const QString reportPath =
        platform::paths::toNative(platform::paths::join(s.DataFolder, QStringLiteral("Missing.txt")));
    // Removed before anything else, so that an old report does not remain if the new one cannot be
    // written.
    QFile::remove(reportPath);

    QByteArray report;
    appendLine(report, QStringLiteral("Following Video File Entries are Invalid..."));
    appendLine(report, rule());
    appendLine(report, missingReportLine({QStringLiteral("Video File"), QStringLiteral("Duration"),
                                          QStringLiteral("Ad"), QStringLiteral("PlayTime")}));
    appendLine(report, rule());

    bool foundMissing = false;
    bool checked = true;
    try {
        if (!runningList().pull())
            throw BadPlaylist{};
        const QList<PlaylistRecord> rows = runningList().rows();
        // Carried from row to row for rowPath(). It is empty until a row with a folder has been
        // met, and an empty path counts as missing.
        QString current;
        for (const PlaylistRecord &row : rows) {
            current = rowPath(row, current);
            // Special rows name no media file of their own.
            if (!isOrdinaryFile(current) && row_kind::check(row.File) == RowKind::Other) {
                appendLine(report, missingReportLine({current, QString::number(row.Duration),
                                                      QString::number(row.CAT), row.Time}));
                foundMissing = true;
            }
        }
        appendLine(report, rule());
        appendLine(report,
                   QStringLiteral("WARNING : Please Edit or Delete the above Videos from Playlist "
                                  "before running session to avoid Session Halting..."));
    } catch (const BadPlaylist &) {
        // The lines gathered so far are kept and still written below, without the closing warning.
        checked = false;
    }

    QString writeError;
    // Written even when nothing is missing, then holding just the headings and the warning. A
    // failed write is logged and does not change the result.
    if (!platform::writeFileAtomically(reportPath, report, &writeError))
        qWarning().noquote() << "Missing.txt not written:" << writeError;

    if (!checked) {
        // The operator is told which list to delete; the program stays up.
        ShowMsg(QStringLiteral("Error when loading Playlist... \r")
                + QStringLiteral("Possible reason is that the Current Playlist is made in an older "
                                 "version of ")
                + s.SoftwareName + QStringLiteral("....\r")
                + QStringLiteral("Please delete the PLAYLIST.REF file from ") + s.DataFolder
                + QStringLiteral(" folder and try again..."));
        return false;
    }
    if (foundMissing) {
        QString openError;
        if (!platform::launcher::openWithDesktop(reportPath, &openError))
            qWarning().noquote() << "Missing.txt not opened:" << openError;
    }
    return true;
}
