/*
 * Checks reading and writing of INI values by section and key, with the bytes on disk as the
 * measure for writes. Reads match names loosely, strip quotes and cut to a buffer size as a
 * C-style call would; writes change one line or add one and leave the other bytes alone. Most
 * tests put raw bytes into a temporary folder, call the functions and compare, while the last goes
 * through a stored Windows path. Reader differs from the free functions in holding the file as it
 * was when constructed.
 */
#include "platform/profile.h"
#include "testing/files.h"

#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

using platform::profile::readString;
using platform::profile::writeString;

namespace {

using testing_support::readAll;
using testing_support::writePlain;

// Every byte of a literal holding NULs, without the terminating one.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    // Taking the array by reference keeps its full length, so inner NULs survive, whereas a plain
    // char pointer would end at the first one. The four-NUL literal has N = 5 and gives four
    // bytes.
    return QByteArray(literal, N - 1);
}

} // namespace

TEST(Profile, ReadMatchesNamesLooselyAndUnquotes)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Kelvane.ini");
    // The raw text mixes line ends, spaces and tabs around names, and keys that occur twice, so
    // that each row below depends on one reading rule.
    writePlain(ini,
               "Orphan=before any section\r\n"
               "; a comment\r\n"
               "[Other]\r\n"
               "NowNextFont=Wrong section\r\n"
               "  [ General ]  \r\n"
               "WeatherOnStartup=1\r\n"
               "DIRECTSTART = 2 \n"
               "  NowNextFont\t=\tArial Black\t\r\n"
               "JustText\r\n"
               "Url=http://host/a?b=c\r\n"
               "Quoted=\"  spaced  \"\r\n"
               "Single='x'\r\n"
               "Mixed='a\"\r\n"
               "Lone=\"\r\n"
               "Inner=a \"b\" c\r\n"
               "Name=Caf\xe9\r\n"
               "Dup=first\r\n"
               "Dup=second\r\n"
               "[general]\r\n"
               "Dup=later section");
    struct Case {
        const char *section;
        const char *key;
        QString expected;
    };
    // Only the first "=" splits a line, so the Url value keeps its own. Quotes go only as a
    // matching pair around the whole value: 'x' becomes x, but a lone quote or two different ones
    // stay. Of equal keys the first one in the first matching section wins, and a line before any
    // section or without "=" gives the default.
    const Case cases[] = {
        {"General", "WeatherOnStartup ", "1"},
        {"general", "DIRECTStart", "2"},
        {" GENERAL ", "nownextfont", "Arial Black"},
        {"Other", "NOWNEXTFONT", "Wrong section"},
        {"General", "Url", "http://host/a?b=c"},
        {"General", "Quoted", "  spaced  "},
        {"General", "Single", "x"},
        {"General", "Mixed", "'a\""},
        {"General", "Lone", "\""},
        {"General", "Inner", "a \"b\" c"},
        {"General", "Name", QString::fromUtf8("Caf\u00e9")},
        {"General", "Dup", "first"},
        {"General", "Orphan", "-"},
        {"General", "JustText", "-"},
        {"Other", "WeatherOnStartup", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // Starts at a value no read can report, so a call that failed to set the count would show.
        int copied = -1;
        EXPECT_EQ(readString(ini, c.section, c.key, "-", 256, &copied), c.expected);
        EXPECT_EQ(copied, c.expected.size());
    }
}

TEST(Profile, ReadGivesDefaultWithoutValue)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Kelvane.ini");
    // These keys exist, but nothing is left of their values after trimming and unquoting, so they
    // must behave like absent keys.
    writePlain(ini, "[General]\r\nEmpty=\r\nBlank= \t \r\nQuotes=\"\"\r\n");
    struct Case {
        const char *name;
        QString file;
        const char *section;
        const char *key;
    };
    const Case cases[] = {
        {"missing file", dir.filePath("none.ini"), "General", "Empty"},
        {"missing folder", dir.filePath("gone/none.ini"), "General", "Empty"},
        {"missing section", ini, "Other", "Empty"},
        {"missing key", ini, "General", "Absent"},
        {"empty value", ini, "General", "Empty"},
        {"blank value", ini, "General", "Blank"},
        {"empty quotes", ini, "General", "Quotes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int copied = -1;
        EXPECT_EQ(readString(c.file, c.section, c.key, "", 256, &copied), "");
        EXPECT_EQ(copied, 0);
        EXPECT_EQ(readString(c.file, c.section, c.key, "Arial", 256, &copied), "Arial");
        // The count covers the default too, here the five letters of "Arial".
        EXPECT_EQ(copied, 5);
    }
    // Reading must not create the file it looks for.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("none.ini")));
}

