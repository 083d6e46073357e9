/*
 * Feeds small ini files to ApplyItemInstructions and checks what they do to the four logo slots,
 * the scrolls and the file itself. The IC code is read digit by digit, and the LOGO entries name
 * the pictures for the slots it turns on. Results are seen in the recorded player calls, in the
 * marks of PlayoutState and in the controls of LogoSlots. Those marks later keep SetIniLogoNames,
 * EnableLogos and LoadNShowChannelLogoz away from a slot until they are set back to 0.
 */
#include "overlays_fixture.h"

#include "overlays/ani_gif.h"
#include "overlays/item_instructions.h"
#include "overlays/logo_slots.h"
#include "platform/flash_player.h"
#include "platform/swf_writer.h"

#include <QFile>
#include <QLabel>
#include <QTimer>

using namespace overlays_testing;

class ItemInstructionsTest : public OverlayTest {
protected:
    ItemInstructionsTest()
    {
        SettingsStore &s = store();
        s.LogoLeft1 = 10;
        s.LogoTop1 = 20;
        s.LogoLeft2 = 30;
        s.LogoTop2 = 40;
        // An item's logo goes on air at 255, as the expected calls show, so this 99 must not turn
        // up in them.
        s.LogoTrans1 = 99;
        // The hook writes into the same list as the player calls, so one comparison covers both
        // the hiding of the scrolls and its place after the four slots.
        graphics().get<ItemInstructions>().hideScrolls = [this] { calls << "HideScrollsOnly"; };
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::green);
        root.writeFile("C:\\Data\\l1.bmp", {});
        // QImage::save creates no missing folders, so the empty file is written first and then
        // replaced by the picture.
        image.save(root.native("C:\\Data\\l1.bmp"), "BMP");
    }
    ItemInstructions &instructions() { return graphics().get<ItemInstructions>(); }
    static constexpr const char *kFile = "C:\\Cat1\\A.AVI.ini";
};

// Codes full, short and empty, and no file at all: what each slot shows, whether the scrolls
// hide, whether the file stays.
TEST_F(ItemInstructionsTest, TheCodeSwitchesTheSlotsAndScrollsAndAShortCodeDeletesTheFile)
{
    // Slot 1 is layer 41 and slot 4 is layer 44. The picture lands at LogoLeft1 and LogoTop1, 10
    // and 20, after the layer's image sequence is cleared.
    const QStringList slot1Shown
        = { "Pexor1.SetImageSequenceOverlay 41 ", "Pexor1.SetBitmapOverlay 41 10 20 0 255" };
    const QStringList othersHidden = { "Pexor1.SetOverlayAlpha 42 0", "Pexor1.SetOverlayAlpha 43 0",
        "Pexor1.SetOverlayAlpha 44 0" };
    struct Case {
        // Empty contents mean that no file is written at all, so fileKept is false there because
        // there was nothing to keep.
        const char *contents;
        QStringList calls;
        bool applied;
        bool fileKept;
    };
    // Digits 1 to 4 switch slots 1 to 4. A slot that is on without a usable LOGO entry is hidden
    // like one that is off, so 111111 with only LOGO1 still hides layers 42 to 44. The codes 0000
    // and 1 end before the last two digits, so the scrolls are hidden and the file is deleted.
    const Case cases[] = {
        { "[General]\r\nIC=111111\r\nLOGO1=l1.bmp\r\n", slot1Shown + othersHidden, true, true },
        { "[General]\r\nIC=0000\r\nLOGO1=l1.bmp\r\n",
            QStringList { "Pexor1.SetOverlayAlpha 41 0" } + othersHidden
                + QStringList { "HideScrollsOnly" },
            true, false },
        { "[General]\r\nIC=1\r\nLOGO1=l1.bmp\r\n",
            slot1Shown + othersHidden + QStringList { "HideScrollsOnly" }, true, false },
        { "[General]\r\nIC=000011\r\nLOGO1=l1.bmp\r\n",
            QStringList { "Pexor1.SetOverlayAlpha 41 0" } + othersHidden, true, true },
        // A logo outside the data folder counts as none.
        { "[General]\r\nIC=111111\r\nLOGO1=..\\l1.bmp\r\n",
            QStringList { "Pexor1.SetOverlayAlpha 41 0" } + othersHidden, true, true },
        { "[General]\r\nIC=\r\nLOGO1=l1.bmp\r\n", {}, false, true },
        { "", {}, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contents);
        // The marks outlive a call, so without a fresh state the empty code would be checked
        // against the marks of the case before it.
        playout().state = PlayoutState();
        QFile::remove(root.native(kFile));
        if (*c.contents)
            root.writeFile(kFile, c.contents);
        // Started by hand so that the check below can tell whether applying a code stopped the
        // rotation timer.
        graphics().get<LogoSlots>().slot[0].tmrChannelLogo->start();
        calls.clear();
        instructions().ApplyItemInstructions(kFile);
        EXPECT_EQ(calls, c.calls);
        // LogoChangedByItem is indexed by slot number, 1 to 4, while LogoSlots::slot counts from
        // 0.
        for (int slot = 1; slot <= 4; ++slot)
            EXPECT_EQ(playout().state.LogoChangedByItem[size_t(slot)], c.applied ? 1 : 0);
        EXPECT_EQ(playout().state.ScrollsHiddenByItem, c.calls.contains("HideScrollsOnly") ? 1 : 0);
        EXPECT_EQ(graphics().get<LogoSlots>().slot[0].tmrChannelLogo->isActive(), !c.applied);
        EXPECT_EQ(QFile::exists(root.native(kFile)), c.fileKept);
    }
    root.writeFile(kFile, "[General]\r\nIC=0101\r\n");
    instructions().ApplyItemInstructions(kFile);
    EXPECT_EQ(instructions().lblInstrCode->text(), "0101");
    // With no file to read the label is emptied, so the code of the item before does not linger.
    instructions().ApplyItemInstructions("C:\\Data\\none.ini");
    EXPECT_EQ(instructions().lblInstrCode->text(), "");
}

