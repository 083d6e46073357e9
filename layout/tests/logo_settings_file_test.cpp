/*
 * Checks that saving the logo settings leaves a logo file which the start-up reader takes back
 * without a message. A test fills a model, saves it and compares the file's lines, the store and,
 * where texts are corrected, the model itself. The saves here end as written, refused before
 * anything changes, or failed at a write. IniPath in the store is shared with other writers, so
 * its value after a save is checked as well. The position text and the size file kept beside a
 * logo have tests of their own.
 */
#include "layout/logo_settings_file.h"

#include "core/logo_settings.h"
#include "layout/tests/layout_fixture.h"
#include "platform/value_rules.h"

#include <gtest/gtest.h>

using layout_fixture::kEditionFile;
using layout_fixture::kLogoFile;

namespace {

// Takes the store, the temporary root and the captured messages from the shared fixture; an empty
// message list is how a test knows that neither save nor reader complained.
class LogoSettingsFile : public layout_fixture::DataFolderTest {
protected:
    // Every slot filled in, shown, with an opacity that stands as typed.
    static LogoSettingsModel filledModel()
    {
        LogoSettingsModel m;
        for (int i = 0; i < 5; ++i) {
            LogoSlotControls &slot = m.controls[size_t(i)];
            const QString n = QString::number(i + 1);
            // The second slot alone is off, so a save gives ShowLogo2=0 and a 0 for it in
            // LogoIsSet.
            slot.show = i != 1;
            slot.timeBased = i == 2;
            slot.hideForAds = i % 2 == 0;
            slot.fileName = "logo" + n + ".png";
            slot.height = QString::number(60 + i);
            slot.width = QString::number(80 + i);
            // The fifth slot is the watermark: the file has no interval, text or LogoTB key for
            // it, so those stay empty here.
            slot.interval = i < 4 ? "2." + n : QString();
            // 100 to 104 is valid both for a logo and for the watermark, so no correction gets in
            // the way.
            slot.opacity = QString::number(100 + i);
            slot.text = i < 4 ? "text " + n : QString();
            // Positions are held in tenths of what is written: the second slot's 11 becomes
            // LogoTop2=110.
            slot.blockTop = 10 + i;
            slot.blockLeft = 20 + i;
        }
        m.liveOnly = true;
        m.seeThroughWhite = true;
        return m;
    }
};

TEST_F(LogoSettingsFile, WritesEveryKeyInOrderKeepingOtherKeys)
{
    // ShowLogo2 is already there, so its line is changed in place, while new keys go to the end of
    // [General], ahead of [Other]. That is why ShowLogo2 leads the expected list.
    root.writeFile(kLogoFile, "[General]\r\nKeepMe=yes\r\nShowLogo2=1\r\n[Other]\r\nA=1\r\n");
    store().IniPath = kLogoFile; // a save always ends on the edition file
    LogoSettingsModel m = filledModel();
    m.controls[0].blockTop = 12.1; // loaded from 121 / 10
    m.controls[0].blockLeft = 60.55; // a block between two steps
    // Ten times a third has no exact text; seven significant digits are written, 3.333333, and the
    // store takes 3.
    m.controls[3].blockLeft = 1.0 / 3;

    const LogoSaveResult result = SaveLogoSettings(m);

    EXPECT_EQ(result.outcome, LogoSaveResult::Written);
    EXPECT_TRUE(messages.all().isEmpty());
    EXPECT_EQ(store().IniPath, kEditionFile);
    const QStringList expected = {
        "[General]",
        "KeepMe=yes",
        "ShowLogo2=0",
        "LiveOnlyLogo4=1",
        "ShowLogo1=1",
        "ShowLogo3=1",
        "ShowLogo4=1",
        "ShowLogo5=1",
        "LogoTB1=0",
        "LogoName1=logo1.png",
        "LogoHT1=60",
        "LogoWD1=80",
        "LogoHide1ForBreaks=1",
        "LogoTop1=121",
        "LogoLeft1=605.5",
        "LogoInterval1=2.1",
        "LogoTB2=0",
        "LogoName2=logo2.png",
        "LogoHT2=61",
        "LogoWD2=81",
        "LogoHide2ForBreaks=0",
        "LogoTop2=110",
        "LogoLeft2=210",
        "LogoInterval2=2.2",
        "LogoTB3=1",
        "LogoName3=logo3.png",
        "LogoHT3=62",
        "LogoWD3=82",
        "LogoHide3ForBreaks=1",
        "LogoTop3=120",
        "LogoLeft3=220",
        "LogoInterval3=2.3",
        "LogoTB4=0",
        "LogoName4=logo4.png",
        "LogoHT4=63",
        "LogoWD4=83",
        "LogoHide4ForBreaks=0",
        "LogoTop4=130",
        "LogoLeft4=3.333333",
        "LogoInterval4=2.4",
        "LogoName5=logo5.png",
        "LogoHT5=64",
        "LogoWD5=84",
        "LogoHide5ForBreaks=1",
        "LogoTop5=140",
        "LogoLeft5=240",
        "LogoTrans1=100",
        "LogoTrans2=101",
        "LogoTrans3=102",
        "LogoTrans4=103",
        "WMARKTRANS=104",
        "SEETHRUCOLOR5=1",
        "LogoText1=text 1",
        "LogoText2=text 2",
        "LogoText3=text 3",
        "LogoText4=text 4",
        "[Other]",
        "A=1",
    };
    EXPECT_EQ(lines(kLogoFile), expected);

    // The settings values as set by the save; the loader reads the same back.
    const LogoValues &v = store();
    EXPECT_EQ(v.ShowLogo2, 0);
    // Entry 0 belongs to no slot; entries 1 to 5 follow the slots' show flags.
    EXPECT_EQ(v.LogoIsSet, (std::array<uint8_t, 6> { 0, 1, 0, 1, 1, 1 }));
    EXPECT_EQ(v.LogoTop1, 121);
    EXPECT_EQ(v.LogoLeft1, 606); // 605.5, half to even
    EXPECT_EQ(v.LogoLeft4, 3);
    EXPECT_EQ(v.LogoHT5, 64);
    EXPECT_EQ(v.LogoInterval3, 2.3);
    EXPECT_EQ(v.WMARKTRANS, 104);
    EXPECT_EQ(v.LogoTrans4, 103);
    EXPECT_EQ(v.SEETHRUCOLOR5, 1);
    EXPECT_EQ(v.LogoText2, "text 2");
    // A copy, because v refers to the store itself and would show the reset values after the next
    // line.
    const LogoValues saved = store();
    resetStore();
    // The reset also cleared the folder and file name, which have to be back before the logo file
    // is read.
    store().DataFolder = layout_fixture::kDataFolder;
    store().IniFileName = "keldra.ini";
    ReadLogoINI();
    const LogoValues &read = store();
    EXPECT_TRUE(messages.all().isEmpty());
    EXPECT_EQ(read.LogoIsSet, saved.LogoIsSet);
    // The braced list compiles only while these members share one type; a member of another type
    // needs a line of its own, as below.
    for (auto member : { &LogoValues::LogoTop1, &LogoValues::LogoLeft1, &LogoValues::LogoLeft4,
             &LogoValues::LogoTop5, &LogoValues::LogoHT1, &LogoValues::LogoWD4 })
        EXPECT_EQ(read.*member, saved.*member);
    EXPECT_EQ(read.LogoInterval2, saved.LogoInterval2);
    EXPECT_EQ(read.LogoTrans2, saved.LogoTrans2);
    EXPECT_EQ(read.WMARKTRANS, saved.WMARKTRANS);
    EXPECT_EQ(read.LogoName5, saved.LogoName5);
}

// Opacity texts: a logo's outside 1 to 255 or no number becomes 255, the watermark's 0 or no
// number 100; whatever is written the start-up can read.
TEST_F(LogoSettingsFile, CorrectsOpacitiesTheLoaderCouldNotTake)
{
    struct Case {
        const char *typed;
        const char *logo;
        const char *watermark;
    };
    // The two rules differ on the same text. 0.3 is below 1, so a logo gets 255, but it is not 0,
    // so the watermark keeps it. 300 is too much for a logo's byte yet fits the watermark's 16
    // bits. 12x counts as a number because its leading 12 is read, and the text stays as typed.
    const Case cases[] = {
        { "0", "255", "100" },
        { "300", "255", "300" },
        { "-5", "255", "-5" },
        { "abc", "255", "100" },
        { "", "255", "100" },
        { "255.6", "255", "255.6" }, // rounds to 256: no byte
        { "0.3", "255", "0.3" },
        { "99999", "255", "100" }, // no 16-bit number
        { "128", "128", "128" },
        { "12x", "12x", "12x" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        LogoSettingsModel m = filledModel();
        for (LogoSlotControls &slot : m.controls)
            slot.opacity = QString::fromLatin1(c.typed);
        ASSERT_EQ(SaveLogoSettings(m).outcome, LogoSaveResult::Written);
        // The save corrects the model it is given, so the caller's texts match what was written.
        EXPECT_EQ(m.controls[2].opacity, c.logo);
        EXPECT_EQ(m.controls[4].opacity, c.watermark);
        EXPECT_TRUE(lines(kLogoFile).contains("LogoTrans3=" + QString::fromLatin1(c.logo)));
        EXPECT_TRUE(lines(kLogoFile).contains("WMARKTRANS=" + QString::fromLatin1(c.watermark)));
        // The store gets the number at the front of the text: 12x is stored as 12.
        EXPECT_EQ(
            store().LogoTrans3, platform::toU8(platform::leadingNumber(m.controls[2].opacity)));
        ReadLogoINI();
        EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
    }
}

TEST_F(LogoSettingsFile, NoNumberInASizeOrIntervalStillSaves)
{
    LogoSettingsModel m = filledModel();
    m.controls[0].height = "tall";
    m.controls[1].interval = "soon";
    // A value other than 0 beforehand shows that the save really sets 0 for "tall" and does not
    // just skip it.
    store().LogoHT1 = 77;
    ASSERT_EQ(SaveLogoSettings(m).outcome, LogoSaveResult::Written);
    EXPECT_TRUE(lines(kLogoFile).contains("LogoHT1=tall"));
    EXPECT_TRUE(lines(kLogoFile).contains("LogoInterval2=soon"));
    EXPECT_EQ(store().LogoHT1, 0);
    EXPECT_EQ(store().LogoInterval2, 0.0);
}

// A number too large for its value would stop the start-up reader at that key: it is written
// as 0, the rest as typed, the logo file read back whole, and later writers go to the edition
// file.
TEST_F(LogoSettingsFile, ANumberTheReaderCannotHoldIsWrittenAsZero)
{
    LogoSettingsModel m = filledModel();
    m.controls[0].height = "9e99";
    m.controls[1].width = "9e99";
    // An interval is a double, which can hold 9e99, so it takes 9e999 to overflow it; the sizes
    // already overflow at 9e99.
    m.controls[2].interval = "9e999";
    m.controls[3].text = "after";
    store().IniPath = QStringLiteral("C:\\Elsewhere\\x.ini");
    ASSERT_EQ(SaveLogoSettings(m).outcome, LogoSaveResult::Written);
    const QStringList written = lines(kLogoFile);
    EXPECT_TRUE(written.contains("LogoHT1=0"));
    EXPECT_TRUE(written.contains("LogoWD2=0"));
    EXPECT_TRUE(written.contains("LogoInterval3=0"));
    EXPECT_EQ(store().IniPath, store().DataFolder + "\\" + store().IniFileName);
    // LogoText4 comes after the three large numbers in the file. Emptied here, it can be "after"
    // again only if the reader got past them.
    store().LogoText4.clear();
    ReadLogoINI();
    EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
    EXPECT_EQ(store().LogoText4, "after") << "the keys after the large ones are read";
}

TEST_F(LogoSettingsFile, AShownSlotWithoutFileRefusesAndWritesNothing)
{
    const QByteArray before = "[General]\r\nShowLogo1=0\r\nLogoTop1=50\r\n";
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        root.writeFile(kLogoFile, before);
        messages.clear();
        // 7 is a value no save would set, so finding it afterwards shows that the store was left
        // alone.
        store().ShowLogo1 = 7;
        store().IniPath = "C:\\elsewhere.ini";
        LogoSettingsModel m = filledModel();
        // The second slot is off in the filled model and would not need a file, so it is switched
        // on for its turn.
        m.controls[size_t(i)].show = true;
        m.controls[size_t(i)].fileName.clear();
        // A save that went ahead would correct this to 255; still "0" afterwards, it shows that
        // the file names are checked before the opacities are touched.
        m.controls[0].opacity = "0";

        const LogoSaveResult result = SaveLogoSettings(m);

        const QString message = "Please select Logo " + QString::number(i + 1);
        EXPECT_EQ(result.outcome, LogoSaveResult::Refused);
        EXPECT_EQ(messages.texts(), QStringList { message });
        EXPECT_EQ(root.readFile(kLogoFile), before);
        EXPECT_EQ(store().ShowLogo1, 7);
        EXPECT_EQ(m.controls[0].opacity, "0");
        EXPECT_EQ(store().IniPath, "C:\\elsewhere.ini");
    }
}

TEST_F(LogoSettingsFile, AWriteThatFailsStopsTheSaveNamingTheFile)
{
    // This folder does not exist under the test root, so the logo file cannot be created.
    store().DataFolder = "C:\\Missing";
    store().IniFileName = "keldra.ini";
    LogoSettingsModel m = filledModel();
    const LogoSaveResult result = SaveLogoSettings(m);
    EXPECT_EQ(result.outcome, LogoSaveResult::Failed);
    // A single message, though many keys were due: the save gives up at the first write that
    // fails.
    EXPECT_EQ(messages.texts(), QStringList { "C:\\Missing\\chlogo.ini could not be written" });
    // The model has both of these on, so 0 shows that the store did not take values that never
    // reached the file.
    EXPECT_EQ(store().LiveOnlyLogo4, 0);
    EXPECT_EQ(store().ShowLogo1, 0);
    // Unlike a refused save, a failed one still leaves IniPath on the edition file.
    EXPECT_EQ(store().IniPath, "C:\\Missing\\keldra.ini");
}

// The product is taken in single precision, so 12.1 gives a plain 121 with no stray digits. Very
// small and large results are written out in full, 0.0001 and 1150000, not with an exponent.
TEST(LogoPositionText, SinglePrecisionProductWithoutExponent)
{
    const std::pair<double, const char *> cases[] = {
        { 0, "0" },
        { 12.1, "121" },
        { 60.55, "605.5" },
        { 1.0 / 3, "3.333333" },
        { 0.00001, "0.0001" },
        { -2.5, "-25" },
        { 115000, "1150000" },
    };
    for (const auto &[pixels, text] : cases)
        EXPECT_EQ(logoPositionText(pixels), text) << pixels;
}

TEST_F(LogoSettingsFile, SizeFileReadsWhatIsGivenAndWritesHeightThenWidth)
{
    const QString swf = "C:\\Keldra3\\logos2\\spin.swf";
    root.writeFile("C:\\Keldra3\\logos2\\spin.swf", "FWS");
    ASSERT_TRUE(LogoSizeFile::write(swf, "100", "150"));
    // The sizes lie beside the logo, in a file named after it with .set added.
    EXPECT_EQ(root.readFile("C:\\Keldra3\\logos2\\spin.swf.set"),
        "[General]\r\nHeight=100\r\nWidth=150\r\n");
    const LogoSizeFile::Sizes sizes = LogoSizeFile::read(swf);
    EXPECT_EQ(sizes.height, "100");
    EXPECT_EQ(sizes.width, "150");

    root.writeFile("C:\\Keldra3\\logos2\\wide.swf.set", "[General]\r\nHeight= 123456789 \r\n");
    const LogoSizeFile::Sizes cut = LogoSizeFile::read("C:\\Keldra3\\logos2\\wide.swf");
    // The blanks around the value are dropped first, then it is cut to seven characters.
    EXPECT_EQ(cut.height, "1234567");
    // A missing key, or a missing file as in the next check, gives no value at all, which a caller
    // can tell from an empty text.
    EXPECT_FALSE(cut.width.has_value());
    EXPECT_FALSE(LogoSizeFile::read("C:\\Keldra3\\none.swf").height.has_value());
    EXPECT_FALSE(LogoSizeFile::write("C:\\Nowhere\\x.swf", "1", "2"));
}

} // namespace
