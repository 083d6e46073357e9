// A text too long for one picture is cut, with one line in each DEBUG.txt it is traced to.
#include "core/air_text.h"
#include "core/store.h"
#include "platform/text_picture.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A data folder's DEBUG.txt, its lines joined by newlines.
std::string tracedLines(const testing_support::TestRoot &root, const QString &dataFolder)
{
    return QString::fromLatin1(root.readFile(dataFolder + QStringLiteral("\\playLogs\\DEBUG.txt")))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
        .join(u'\n')
        .toStdString();
}

} // namespace

TEST(AirText, ACutTextIsTracedOnceInEachDataFoldersTrace)
{
    testing_support::TestRoot root;
    root.makeDrive(QChar('D'));
    resetStore();
    // Lines this high leave room for few characters: a short text is already too long.
    constexpr int lineHeight = 1000;
    const qsizetype kept = platform::text_picture::characters(lineHeight);
    const QString text = QStringLiteral("cut once per trace ") + QString(kept, QChar('x'));
    const std::string line
        = QStringLiteral("frmPlay.lblNews: a text of %1 characters is cut to its first %2")
              .arg(text.size())
              .arg(kept)
              .toStdString();
    // The play logs folders, as a station has them.
    for (const char *file :
        { "C:\\Station\\playLogs\\keep.txt", "D:\\Station\\playLogs\\keep.txt" })
        root.writeFile(QString::fromLatin1(file), "");

    store().DataFolder = QStringLiteral("C:\\Station");
    EXPECT_EQ(airText(text, lineHeight, QStringLiteral("frmPlay.lblNews")), text.left(kept));
    airText(text, lineHeight, QStringLiteral("frmPlay.lblNews"));
    EXPECT_EQ(tracedLines(root, store().DataFolder), line);

    // The operator moves the data to another drive during the session: its trace has the line too.
    store().DataFolder = QStringLiteral("D:\\Station");
    airText(text, lineHeight, QStringLiteral("frmPlay.lblNews"));
    airText(text, lineHeight, QStringLiteral("frmPlay.lblNews"));
    EXPECT_EQ(tracedLines(root, store().DataFolder), line);
    EXPECT_EQ(tracedLines(root, QStringLiteral("C:\\Station")), line);
    resetStore();
}
