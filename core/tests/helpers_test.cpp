/*
 * Checks the core helpers for time text, null trimming, fonts, process priority, manual
 * screenshots and the window icon. The text helpers run from tables of input and expected output,
 * while the others act on shared state: the global store, the clipboard, the application icon and
 * real processes. The tests that read the store reset it before and after, so that a click count
 * or font list does not reach the next test.
 */
#include "core/helpers.h"
#include "core/store.h"
#include "core/window_hooks.h"
#include "platform/handles.h"
#include "platform/value_rules.h"
#include "testing/test_root.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>
#include <unistd.h>

// Hours run on past a day, so 90000 gives 25:00:00, yet exactly 86400 gives 00:00:00. Below zero
// the hours and minutes round down while the seconds keep their sign: -5 becomes hour -1, minute
// 59, second -5.
TEST(Helpers, SecsToTime)
{
    const std::pair<int32_t, const char *> cases[] = {
        {0, "00:00:00"},         {3725, "01:02:05"},      {86399, "23:59:59"},
        {86400, "00:00:00"},     {90000, "25:00:00"},     {360000, "100:00:00"},
        {-5, "-01:59:-05"},      {59, "00:00:59"},        {2147483647, "596523:14:07"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(SecsToTime(seconds), text) << seconds;
}

// Text shorter than six characters throws, so the 0 beside 12:34 is never compared. Fields that
// are not numbers count as 0, and hours may pass 99: 123:00:10 is 123 * 3600 + 10 = 442810.
TEST(Helpers, TimeToSecs)
{
    const std::pair<const char *, double> cases[] = {
        {"01:02:05", 3725}, {"1:00:00", 3600},  {"123:00:10", 442810}, {"1:02:03", 3723},
        {"ab:cd:ef", 0},    {"00:00:00", 0},    {" 1:02:03", 3723},    {"12:34", 0},
    };
    for (const auto &[text, seconds] : cases) {
        if (QString(text).size() < 6) {
            EXPECT_THROW(TimeToSecs(text), std::invalid_argument) << text;
            continue;
        }
        EXPECT_DOUBLE_EQ(TimeToSecs(text), seconds) << text;
    }
    EXPECT_EQ(TimeToSecs(SecsToTime(442810)), 442810);
}

// Both trimmers work on the caller's string as well as returning a result: nulls turn into spaces
// in place, and the returned copy then loses its outer spaces. TrimNullsCrLf turns carriage
// returns and line feeds into spaces too, which is why its result drops a trailing line break that
// TrimNulls keeps.
TEST(Helpers, TrimNulls)
{
    struct Case {
        QString in;
        QString result;
        QString callerAfter;
        bool lineBreaks;
    };
    const QChar nul(0);
    const Case cases[] = {
        {QString("ab") + nul + nul + nul, "ab", "ab   ", false},
        {QString(" a") + nul + "b\r\n ", "a b\r\n", " a b\r\n ", false},
        {QString(" a") + nul + "b\r\n ", "a b", " a b   ", true},
        {"\tx ", "\tx", "\tx ", false},
        {"", "", "", true},
    };
    for (const Case &c : cases) {
        QString s = c.in;
        EXPECT_EQ(c.lineBreaks ? TrimNullsCrLf(s) : TrimNulls(s), c.result);
        EXPECT_EQ(s, c.callerAfter);
    }
    // Spaces only, where the settings files' trimBlanks takes the tabs as well.
    QString tabbed = QString(" \tab") + nul + "\t";
    EXPECT_EQ(TrimNulls(tabbed), "\tab \t");
    // Runs on the string that TrimNulls has already changed, where the null is now a space between
    // b and the last tab.
    EXPECT_EQ(platform::trimBlanks(tabbed), QStringLiteral("ab"));

    // 32767 characters is the longest accepted input. One more raises error 6 before the caller's
    // string is touched.
    QString longest(32767, nul);
    EXPECT_EQ(TrimNulls(longest), "");
    for (auto trim : {&TrimNulls, &TrimNullsCrLf}) {
        QString tooLong(32768, nul);
        try {
            trim(tooLong);
            ADD_FAILURE() << "no overflow";
        } catch (const platform::RuntimeError &e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(tooLong, QString(32768, nul)) << "left as it was";
        }
    }
}

TEST(Helpers, GetSystemFontsEndsWithAnEmptyName)
{
    resetStore();
    GetSystemFonts();
    const QStringList families = QFontDatabase::families();
    EXPECT_EQ(store().FontCount, double(families.size()));
    // The list has one entry more than FontCount, the empty name at its end, so code that walks
    // the list by its size meets that entry too.
    ASSERT_EQ(store().FontNames.size(), families.size() + 1);
    EXPECT_EQ(store().FontNames.mid(0, families.size()), families);
    EXPECT_EQ(store().FontNames.last(), "");
    resetStore();
}

// The result is the class in force after the call, not the one asked for. An unknown class
// therefore returns the current one, and 0 means that no process was found.
TEST(Helpers, SetProcessPriorityOfAnotherProcess)
{
    QProcess child;
    child.start("sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    const auto pid = int32_t(child.processId());

    // Lowering is always allowed; raising it again needs the right to, and without it the
    // class stays.
    EXPECT_EQ(SetProcessPriority(pid, 0, 64), 64);
    EXPECT_EQ(SetProcessPriority(pid, 0, 16384), geteuid() == 0 ? 16384 : 64);
    EXPECT_EQ(SetProcessPriority(pid, 0, 12345), geteuid() == 0 ? 16384 : 64) << "unknown class";
    child.kill();
    // Waiting reaps the child. Until then a killed process still holds its id, and the last check
    // could find it.
    child.waitForFinished();

    EXPECT_EQ(SetProcessPriority(0, 0xFFFFFFF0u, 128), 0) << "unknown window";
    EXPECT_EQ(SetProcessPriority(pid, 0, 32), 0) << "process gone";
}

TEST(Helpers, SetProcessPriorityOfTheProgram)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "raising the priority needs root";
    EXPECT_EQ(SetProcessPriority(0, 0, 128), 128);
    // The handle of a window of this program leads back to the program itself, the same target as
    // process 0 with window 0.
    QWidget w;
    EXPECT_EQ(SetProcessPriority(0, platform::handles::windowHandle(&w), 32), 32);
}

TEST(Helpers, ManualShotClickSavesFromTheSixth)
{
    testing_support::TestRoot root;
    resetStore();
    store().SoftwareName = "Kelvane Movie";
    QWidget w;
    w.resize(40, 30);
    const QString saved = "C:\\Kelvane\\Manuals\\Kelvane Movie\\LV-Settings.bmp";

    for (int click = 1; click <= 5; ++click)
        ManualShotClick(&w, "Settings");
    EXPECT_EQ(store().ShotClicks, 5);
    EXPECT_FALSE(QFile::exists(root.native(saved)));

    // Emptied first, so that the picture found below can only come from the sixth click.
    QApplication::clipboard()->clear();
    ManualShotClick(&w, "Settings");
    const QImage picture(root.native(saved), "BMP");
    EXPECT_EQ(picture.size(), QSize(40, 30));
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(40, 30));

    // A page word is never a path.
    ManualShotClick(&w, "..\\..\\x");
    EXPECT_FALSE(QFile::exists(root.native("C:\\Kelvane\\Manuals\\LV-..")));
    EXPECT_EQ(QDir(root.native("C:\\Kelvane\\Manuals\\Kelvane Movie")).entryList(QDir::Files),
              QStringList{"LV-Settings.bmp"});
    // The refused page word still counts as a click, which makes seven.
    EXPECT_EQ(store().ShotClicks, 7);
    resetStore();
}

TEST(SetIcon, GivesTheWindowAndTheApplicationTheProgramIcon)
{
    // A window opened by an earlier test may have given the application the program icon,
    // which every window without its own shows.
    const QIcon saved = QApplication::windowIcon();
    // A window without its own icon reports the application's, so a leftover one would make the
    // check after the unknown name fail.
    QApplication::setWindowIcon(QIcon());
    QWidget w;
    const uint32_t h = platform::handles::windowHandle(&w);
    const QIcon appIcon = QApplication::windowIcon();

    SetIcon(h, "Other", true);
    EXPECT_TRUE(w.windowIcon().availableSizes().isEmpty()) << "unknown name changes nothing";

    SetIcon(h, "AAA", false);
    EXPECT_EQ(w.windowIcon().availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    // Equal cache keys show that the application icon is still the same one: with false only the
    // window changes.
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), appIcon.cacheKey());

    SetIcon(h, "AAA", true);
    EXPECT_FALSE(QApplication::windowIcon().availableSizes().isEmpty());
    SetIcon(0xFFFFFFF0u, "AAA", true); // unknown handle: nothing
    QApplication::setWindowIcon(saved);
}
