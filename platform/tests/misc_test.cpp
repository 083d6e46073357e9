/*
 * Checks small helpers that do not depend on one another: the replaceable clock, the file name
 * check, unit and colour conversion, the product name and the message log. The clock and the
 * product name are shared by the whole process, so their tests put them back.
 */
#include "platform/clock.h"
#include "platform/file_names.h"
#include "platform/messages.h"
#include "platform/product.h"
#include "platform/units.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(Clock, TestsSetAndAdvanceTheTime)
{
    // Two seconds before midnight is 86400 - 2 = 86398, and three seconds more gives 00:00:01 on
    // the next day.
    FakeClock fake(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 58)));
    {
        ScopedClock scoped(&fake);
        EXPECT_EQ(today(), QDate(2026, 12, 14));
        EXPECT_DOUBLE_EQ(secondsSinceMidnight(), 86398.0);
        fake.advanceSecs(3);
        EXPECT_EQ(now(), QDateTime(QDate(2026, 12, 15), QTime(0, 0, 1)));
        EXPECT_EQ(timeOfDay(), QTime(0, 0, 1));
    }
    // Back on the system clock.
    EXPECT_LE(qAbs(now().secsTo(QDateTime::currentDateTime())), 5);
}

TEST(FileNames, RefusesNamesThatLeaveTheirFolder)
{
    struct Case {
        QString name;
        bool safe;
    };
    // Dots are refused only when the name has nothing else, so "a..b.ref" passes. The NUL is added
    // as a QChar because a plain literal would end there.
    const Case cases[] = {
        {"Morning News", true},
        {"a..b.ref", true},
        {QString::fromUtf8("Noël.ref"), true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"...", false},
        {"..\\x", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:\\x", false},
        {"tab\there", false},
        {QString("nul") + QChar(0) + "x", false},
        {"line\nbreak", false},
        {QString("del") + QChar(0x7F), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isSafeFileName(c.name), c.safe) << c.name.toStdString();
}

TEST(Units, WindowsColourNumbersAndTwips)
{
    // Windows keeps red in the lowest byte: 0xFF8000 is blue FF, green 80, red 00.
    EXPECT_EQ(fromWinColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(fromWinColor(0xFF8000), QColor(0, 0x80, 0xFF));
    EXPECT_EQ(toWinColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    // At 96 pixels and 1440 twips to the inch a pixel is 15 twips, so 800 pixels make 12000. A
    // point is 1/72 inch, so 12 points make 16 pixels.
    EXPECT_EQ(twipsToPixels(1440), 96);
    EXPECT_EQ(pixelsToTwips(800), 12000);
    EXPECT_DOUBLE_EQ(pointsToPixels(12), 16.0);
}

TEST(Product, CommandLineOverridesTheBuildName)
{
    const QString build = productName();
    EXPECT_FALSE(build.isEmpty());
    // The option and its value are taken out of the list, and what stands around them keeps its
    // order.
    QStringList args{"kelvane", "--root", "/x", "--product", "Sonvel", "-v"};
    initProductName(args);
    EXPECT_EQ(productName(), "Sonvel");
    EXPECT_EQ(args, (QStringList{"kelvane", "--root", "/x", "-v"}));
    QStringList eq{"kelvane", "--product=Keldra Pro"};
    initProductName(eq);
    EXPECT_EQ(productName(), "Keldra Pro");
    EXPECT_EQ(eq, QStringList{"kelvane"});
    setProductName(build);
}

TEST(Messages, HeadlessRunsLogAndAnswerThemselves)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("messages.log");
    qputenv("KELVANE_MESSAGE_LOG", log.toUtf8());
    qputenv("KELVANE_AUTO_ANSWER", "1");
    messages::log("Kelvane", "first line\r\nsecond");
    // A path is written as it is shown; a title's tab cannot be taken for its end.
    messages::log("Message!", "Saved as C:\\Keldra3\\news.REF\tnow");
    // A lone CR or LF ends a line, and CR LF counts as one end. Each further line starts with a
    // tab, even an empty one, so a line without a leading tab begins a new message. That is why
    // the tab in the title becomes a blank.
    messages::log("Two\tWords", "one\rtwo\n\nfour");
    // With KELVANE_AUTO_ANSWER set, the box returns its default button, here No, and its text
    // still goes to the log.
    const auto answer = messages::systemBox(nullptr, QMessageBox::Question, "Restore",
                                            "Restore Saved Playlist?",
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    qunsetenv("KELVANE_MESSAGE_LOG");
    messages::log("Not", "logged");

    EXPECT_EQ(answer, QMessageBox::No);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
        QByteArray("Kelvane\tfirst line\n\tsecond\n"
                   "Message!\tSaved as C:\\Keldra3\\news.REF\tnow\n"
                   "Two Words\tone\n\ttwo\n\t\n\tfour\n"
                   "Restore\tRestore Saved Playlist?\n"));
}
