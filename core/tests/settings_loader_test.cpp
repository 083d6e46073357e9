/*
 * Checks Readini, which fills the store from ini files, point.txt and the running playlist at
 * start-up. A test first has prepare() leave the store as the load expects it, then writes files
 * under the test root, calls Readini, and looks at the store and the caught messages. keyTable
 * ties each ini key to its stage, type and target, and some tests walk it to cover the whole set.
 * Most inputs are in the data folder, so a fallback to the program folder changes where later
 * steps read. LogoWD1 at 2500 shows that the load reached its last step.
 */
#include "core/settings_loader.h"

#include "core/playlist_record.h"
#include "core/store.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <functional>
#include <optional>

namespace {

using namespace settings_loader;
using testing_support::MessageCapture;
using testing_support::TestRoot;

const QString kDataFolder = "C:\\Keldra3";
const QString kEditionIni = "C:\\Keldra3\\keldra.ini";
// Has the same file name as the edition's ini, but is in the program folder; only the folder tells
// them apart.
const QString kCategoryIni = "C:\\Kelvane\\keldra.ini";
// Compared whole with the caught message, so it must match the loader's text to the letter.
const QString kDriveMessage =
    "Network Drive Selected in preferences doesnt exist... Keldra 3 will select default drive";

// Lets generic code show any setting with one call: text takes this overload, and numbers convert
// to the one for double.
QString show(const QString &v)
{
    return v;
}
// Seventeen significant digits keep different doubles apart, and a whole value prints without a
// decimal point, so 450.0 gives "450".
QString show(double v)
{
    return QString::number(v, 'g', 17);
}

// The visitor gets a pointer of the setting's own type, and the matching show overload follows
// from it.
QString valueText(const ValuePointer &value)
{
    return std::visit([](auto *target) { return show(*target); }, value);
}

// Only the time differs between the rows built here, because the load's result depends on that
// field.
PlaylistRecord rowAt(const QString &time)
{
    PlaylistRecord r;
    r.Time = time;
    r.File = "clip.avi";
    r.CAT = 1;
    return r;
}

// A Keldra station on drive C with its data folder in place, as start-up leaves the store
// right before the load.
class ReadiniFixture : public ::testing::Test {
protected:
    void SetUp() override { prepare(); }
    void TearDown() override { resetStore(); }

    // Loops call this again for each case, to start from a fresh store with no messages. It does
    // not delete files, so a case has to overwrite or remove what an earlier one wrote.
    void prepare(const QString &dataFolder = kDataFolder)
    {
        resetStore();
        SettingsStore &s = store();
        s.KeldraEdition = 1;
        s.DataFolder = dataFolder;
        // The drive is the folder's first letter: "E:\Keldra3" gives "E".
        s.DataDrive = dataFolder.left(1);
        s.IniFileName = "keldra.ini";
        s.SoftwareName = "Keldra 3";
        // These sizes come back as the defaults of MOVIEWIDTH and MOVIEHEIGHT, so changing them
        // changes expected values below.
        s.OutWidth = 1280;
        s.OutHeight = 720;
        s.DisplayUnitNumber = 1;
        // Makes the standard folder whatever was passed in, so a test that names another folder
        // gets one that is missing.
        QDir().mkpath(root.native(kDataFolder));
        messages.clear();
    }
    // Adds the section line itself; callers pass only key lines, each ended by CR LF.
    void writeIni(const QByteArray &entries, const QString &path = kEditionIni)
    {
        root.writeFile(path, "[General]\r\n" + entries);
    }
    // Takes a path as the store holds it and looks for it at its place under the test root.
    bool exists(const QString &storedPath) const
    {
        return QFileInfo::exists(root.native(storedPath));
    }

    TestRoot root;
    MessageCapture messages;
};

// The three names only sort the tests into groups and add nothing to the fixture.
class ReadiniKeys : public ReadiniFixture {};
class ReadiniFailures : public ReadiniFixture {};
class ReadiniFiles : public ReadiniFixture {};

} // namespace

