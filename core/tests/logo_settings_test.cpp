/*
 * Checks how ReadLogoINI fills the logo values of the global store from chlogo.ini in the data
 * folder. Each case writes a file with a few keys, runs the loader and compares the stored values.
 * The loader also points IniPath at the edition's own settings file, even when the logo file is
 * missing or the load stops early. It is meant to run more than once, so what a value held before
 * the call matters as much as what the file says.
 */
#include "core/logo_settings.h"

#include "core/store.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kLogoFile = QStringLiteral("C:\\Keldra3\\chlogo.ini");
const QString kEditionFile = QStringLiteral("C:\\Keldra3\\keldra.ini");

class LogoSettings : public ::testing::Test {
protected:
    void SetUp() override { freshStore(); }
    void TearDown() override { resetStore(); }

    // The data folder and file name together give the path that IniPath must hold after a load.
    // IniPath itself is left unset.
    static void freshStore()
    {
        resetStore();
        store().DataFolder = "C:\\Keldra3";
        store().IniFileName = "keldra.ini";
    }

    void writeLogoFile(const QStringList &lines) const
    {
        root.writeFile(kLogoFile, ("[General]\r\n" + lines.join("\r\n") + "\r\n").toLatin1());
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
};

} // namespace

TEST_F(LogoSettings, MissingFileGivesTheDefaults)
{
    // A foreign path to start with, so the check at the end shows that the loader really replaced
    // it.
    store().IniPath = "C:\\elsewhere.ini";
    ReadLogoINI();
    const LogoValues &v = store();
    EXPECT_EQ(v.WMARKTRANS, 50);
    for (uint8_t trans : {v.LogoTrans1, v.LogoTrans2, v.LogoTrans3, v.LogoTrans4})
        EXPECT_EQ(trans, 250);
    for (int32_t size : {v.LogoWD1, v.LogoWD2, v.LogoWD3, v.LogoWD4, v.LogoHT1, v.LogoHT2,
                         v.LogoHT3, v.LogoHT4})
        EXPECT_EQ(size, 2500);
    for (int16_t n : {v.LiveOnlyLogo4, v.ShowLogo1, v.ShowLogo5, v.LogoTB1, v.LogoTB4,
                      v.LogoHide1ForBreaks, v.LogoHide5ForBreaks})
        EXPECT_EQ(n, 0);
    EXPECT_EQ(v.LogoTop1, 0);
    EXPECT_EQ(v.LogoLeft5, 0);
    EXPECT_EQ(v.SEETHRUCOLOR5, 0);
    EXPECT_EQ(v.LogoInterval4, 0.0);
    EXPECT_TRUE(v.LogoName1.isEmpty());
    EXPECT_TRUE(v.LogoText4.isEmpty());
    // The array is indexed by logo number, so ShowLogo4 goes to entry 4.
    EXPECT_EQ(v.LogoIsSet, (std::array<uint8_t, 6>{}));
    EXPECT_EQ(store().IniPath, kEditionFile);
    EXPECT_TRUE(messages.all().isEmpty());
}

