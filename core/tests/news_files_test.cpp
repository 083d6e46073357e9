// The weather table's records and conditions, and the comma-delimited caption list.
#include "core/news_text_files.h"
#include "core/store.h"
#include "core/weather_table.h"
#include "testing/test_root.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Gives each test an empty store whose data folder is C:\Data, kept under a test root, so that the
// weather and news files are written there.
class NewsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is shared by the whole process, so it is reset here and again in TearDown;
        // otherwise a DataFolder set by one test would reach the next.
        resetStore();
        store().DataFolder = QStringLiteral("C:\\Data");
        // The empty file is never read. Writing it puts the Data folder in place before a test
        // writes Weather.Ref or news1.txt there.
        root.writeFile("C:\\Data\\keep.txt", {});
    }
    void TearDown() override { resetStore(); }

    testing_support::TestRoot root;
};

// Fills rows from slot 0 upward and leaves the others as WeatherRows builds them. The index is not
// checked against the table, so the list must not hold more records than the table has rows.
WeatherRows rowsWith(std::initializer_list<WeatherRecord> first)
{
    WeatherRows rows;
    int i = 0;
    for (const WeatherRecord &r : first)
        rows[size_t(i++)] = r;
    return rows;
}

} // namespace

TEST_F(NewsFiles, WeatherRowsAreWrittenAsOneHundredSlotsFieldByField)
{
    WeatherRecord city { QStringLiteral("PUNE"), QStringLiteral("32 C"), QStringLiteral("40"),
        QStringLiteral("SUNNY"), QStringLiteral("33") };
    // The city is now 124 characters long. The field keeps the first 100, which is PUNE and 96 of
    // the X's.
    city.City += QString(120, u'X'); // cut at 100
    city.Min = QString(35, u'7'); // cut at 30
    ASSERT_TRUE(writeWeatherRows(rowsWith({ city })));
    const QByteArray bytes = root.readFile("C:\\Data\\Weather.Ref");
    // 100 slots of 422 bytes each make 42200.
    ASSERT_EQ(bytes.size(), 42200);
    EXPECT_EQ(bytes.mid(0, 100), QByteArray("PUNE") + QByteArray(96, 'X'));
    EXPECT_EQ(bytes.mid(100, 30), QByteArray(30, '7'));
    EXPECT_EQ(bytes.mid(130, 30), QByteArray("40") + QByteArray(28, ' '));
    EXPECT_EQ(bytes.mid(160, 48), QByteArray("SUNNY") + QByteArray(43, ' '));
    // Icon is the last field: its three bytes start at 208, so the fields end at 211, half of the
    // slot.
    EXPECT_EQ(bytes.mid(208, 3), QByteArray("33 "));
    // The second half of a filled slot is zero bytes, while the fields before it are padded with
    // blanks.
    EXPECT_EQ(bytes.mid(211, 211), QByteArray(211, '\0'));
    // A row never filled is a record of blanks.
    EXPECT_EQ(bytes.mid(422, 211), QByteArray(211, ' '));
}

// The two readers differ on purpose: the row with an empty City at index 4 ends the list of cities
// after four, though F and G follow it, while readWeatherRows goes on past it.
TEST_F(NewsFiles, TheOutputReadsCitiesUpToTheFirstRowWithoutOne)
{
    // The rows differ in City alone, so an empty City is the one thing that can end the list. The
    // 5 is the Icon.
    const auto row = [](const char *city) {
        return WeatherRecord { QLatin1String(city), QStringLiteral("1"), QStringLiteral("2"),
            QString(), QStringLiteral("5") };
    };
    ASSERT_TRUE(writeWeatherRows(
        rowsWith({ row("A"), row("B"), row("C"), row("D"), row(""), row("F"), row("G") })));
    const auto cities = readWeatherCities();
    ASSERT_TRUE(cities);
    ASSERT_EQ(cities->size(), 4);
    // The file holds D padded with blanks to 100 bytes; the reader gives it back without them.
    EXPECT_EQ(cities->at(3).City, "D");
    EXPECT_EQ(cities->at(0).Icon, "5");
    // The editor still has every row.
    const auto rows = readWeatherRows();
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[6].City, "G");
}