TEST_F(ReadiniKeys, TableHoldsEveryKeyInLoadOrder)
{
    // Order, stage and spelling are compared exactly, down to the blank at the end of
    // "WeatherOnStartup ". The lookup is more lenient, as a later case finds that key without the
    // blank.
    const QList<QPair<Stage, QStringList>> expected = {
        {Stage::EditionKeys,
         {"SCROLLTOP", "swf640", "SWFBANNERWIDTH", "SWFBANNEHEIGHT", "VinfoGap",
          "BackInSecsMargin", "NowTextSize", "NowTextItalics", "NowNextFont", "NowNextMarginTop",
          "NowNextMarginLeft", "NowTextIn", "NowTextOut", "NextTextIn", "NextTextOut",
          "BackinMarginTop", "OnlyNowLeft", "OnlyNowTop", "BackinMarginLeft", "BackinTextIn",
          "BackinTextOut", "SCALATOP", "JOVAKID", "DebugVersion", "BannerAdFileName", "VVTOP",
          "VVLEFT", "VVWIDTH", "VVHEIGHT", "VATOP", "VALEFT", "VAWIDTH", "VAHEIGHT",
          "CompressInterval", "CompressDuration", "RunVertForFillers", "NEWSLINEBOXTOP",
          "NEWSLINEBOXLEFT", "BNEWSTOP", "BNEWSLEFT", "WEATHERTOP", "WEATHERLEFT", "WeatherAlpha",
          "WeatherOnStartup ", "CAPTIONTOP", "CAPTIONLEFT", "ShowMagicBars", "KeepAspectRatio",
          "RenderSoundCard", "MagicBar1Top", "MagicBar2Top", "RefreshScrolls", "MsgFont1",
          "MsgFont2", "MsgCol1", "MsgCol2", "MsgbgCol1", "MsgbgCol2", "MsgbgCol3", "MsgbgCol4",
          "MsgbgColto1", "MsgbgColto2", "MsgbgColto3", "MsgbgColto4", "RSSSite1", "RSSSite2",
          "RSSSite3", "RSSSite4", "Emline1Show", "Emline2Show", "RTFNEWSCOLOR1", "RTFNEWSCOLOR2",
          "RTFNEWSCOLOR3", "RTFNEWSCOLOR4", "ENDPOINTRTF1", "ENDPOINTRTF2", "ENDPOINTRTF3",
          "ENDPOINTRTF4", "InfoLine1Top", "InfoLine2Top", "InfoLine3Top", "InfoLine4Top",
          "InfoLine1show", "InfoLine2show", "InfoLine3show", "InfoLine4show", "InfoLine1Height",
          "InfoLine2Height", "InfoLine3Height", "InfoLine4Height", "InfoLine1Speed",
          "InfoLine2Speed", "InfoLine3Speed", "InfoLine4Speed", "InfoLine1Trans",
          "InfoLine2Trans", "InfoLine3Trans", "InfoLine4Trans", "BnewsSWF", "FLCBGCOLOR",
          "EmSpeed", "EmSpeed2", "Sep1", "Sep2", "ShowNewsbar1", "ShowNewsbar2", "ShowNewsbar3",
          "ShowNewsbar4", "DNDTextInBNews", "DIRECTSTART", "TimeBasedPlayout", "TBVerticalAds",
          "EmergencySize1", "EmergencySize2", "BNFont", "BNSize", "BNswfHeight", "BNswfWidth",
          "BNTextMarginTop", "BNTextMarginLeft", "BNTextIn", "BNTextOut", "BnewsAutoStart",
          "capFont", "capfontSize", "AudioUnitNo", "DisplayUnitNumber", "CaptionScrollSpeed"}},
        {Stage::EditionKeysAfter,
         {"DecklinkVol", "ScrollFileForSession", "BarSkin", "NowBGSkin", "BackInPNGSkin"}},
        {Stage::PollCounters, {"Polly", "Polln"}},
        {Stage::EditionKeysLast,
         {"PollQn", "PollFontSize", "ShowPolls", "SecretPhoneCode", "ShutPCTime", "ShutSWTime",
          "RefHz", "FLCOffSet", "ShowCrawlers", "LiveAfterPLEnds", "LoopPlaylist",
          "ChromaOnVideo", "DoNotLogVexumo", "AlwaysCalibrate", "ShowTBOXonGraphic",
          "RunTickerWithAnimation", "MakeBlackGraphicsTransparent", "HideFillerScrolls",
          "ShowMovieNameCont", "ShowFillerNameCont", "PicInPic", "DontLoopSWF",
          "TimeBasedScrolls", "MOVIETOP", "MOVIELEFT", "MOVIEWIDTH", "MOVIEHEIGHT", "WLIVETOP",
          "WLIVELEFT", "WLIVEWIDTH", "WLIVEHEIGHT", "SCORETOP", "SCORELEFT", "ComingTOP",
          "ComingLEFT", "NowBGTop", "NowBGLeft", "BackinBGTop", "BackinBGLeft", "PollBoxTop",
          "PollBoxleft", "CLOCKLEFT", "CLOCKTOP", "ShowTimeBox", "StationNumber", "StationName",
          "ReportServiceHost", "PollServiceHost", "StreamServiceHost", "SupportServiceHost",
          "PhoneLine", "PollSMSNumber", "RSSRelayHost", "SignagePlayerPath"}},
    };
    SettingsValues values;
    // The descriptors point into values, which therefore has to live as long as the table is used.
    const std::vector<KeyDescriptor> table = keyTable(values);
    // Putting the stage number before each key makes the comparison fail when a key changes stage,
    // even if the overall order stays the same.
    QStringList expectedKeys, actualKeys;
    for (const auto &[stage, keys] : expected) {
        for (const QString &key : keys)
            expectedKeys << QString::number(int(stage)) + ' ' + key;
    }
    for (const KeyDescriptor &d : table)
        actualKeys << QString::number(int(d.stage)) + ' ' + d.key;
    EXPECT_EQ(actualKeys, expectedKeys);

    // No two keys fill the same value.
    QSet<const void *> targets;
    // The targets differ in type, so their addresses are compared as plain pointers. A target used
    // twice would leave the set smaller than the table.
    for (const KeyDescriptor &d : table)
        targets.insert(std::visit([](auto *p) { return static_cast<const void *>(p); }, d.value));
    EXPECT_EQ(targets.size(), qsizetype(table.size()));
}