// A 0 counts as not set where the default is not 0: LogoTrans2=0 gives 250, WMARKTRANS=0 gives 50.
// Numbers are read from the leading digits, so 12abc is 12, and halves go to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4. Key names ignore case and may have spaces around the equals sign.
TEST_F(LogoSettings, ReadsEachKeyByItsRules)
{
    struct NumberCase {
        const char *line;
        std::function<double(const LogoValues &)> value;
        double expected;
    };
    // Some keys are cut to a fixed number of characters before they become numbers. LogoTB2=1000
    // keeps three and gives 100, LogoTop5=123456 keeps five and gives 12345, while LogoTB1=1000 is
    // kept whole.
    const NumberCase numbers[] = {
        {"LogoTrans2=0", [](const LogoValues &v) { return v.LogoTrans2; }, 250},
        {"LogoTrans2=1", [](const LogoValues &v) { return v.LogoTrans2; }, 1},
        {"WMARKTRANS=0", [](const LogoValues &v) { return v.WMARKTRANS; }, 50},
        {"WMARKTRANS=100", [](const LogoValues &v) { return v.WMARKTRANS; }, 100},
        {"LogoHT3=0", [](const LogoValues &v) { return v.LogoHT3; }, 2500},
        {"LogoWD2=640", [](const LogoValues &v) { return v.LogoWD2; }, 640},
        {"LogoTB2=1000", [](const LogoValues &v) { return v.LogoTB2; }, 100},
        {"LogoTB1=1000", [](const LogoValues &v) { return v.LogoTB1; }, 1000},
        {"ShowLogo1=12abc", [](const LogoValues &v) { return v.ShowLogo1; }, 12},
        {"ShowLogo1=12abc", [](const LogoValues &v) { return v.LogoIsSet[1]; }, 12},
        {"ShowLogo4=1", [](const LogoValues &v) { return v.LogoIsSet[4]; }, 1},
        {"ShowLogo4=0", [](const LogoValues &v) { return v.LogoIsSet[4]; }, 0},
        {"LogoTop1=2.5", [](const LogoValues &v) { return v.LogoTop1; }, 2},
        {"LogoTop1=3.5", [](const LogoValues &v) { return v.LogoTop1; }, 4},
        {"LogoTop5=123456", [](const LogoValues &v) { return v.LogoTop5; }, 12345},
        {"LogoLeft3=-20", [](const LogoValues &v) { return v.LogoLeft3; }, -20},
        {"LogoInterval1=0.5", [](const LogoValues &v) { return v.LogoInterval1; }, 0.5},
        {"SEETHRUCOLOR5=1", [](const LogoValues &v) { return v.SEETHRUCOLOR5; }, 1},
        {"LiveOnlyLogo4=1", [](const LogoValues &v) { return v.LiveOnlyLogo4; }, 1},
        {"LogoHide5ForBreaks=1", [](const LogoValues &v) { return v.LogoHide5ForBreaks; }, 1},
        {"logotrans3 = 7", [](const LogoValues &v) { return v.LogoTrans3; }, 7},
    };
    for (const NumberCase &c : numbers) {
        SCOPED_TRACE(c.line);
        freshStore();
        writeLogoFile({c.line});
        ReadLogoINI();
        EXPECT_EQ(c.value(store()), c.expected);
    }

    struct TextCase {
        QString line;
        std::function<QString(const LogoValues &)> value;
        QString expected;
    };
    // Trailing spaces are dropped, and text that is too long is cut without a message: 60
    // characters to 47 for a logo text, 300 to 247 for a logo name.
    const TextCase texts[] = {
        {"LogoName1=C:\\Logos\\a.png   ", [](const LogoValues &v) { return v.LogoName1; },
         "C:\\Logos\\a.png"},
        {"LogoText2=" + QString(60, 'x'), [](const LogoValues &v) { return v.LogoText2; },
         QString(47, 'x')},
        {"LogoName5=" + QString(300, 'y'), [](const LogoValues &v) { return v.LogoName5; },
         QString(247, 'y')},
    };
    for (const TextCase &c : texts) {
        SCOPED_TRACE(c.line.toStdString());
        freshStore();
        writeLogoFile({c.line});
        ReadLogoINI();
        EXPECT_EQ(c.value(store()), c.expected);
    }
    EXPECT_TRUE(messages.all().isEmpty());
}

// The loader runs again at each session end: what the session changed returns to the saved
// value only where the file has the key.
TEST_F(LogoSettings, ReloadKeepsValuesOfMissingKeys)
{
    writeLogoFile({"LogoName2=C:\\Logos\\saved.png", "LogoTrans1=100", "ShowLogo3=1"});
    ReadLogoINI();
    EXPECT_EQ(store().LogoName2, "C:\\Logos\\saved.png");

    // Stands for the changes of a session. The file written next still has LogoTrans1 but no
    // longer LogoName2, and it never had LogoWD1.
    store().LogoName2 = "C:\\Logos\\session.png";
    store().LogoTrans1 = 30;
    store().LogoWD1 = 777;
    store().IniPath = "C:\\Keldra3\\Poll.ini";
    writeLogoFile({"LogoTrans1=100", "ShowLogo3=1"});
    ReadLogoINI();
    EXPECT_EQ(store().LogoName2, "C:\\Logos\\session.png");
    EXPECT_EQ(store().LogoTrans1, 100);
    // The default of 2500 only replaces a value that is 0, so 777 survives a load without the key.
    EXPECT_EQ(store().LogoWD1, 777);
    EXPECT_EQ(store().LogoIsSet[3], 1);
    EXPECT_EQ(store().IniPath, kEditionFile);

    // Once the key is back in the file, the saved name wins over the session's.
    writeLogoFile({"LogoName2=C:\\Logos\\saved.png"});
    ReadLogoINI();
    EXPECT_EQ(store().LogoName2, "C:\\Logos\\saved.png");
    EXPECT_TRUE(messages.all().isEmpty());
}