TEST(Profile, ReadCutsToBuffer)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Kelvane.ini");
    // Three runs of different letters show where a cut fell: 255 characters are all of a, all of b
    // and 55 of c.
    const QString longValue = QString(100, 'a') + QString(100, 'b') + QString(100, 'c');
    writePlain(ini, "[General]\r\nNowNextFont=" + longValue.toLatin1() + "\r\n");
    struct Case {
        const char *key;
        int bufferSize;
        QString expected;
    };
    // The size includes room for a terminator, so at most bufferSize - 1 characters come back: the
    // 300 characters need a size of 301, and 300 gives 299. Sizes of one, zero or below leave room
    // for no character.
    const Case cases[] = {
        {"NowNextFont", 256, longValue.left(255)},
        {"NowNextFont", 301, longValue},
        {"NowNextFont", 300, longValue.left(299)},
        {"NowNextFont", 2, "a"},
        {"NowNextFont", 1, ""},
        {"NowNextFont", 0, ""},
        {"NowNextFont", -4, ""},
        {"Absent", 4, "def"}, // the default is cut the same way
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bufferSize);
        int copied = -1;
        EXPECT_EQ(readString(ini, "General", c.key, "default", c.bufferSize, &copied), c.expected);
        EXPECT_EQ(copied, c.expected.size());
    }
}

// Many keys from one reading: the same answers as readString, from the file as it was read.
TEST(Profile, ReaderAnswersFromOneReading)
{
    using platform::profile::Reader;
    QTemporaryDir dir;
    const QString ini = dir.filePath("Kelvane.ini");
    writePlain(ini, "[Other]\r\nKey=other\r\n [ general ] \r\n Key = \"one\" \r\nLong=abcdef\r\n");
    // The reader is made before the write on purpose: it must go on answering "one" while the file
    // already holds "two".
    const Reader reader(ini);
    ASSERT_TRUE(writeString(ini, "General", "Key", "two"));

    int copied = -1;
    EXPECT_EQ(reader.readString("General", "KEY", "-", 256, &copied), "one");
    EXPECT_EQ(copied, 3);
    // The count pointer may be left out.
    EXPECT_EQ(reader.readString("other", "key", "-", 256), "other");
    EXPECT_EQ(reader.readString("General", "Long", "-", 4, &copied), "abc");
    EXPECT_EQ(copied, 3);
    EXPECT_EQ(reader.readString("General", "Absent", "-", 256, &copied), "-");
    EXPECT_EQ(copied, 1);
    // A new reader takes the file afresh and so sees the value written above.
    EXPECT_EQ(Reader(ini).readString("General", "Key", "-", 256), "two");
    EXPECT_EQ(Reader(dir.filePath("none.ini")).readString("General", "Key", "-", 256), "-");
}