TEST_F(ReadiniKeys, NoEditionIniGivesEveryDefault)
{
    // A key not listed is expected to be empty if it is text and 0 if it is a number. MsgbgCol1
    // and its like are listed with "0" because they are held as text, for which the fallback would
    // be empty.
    const QMap<QString, QString> defaults = {
        {"SCROLLTOP", "450"}, {"SWFBANNERWIDTH", "720"}, {"SWFBANNEHEIGHT", "100"},
        {"NowTextSize", "12"}, {"NowNextFont", "Arial"}, {"SCALATOP", "500"},
        {"VVWIDTH", "600"}, {"VVHEIGHT", "450"}, {"VAWIDTH", "200"}, {"VAHEIGHT", "450"},
        {"CompressDuration", "5"}, {"WeatherAlpha", "255"}, {"MsgCol1", "0"}, {"MsgCol2", "0"},
        {"MsgbgCol1", "0"}, {"MsgbgCol2", "0"}, {"MsgbgCol3", "0"}, {"MsgbgCol4", "0"},
        {"MsgbgColto1", "0"}, {"MsgbgColto2", "0"}, {"MsgbgColto3", "0"}, {"MsgbgColto4", "0"},
        {"RTFNEWSCOLOR1", "0"}, {"RTFNEWSCOLOR2", "0"}, {"RTFNEWSCOLOR3", "0"},
        {"RTFNEWSCOLOR4", "0"}, {"ENDPOINTRTF1", "0"}, {"ENDPOINTRTF2", "0"},
        {"ENDPOINTRTF3", "0"}, {"ENDPOINTRTF4", "0"}, {"InfoLine1Trans", "255"},
        {"InfoLine2Trans", "255"}, {"InfoLine3Trans", "255"}, {"InfoLine4Trans", "255"},
        {"FLCBGCOLOR", "0"}, {"EmSpeed", "50"}, {"EmSpeed2", "50"}, {"Sep1", "*"}, {"Sep2", "*"},
        {"BNFont", "Arial"}, {"BNSize", "20"}, {"BNswfHeight", "45"}, {"BNswfWidth", "645"},
        {"BNTextMarginTop", "85"}, {"BNTextMarginLeft", "50"}, {"capFont", "Arial"},
        {"capfontSize", "15"}, {"DisplayUnitNumber", "1"}, {"CaptionScrollSpeed", "10"},
        {"DecklinkVol", "100"}, {"BarSkin", "C:\\Keldra3\\skins\\videobar\\YouAre390-Pink.swf"},
        {"RefHz", "50"}, {"MOVIEWIDTH", "1280"}, {"MOVIEHEIGHT", "720"}, {"WLIVEWIDTH", "352"},
        {"WLIVEHEIGHT", "288"}, {"NowBGTop", "328"}, {"NowBGLeft", "24"}, {"BackinBGTop", "8"},
        {"BackinBGLeft", "14"}, {"PollBoxTop", "200"},
    };
    Readini();

    SettingsStore &s = store();
    // The table is built over the store itself, so each descriptor points at the value the load
    // has just filled.
    for (const KeyDescriptor &d : keyTable(s)) {
        const QString expected = defaults.value(d.key, d.type == ValueType::Text ? "" : "0");
        EXPECT_EQ(valueText(d.value), expected) << d.key;
    }
    // This second copy of SCROLLTOP must follow the default as well.
    EXPECT_EQ(s.ScrollTopSetting, 450);
    EXPECT_EQ(s.TopVideoTime, "");
    EXPECT_EQ(s.PlayPoint, 0);
    EXPECT_EQ(s.IniPath, kEditionIni);
    EXPECT_EQ(s.DataFolder, kDataFolder);
    EXPECT_EQ(s.OffScreenOutput, 0);
    EXPECT_EQ(s.LogoWD1, 2500); // the logo settings ran last
    // A missing ini is an ordinary start and tells the user nothing.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
}

