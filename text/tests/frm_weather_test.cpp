// The weather table editor: load, edit, save and refresh.
#include "core/weather_table.h"
#include "text/frmWeather.h"
#include "text/tests/news_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Drives the form through clicks and typed text, then checks the grid, the widgets and the bytes
// of Weather.Ref. Grid row 0 is the heading, so rows[0] of a WeatherRows shows in grid row 1 and
// the last of the hundred records in grid row 100.
class WeatherTest : public NewsTest {
protected:
    frmWeather *editor() { return open<frmWeather>("frmWeather"); }

    // item() gives null for a cell that was never filled, so ask only for cells the form has
    // populated.
    static QString cell(frmWeather *w, int row, int column)
    {
        return w->MSFlexGrid1->item(row, column)->text();
    }

    // A click on a row of the grid, as the operator's.
    static void clickRow(frmWeather *w, int row) { emit w->MSFlexGrid1->cellClicked(row, 0); }

    // The text is set first and focus leaves afterwards, as when an operator tabs out. Qt sends
    // focus events only in an active window, which a test run cannot count on, so FocusOut is also
    // sent straight to the box.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->setText(text);
        box->clearFocus();
        QEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    }

    // Fills the first records and leaves the rest empty. Call it before editor(), so that the form
    // finds the table when it opens. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void writeCities(std::initializer_list<const char *> cities)
    {
        WeatherRows rows;
        int i = 0;
        for (const char *city : cities)
            rows[size_t(i++)] = { QLatin1String(city), QStringLiteral("10"), QStringLiteral("20"),
                QStringLiteral("RAIN"), QStringLiteral("24") };
        ASSERT_TRUE(writeWeatherRows(rows));
    }
};

} // namespace

TEST_F(WeatherTest, AMissingTableOpensEmptyAndTheFirstSaveWritesOneHundredRecords)
{
    frmWeather *w = editor();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(cell(w, 0, 0), "CITY");
    EXPECT_EQ(cell(w, 0, 4), "ICON");
    EXPECT_EQ(w->Combo1->count(), 36);
    // The entry's index is also the icon number stored in the grid (index 7 gives "7" in a later
    // test), so the 36 entries cover icons 0 to 35.
    EXPECT_EQ(w->Combo1->itemText(0), "NO REPORT ICON");
    // Opening alone must not create the table; only the save does.
    EXPECT_FALSE(QFile::exists(root.native(file("Weather.Ref"))));
    type(w->Text1, QStringLiteral("mumbai"));
    w->Command1->click();
    const QByteArray bytes = root.readFile(file("Weather.Ref"));
    // 100 records of 422 bytes each, the empty ones included.
    ASSERT_EQ(bytes.size(), 42200);
    EXPECT_TRUE(bytes.startsWith("MUMBAI "));
}

TEST_F(WeatherTest, AfterLoadingRowOneIsShownAndTheFirstCityTypedLandsThere)
{
    writeCities({ "PUNE", "DELHI" });
    frmWeather *w = editor();
    EXPECT_EQ(w->currentRow(), 1);
    EXPECT_EQ(w->Text1->text(), "PUNE");
    EXPECT_EQ(w->Combo1->currentText(), "RAIN");
    // isVisibleTo asks whether the picture would show if the form were shown, so the check does
    // not depend on the form being on screen.
    EXPECT_TRUE(w->Picture1->isVisibleTo(w));
    type(w->Text1, QStringLiteral("goa"));
    EXPECT_EQ(cell(w, 1, 0), "GOA");
    // Row 100 is the last record; the typed city must not end up there instead of in row 1.
    EXPECT_EQ(cell(w, 100, 0), "");
}

TEST_F(WeatherTest, EditsGoIntoTheClickedRowAsTypedAndSaveKeepsRowsBelowAGap)
{
    writeCities({ "A", "B", "C", "D" });
    frmWeather *w = editor();
    // Four cities fill rows 1 to 4. Row 5 stays empty as the gap, and row 6 below it gets the
    // edits.
    clickRow(w, 5);
    EXPECT_EQ(w->Text1->text(), "");
    clickRow(w, 6);
    type(w->Text1, QStringLiteral("nashik"));
    type(w->Text2, QStringLiteral("32 C"));
    // 40 characters for a field of 30, which still passes as a number with a unit after it. The
    // saved field keeps "25" and 28 of the 38 letters.
    type(w->Text3, QStringLiteral("25") + QString(38, u'F'));
    w->Combo1->setCurrentIndex(7);
    // Setting the index from code does not emit activated, so the operator's choice is signalled
    // by hand.
    emit w->Combo1->activated(7);
    // Typing into the combo without choosing changes nothing.
    w->Combo1->setEditText(QStringLiteral("STORMY"));
    EXPECT_EQ(cell(w, 6, 3), "HEAVY RAIN");
    EXPECT_EQ(cell(w, 6, 4), "7");
    w->Command1->click();

    const QByteArray bytes = root.readFile(file("Weather.Ref"));
    // Grid row n starts at byte (n - 1) * 422, so row 6 starts at 2110. Within it the city takes
    // bytes 0 to 99, the minimum 100 to 129, the maximum 130 to 159 and the icon 208 to 210.
    const QByteArray row6 = bytes.mid(5 * 422, 211);
    EXPECT_EQ(row6.left(100).trimmed(), "NASHIK");
    EXPECT_EQ(row6.mid(100, 30).trimmed(), "32 C");
    EXPECT_EQ(row6.mid(130, 30), "25" + QByteArray(28, 'F'));
    EXPECT_EQ(row6.mid(208, 3), "7  ");
    // The output stops above the empty row 5; the editor keeps row 6.
    EXPECT_EQ(readWeatherCities()->size(), 4);
}

