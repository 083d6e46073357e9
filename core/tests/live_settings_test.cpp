/*
 * Checks how ReadLiveInputs fills the live input values of the global store from the edition's
 * settings file. Each case resets the store, picks an edition, writes a small file below the test
 * root, runs the loader and reads the values back through the store. The edition decides how many
 * inputs are loaded: the plain one reads input 1 only, the two Quillor editions read the further
 * inputs as well. A value that does not fit its type ends the load with a message, which the
 * message capture records.
 */
#include "core/live_settings.h"

#include "core/store.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kEditionFile = QStringLiteral("C:\\QuillorPro\\qlvr.ini");

enum class Edition { Other, Quillor, QuillorPro };

// Every test changes the global store, so it is reset after each one. The settings file lives
// under the test root, and its Windows path is the one held in IniPath.
class LiveSettings : public ::testing::Test {
protected:
    void TearDown() override { resetStore(); }

    // Sets at most one edition flag; Other leaves both at 0. IniPath has to be set again after the
    // reset, before the loader runs.
    static void freshStore(Edition edition)
    {
        resetStore();
        store().QuillorEdition = edition == Edition::Quillor ? 1 : 0;
        store().QuillorProEdition = edition == Edition::QuillorPro ? 1 : 0;
        store().IniPath = kEditionFile;
    }

    void writeEditionFile(const QStringList &lines) const
    {
        // The keys go below a General heading with Windows line ends, as Latin-1 bytes.
        root.writeFile(kEditionFile, ("[General]\r\n" + lines.join("\r\n") + "\r\n").toLatin1());
    }

    testing_support::TestRoot root;
    testing_support::MessageCapture messages;
};

} // namespace

TEST_F(LiveSettings, DefaultsByEdition)
{
    for (Edition edition : {Edition::Other, Edition::Quillor, Edition::QuillorPro}) {
        SCOPED_TRACE(int(edition));
        freshStore(edition);
        // The file exists but holds none of the keys checked here, so the values below are the
        // defaults.
        writeEditionFile({"SCROLLTOP=450"});
        ReadLiveInputs();
        const LiveInputValues &v = store();
        EXPECT_EQ(v.FriendlyName1, "INPUT 1");
        EXPECT_EQ(v.InHeight, 576);
        EXPECT_EQ(v.InWidth, 720);
        EXPECT_EQ(v.InInterlace, 1);
        EXPECT_EQ(v.ChromaColor[1], "0");
        // Input 1 defaults to a tolerance of 0, while inputs 2 to 4 default to 1.
        EXPECT_EQ(v.ChromaTolerance[1], 0);
        EXPECT_EQ(v.InCardNo, 0);
        EXPECT_TRUE(v.MontageBG.isEmpty());
        EXPECT_TRUE(v.ChromaImage[1].isEmpty());
        // No stream is configured: nothing stands in for the addresses.
        for (const QString &address : {v.IPAddress1, v.IPAddress2, v.IPAddress4, v.YTAddress1,
                                       v.YTAddress3})
            EXPECT_TRUE(address.isEmpty());
        EXPECT_EQ(v.UseIPLive, 0);

        // In the plain edition the further inputs are not loaded at all, so they keep the empty
        // text and zeros of a reset store instead of getting defaults.
        const bool more = edition != Edition::Other;
        EXPECT_EQ(v.FriendlyName2, more ? "INPUT 2" : "");
        EXPECT_EQ(v.FriendlyName4, more ? "INPUT 4" : "");
        EXPECT_EQ(v.InHeight3, more ? 576 : 0);
        EXPECT_EQ(v.InWidth4, more ? 720 : 0);
        EXPECT_EQ(v.InInterlace2, more ? 1 : 0);
        EXPECT_EQ(v.ChromaTolerance[2], more ? 1 : 0);
        EXPECT_EQ(v.ChromaTolerance[4], more ? 1 : 0);
        EXPECT_EQ(v.ChromaColor[3], more ? "0" : "");
        EXPECT_EQ(v.InCardNo4, 0);
        EXPECT_EQ(store().IniPath, kEditionFile);
    }
    EXPECT_TRUE(messages.all().isEmpty());
}

