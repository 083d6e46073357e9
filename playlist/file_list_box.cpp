#include "playlist/file_list_box.h"

#include <QRegularExpression>

#include "core/file_listing.h"
#include "platform/paths.h"

namespace {

// A stored path names a drive that is missing.
bool driveMissing(const QString &storedPath)
{
    if (storedPath.size() < 2 || storedPath.at(1) != QLatin1Char(':'))
        return false;
    const QChar drive = storedPath.at(0);
    return drive.isLetter() && !platform::paths::driveExists(drive.toUpper());
}

} // namespace

FileListBox::FileListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this] { emit Click(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

FileListBox::ReadResult FileListBox::Refresh()
{
    clear();
    if (driveMissing(Path))
        return ReadResult::DeviceUnavailable;
    // An empty folder name resolves to nothing rather than the program's own folder.
    if (existingFolder(Path).isEmpty())
        return ReadResult::PathNotFound;
    // A pattern naming no entry matches nothing here, unlike the file browser's list.
    if (Pattern.split(';').filter(QRegularExpression(QStringLiteral("\\S"))).isEmpty())
        return ReadResult::Ok;
    addItems(matchingFiles(Path, Pattern));
    return ReadResult::Ok;
}

QString FileListBox::fileName(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->text() : QString();
}

QString FileListBox::selectedFileName() const
{
    // A list given the focus has a current row that nobody chose.
    const QListWidgetItem *current = currentItem();
    return current && current->isSelected() ? current->text() : QString();
}
