/*
 * Pins down how a product name decides the program's behaviour. selectEdition turns the name into
 * a row or null, and that pointer is handed on to the functions that yield flags, data folder, ini
 * file, caption, media filter and resolution rule. The rule leads to a resolution and its
 * geometry, tested first with plain arguments and then through Resolution.ini. Tests that read an
 * ini file make a fresh TestRoot and MessageCapture for each case, so neither files nor messages
 * carry over.
 */
#include "core/edition.h"

#include "core/store.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using EV = EditionValues;

// One product name with what each lookup must return for it. Names without a row use the same
// fields, because the lookups take a null row as well.
struct EditionCase {
    const char *product;
    // Flags expected to read 1; those of kEveryFlag not named here must read 0. An empty list also
    // means that no row may be found for the name.
    std::vector<EditionFlag> flags;
    int16_t offScreenOutput;
    const char *dataFolder; // with drive "E"
    const char *iniFileName;
    const char *softwareName;
    ResolutionRule rule;
    const char *caption;    // version "3.2411.18", display screen 2
    bool audioMedia;
};

// The flags checked for both values. One left out here would go unnoticed when it is set for the
// wrong product, since the loop below walks this list and not the case's own.
const std::vector<EditionFlag> kEveryFlag = {
    &EV::VistrelEdition,    &EV::Vistrel2Edition, &EV::PyrrellEdition, &EV::TessivoEdition,
    &EV::LumivoEdition,     &EV::LumivoPlusEdition, &EV::NumbreloEdition, &EV::QuillorEdition,
    &EV::QuillorProEdition, &EV::FennickEdition,  &EV::RivulenEdition, &EV::KeldraEdition,
    &EV::ParvelEdition,     &EV::SonvelEdition,
};

const QString kScreen = QStringLiteral("    Display Screen : 2");

} // namespace