TEST_F(ReadiniKeys, ValuesFollowBufferReadingAndDefaultRules)
{
    using Get = std::function<QString(const SettingsStore &)>;
    struct Case {
        QByteArray entries;
        Get actual;
        QString expected;
    };
    // Past the 255 characters kept of a font name.
    const QByteArray longFont(300, 'F');
    // Three characters and 297 more make 300, of which 247 are kept.
    const QByteArray longSkin = "C:\\" + QByteArray(297, 's');
    // Default rules differ by key. A value of -5 gives way to 720 for SWFBANNERWIDTH but stays for
    // NowTextSize, and 0 counts as unset for DecklinkVol. A shut time of fewer than four
    // characters is emptied, so 2300 stays and 230 goes. MOVIEWIDTH=5000 is wider than the output
    // prepare() sets and falls back to 1280. ShowMagicBars=1 is turned off when only MagicBar1Top
    // is given and stays on when both tops are.
    const Case cases[] = {
        // Buffer cuts and first-k readings.
        {"NowNextFont=" + longFont, [](auto &s) { return s.NowNextFont; }, QString(255, 'F')},
        {"BarSkin=" + longSkin, [](auto &s) { return s.BarSkin; }, QString(longSkin.left(247))},
        {"DisplayUnitNumber=12", [](auto &s) { return show(s.DisplayUnitNumber); }, "1"},
        {"InfoLine1Top=123456", [](auto &s) { return show(s.InfoLine1Top); }, "12345"},
        {"DIRECTSTART=10", [](auto &s) { return show(s.DIRECTSTART); }, "1"},
        {"EmSpeed=120", [](auto &s) { return show(s.EmSpeed); }, "12"},
        {"SecretPhoneCode=123456789012", [](auto &s) { return show(s.SecretPhoneCode); },
         "123456789"},
        {"Sep1=abcd", [](auto &s) { return s.Sep1; }, "abc"},
        {"ShutSWTime=23:00", [](auto &s) { return s.ShutSWTime; }, "23:0"},
        {"EmergencySize2=18", [](auto &s) { return show(s.EmergencySize[2]); }, "18"},
        {"MsgFont1=Verdana", [](auto &s) { return s.MsgFont[1]; }, "Verdana"},
        // The leading-number rule and half to even.
        {"CompressDuration=2.5", [](auto &s) { return show(s.CompressDuration); }, "2"},
        {"CompressDuration=3.5", [](auto &s) { return show(s.CompressDuration); }, "4"},
        {"CompressDuration=abc", [](auto &s) { return show(s.CompressDuration); }, "5"},
        {"CompressDuration=1 2", [](auto &s) { return show(s.CompressDuration); }, "12"},
        {"CompressInterval=&H10", [](auto &s) { return show(s.CompressInterval); }, "16"},
        {"SCROLLTOP=300.25", [](auto &s) { return show(s.SCROLLTOP) + ' ' + show(s.ScrollTopSetting); },
         "300.25 300.25"},
        // Default rules: each kind, and values they leave alone.
        {"SWFBANNERWIDTH=-5", [](auto &s) { return show(s.SWFBANNERWIDTH); }, "720"},
        {"NowTextSize=-5", [](auto &s) { return show(s.NowTextSize); }, "-5"},
        {"NowBGTop=-10", [](auto &s) { return show(s.NowBGTop); }, "-10"},
        {"WLIVEWIDTH=-10", [](auto &s) { return show(s.WLIVEWIDTH); }, "352"},
        {"InfoLine2Trans=0", [](auto &s) { return show(s.InfoLine2Trans); }, "255"},
        {"DecklinkVol=0", [](auto &s) { return show(s.DecklinkVol); }, "100"},
        {"DecklinkVol=80", [](auto &s) { return show(s.DecklinkVol); }, "80"},
        {"BNFont=Font", [](auto &s) { return s.BNFont; }, "Arial"},
        {"BNFont=font", [](auto &s) { return s.BNFont; }, "font"},
        {"capFont=Font", [](auto &s) { return s.capFont; }, "Arial"},
        {"ShutSWTime=2300", [](auto &s) { return s.ShutSWTime; }, "2300"},
        {"ShutSWTime=230", [](auto &s) { return s.ShutSWTime; }, ""},
        {"ShutPCTime=930", [](auto &s) { return s.ShutPCTime; }, ""},
        {"ShutPCTime=0930", [](auto &s) { return s.ShutPCTime; }, "0930"},
        {"PollSMSNumber= 5555 ", [](auto &s) { return s.PollSMSNumber; }, "5555"},
        {"MOVIEWIDTH=5000", [](auto &s) { return show(s.MOVIEWIDTH); }, "1280"},
        {"MOVIEWIDTH=0", [](auto &s) { return show(s.MOVIEWIDTH); }, "1280"},
        {"MOVIEWIDTH=640", [](auto &s) { return show(s.MOVIEWIDTH); }, "640"},
        {"MOVIEHEIGHT=800", [](auto &s) { return show(s.MOVIEHEIGHT); }, "720"},
        {"MOVIEHEIGHT=-1", [](auto &s) { return show(s.MOVIEHEIGHT); }, "720"},
        // Magic bar tops switch the bars off.
        {"ShowMagicBars=1\r\nMagicBar1Top=400", [](auto &s) { return show(s.ShowMagicBars); }, "0"},
        {"ShowMagicBars=1\r\nMagicBar1Top=400\r\nMagicBar2Top=450",
         [](auto &s) { return show(s.ShowMagicBars); }, "1"},
        // Names match without regard to case or surrounding blanks; quotes go.
        {"WeatherOnStartup=1", [](auto &s) { return show(s.WeatherOnStartup); }, "1"},
        {"DIRECTStart=2", [](auto &s) { return show(s.DIRECTSTART); }, "2"},
        {"MsgBGCol1=255", [](auto &s) { return s.MsgbgCol1; }, "255"},
        {"capfont=\"Times New Roman\"", [](auto &s) { return s.capFont; }, "Times New Roman"},
        // Polly in the edition file is not the poll counter.
        {"Polly=5", [](auto &s) { return show(s.PollYesCount); }, "0"},
    };
    for (const Case &c : cases) {
        // Some entries run to 300 characters; the first 60 are enough to name the case.
        SCOPED_TRACE(c.entries.left(60).toStdString());
        // Without a fresh store, a value left by the case before could pass for this one's result.
        prepare();
        writeIni(c.entries + "\r\n");
        Readini();
        EXPECT_EQ(c.actual(store()), c.expected);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    }
}