// Each line is loaded alone into a fresh store, so a result depends on that one key. For sizes,
// interlace and the tolerances of the further inputs a 0 in the file counts as not set and gives
// the default: InHeight4=0 becomes 576. ChromaTolerance1=0 stays 0 because its default is 0.
TEST_F(LiveSettings, ReadsEachKeyByItsRules)
{
    struct NumberCase {
        const char *line;
        std::function<double(const LiveInputValues &)> value;
        double expected;
    };
    const NumberCase numbers[] = {
        {"InInterlace=0", [](const LiveInputValues &v) { return v.InInterlace; }, 1},
        {"InInterlace=2", [](const LiveInputValues &v) { return v.InInterlace; }, 2},
        {"ChromaTolerance1=0", [](const LiveInputValues &v) { return v.ChromaTolerance[1]; }, 0},
        {"ChromaTolerance2=0", [](const LiveInputValues &v) { return v.ChromaTolerance[2]; }, 1},
        {"ChromaTolerance3=40", [](const LiveInputValues &v) { return v.ChromaTolerance[3]; }, 40},
        {"AudioCardNo=100", [](const LiveInputValues &v) { return v.AudioCardNo; }, 100},
        {"InCardNo=2.5", [](const LiveInputValues &v) { return v.InCardNo; }, 2},
        {"InWidth=1920", [](const LiveInputValues &v) { return v.InWidth; }, 1920},
        {"InHeight4=0", [](const LiveInputValues &v) { return v.InHeight4; }, 576},
        {"InputNo3=2", [](const LiveInputValues &v) { return v.InputNo3; }, 2},
        {"UseIPLive3=1", [](const LiveInputValues &v) { return v.UseIPLive3; }, 1},
    };
    for (const NumberCase &c : numbers) {
        SCOPED_TRACE(c.line);
        freshStore(Edition::QuillorPro);
        writeEditionFile({c.line});
        ReadLiveInputs();
        EXPECT_EQ(c.value(store()), c.expected);
    }

    struct TextCase {
        QString line;
        std::function<QString(const LiveInputValues &)> value;
        QString expected;
    };
    // ChromaColor1 goes through a number and back, which puts a space before values that are not
    // negative and turns red into 0. The colour of input 2 is kept as text, so red stays red. Long
    // text is cut without a message: 3000 characters to 2499 for an address, 200 to 149 for a
    // name.
    const TextCase texts[] = {
        {"ChromaColor1=65280", [](const LiveInputValues &v) { return v.ChromaColor[1]; }, " 65280"},
        {"ChromaColor1=red", [](const LiveInputValues &v) { return v.ChromaColor[1]; }, " 0"},
        {"ChromaColor1=-5", [](const LiveInputValues &v) { return v.ChromaColor[1]; }, "-5"},
        {"ChromaColor2=65280", [](const LiveInputValues &v) { return v.ChromaColor[2]; }, "65280"},
        {"ChromaColor2=red", [](const LiveInputValues &v) { return v.ChromaColor[2]; }, "red"},
        {"FriendlyName1=Studio Cam", [](const LiveInputValues &v) { return v.FriendlyName1; },
         "Studio Cam"},
        {"ChromaImage4=C:\\Back\\sky.jpg", [](const LiveInputValues &v) { return v.ChromaImage[4]; },
         "C:\\Back\\sky.jpg"},
        {"IPAddress2=" + QString(3000, 'a'), [](const LiveInputValues &v) { return v.IPAddress2; },
         QString(2499, 'a')},
        {"FriendlyName3=" + QString(200, 'n'),
         [](const LiveInputValues &v) { return v.FriendlyName3; }, QString(149, 'n')},
    };
    for (const TextCase &c : texts) {
        SCOPED_TRACE(c.line.left(40).toStdString());
        freshStore(Edition::QuillorPro);
        writeEditionFile({c.line});
        ReadLiveInputs();
        EXPECT_EQ(c.value(store()), c.expected);
    }
    EXPECT_TRUE(messages.all().isEmpty());
}