TEST(Edition, EveryProductName)
{
    using RR = ResolutionRule;
    // A row's values do not follow from its name: Lumivo4 and Lumivo5 share one folder, Rivulen2
    // stays on drive C although E is passed, Fennick3 has an empty software name, and Vistrel2 and
    // Lumivo5P set two flags each. The last two names differ from Keldra3 only in case and by a
    // trailing blank, so the match has to be exact.
    const std::vector<EditionCase> cases = {
        {"Vistrel3", {&EV::VistrelEdition}, 1, "E:\\VISTREL3", "vstz.ini", "Vistrel", RR::Fixed720,
         "Vistrel Ver 3.2411.18", false},
        {"Vistrel2", {&EV::VistrelEdition, &EV::Vistrel2Edition}, 1, "E:\\VISTREL2", "vstz.ini",
         "Vistrel", RR::Fixed720, "Vistrel Ver 3.2411.18", false},
        {"Pyrrell3", {&EV::PyrrellEdition}, 0, "E:\\Pyrrell3", "pyrel.ini", "Pyrrell", RR::Standard,
         "Pyrrell Ver 3.2411.18    Display Screen : 2", false},
        {"Tessivo2018", {&EV::TessivoEdition}, 0, "E:\\Tessivo", "sports.ini", "Tessivo",
         RR::Standard, "Tessivo Ver 3.2411.18    Display Screen : 2", false},
        {"Lumivo5", {&EV::LumivoEdition}, 0, "E:\\LVO5", "lvo.ini", "Lumivo 5", RR::UpTo1024,
         "Lumivo Ver 3.2411.18    Display Screen : 2", false},
        {"Numbrelo", {&EV::NumbreloEdition}, 0, "E:\\Numbrel5", "numbrel.ini", "Numbrelo 5",
         RR::UpTo1024, "Numbrelo Ver 3.2411.18", false},
        {"Lumivo5P", {&EV::LumivoEdition, &EV::LumivoPlusEdition}, 0, "E:\\LVO5", "lvo.ini",
         "Lumivo 5", RR::UpTo1024, "Lumivo Plus Ver 3.2411.18", false},
        {"Lumivo4", {&EV::LumivoEdition}, 0, "E:\\LVO5", "lvo.ini", "Lumivo 5", RR::UpTo1024,
         "Lumivo Ver 3.2411.18    Display Screen : 2", false},
        {"Quillor3", {&EV::QuillorEdition}, 0, "E:\\Quillor3", "qlvr.ini", "Quillor 3",
         RR::UpTo1024, "Quillor Ver 3.2411.18    Display Screen : 2", false},
        {"Fennick3", {&EV::FennickEdition}, 0, "E:\\zelt3", "Zelt3.ini", "", RR::Standard,
         "Lumivo Ver 3.2411.18    Display Screen : 2", false},
        {"QuillorPro", {&EV::QuillorProEdition}, 0, "E:\\QuillorPro", "qlvr.ini", "Quillor Pro",
         RR::HighDefinition, "Quillor Pro Ver 3.2411.18    Display Screen : 2", false},
        {"Rivulen2", {&EV::RivulenEdition}, 0, "C:\\Kelvane", "tzvo.ini", "Rivulen 2",
         RR::Standard, "Rivulen Ver 3.2411.18    Display Screen : 2", false},
        {"Keldra3", {&EV::KeldraEdition}, 0, "E:\\Keldra3", "keldra.ini", "Keldra 3",
         RR::HighDefinition, "Keldra Ver 3.2411.18    Display Screen : 2", false},
        {"Parvel5", {&EV::ParvelEdition}, 0, "E:\\Parvel5", "pvrz.ini", "Parvel 5", RR::Standard,
         "Parvel Ver 3.2411.18    Display Screen : 2", false},
        {"Sonvel2", {&EV::SonvelEdition}, 0, "E:\\Sonvel2", "snvq.ini", "Sonvel 2", RR::Standard,
         "Sonvel  Ver 3.2411.18", true},
        // No row: every flag 0, no folder, the first caption.
        {"Kelvane", {}, 0, "", "", "", RR::Standard,
         "Lumivo Ver 3.2411.18    Display Screen : 2", false},
        {"keldra3", {}, 0, "", "", "", RR::Standard,
         "Lumivo Ver 3.2411.18    Display Screen : 2", false},
        {"Keldra3 ", {}, 0, "", "", "", RR::Standard,
         "Lumivo Ver 3.2411.18    Display Screen : 2", false},
    };
    // Fifteen of the cases have a row, one for each row of the table, so a row added without a
    // case stops the test here.
    ASSERT_EQ(editionTable().size(), 15u);
    for (const EditionCase &c : cases) {
        SCOPED_TRACE(c.product);
        const EditionRow *row = selectEdition(QString::fromLatin1(c.product));
        EXPECT_EQ(row != nullptr, !c.flags.empty());
        EditionValues values;
        values.VistrelEdition = 1; // a stale flag is cleared
        // The row is null for the last three cases, and the flags must be written even then: for
        // Kelvane the 1 put into VistrelEdition has to come back as 0.
        applyEditionFlags(row, values);
        for (EditionFlag flag : kEveryFlag) {
            const bool set = std::find(c.flags.begin(), c.flags.end(), flag) != c.flags.end();
            EXPECT_EQ(values.*flag, set ? 1 : 0);
        }
        EXPECT_EQ(values.OffScreenOutput, c.offScreenOutput);
        EXPECT_EQ(dataFolderFor(row, "E"), QString::fromLatin1(c.dataFolder));
        EXPECT_EQ(iniFileNameFor(row), QString::fromLatin1(c.iniFileName));
        EXPECT_EQ(softwareNameFor(row), QString::fromLatin1(c.softwareName));
        EXPECT_EQ(resolutionRuleOf(row), c.rule);
        // Display screen 2 is passed for each case, yet it shows up only in some captions: Keldra3
        // ends in it, Sonvel2 stops after the version.
        EXPECT_EQ(captionFor(row, "3.2411.18", 2), QString::fromLatin1(c.caption));
        EXPECT_EQ(mediaFilterFor(row), c.audioMedia
                                           ? QString("*.WAV;*.MP3")
                                           : QString("*.DAT;*.MPG;*.AVI;*.VOB;*.ASF;*.WMV;*.MKV;"
                                                     "*.M2P;*.TS;*.MP4;*.FLV;*.M2TS;*.MT2S;"
                                                     "*.MPEG;*.MOV;*.MTS"));
    }
}