TEST_F(ReadiniKeys, DisplayUnitNumberFollowsTheEdition)
{
    struct Case {
        const char *edition;
        QByteArray entry;
        int displayUnit;
        int offScreen;
    };
    // Unit 4 switches off-screen output on for Keldra and QuillorPro but not for Pyrrell or
    // Sonvel. A Sonvel station ends on unit 4 even when its file says 2 or nothing, and a 0 falls
    // back to unit 1.
    const Case cases[] = {
        {"Keldra", "DisplayUnitNumber=4", 4, 1},
        {"QuillorPro", "DisplayUnitNumber=4", 4, 1},
        {"Keldra", "DisplayUnitNumber=3", 3, 0},
        {"Keldra", "DisplayUnitNumber=0", 1, 0},
        {"Pyrrell", "DisplayUnitNumber=4", 4, 0},
        {"Sonvel", "DisplayUnitNumber=2", 4, 0},
        {"Sonvel", "", 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.entry.toStdString());
        prepare();
        SettingsStore &s = store();
        // prepare() turns the Keldra flag on, so all four are set again here to leave exactly one
        // edition chosen.
        s.KeldraEdition = QByteArray(c.edition) == "Keldra";
        s.QuillorProEdition = QByteArray(c.edition) == "QuillorPro";
        s.PyrrellEdition = QByteArray(c.edition) == "Pyrrell";
        s.SonvelEdition = QByteArray(c.edition) == "Sonvel";
        writeIni(c.entry + "\r\n");
        Readini();
        EXPECT_EQ(s.DisplayUnitNumber, c.displayUnit);
        EXPECT_EQ(s.OffScreenOutput, c.offScreen);
    }
}

TEST_F(ReadiniKeys, PollCountersComeFromPollIni)
{
    // Section and key names are in another letter case than in the key table and must still be
    // found. The -3 shows that a negative count is taken as it is.
    root.writeFile("C:\\Keldra3\\Poll.ini", "[general]\r\nPollY=12\r\nPollN=-3\r\n");
    Readini();
    EXPECT_EQ(store().PollYesCount, 12);
    EXPECT_EQ(store().PollNoCount, -3);
}

TEST_F(ReadiniKeys, CategoryFoldersComeFromTheProgramFolder)
{
    // An entry in the wrong file: if category folders were read from the edition's ini,
    // VideoPath[1] would be C:\wrong.
    writeIni("VideoPath1=C:\\wrong\r\n");
    writeIni("VideoPath1=D:\\Movies\r\nVideoPath10=D:\\Fillers\r\ncatName1=Movies\r\n"
             "catName10=Fillers\r\nAdPath=D:\\Ads\r\nVideoPath2=D:\\" + QByteArray(60, 'x') + "\r\n",
             kCategoryIni);
    Readini();
    const SettingsStore &s = store();
    EXPECT_EQ(s.VideoPath[1], "D:\\Movies");
    EXPECT_EQ(s.VideoPath[10], "D:\\Fillers");
    // The entry has 3 + 60 = 63 characters and is cut to 47, which leaves 44 of the x's.
    EXPECT_EQ(s.VideoPath[2], "D:\\" + QString(44, 'x')); // 47 characters
    EXPECT_EQ(s.VideoPath[3], "");
    EXPECT_EQ(s.catName[1], "Movies");
    EXPECT_EQ(s.catName[10], "Fillers");
    EXPECT_EQ(s.AdPath, "D:\\Ads");
    // Reading the category file must not leave the store pointing at it.
    EXPECT_EQ(s.IniPath, kEditionIni);
}