// The plain edition reads the stream keys of input 1. The keys of input 2 are in the same file but
// are passed over, leaving its address empty and its numbers 0.
TEST_F(LiveSettings, StreamKeysOfInput1InEveryEdition)
{
    freshStore(Edition::Other);
    writeEditionFile({"IPAddress1=rtmp://127.0.0.1/live", "YTAddress1=http://127.0.0.1/s.m3u8",
                      "UseIPLive=1", "IPAddress2=rtmp://127.0.0.1/two", "UseIPLive2=1",
                      "InCardNo2=3"});
    ReadLiveInputs();
    const LiveInputValues &v = store();
    EXPECT_EQ(v.IPAddress1, "rtmp://127.0.0.1/live");
    EXPECT_EQ(v.YTAddress1, "http://127.0.0.1/s.m3u8");
    EXPECT_EQ(v.UseIPLive, 1);
    EXPECT_TRUE(v.IPAddress2.isEmpty());
    EXPECT_EQ(v.UseIPLive2, 0);
    EXPECT_EQ(v.InCardNo2, 0);
}

// A number outside its type stops the load at that key: it and every later key keep what they
// held, without their defaults.
TEST_F(LiveSettings, OutOfRangeStopsAtTheKey)
{
    struct Case {
        Edition edition;
        const char *bad;
        std::function<void(const LiveInputValues &)> check;
    };
    // The loader's own order decides what counts as later, not the order of the lines. InputNo=1
    // stands before the bad InCardNo in the file, yet InputNo keeps its 9, because the loader
    // reaches InCardNo first.
    const Case cases[] = {
        {Edition::QuillorPro, "UseIPLive=300",
         [](const LiveInputValues &v) {
             // The addresses are read before the UseIPLive keys, so this one has already arrived
             // when 300 stops the load.
             EXPECT_EQ(v.IPAddress4, "rtmp://127.0.0.1/four");
             EXPECT_EQ(v.UseIPLive, 9);
             EXPECT_EQ(v.UseIPLive2, 9);
             EXPECT_EQ(v.UseIPLive4, 9);
         }},
        {Edition::Other, "UseIPLive=-1",
         [](const LiveInputValues &v) {
             EXPECT_EQ(v.InHeight, 576);
             EXPECT_EQ(v.UseIPLive, 9);
         }},
        {Edition::Quillor, "InCardNo=40000",
         [](const LiveInputValues &v) {
             EXPECT_EQ(v.FriendlyName1, "Cam");
             EXPECT_EQ(v.InCardNo, 9);
             EXPECT_EQ(v.InputNo, 9);
             // Not the default of 576: the load stopped before it got here, so the reset store's 0
             // remains.
             EXPECT_EQ(v.InHeight, 0);
             EXPECT_TRUE(v.FriendlyName2.isEmpty());
             EXPECT_TRUE(v.IPAddress4.isEmpty());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bad);
        freshStore(c.edition);
        messages.clear();
        LiveInputValues &v = store();
        // 9 is neither a default nor a value in the file, so finding it afterwards proves that the
        // loader did not write the field.
        v.InCardNo = v.InputNo = 9;
        v.UseIPLive = v.UseIPLive2 = v.UseIPLive4 = 9;
        writeEditionFile({"FriendlyName1=Cam", "InputNo=1", "IPAddress4=rtmp://127.0.0.1/four",
                          c.bad, "UseIPLive2=1"});
        ReadLiveInputs();
        c.check(store());
        EXPECT_EQ(messages.texts(),
                  QStringList{"Error when Loading Capture Device Details RTVC 6"});
        EXPECT_EQ(store().IniPath, kEditionFile);
    }
}