// A default comes about in two ways. No value, or a size above the rule's limit, gives it
// silently; a number that is no output size gives it with fellBack set. For UpTo1024, 1920 becomes
// 720 without the mark and 640 becomes 720 with it. Fixed720 gives 720 whatever the value, so even
// 999 is silent.
TEST(Edition, ResolutionChoice)
{
    using RR = ResolutionRule;
    struct Case {
        RR rule;
        // A double, so that 1e30 can reach the function; the value has to be checked before it is
        // narrowed to the 16 bits of the result.
        double value;
        int16_t chosen;
        bool fellBack;
    };
    const Case cases[] = {
        {RR::Standard, 0, 720, false},        {RR::HighDefinition, 0, 1280, false},
        {RR::Standard, 1920, 1920, false},    {RR::HighDefinition, 800, 800, false},
        {RR::UpTo1024, 1920, 720, false},     {RR::UpTo1024, 1280, 720, false},
        {RR::UpTo1024, 1024, 1024, false},    {RR::Fixed720, 1024, 720, false},
        {RR::Fixed720, 0, 720, false},        {RR::Fixed720, 999, 720, false},
        // Values the output has no size for.
        {RR::Standard, 1000, 720, true},      {RR::HighDefinition, -720, 1280, true},
        {RR::UpTo1024, 640, 720, true},       {RR::Standard, 1e30, 720, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.rule) << " " << c.value);
        const ResolutionChoice choice = chooseResolution(c.rule, c.value);
        EXPECT_EQ(choice.resolution, c.chosen);
        EXPECT_EQ(choice.fellBack, c.fellBack);
    }
}

// The scale is the output size over 800 by 600: 1280 by 720 gives 1280 / 800 = 1.6 and 720 / 600 =
// 1.2. The frame stays 720 by 576 except under HighDefinition, where it equals the output at 720,
// 1280 and 1920.
TEST(Edition, GeometryPerResolution)
{
    using RR = ResolutionRule;
    struct Case {
        int16_t resolution;
        RR rule;
        double scaleX, scaleY;
        int32_t outWidth, outHeight;
        // No value means that there is no frame for this size, as for HighDefinition at 800 and
        // 1024. nullopt equals only nullopt, so a frame of 0 would fail.
        std::optional<double> frameWidth, frameHeight;
    };
    const Case cases[] = {
        {720, RR::Standard, 0.9, 0.96, 720, 576, 720, 576},
        {800, RR::Standard, 1.0, 1.0, 800, 600, 720, 576},
        {1024, RR::UpTo1024, 1.28, 1.28, 1024, 768, 720, 576},
        {1280, RR::Standard, 1.6, 1.2, 1280, 720, 720, 576},
        {1920, RR::Standard, 2.4, 1.8, 1920, 1080, 720, 576},
        {720, RR::HighDefinition, 0.9, 0.96, 720, 576, 720, 576},
        {800, RR::HighDefinition, 1.0, 1.0, 800, 600, std::nullopt, std::nullopt},
        {1024, RR::HighDefinition, 1.28, 1.28, 1024, 768, std::nullopt, std::nullopt},
        {1280, RR::HighDefinition, 1.6, 1.2, 1280, 720, 1280, 720},
        {1920, RR::HighDefinition, 2.4, 1.8, 1920, 1080, 1920, 1080},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.resolution << " " << int(c.rule));
        const Geometry g = geometryFor(c.resolution, c.rule);
        EXPECT_DOUBLE_EQ(g.ScaleX, c.scaleX);
        EXPECT_DOUBLE_EQ(g.ScaleY, c.scaleY);
        EXPECT_EQ(g.OutWidth, c.outWidth);
        EXPECT_EQ(g.OutHeight, c.outHeight);
        EXPECT_EQ(g.FrameWidth, c.frameWidth);
        EXPECT_EQ(g.FrameHeight, c.frameHeight);
    }
}