// A temperature goes on air as a number with the unit the station writes after it; a row whose
// minimum or maximum is none is shown with its refusal and nothing is written.
TEST_F(WeatherTest, SaveRefusesATemperatureThatIsNoNumberInAnyRowAndShowsThatRow)
{
    writeCities({ "PUNE", "DELHI", "GOA" });
    const QByteArray before = root.readFile(file("Weather.Ref"));
    frmWeather *w = editor();
    const struct {
        int row;
        // A pointer to member lets each case name the box it types into.
        QLineEdit *frmWeather::*box;
        const char *typed;
        const char *told;
    } cases[] = {
        { 2, &frmWeather::Text2, "abc",
            "Not saved: Minimum Temperature must be a number from -90 to 140, a unit may follow" },
        { 3, &frmWeather::Text3, "200 F",
            "Not saved: Maximum Temperature must be a number from -90 to 140, a unit may follow" },
        { 1, &frmWeather::Text2, "C 32",
            "Not saved: Minimum Temperature must be a number from -90 to 140, a unit may follow" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        clickRow(w, c.row);
        type(w->*c.box, QString::fromLatin1(c.typed));
        // The operator moves on to another row before saving.
        clickRow(w, 5);
        messages.clear();
        w->Command1->click();
        EXPECT_EQ(messages.texts(), QStringList { c.told });
        EXPECT_EQ(root.readFile(file("Weather.Ref")), before);
        // The save brings the operator back from row 5 to the refused row, with the refused text
        // still in its box.
        EXPECT_EQ(w->currentRow(), c.row);
        EXPECT_EQ((w->*c.box)->text(), c.typed);
        // Repairs the cell, so the next case again has exactly one bad temperature and the last
        // save can succeed.
        type(w->*c.box, QStringLiteral("-4.5 \u00b0C"));
    }
    messages.clear();
    w->Command1->click();
    EXPECT_TRUE(messages.texts().isEmpty());
    // The minimum of the second record. The degree sign is the single byte B0 in the file, and the
    // literal is split so that the C is not read as another hex digit.
    EXPECT_EQ(root.readFile(file("Weather.Ref")).mid(422 + 100, 30).trimmed(),
        QByteArray("-4.5 \xb0" "C"));
}

TEST_F(WeatherTest, ARowWithoutAKnownIconShowsPictureZero)
{
    WeatherRows rows;
    rows[0] = { QStringLiteral("X"), {}, {}, {}, QStringLiteral("") };
    rows[1] = { QStringLiteral("Y"), {}, {}, {}, QStringLiteral("77") };
    rows[2] = { QStringLiteral("Z"), {}, {}, {}, QStringLiteral("0") };
    ASSERT_TRUE(writeWeatherRows(rows));
    frmWeather *w = editor();
    // Row 3 holds icon "0" and supplies the picture that the empty icon and the unknown "77" are
    // compared with.
    clickRow(w, 3);
    const QImage zero = w->Picture1->pixmap().toImage();
    for (int row : { 1, 2 }) {
        clickRow(w, row);
        EXPECT_EQ(w->Picture1->pixmap().toImage(), zero) << row;
    }
    clickRow(w, 2);
    w->Combo1->setCurrentIndex(33);
    emit w->Combo1->activated(33);
    // A known icon must look different, otherwise the equal pictures above would prove nothing.
    EXPECT_NE(w->Picture1->pixmap().toImage(), zero);
}

TEST_F(WeatherTest, AFailedSaveKeepsTheOldFileAndTheGridAndSaysWhichFile)
{
    writeCities({ "OLD" });
    const QByteArray before = root.readFile(file("Weather.Ref"));
    frmWeather *w = editor();
    type(w->Text1, QStringLiteral("new"));
    // The table's place cannot take a file: a folder of that name stands there.
    QFile::remove(root.native(file("Weather.Ref")));
    root.writeFile(file("Weather.Ref\\inside.txt"), "x");
    w->Command1->click();
    EXPECT_EQ(root.readFile(file("Weather.Ref\\inside.txt")), "x");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains("Weather.Ref"))
        << messages.texts().first().toStdString();
    EXPECT_EQ(cell(w, 1, 0), "NEW");
    QDir(root.native(file("Weather.Ref"))).removeRecursively();
    // Puts the original bytes back, so the second refused save can be compared with them too.
    root.writeFile(file("Weather.Ref"), before);

    // A character the table cannot hold stops the save and is named.
    type(w->Text2, QStringLiteral("30\u00b0\u2103"));
    w->Command1->click();
    EXPECT_EQ(root.readFile(file("Weather.Ref")), before);
    EXPECT_TRUE(messages.texts().last().contains(QStringLiteral("\u2103")));
}

TEST_F(WeatherTest, RefreshHandsTheOutputOnlyWhatWasSavedAndOnlyOnAir)
{
    output_fake::Registration fake;
    writeCities({ "ONE" });
    frmWeather *w = editor();
    w->Command3->click();
    EXPECT_TRUE(calls.isEmpty()) << "off air";
    store().ChannelStarted = 1;
    w->Command3->click();
    EXPECT_TRUE(calls.isEmpty()) << "the output window is not loaded, and is not loaded for it";
    // find() only looks the window up, so it can show that the refresh did not load it.
    EXPECT_EQ(platform::windows::find(QStringLiteral("frmPlay")), nullptr);
    fake.load();
    // Drops whatever was recorded up to here, leaving only the call made by the next click.
    calls.clear();
    w->Command3->click();
    EXPECT_EQ(calls, QStringList { "ShowWeatherData" });
}