// A Flash or GIF file named for a slot is loaded into that slot's box or GIF control.
TEST_F(ItemInstructionsTest, AFlashOrGifLogoIsLoadedIntoTheSlotsOwnControls)
{
    platform::SwfWriter swf(QSize(40, 20));
    swf.setBackground(Qt::darkBlue);
    root.writeFile("C:\\Data\\l2.swf", swf.bytes(true));
    root.writeFile("C:\\Data\\l3.gif",
        QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=="));
    root.writeFile(kFile, "[General]\r\nIC=011111\r\nLOGO2=l2.swf\r\nLOGO3=l3.gif\r\n");
    instructions().ApplyItemInstructions(kFile);
    LogoSlots &logos = graphics().get<LogoSlots>();
    EXPECT_EQ(logos.slot[1].shockLogo->Movie(), "C:\\Data\\l2.swf");
    EXPECT_TRUE(logos.slot[1].tmrLogoswf->isActive());
    EXPECT_EQ(logos.slot[2].AniGIF1->fileName(), "C:\\Data\\l3.gif");
    // Slot 2 is index 1 and layer 42, and 30 and 40 are its LogoLeft2 and LogoTop2.
    EXPECT_TRUE(calls.contains("Pexor1.SetBitmapOverlay 42 30 40 0 255"));
    EXPECT_EQ(Pexor1.laid.count(43), 1u);
}

// The logo refresh that follows an item's first frame leaves the slots its file set: the
// station's own logos come back only when the next item undoes the marks.
TEST_F(ItemInstructionsTest, TheFirstFrameRefreshLeavesTheSlotsTheItemSet)
{
    SettingsStore &s = store();
    QImage station(8, 6, QImage::Format_RGB32);
    station.fill(Qt::red);
    root.writeFile("C:\\Data\\station.bmp", {});
    station.save(root.native("C:\\Data\\station.bmp"), "BMP");
    s.ShowLogo1 = s.ShowLogo2 = 1;
    s.LogoName1 = s.LogoName2 = "station.bmp";
    s.LogoHide1ForBreaks = s.LogoHide2ForBreaks = 1;
    LogoSlots &logos = graphics().get<LogoSlots>();
    logos.SetIniLogoNames();
    logos.EnableLogos();
    // Digit 1 puts the green picture in slot 1 and digit 2 switches slot 2 off, so the refresh
    // below meets both a replaced and a hidden slot.
    root.writeFile(kFile, "[General]\r\nIC=101111\r\nLOGO1=l1.bmp\r\n");
    instructions().ApplyItemInstructions(kFile);
    ASSERT_EQ(Pexor1.laid[41].picture.pixel(0, 0), QColor(Qt::green).rgb());
    ASSERT_EQ(Pexor1.laid[42].alpha, 0);

    calls.clear();
    logos.SetIniLogoNames();
    logos.EnableLogos();
    for (int n = 1; n <= 4; ++n)
        logos.LoadNShowChannelLogoz(n);
    // The spaces around the number match it as a whole argument, so 41 is not found inside a
    // longer number.
    for (const QString &call : calls)
        for (const char *layer : { " 41 ", " 42 " })
            EXPECT_FALSE(call.contains(QLatin1String(layer))) << call.toStdString();

    // The next item's undo clears the marks and reloads the station's logos.
    for (int n = 1; n <= 4; ++n)
        playout().state.LogoChangedByItem[size_t(n)] = 0;
    logos.LoadNShowChannelLogoz(1);
    EXPECT_EQ(Pexor1.laid[41].picture.pixel(0, 0), QColor(Qt::red).rgb());
}