TEST(Edition, ResolutionFile)
{
    struct Case {
        const char *product;
        std::optional<QByteArray> file; // nullopt: no Resolution.ini
        int16_t resolution;
        int32_t outWidth, outHeight;
        // 0 where the geometry has no frame, as for Keldra3 at 800.
        double frameWidth, frameHeight;
        // Whether exactly one message is expected. It goes with a number that is no output size,
        // not with a size the edition refuses.
        bool message;
    };
    // The text high counts as no value and gives the default silently, while 1E30 is read as a
    // number and so falls back with a message. Case in the section name and blanks around key and
    // value make no difference.
    const Case cases[] = {
        {"Keldra3", std::nullopt, 1280, 1280, 720, 1280, 720, false},
        {"Parvel5", std::nullopt, 720, 720, 576, 720, 576, false},
        {"Keldra3", QByteArray("[General]\r\nResolution=\r\n"), 1280, 1280, 720, 1280, 720, false},
        {"Keldra3", QByteArray("[General]\r\nResolution=800\r\n"), 800, 800, 600, 0, 0, false},
        {"Lumivo5", QByteArray("[General]\r\nResolution=1920\r\n"), 720, 720, 576, 720, 576, false},
        {"Vistrel3", QByteArray("[General]\r\nResolution=1024\r\n"), 720, 720, 576, 720, 576, false},
        {"Parvel5", QByteArray("[general]\r\n resolution = 1024 \r\n"), 1024, 1024, 768, 720, 576, false},
        // Only the first four characters count.
        {"Parvel5", QByteArray("[General]\r\nResolution=19201\r\n"), 1920, 1920, 1080, 720, 576, false},
        {"Parvel5", QByteArray("[General]\r\nResolution=high\r\n"), 720, 720, 576, 720, 576, false},
        {"Parvel5", QByteArray("[General]\r\nResolution=1000\r\n"), 720, 720, 576, 720, 576, true},
        {"QuillorPro", QByteArray("[General]\r\nResolution=1E30\r\n"), 1280, 1280, 720, 1280, 720, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.product << " " << c.file.value_or("(none)").constData());
        testing_support::TestRoot root;
        testing_support::MessageCapture messages;
        if (c.file)
            root.writeFile("C:\\Kelvane\\Resolution.ini", *c.file);
        EditionValues values;
        applyOutputGeometry(selectEdition(c.product), values);
        EXPECT_EQ(values.IniPath, "C:\\Kelvane\\Resolution.ini");
        EXPECT_EQ(values.Resolution, c.resolution);
        EXPECT_EQ(values.OutWidth, c.outWidth);
        EXPECT_EQ(values.OutHeight, c.outHeight);
        EXPECT_EQ(values.FrameWidth, c.frameWidth);
        EXPECT_EQ(values.FrameHeight, c.frameHeight);
        EXPECT_EQ(messages.texts().size(), c.message ? 1 : 0) << messages.texts().join('\n').toStdString();
    }
}

TEST(Edition, DriveFile)
{
    const QString defaultMessage =
        QStringLiteral("Default drive Set to C:\\... Change it in Settings if needed...");
    struct Case {
        std::optional<QByteArray> file;
        const char *drive;
        bool message;
    };
    // Blanks and quotes around the letter are dropped, as are zero bytes after it, and the letter
    // keeps its case. The byte \xc9 is a letter in Latin-1 but still falls back to C. The case
    // with zero bytes passes its length, 33, because the text would otherwise end at the first
    // zero.
    const Case cases[] = {
        {std::nullopt, "C", true},
        {QByteArray(""), "C", true},
        {QByteArray("[General]\r\nNetworkDrivename=\r\n"), "C", true},
        {QByteArray("[General]\r\nNetworkDrivename=   \r\n"), "C", true},
        {QByteArray("[General]\r\nOtherKey=E\r\n"), "C", true},
        {QByteArray("[General]\r\nNetworkDrivename=E\r\n"), "E", false},
        {QByteArray("[GENERAL]\r\nnetworkdrivename = \"E\" \r\n"), "E", false},
        {QByteArray("[General]\r\nNetworkDrivename=e\r\n"), "e", false},
        {QByteArray("[General]\r\nNetworkDrivename=E\0\0\r\n", 33), "E", false},
        // Only a drive letter is a drive: anything else would make the data folder elsewhere.
        {QByteArray("[General]\r\nNetworkDrivename=/some/dir\r\n"), "C", true},
        {QByteArray("[General]\r\nNetworkDrivename=E:\r\n"), "C", true},
        {QByteArray("[General]\r\nNetworkDrivename=E:\\\r\n"), "C", true},
        {QByteArray("[General]\r\nNetworkDrivename=EF\r\n"), "C", true},
        {QByteArray("[General]\r\nNetworkDrivename=\\\\server\\share\r\n"), "C", true},
        {QByteArray("[General]\r\nNetworkDrivename=1\r\n"), "C", true},
        {QByteArray("[General]\r\nNetworkDrivename=\xc9\r\n"), "C", true},
        {QByteArray("[General]\r\nNetworkDrivename=E F\r\n"), "C", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.value_or("(none)").constData());
        testing_support::TestRoot root;
        testing_support::MessageCapture messages;
        if (c.file)
            root.writeFile("C:\\Kelvane\\drive.ini", *c.file);
        EXPECT_EQ(readDataDrive(), c.drive);
        EXPECT_EQ(messages.texts(), c.message ? QStringList{defaultMessage} : QStringList{});
    }
}

// Each dotted part is read as a number, which drops the zeros in 0018, and missing parts become 0,
// so 0.1 gives 0.1.0.
TEST(Edition, VersionText)
{
    const std::pair<const char *, const char *> cases[] = {
        {"3.2411.0018", "3.2411.18"}, {"0.1", "0.1.0"}, {"2.0.7", "2.0.7"}, {"", "0.0.0"},
    };
    for (const auto &[block, text] : cases)
        EXPECT_EQ(versionText(block), text) << block;
}