TEST(Profile, WriteEditsTheFileInPlace)
{
    struct Case {
        const char *name;
        QByteArray before;
        const char *section;
        const char *key;
        QByteArray after;
    };
    // Odd lines, comments, tabs and mixed line ends around the edit stay byte for byte.
    const QByteArray odd = "; top\r\n\tstray text\n[General]\r\n  DirectStart = 0 ; old\n"
                           "x = 1\r\n\r\n[Other]\r\nDirectStart=9\r\n";
    // A replaced line is rewritten as name=value, losing its indentation and the "; old" after the
    // value but keeping the file's spelling and its own line end. A new key goes after the last
    // non-blank line of its section, before the blank line that separates it from the next. Added
    // lines end in CR LF even in a file that uses LF, and a missing final break is put in first.
    const Case cases[] = {
        {"replace, keeping the file's spelling", odd, "general ", "DIRECTSTART",
         "; top\r\n\tstray text\n[General]\r\nDirectStart=v\n"
         "x = 1\r\n\r\n[Other]\r\nDirectStart=9\r\n"},
        {"replace the last line without a break", "[General]\r\nk=1", "General", "K",
         "[General]\r\nk=v"},
        {"new key after the last non-blank line", odd, "General", "New",
         "; top\r\n\tstray text\n[General]\r\n  DirectStart = 0 ; old\n"
         "x = 1\r\nNew=v\r\n\r\n[Other]\r\nDirectStart=9\r\n"},
        {"new key in an empty section", "[A]\r\n[B]\r\n", "A", "k", "[A]\r\nk=v\r\n[B]\r\n"},
        {"new key after a last line without a break", "[A]\r\nx=1", "a", " k ",
         "[A]\r\nx=1\r\nk=v\r\n"},
        {"new section", "[A]\r\nx=1\r\n", " Poll ", "Polly", "[A]\r\nx=1\r\n[Poll]\r\nPolly=v\r\n"},
        {"new section after a file without a break", "[A]\nx=1", "B", "k",
         "[A]\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new section in an empty file", "", "B", "k", "[B]\r\nk=v\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString ini = dir.filePath("Kelvane.ini");
        writePlain(ini, c.before);
        ASSERT_TRUE(writeString(ini, c.section, c.key, "v"));
        EXPECT_EQ(readAll(ini), c.after);
        // Reads with the same loosely spelled names as the write, so both sides have to agree on
        // what they match.
        EXPECT_EQ(readString(ini, c.section, c.key, "", 256), "v");
    }
}

TEST(Profile, WritesToDamagedFilesKeepEveryValueReadable)
{
    // Damaged or hand-made files: lone CRs and LFs, doubled CRs, no final line break, a header
    // without "]", NULs. After each write the value written reads back and every other value
    // reads as it did before.
    const QByteArray cases[] = {
        QByteArray("[s\r"),
        QByteArray("[s"),
        QByteArray("[s\r\r"),
        QByteArray("[t]\r\nx=2\r\n[s\r"),
        QByteArray("[s]\nk=1"),
        QByteArray("[s]\r\nk=1\r"),
        QByteArray("[s]\rk=1\r"),
        QByteArray("[s\rk=1\r\n[t]\nx=2"),
        QByteArray("[s]\r\r\nk=1\r\r\n[t\r\r\nx=2\r\r\n"),
        QByteArray("[s]\n\rk=1\n\r"),
        QByteArray("\r\n\r\n\n\r"),
        bytes("[s]\r\nk=a\0b\r\n\0\0"),
        bytes("\0\0\0\0"),
        bytes("[s\0]\r\nk=1\r\n[t]\r\nx=2\0"),
    };
    // Three sections and four keys give twelve names to watch. They differ by more than case, so
    // no two entries of the map below can stand for the same value.
    const char *const sections[] = {"s", "t", "u"};
    const char *const keys[] = {"k", "n", "x", "y"};
    // The order matters: the first write replaces or adds a key, the next ones may add keys and
    // sections, and the last goes back to s/k once later sections have been added behind it.
    const struct {
        const char *section, *key, *value;
    } writes[] = {
        {"s", "k", "4"}, {"s", "n", "5"}, {"t", "x", "6"}, {"u", "y", "7"}, {"s", "k", "8"},
    };

    for (const QByteArray &before : cases) {
        // Percent encoding makes stray line ends visible in the message and keeps a NUL from
        // ending the text early.
        SCOPED_TRACE(before.toPercentEncoding().constData());
        QTemporaryDir dir;
        const QString ini = dir.filePath("Kelvane.ini");
        writePlain(ini, before);
        std::map<std::pair<QString, QString>, QString> expected;
        for (const char *section : sections)
            for (const char *key : keys)
                expected[{section, key}] = readString(ini, section, key, "", 256);
        for (const auto &w : writes) {
            ASSERT_TRUE(writeString(ini, w.section, w.key, w.value));
            // Just the written name changes its expected value; the loop then reads all twelve
            // again, so damage to a neighbour shows at the write that caused it.
            expected[{w.section, w.key}] = w.value;
            for (const auto &[name, value] : expected)
                EXPECT_EQ(readString(ini, name.first, name.second, "", 256), value)
                    << "after " << w.section << "/" << w.key << ", reading "
                    << name.first.toStdString() << "/" << name.second.toStdString() << " of "
                    << readAll(ini).toPercentEncoding().constData();
        }
        // What the writer adds ends its lines with CR LF; the damaged bytes stay as they were.
        const QByteArray after = readAll(ini);
        // None of the inputs has a section u, so it is added in each case. The leading CR LF in
        // the pattern proves that its header starts a line of its own instead of being glued to
        // damaged bytes.
        EXPECT_EQ(after.count("\r\n[u]\r\ny=7\r\n"), 1) << after.toPercentEncoding().constData();
    }
}

TEST(Profile, WriteCreatesFileButNotFolder)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Poll.ini");
    ASSERT_TRUE(writeString(ini, "General", "Polly", "3"));
    ASSERT_TRUE(writeString(ini, "General", "Polln", "4"));
    ASSERT_TRUE(writeString(ini, "General", "Polly", "5"));
    // Writing Polly a second time changes it where it stands, so it stays ahead of Polln.
    EXPECT_EQ(readAll(ini), "[General]\r\nPolly=5\r\nPolln=4\r\n");

    EXPECT_FALSE(writeString(dir.filePath("gone/Poll.ini"), "General", "Polly", "3"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone")));
    // Hidden entries are listed too, so a leftover working file would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Poll.ini"});
}

TEST(Profile, WriteStringsReplacesInPlaceAndAppendsInOrderInOneRewrite)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Station.ini");
    writePlain(
        ini, "; keep\r\n[General]\r\n showcrawlers = 1\r\nOther=x \r\n\r\n[Logos]\r\nA=1\r\n");
    // ShowCrawlers replaces the existing line under the file's spelling. Zeta and Alpha are new
    // and are appended in the order given, then "zeta" matches the Zeta just added and changes 1
    // to 3 in its place.
    ASSERT_TRUE(platform::profile::writeStrings(ini, "General",
        { { "Zeta", "1" }, { "ShowCrawlers", "0" }, { "Alpha", "2" }, { "zeta", "3" } }));
    // A key given twice ends with its last value where it was first put.
    EXPECT_EQ(readAll(ini),
        "; keep\r\n[General]\r\nshowcrawlers=0\r\nOther=x \r\nZeta=3\r\n"
        "Alpha=2\r\n\r\n[Logos]\r\nA=1\r\n");

    // Nothing lands when the file cannot be replaced.
    EXPECT_FALSE(
        platform::profile::writeStrings(dir.filePath("gone/x.ini"), "General", { { "k", "v" } }));
    // A folder with the target's name makes the replacement fail even though its parent exists.
    const QString blocked = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(platform::profile::writeStrings(blocked, "General", { { "k", "v" } }));
}

TEST(Profile, StoredPathRoundTripsCodePageText)
{
    testing_support::TestRoot root;
    const QString stored = R"(C:\Kelvane\Kelvane.ini)";
    const QString value = QString::fromUtf8("Caf\u00e9 \u20ac");
    ASSERT_TRUE(writeString(stored, "General", "catName1", value));
    // The bytes are compared raw: the accented letter is stored as E9 and the euro sign as 80, one
    // byte each, not as UTF-8.
    EXPECT_EQ(root.readFile(stored), "[General]\r\ncatName1=Caf\xe9 \x80\r\n");
    int copied = 0;
    // Path, section and key all differ in case from those used to write, and must still lead to
    // the same value.
    EXPECT_EQ(readString(R"(c:\kelvane\KELVANE.INI)", "GENERAL", "CATNAME1", "", 48, &copied),
              value);
    // Characters are counted, which here equals the stored bytes; in UTF-8 the same text would
    // take nine.
    EXPECT_EQ(copied, 6);

    EXPECT_FALSE(writeString(R"(C:\Nowhere\Kelvane.ini)", "General", "k", "v"));
    EXPECT_FALSE(QFileInfo::exists(root.native(R"(C:\Nowhere)")));
}
