#include "playlist/file_list_box.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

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
    // An empty folder name would otherwise list the program's own folder.
    if (Path.trimmed().isEmpty())
        return ReadResult::PathNotFound;
    const QString native = platform::paths::toNative(Path);
    if (!QFileInfo(native).isDir())
        return ReadResult::PathNotFound;
    addItems(matchingFiles(native, Pattern));
    return ReadResult::Ok;
}

QString FileListBox::fileName(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->text() : QString();
}

QString FileListBox::selectedFileName() const
{
    return fileName(currentRow());
}

QStringList FileListBox::matchingFiles(const QString &nativeFolder, const QString &pattern)
{
    QList<QRegularExpression> wanted;
    for (const QString &part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString glob = part.trimmed();
        if (glob.isEmpty())
            continue;
        // "*.*" also takes names without a dot, as the file system's own matching does.
        if (glob == QLatin1String("*.*"))
            glob = QStringLiteral("*");
        wanted << QRegularExpression(QRegularExpression::wildcardToRegularExpression(glob),
                                     QRegularExpression::CaseInsensitiveOption);
    }

    QStringList names;
    const QStringList all = QDir(nativeFolder).entryList(QDir::Files);
    for (const QString &name : all) {
        if (std::any_of(wanted.cbegin(), wanted.cend(),
                        [&](const QRegularExpression &re) { return re.match(name).hasMatch(); }))
            names << name;
    }
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