TEST_F(NewsFiles, ATableOf211BytesOrLessIsEmpty)
{
    // The border lies between 211 and 212 bytes: one byte more than a record's fields is enough
    // for both readers to return a table. A length of -1 stands for no file at all.
    const struct {
        qint64 length;
        bool empty;
    } cases[] = { { -1, true }, { 0, true }, { 211, true }, { 212, false }, { 42200, false } };
    for (const auto &c : cases) {
        // The file of the case before must go, or the case of -1 would read it. On the first pass
        // there is nothing to remove, so the result is not checked.
        QFile::remove(root.native("C:\\Data\\Weather.Ref"));
        if (c.length >= 0)
            root.writeFile("C:\\Data\\Weather.Ref", QByteArray(c.length, 'A'));
        EXPECT_EQ(!readWeatherCities().has_value(), c.empty) << c.length;
        EXPECT_EQ(!readWeatherRows().has_value(), c.empty) << c.length;
    }
    // Reading never makes the file.
    QFile::remove(root.native("C:\\Data\\Weather.Ref"));
    // The result does not matter here, just whether the call leaves a file behind.
    readWeatherRows();
    EXPECT_FALSE(QFile::exists(root.native("C:\\Data\\Weather.Ref")));
}

// Pictures are compared by a hash of their pixels, and the icon texts are checked for the index
// they lead to, with 0 for what is no known condition.
TEST_F(NewsFiles, EveryConditionHasItsOwnPictureAndAnUnknownIconShowsPictureZero)
{
    QSet<QByteArray> seen;
    for (int i = 0; i < WeatherCondition::kCount; ++i) {
        const QImage picture = WeatherCondition::picture(i);
        ASSERT_EQ(picture.size(), QSize(50, 50)) << i;
        const QByteArray bytes(
            reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
        // The set keeps one entry for equal hashes, so two conditions with the same pixels would
        // leave it short of 36.
        seen.insert(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
    }
    // This also holds kCount to 36, since the loop adds at most one hash for each condition.
    EXPECT_EQ(seen.size(), 36);
    EXPECT_EQ(WeatherCondition::name(0), "NO REPORT ICON");
    EXPECT_EQ(WeatherCondition::name(35), "TSTORMS");
    // Index 35 is the last one. One past it and one below zero both fall back to picture 0 instead
    // of reading outside the pictures.
    EXPECT_EQ(WeatherCondition::picture(36), WeatherCondition::picture(0));
    EXPECT_EQ(WeatherCondition::picture(-1), WeatherCondition::picture(0));
    // 35 is kept and 36 falls to 0, as do a negative number, a letter and an empty text. A
    // fraction is accepted: 2.5 leads to 2.
    const struct {
        const char *icon;
        int index;
    } icons[] = { { "", 0 }, { "7", 7 }, { "35", 35 }, { "36", 0 }, { "-2", 0 }, { "2.5", 2 },
        { "X", 0 } };
    for (const auto &c : icons)
        EXPECT_EQ(WeatherCondition::iconIndex(QLatin1String(c.icon)), c.index) << c.icon;
}

// The reader hands out one field after another and does not tell where a line ended. Blanks around
// an unquoted field are dropped, a comma inside quotes belongs to the field, and what follows a
// closing quote up to the comma is skipped.
TEST(DelimitedReader, FieldsFollowTheCommaDelimitedRules)
{
    const struct {
        const char *text;
        QStringList fields;
    } cases[] = {
        { "a,b,c\r\n", { "a", "b", "c" } },
        { "  a , b,c", { "a", "b", "c" } },
        { "\"x, y\",\"z\"\r\nw", { "x, y", "z", "w" } },
        { ",,\r\n,,\r\n", { "", "", "", "", "", "" } },
        // A short line lends its record the next line's first field.
        { "a,b\r\nc,d,e\r\n", { "a", "b", "c", "d", "e" } },
        { "\"q\" junk,r", { "q", "r" } },
    };
    for (const auto &c : cases) {
        DelimitedReader reader(QString::fromLatin1(c.text));
        QStringList got;
        QString field;
        // A return of false ends the text. An empty field still returns true, which is how two
        // lines of two commas give six fields.
        while (reader.next(field))
            got << field;
        EXPECT_EQ(got, c.fields) << c.text;
    }
}

// The tables hold eleven records. Further text raises the overflow flag and is not counted, and a
// record cut off by the end of the text raises the truncated flag.
TEST(CaptionRecords, ElevenAreReadAndATwelfthIsFlagged)
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("k%1,Name %1,Head %1\r\n").arg(i);
    CaptionTables tables;
    bool overflow = false;
    EXPECT_EQ(readCaptionRecords(text, tables, &overflow), 11);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(tables.names[10], "Name 10");
    EXPECT_EQ(tables.headings[0], "Head 0");

    CaptionTables short_;
    bool truncated = false;
    // overflow is still true from the call above, so finding it false afterwards shows that the
    // call clears it.
    EXPECT_EQ(readCaptionRecords(QStringLiteral("a,b,c\r\nd,e"), short_, &overflow, &truncated), 1);
    EXPECT_FALSE(overflow);
    EXPECT_TRUE(truncated);
    // The unfinished record is left out of the count of 1, yet the fields it did have are stored
    // in slot 1.
    EXPECT_EQ(short_.names[1], "e");
}

TEST(CaptionRecords, AFieldWithACommaIsQuotedSoItReadsBackWhole)
{
    const QString line
        = captionLine(QStringLiteral("k"), QStringLiteral("Smith, John"), QStringLiteral("Mayor"));
    EXPECT_EQ(line, "k,\"Smith, John\",Mayor");
    CaptionTables tables;
    // The second record shows that the first took exactly three fields. Were the comma in the name
    // to split it, every later field would move by one.
    EXPECT_EQ(readCaptionRecords(line + QStringLiteral("\r\nk2,Next,One\r\n"), tables), 2);
    EXPECT_EQ(tables.names[0], "Smith, John");
    EXPECT_EQ(tables.names[1], "Next");
    // Empty fields are written without quotes, leaving just the two separators.
    EXPECT_EQ(captionLine({}, {}, {}), ",,");
}

// Each line as the file holds it and the fields it reads as: read and written again, a file
// keeps its bytes, whatever its fields hold.
TEST(CaptionRecords, EachRecordReadsAsItsFieldsAndIsWrittenBackAsItStood)
{
    // A quote mark opens a quoted field only at the field's start, so the marks inside k1 and k8
    // are plain text and are written back bare. Fields with a comma, a line break, a leading
    // quote, or blanks or a tab at the edge are written in quotes, with inner marks doubled.
    const struct {
        const char *line;
        QStringList fields;
    } cases[] = {
        { "k1,Asha \"AR\" Rao,Reporter", { "k1", "Asha \"AR\" Rao", "Reporter" } },
        { "k2,\"Rao, K\",Mayor", { "k2", "Rao, K", "Mayor" } },
        { "k3,\"\"\"AR\"\" Rao\",\"Smith, \"\"JJ\"\"\"", { "k3", "\"AR\" Rao", "Smith, \"JJ\"" } },
        { "k4,\" padded \",\"\tTab\"", { "k4", " padded ", "\tTab" } },
        { "k5,\"Line one\r\nLine two\",Head", { "k5", "Line one\r\nLine two", "Head" } },
        { ",,", { "", "", "" } },
        { ",Name only,", { "", "Name only", "" } },
        { "k8,x\"y,z\"", { "k8", "x\"y", "z\"" } },
    };
    // All the records go into one text, so a record that takes too many or too few fields also
    // spoils those after it.
    QString file;
    for (const auto &c : cases)
        file += QString::fromLatin1(c.line) + QStringLiteral("\r\n");
    CaptionTables tables;
    ASSERT_EQ(readCaptionRecords(file, tables), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(
            QStringList({ tables.keys[i], tables.names[i], tables.headings[i] }), cases[i].fields);
        EXPECT_EQ(captionLine(tables.keys[i], tables.names[i], tables.headings[i]),
            QString::fromLatin1(cases[i].line));
    }
}

// Only the empty lines at the start go; the one between A and B stays as an empty line. No lines
// at all give an empty text.
TEST(NewsTextLines, LinesBeforeTheFirstTextAreDroppedAndTheRestJoinedByCrLf)
{
    EXPECT_EQ(joinFromFirstText({ "", "A", "", "B" }), "A\r\n\r\nB");
    EXPECT_EQ(joinFromFirstText({}), "");
}

TEST_F(NewsFiles, ATextFileIsWrittenWithOneCrLfAndRefusedWhenTheCodePageCannotHoldIt)
{
    QString bad;
    EXPECT_EQ(writeTextFile(
                  QStringLiteral("C:\\Data\\news1.txt"), QStringLiteral("Caf\u00e9\r\nB"), &bad),
        TextSave::Saved);
    // The accented letter becomes the single byte E9, the inner line break stays as it was, and
    // one CR LF is added at the end.
    EXPECT_EQ(root.readFile("C:\\Data\\news1.txt"), QByteArray("Caf\xe9\r\nB\r\n"));
    // The euro sign is not in Latin-1 but has the byte 80 in Windows-1252, so it can be saved.
    EXPECT_EQ(
        writeTextFile(QStringLiteral("C:\\Data\\news1.txt"), QStringLiteral("x \u20ac"), &bad),
        TextSave::Saved);
    EXPECT_EQ(
        writeTextFile(QStringLiteral("C:\\Data\\news1.txt"), QStringLiteral("ok \u0416 no"), &bad),
        TextSave::NotInCodePage);
    // Just the character that could not be held is reported, not the text around it.
    EXPECT_EQ(bad, QStringLiteral("\u0416"));
    // The refused text leaves the file as it was.
    EXPECT_EQ(root.readFile("C:\\Data\\news1.txt"), QByteArray("x \x80\r\n"));
}