// A value outside its type stops the load at that key: it and every later key keep what they
// held, without their defaults.
TEST_F(LogoSettings, OutOfRangeStopsAtTheKey)
{
    struct Case {
        const char *bad;
        std::function<void(const LogoValues &)> check;
    };
    const Case cases[] = {
        {"LogoTrans1=300",
         [](const LogoValues &v) {
             EXPECT_EQ(v.WMARKTRANS, 70); // read before the failing key
             EXPECT_EQ(v.LogoName1, "a.png");
             EXPECT_EQ(v.LogoTrans1, 9);
             EXPECT_EQ(v.LogoTrans2, 9);
             EXPECT_EQ(v.SEETHRUCOLOR5, 9);
             // Neither the 640 from the file nor the default of 2500, since the sizes come after
             // the transparencies.
             EXPECT_EQ(v.LogoWD1, 0);
             EXPECT_EQ(v.LogoInterval1, 0.0);
         }},
        {"LogoTrans3=-1",
         [](const LogoValues &v) {
             EXPECT_EQ(v.WMARKTRANS, 70);
             EXPECT_EQ(v.LogoTrans3, 9);
             // Still 0 and not 250, because the defaults are set key by key and not in advance.
             EXPECT_EQ(v.LogoTrans4, 0);
             EXPECT_EQ(v.LogoHT4, 0);
         }},
        {"SEETHRUCOLOR5=-1",
         [](const LogoValues &v) {
             // Read just before the failing key, so it has its default.
             EXPECT_EQ(v.LogoTrans4, 250);
             EXPECT_EQ(v.SEETHRUCOLOR5, 9);
             EXPECT_EQ(v.LogoWD1, 0);
         }},
        // 700 fits its own value but not LogoIsSet: stored, then the copy fails.
        {"ShowLogo2=70000",
         [](const LogoValues &v) {
             EXPECT_EQ(v.ShowLogo1, 1);
             EXPECT_EQ(v.LogoIsSet[1], 1);
             // 70000 is cut to its first three characters, 700, before it is stored.
             EXPECT_EQ(v.ShowLogo2, 700);
             // An entry of LogoIsSet is one byte and ends at 255, so 700 does not fit and the old
             // 9 stays.
             EXPECT_EQ(v.LogoIsSet[2], 9);
             EXPECT_EQ(v.ShowLogo3, 0);
             EXPECT_TRUE(v.LogoName1.isEmpty());
             EXPECT_EQ(v.WMARKTRANS, 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bad);
        freshStore();
        messages.clear();
        LogoValues &v = store();
        // 9 marks fields the loader has not written, as it is neither a default nor a value in the
        // file.
        v.LogoTrans1 = v.LogoTrans2 = v.LogoTrans3 = v.SEETHRUCOLOR5 = 9;
        v.LogoIsSet[2] = 9;
        writeLogoFile({"ShowLogo1=1", "LogoName1=a.png", "WMARKTRANS=70", c.bad, "ShowLogo3=1",
                       "LogoWD1=640", "LogoInterval1=5"});
        ReadLogoINI();
        c.check(store());
        EXPECT_EQ(messages.texts(), QStringList{"Unknown error RLINI 6"});
        // The path is put back even after a failed load, so later reads do not go to the logo
        // file.
        EXPECT_EQ(store().IniPath, kEditionFile);
    }
}