TEST_F(ReadiniFailures, OverflowSkipsTheStoreButNotTheDefaultOrTheRest)
{
    struct Case {
        QByteArray entry;
        std::function<QString(const SettingsStore &)> actual;
        QString expected;
    };
    // A value too large for its key is not stored, so the setting still has its starting 0 when
    // the default rule runs. VinfoGap has no other default and stays 0, while NowTextSize goes
    // from 0 to 12 and DecklinkVol from 0 to 100.
    const Case cases[] = {
        {"VinfoGap=70000", [](auto &s) { return show(s.VinfoGap); }, "0"},
        {"NowTextSize=40000", [](auto &s) { return show(s.NowTextSize); }, "12"},
        {"DecklinkVol=300", [](auto &s) { return show(s.DecklinkVol); }, "100"},
        {"InfoLine1Trans=9999", [](auto &s) { return show(s.InfoLine1Trans); }, "255"},
        // Too large for any number: the same.
        {"VinfoGap=1e400", [](auto &s) { return show(s.VinfoGap); }, "0"},
        {"NowTextSize=94d824", [](auto &s) { return show(s.NowTextSize); }, "12"},
        {"SCROLLTOP=1e400", [](auto &s) { return show(s.SCROLLTOP); }, "450"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        prepare();
        // CaptionScrollSpeed closes the first stage and PollBoxleft belongs to the last one, so a
        // load that gave up at the bad entry would miss at least the second.
        writeIni(c.entry + "\r\nCaptionScrollSpeed=7\r\nPollBoxleft=9\r\n");
        Readini();
        const SettingsStore &s = store();
        EXPECT_EQ(c.actual(s), c.expected);
        // Exactly one message for the one bad entry.
        EXPECT_EQ(messages.texts(), QStringList{"Inifile variable error"});
        EXPECT_EQ(s.CaptionScrollSpeed, 7);
        EXPECT_EQ(s.PollBoxleft, 9);
        EXPECT_EQ(s.LogoWD1, 2500);
    }
}

// A session puts a decimal value too large for a whole number where the load puts a number too
// large for its key, so both take one rule.
TEST_F(ReadiniFailures, ADecimalTooLargeToPlaceCountsAsANumberTooLargeToLoad)
{
    const struct {
        const char *key;
        // A pointer to member, so that one entry can both read the setting from the store and name
        // it to outOfRangeValue and wholeSetting.
        double SettingsValues::*value;
        double held;
    } keys[] = {
        {"SCROLLTOP", &SettingsValues::SCROLLTOP, 450},
        {"SCALATOP", &SettingsValues::SCALATOP, 500},
        {"MagicBar1Top", &SettingsValues::MagicBar1Top, 0},
        {"MagicBar2Top", &SettingsValues::MagicBar2Top, 0},
    };
    // Only gives the table something to point at while its decimal keys are counted.
    SettingsValues scratch;
    size_t decimals = 0;
    for (const KeyDescriptor &d : keyTable(scratch))
        decimals += d.type == ValueType::F64 ? 1 : 0;
    // Guards the list above: a decimal key added to the table without an entry here makes the
    // counts differ.
    EXPECT_EQ(decimals, std::size(keys));
    for (const auto &k : keys) {
        SCOPED_TRACE(k.key);
        prepare();
        writeIni(QByteArray(k.key) + "=1e400\r\n");
        Readini();
        EXPECT_EQ(store().*k.value, k.held);
        EXPECT_EQ(outOfRangeValue(k.value), k.held);
        // Placed by a session.
        EXPECT_EQ(wholeSetting(1e300, k.value), k.held);
        // 2e8 still fits a 32-bit whole number, but times 15 it is 3e9 and does not. The held
        // value then takes its place and goes through the same function: for SCROLLTOP, 450 * 15 =
        // 6750.
        EXPECT_EQ(wholeSetting(2e8, k.value, [](double v) { return v * 15; }), k.held * 15);
        // A value in range is only rounded, half to even, so -7.5 gives -8 and the held value
        // plays no part.
        EXPECT_EQ(wholeSetting(-7.5, k.value), -8);
    }
}

TEST_F(ReadiniFailures, ANonNumberDecklinkVolLoadsAsItsDefaultAndTheLoadGoesOn)
{
    // The bad entry sits between good ones whose keys load before and after it, so the checks
    // below show that neither side is lost.
    writeIni("SCROLLTOP=300\r\nDecklinkVol=abc\r\nScrollFileForSession=a.sc\r\nNowBGTop=5\r\n");
    writeIni("VideoPath1=D:\\Movies\r\n", kCategoryIni);
    root.writeFile("C:\\Keldra3\\Poll.ini", "[General]\r\nPolly=3\r\n");
    root.writeFile("C:\\Keldra3\\point.txt", "12");
    // A first start: the play-log folder is not there yet.
    ASSERT_FALSE(QFileInfo::exists(root.native("C:\\Keldra3\\playLogs")));
    Readini();

    const SettingsStore &s = store();
    // Unlike a number that is too large, a text that is no number raises no message and is only
    // noted in the debug log.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('/').toStdString();
    EXPECT_EQ(s.SCROLLTOP, 300);
    EXPECT_EQ(s.CaptionScrollSpeed, 10);
    EXPECT_EQ(s.DecklinkVol, 100);
    EXPECT_EQ(s.ScrollFileForSession, "a.sc");
    EXPECT_EQ(s.BarSkin, "C:\\Keldra3\\skins\\videobar\\YouAre390-Pink.swf");
    EXPECT_EQ(s.PollYesCount, 3);
    EXPECT_EQ(s.NowBGTop, 5);
    EXPECT_EQ(s.PollBoxTop, 200);
    EXPECT_EQ(s.PlayPoint, 12);
    EXPECT_EQ(s.VideoPath[1], "D:\\Movies");
    EXPECT_EQ(s.LogoWD1, 2500);
    // The folder was not there before the load, so the load has to make it for this line to be
    // kept.
    EXPECT_TRUE(QString::fromLatin1(root.readFile("C:\\Keldra3\\playLogs\\DEBUG.txt"))
                    .contains("Settings: DecklinkVol=abc is no number; its default is used"));
}

TEST_F(ReadiniFailures, AMissingDataDriveFallsBackToTheProgramFolder)
{
    // A Keldra station meets the missing drive at the running playlist, before the poll
    // counters; a Sonvel station skips the playlist and meets it only at the resume point.
    // Either way the rest of the load uses the program folder.
    for (const bool sonvel : {false, true}) {
        SCOPED_TRACE(sonvel ? "Sonvel" : "Keldra");
        // prepare() makes only the folder on C, so drive E stays missing. What the load should
        // find after the fallback is written to C:\Kelvane.
        prepare("E:\\Keldra3");
        store().SonvelEdition = sonvel;
        root.writeFile("C:\\Kelvane\\point.txt", "42\r\n");
        root.writeFile("C:\\Kelvane\\Poll.ini", "[General]\r\nPolly=8\r\n");
        root.writeFile("C:\\Kelvane\\chlogo.ini", "[General]\r\nLogoText1=from C\r\n");
        writeIni("VideoPath1=D:\\Movies\r\n", kCategoryIni);
        Readini();

        const SettingsStore &s = store();
        // Told once, although several later steps use the data folder as well.
        EXPECT_EQ(messages.texts(), QStringList{kDriveMessage});
        EXPECT_EQ(s.DataDrive, "C");
        EXPECT_EQ(s.DataFolder, "C:\\Kelvane");
        // The fallback moves the drive, the folder and the ini path together; if one stayed
        // behind, later reads would still go to drive E.
        EXPECT_EQ(s.IniPath, "C:\\Kelvane\\keldra.ini");
        EXPECT_EQ(s.PlayPoint, 42);
        // A Sonvel station looks for the poll counters while its folder is still on the missing
        // drive, so it gets 0 and not the 8 waiting in the program folder.
        EXPECT_EQ(s.PollYesCount, sonvel ? 0 : 8);
        EXPECT_EQ(s.VideoPath[1], "D:\\Movies");
        EXPECT_EQ(s.LogoText1, "from C");
        EXPECT_EQ(s.TopVideoTime, "");
        // A missing list is otherwise created empty by the load, but after the fallback none is
        // made in the program folder.
        EXPECT_FALSE(exists("C:\\Kelvane\\PlayList.Ref"));
    }
}

TEST_F(ReadiniFailures, AMissingDataFolderFallsBackOnlyWhenThePlaylistIsOpened)
{
    // Sonvel stations skip the running playlist; then a missing folder only means that
    // point.txt is not there.
    for (const bool sonvel : {false, true}) {
        SCOPED_TRACE(sonvel ? "Sonvel" : "Keldra");
        // Here the drive is there and only the folder is missing.
        prepare("C:\\Gone");
        store().SonvelEdition = sonvel;
        root.writeFile("C:\\Kelvane\\point.txt", "42");
        Readini();

        const SettingsStore &s = store();
        EXPECT_EQ(messages.texts(), sonvel ? QStringList{} : QStringList{kDriveMessage});
        EXPECT_EQ(s.DataFolder, sonvel ? "C:\\Gone" : "C:\\Kelvane");
        // With its folder unchanged, the Sonvel station looks for point.txt in C:\Gone and starts
        // at 0; the 42 in the program folder is not used.
        EXPECT_EQ(s.PlayPoint, sonvel ? 0 : 42);
        // Looking for files in the missing folder must not create it.
        EXPECT_FALSE(exists("C:\\Gone"));
    }
}

TEST_F(ReadiniFiles, ResumePointFromPointTxt)
{
    struct Case {
        const char *name;
        // No value means that there is no file, which is a different case from a file of no bytes.
        std::optional<QByteArray> bytes;
        int playPoint;
        QStringList messages;
        bool kept;
    };
    // A file without any number is reported as corrupt and deleted. A number too large for the
    // play point, such as 40000, gets the message for bad values instead, and the file is kept.
    // Either way the play point becomes 0. A fraction rounds half to even, so 12.5 gives 12.
    const Case cases[] = {
        {"missing", std::nullopt, 0, {}, false},
        {"a number", QByteArray("125\r\n"), 125, {}, true},
        {"half to even", QByteArray("12.5"), 12, {}, true},
        {"empty", QByteArray(""), 0, {"Corrupt file will be deleted"}, false},
        {"blank lines only", QByteArray(" \r\n"), 0, {"Corrupt file will be deleted"}, false},
        {"out of range", QByteArray("40000"), 0, {"Inifile variable error"}, true},
        {"too large to hold", QByteArray("94d824"), 0, {"Inifile variable error"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        // A leftover that each case has to overwrite, which proves that 0 is really set.
        store().PlayPoint = 7;
        // prepare() leaves files in place, so the file of the case before would otherwise serve
        // the "missing" case.
        QFile::remove(root.native("C:\\Keldra3\\point.txt"));
        if (c.bytes)
            root.writeFile("C:\\Keldra3\\point.txt", *c.bytes);
        Readini();
        EXPECT_EQ(store().PlayPoint, c.playPoint);
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(exists("C:\\Keldra3\\point.txt"), c.kept);
        EXPECT_EQ(store().LogoWD1, 2500);
    }
}

TEST_F(ReadiniFiles, TopVideoTimeFromTheRunningPlaylist)
{
    const QString list = "C:\\Keldra3\\PlayList.Ref";
    const QByteArray row = rowAt("05/01/2026 09:30:05").encode().bytes();
    struct Case {
        const char *name;
        std::optional<QByteArray> bytes;
        QByteArray entries;
        QString topVideoTime;
        qint64 lengthAfter; // -1: no file
    };
    // Only the first record's Time counts, kept as six digits without date or colons. A date alone
    // means midnight, and text that is no time gives an empty result. The record count again
    // rounds half to even over 712 bytes: 356 bytes are exactly half and give 0 records, while 367
    // are just over half and give 1, whose time is read.
    const Case cases[] = {
        {"missing file is created empty", std::nullopt, "", "", 0},
        {"half a record counts as none", row.left(356), "", "", 356},
        {"date and time", row + row, "", "093005", 1424},
        {"fields of the first slot only", row.left(367), "", "093005", 367},
        {"time alone", rowAt("  21:05:00 ").encode().bytes(), "", "210500", 712},
        {"date alone is midnight", rowAt("05/01/2026").encode().bytes(), "", "000000", 712},
        {"a marker is not a time", rowAt("      COPIED").encode().bytes(), "", "", 712},
        {"time-based playout skips the list", row, "TimeBasedPlayout=1", "", 712},
        {"and leaves a missing list missing", std::nullopt, "TimeBasedPlayout=1", "", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        store().TopVideoTime = "";
        QFile::remove(root.native(list));
        if (c.bytes)
            root.writeFile(list, *c.bytes);
        writeIni(c.entries + "\r\n");
        Readini();
        EXPECT_EQ(store().TopVideoTime, c.topVideoTime);
        EXPECT_EQ(exists(list), c.lengthAfter >= 0);
        // Apart from the list created empty, the expected sizes are those of the bytes put in, so
        // a load that cut or padded the file would fail here.
        if (c.lengthAfter >= 0) {
            EXPECT_EQ(QFileInfo(root.native(list)).size(), c.lengthAfter);
        }
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    }
}

TEST_F(ReadiniFiles, SonvelSkipsTheRunningPlaylistWhateverTheFileSays)
{
    store().SonvelEdition = 1;
    writeIni("TimeBasedPlayout=0\r\n");
    root.writeFile("C:\\Keldra3\\PlayList.Ref", rowAt("09:30:05").encode().bytes());
    Readini();
    // The edition overrules the 0 in the file. The list is then skipped, which is why its valid
    // 09:30:05 does not show up in TopVideoTime.
    EXPECT_EQ(store().TimeBasedPlayout, 1);
    EXPECT_EQ(store().TopVideoTime, "");
}

TEST_F(ReadiniFiles, BreakingNewsSkinIsTakenOnlyWhenItExists)
{
    Readini();
    EXPECT_EQ(store().BnewsSWF, "");

    prepare();
    root.writeFile("C:\\Keldra3\\skins\\breakingnews.swf", "FWS");
    Readini();
    // With no entry in the ini, the skin in the data folder is used once its file is there.
    EXPECT_EQ(store().BnewsSWF, "C:\\Keldra3\\skins\\breakingnews.swf");

    prepare();
    // A skin named in the ini is taken as written: D:\own.swf is not on disk, and the skin file
    // from the step before still is, yet the entry wins.
    writeIni("BnewsSWF=D:\\own.swf\r\n");
    Readini();
    EXPECT_EQ(store().BnewsSWF, "D:\\own.swf");
}
