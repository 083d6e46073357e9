/*
 * Drives the four channel logo slots through each kind of file, rotation, breaks, errors and the
 * scroll advertisement's GIF. Names and switches go into the settings store, SetIniLogoNames takes
 * them over, and EnableLogos or LoadNShowChannelLogoz then puts the files on air through
 * OverlayLogo. The tests call the timer handlers and ticks themselves, so no test waits for real
 * time. What reached the air is read from the recorded calls and from the pictures in Pexor1.laid,
 * where slots 1 to 4 are layers 41 to 44.
 */
#include "gif_file.h"
#include "overlays_fixture.h"

#include "overlays/ani_gif.h"
#include "overlays/logo_slots.h"
#include "overlays/watermark.h"
#include "platform/flash_player.h"
#include "platform/swf_writer.h"
#include "playlist/file_list_box.h"

#include <QLabel>
#include <QTimer>

using namespace overlays_testing;

namespace {

// The top byte is ff because QImage::pixel gives opaque pixels a full alpha, and the comparisons
// cover all 32 bits.
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;

} // namespace

class LogoSlotsTest : public OverlayTest {
protected:
    LogoSlotsTest()
    {
        SettingsStore &s = store();
        s.LogoLeft1 = 10;
        s.LogoTop1 = 20;
        s.LogoTrans1 = 200;
        s.LogoHT1 = 30;
        s.LogoWD1 = 40;
        // The four slots are switched on but have no names yet, so a test decides what is shown by
        // filling in LogoName or a rotation folder.
        s.ShowLogo1 = s.ShowLogo2 = s.ShowLogo3 = s.ShowLogo4 = 1;
    }
    LogoSlots &logos() { return graphics().get<LogoSlots>(); }
    // The data is BMP whatever the extension says, so a .jpg or .jpeg made here tests how the name
    // is treated, not how the picture is decoded. A failed ASSERT leaves only this helper; the
    // test that called it goes on.
    void still(const QString &storedPath, QRgb colour = kRed)
    {
        root.writeFile(storedPath, {});
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(root.native(storedPath), "BMP"));
    }
    // Two frames, red then blue, the second with a transparent corner.
    void twoFrameGif(const QString &storedPath)
    {
        // The list holds one palette index per pixel. The frame is all blue, index 1, except pixel
        // (0, 0), which gets index 3, the entry made transparent in the file.
        QList<uint8_t> second = gif_file::solid(4, 4, 1);
        second[0] = 3;
        root.writeFile(storedPath,
            gif_file::make(4, 4, { kRed, kBlue, 0xff00ff00, 0xffffffff },
                { gif_file::solid(4, 4, 0), second }, 10, 3));
    }
    void movie(const QString &storedPath)
    {
        platform::SwfWriter swf(QSize(50, 20));
        swf.setBackground(Qt::darkBlue);
        root.writeFile(storedPath, swf.bytes(true));
    }
    // Takes the slot number as the settings count it, from 1, and turns it into the array index,
    // which starts at 0.
    QString onSlot(int n) { return logos().slot[size_t(n - 1)].CurrentLogoFile; }
    // The first argument is the slot number and the second the number of seconds to play, so
    // tick(2) is one second for slot 2, not two seconds.
    void tick(int n, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            logos().tmrChannelLogo_Timer(n);
    }
};

// What one file puts on slot 1's layer, by its type and the edition.
TEST_F(LogoSlotsTest, OverlayLogoHandsEachKindOfFileAsItsKindGoesOnAir)
{
    still("C:\\Data\\a.bmp");
    still("C:\\Data\\b.jpeg");
    movie("C:\\Data\\c.swf");
    twoFrameGif("C:\\Data\\d.gif");
    root.writeFile("C:\\Data\\one.gif",
        gif_file::make(2, 2, { kRed, kBlue, kRed, kRed }, { gif_file::solid(2, 2, 1) }));
    struct Case {
        const char *file;
        int16_t keldra;
        QStringList calls;
        bool copying;
    };
    // A numbered PNG or TGA becomes a pattern for its whole folder and keeps the case of its
    // extension, so f001.TGA gives *.TGA. The .jpeg puts nothing on air. The .avi goes out only
    // with KeldraEdition at 1, and then with 255 instead of the 200 passed in. Only the Flash
    // movie starts the copying timer.
    const Case cases[] = {
        { "", 0, { "Pexor1.SetOverlayAlpha 41 0" }, false },
        { "C:\\Data\\a.bmp", 0,
            { "Pexor1.SetImageSequenceOverlay 41 ", "Pexor1.SetBitmapOverlay 41 10 20 0 200" },
            false },
        { "C:\\Data\\b.jpeg", 0, {}, false },
        { "C:\\Data\\c.swf", 0,
            { "Pexor1.SetImageSequenceOverlay 41 ", "Pexor1.SetBitmapOverlay 41 10 20 0 200" },
            true },
        // The current frame at once, though the GIF has several: clearing emptied the layer.
        { "C:\\Data\\d.gif", 0,
            { "Pexor1.SetImageSequenceOverlay 41 ",
                "Pexor1.SetBitmapOverlay 41 10 20 1048592 200" },
            false },
        { "C:\\Data\\one.gif", 0,
            { "Pexor1.SetImageSequenceOverlay 41 ",
                "Pexor1.SetBitmapOverlay 41 10 20 1048592 200" },
            false },
        { "D:\\Seq\\f001.png", 0, { "Pexor1.SetImageSequenceOverlay 41 D:\\Seq\\*.png" }, false },
        { "D:\\Seq\\f001.TGA", 0, { "Pexor1.SetImageSequenceOverlay 41 D:\\Seq\\*.TGA" }, false },
        { "C:\\Data\\v.avi", 0, {}, false },
        { "C:\\Data\\v.avi", 1, { "Pexor1.SetVideoOverlay 41 C:\\Data\\v.avi 10 20 -2 255 1" },
            false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        store().KeldraEdition = c.keldra;
        const QString file = QString::fromLatin1(c.file);
        if (file.endsWith(QLatin1String("gif"))) {
            // OverlayLogo lays the control's current frame, so the GIF has to be loaded before the
            // hand-over.
            ASSERT_EQ(logos().slot[0].AniGIF1->load(file), AniGif::Load::Ok);
        }
        // The Flash case leaves this timer running, so it is stopped here to make the check after
        // the call speak for the present file only.
        logos().slot[0].tmrLogoswf->stop();
        calls.clear();
        logos().OverlayLogo(0, file, 10, 20, 30, 40, 0, 0, 200);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(logos().slot[0].tmrLogoswf->isActive(), c.copying);
    }
}

TEST_F(LogoSlotsTest, ASmoothHandOverFadesInStepsOfFiveAndANewHandOverEndsIt)
{
    still("C:\\Data\\a.bmp");
    // The 1 before the last argument asks for the fade and 252 is the opacity to reach.
    logos().OverlayLogo(0, "C:\\Data\\a.bmp", 10, 20, 0, 0, 0, 1, 252);
    for (int i = 0; i < 100; ++i)
        logos().fadeStep(0);
    QStringList expected;
    // The hand-over itself lays the picture at 0 and the steps add 5 each. After 250 the next
    // value would be 255, above 252, so the fade ends there: 51 calls in all, although 100 steps
    // are asked for.
    for (int alpha = 0; alpha <= 250; alpha += 5)
        expected << QStringLiteral("Pexor1.SetBitmapOverlay 41 10 20 0 %1").arg(alpha);
    EXPECT_EQ(callsMatching("Pexor1.SetBitmapOverlay"), expected);

    calls.clear();
    // Only the first picture of this fade gets out, at the moment of the hand-over. The empty file
    // then stops the fade timer, which would otherwise go on laying the old logo over a hidden
    // slot.
    logos().OverlayLogo(0, "C:\\Data\\a.bmp", 10, 20, 0, 0, 0, 1, 100);
    logos().OverlayLogo(0, "", 10, 20, 0, 0, 0, 0, 0);
    EXPECT_FALSE(logos().slot[0].fade->isActive());
    EXPECT_EQ(callsMatching("Pexor1.SetBitmapOverlay").size(), 1);
}

// A GIF's frames are laid on the logo layer as they come, on the back colour keyed out, until a
// file of another kind takes the slot.
TEST_F(LogoSlotsTest, GifFramesFollowTheirEventsUntilAnotherFileTakesTheSlot)
{
    twoFrameGif("C:\\Data\\d.gif");
    still("C:\\Data\\a.bmp");
    store().LogoName1 = "d.gif";
    logos().SetIniLogoNames();
    logos().LoadNShowChannelLogoz(1);
    AniGif &gif = *logos().slot[0].AniGIF1;
    ASSERT_TRUE(gif.running());
    gif.tick();
    ASSERT_EQ(Pexor1.laid.count(41), 1u);
    const playout_testing::FakePlayer::Laid &laid = Pexor1.laid[41];
    // The key is the back colour as one number, red first from the low byte: 16 + 0 * 256 + 16 *
    // 65536 = 1048592. The transparent corner is painted in that colour, qRgb(16, 0, 16), so the
    // player can cut it out.
    EXPECT_EQ(laid.key, 1048592);
    EXPECT_EQ(laid.picture.pixel(1, 1), kBlue);
    EXPECT_EQ(laid.picture.pixel(0, 0), qRgb(16, 0, 16));
    // After the second frame the GIF starts over, so red is back.
    gif.tick();
    EXPECT_EQ(Pexor1.laid[41].picture.pixel(1, 1), kRed);

    store().LogoName1 = "a.bmp";
    logos().SetIniLogoNames();
    logos().LoadNShowChannelLogoz(1);
    EXPECT_FALSE(gif.running());
    calls.clear();
    // A late tick must not reach the player, or the old GIF would cover the still that now owns
    // the layer.
    gif.tick();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(LogoSlotsTest, RotationShowsTheFolderInListOrderAtItsInterval)
{
    still("C:\\Data\\logos1\\a.bmp");
    movie("C:\\Data\\logos1\\b.swf");
    twoFrameGif("C:\\Data\\logos1\\c.gif");
    still("C:\\Data\\logos1\\d.jpg");
    // Turns the slot from a single named file to the rotation of its folder, logos1. The d.jpg in
    // it is passed over.
    store().LogoTB1 = 1;
    struct Case {
        double interval;
        // The file on air after the start and after each second.
        QStringList shown;
    };
    // A file changes when the seconds counted reach the interval. With 2, the start counts 1 and
    // the next tick counts 2, so b.swf follows at once. With 4.5 the fifth count is the first to
    // reach it, which leaves a.bmp up for four entries. With 0 the start's own tick already moves
    // on, so a.bmp is never seen first.
    const Case cases[] = {
        // The start's own tick already counts a second.
        { 2, { "a.bmp", "b.swf", "b.swf", "c.gif", "c.gif", "a.bmp" } },
        { 0, { "b.swf", "c.gif", "a.bmp", "b.swf" } },
        { 4.5, { "a.bmp", "a.bmp", "a.bmp", "a.bmp", "b.swf", "b.swf" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.interval);
        store().LogoInterval1 = c.interval;
        logos().HideChannelLogozForAds(); // a clean start
        // Hiding acts only on slots whose break flag is 1, so the flag is raised just for this
        // call. It stops the timer and clears LogoRotationStarted, which makes EnableLogos begin
        // again with the first file. Without it a case would go on from where the one before
        // ended.
        store().LogoHide1ForBreaks = 1;
        logos().HideChannelLogozForAds();
        store().LogoHide1ForBreaks = 0;
        logos().slot[0].lblLogoFinishedTime->setText("0");
        logos().EnableLogos();
        // The rotation writes the name of the file on air into LogoName1, so the setting itself
        // tells what is showing.
        QStringList shown { store().LogoName1 };
        for (int i = 1; i < c.shown.size(); ++i) {
            tick(1);
            shown << store().LogoName1;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(logos().slot[0].tmrChannelLogo->isActive());
    }
    // The 4.5 second case runs last and ends on b.swf. The slot and the LogoFilePath1 property
    // hold the full path, while the setting holds the bare name.
    EXPECT_EQ(onSlot(1), "C:\\Data\\logos1\\b.swf");
    EXPECT_EQ(logos().property("LogoFilePath1").toString(), "C:\\Data\\logos1\\b.swf");
}

TEST_F(LogoSlotsTest, BreaksHideTheirSlotsAndStopRotationsWhichStartAgainFromTheFirstFile)
{
    SettingsStore &s = store();
    still("C:\\Data\\logos1\\a.bmp");
    still("C:\\Data\\logos1\\b.bmp");
    twoFrameGif("C:\\Data\\g.gif");
    s.LogoTB1 = 1;
    s.LogoInterval1 = 1;
    s.LogoHide1ForBreaks = 1;
    s.LogoName2 = "g.gif";
    s.LogoHide2ForBreaks = 1;
    s.LogoTrans2 = 90;
    s.LogoName3 = "g.gif";
    // Slot 3 shows the same GIF as slot 2 but does not hide for breaks, so it shows that a break
    // leaves other slots running.
    s.LogoHide3ForBreaks = 0;
    s.ShowLogo4 = 0;
    s.LogoHide5ForBreaks = 1;
    logos().SetIniLogoNames();
    logos().EnableLogos();
    tick(1);
    ASSERT_EQ(s.LogoName1, "a.bmp"); // interval 1: the start's tick moved on, this one back

    calls.clear();
    logos().HideChannelLogozForAds();
    // Layer 14 is the watermark, which follows LogoHide5ForBreaks. Layer 43 is absent because its
    // flag is 0, and 44 because the slot is off.
    EXPECT_EQ(callsMatching("Pexor1.SetOverlayAlpha"),
        QStringList({ "Pexor1.SetOverlayAlpha 41 0", "Pexor1.SetOverlayAlpha 42 0",
            "Pexor1.SetOverlayAlpha 14 0" }));
    EXPECT_FALSE(logos().slot[0].tmrChannelLogo->isActive());
    EXPECT_EQ(logos().slot[0].LogoRotationStarted, 0);
    EXPECT_FALSE(logos().slot[1].AniGIF1->running());
    EXPECT_TRUE(logos().slot[2].AniGIF1->running());

    // While an advertisement plays, a slot hidden for breaks is not loaded again, and the
    // refresh at its first frame (the ini names, EnableLogos, the watermark) leaves the slots
    // and the watermark that hide for breaks off the air.
    playout().state.PLAYINGSPOTADSCURRENTLY = -1;
    calls.clear();
    logos().LoadNShowChannelLogoz(2);
    EXPECT_TRUE(calls.isEmpty());
    s.ShowLogo5 = 1;
    s.LogoName5 = "wm.bmp";
    still("C:\\Data\\wm.bmp");
    logos().SetIniLogoNames();
    logos().EnableLogos();
    graphics().get<Watermark>().ShowWaterMark(QImage());
    for (const QString &call : calls)
        for (const char *layer : { " 41 ", " 42 ", " 14 " })
            EXPECT_FALSE(call.contains(QLatin1String(layer))) << call.toStdString();
    EXPECT_FALSE(logos().slot[0].tmrChannelLogo->isActive());
    EXPECT_FALSE(logos().slot[1].AniGIF1->running());
    s.ShowLogo5 = 0;
    playout().state.PLAYINGSPOTADSCURRENTLY = 0;

    calls.clear();
    logos().EnableLogos();
    EXPECT_EQ(s.LogoName1, "b.bmp"); // from the first file, the start's tick moved it on
    // Slot 2 returns with its own opacity, LogoTrans2, not with full opacity.
    EXPECT_TRUE(calls.contains("Pexor1.SetOverlayAlpha 42 90"));
    EXPECT_TRUE(logos().slot[1].AniGIF1->running());
    EXPECT_EQ(Pexor1.laid[42].alpha, 90);
}

TEST_F(LogoSlotsTest, SlotsWithoutAFileToShowAreHidden)
{
    SettingsStore &s = store();
    QDir().mkpath(root.native("C:\\Data\\logos2"));
    // The folder exists and is not empty, yet it offers no file for the rotation, so slot 2 counts
    // as having nothing to show.
    still("C:\\Data\\logos2\\only.jpg"); // never rotated
    s.LogoTB2 = 1;
    // A live-only slot stays off while LiveIsOn is 0, although its file exists. Layer 44 therefore
    // never receives a picture.
    s.LiveOnlyLogo4 = 1;
    s.LiveIsOn = 0;
    s.LogoName4 = "x.bmp";
    still("C:\\Data\\x.bmp");
    logos().SetIniLogoNames();
    logos().EnableLogos();
    // Slot 1 names nothing, slot 2's folder holds no logo, slot 3 is off, slot 4 waits for live.
    s.ShowLogo3 = 0;
    logos().LoadNShowChannelLogoz(3);
    for (const char *hidden : { "Pexor1.SetOverlayAlpha 41 0", "Pexor1.SetOverlayAlpha 42 0",
             "Pexor1.SetOverlayAlpha 43 0", "Pexor1.SetOverlayAlpha 44 0" })
        EXPECT_TRUE(calls.contains(hidden)) << hidden;
    EXPECT_FALSE(logos().slot[1].tmrChannelLogo->isActive());
    EXPECT_EQ(Pexor1.laid.count(44), 0u);
    EXPECT_EQ(s.LogoHide4ForBreaks, 1);

    // A folder emptied while its rotation runs hides the slot at the next change.
    still("C:\\Data\\logos2\\b.bmp");
    logos().EnableLogos();
    // With a single file the rotation moves on to the same file again, so the start's tick changes
    // nothing here.
    ASSERT_EQ(s.LogoName2, "b.bmp");
    QFile::remove(root.native("C:\\Data\\logos2\\b.bmp"));
    calls.clear();
    // The folder is read again at the change, so the missing file is noticed: the slot is hidden
    // once and its timer stops.
    tick(2);
    EXPECT_EQ(calls, QStringList { "Pexor1.SetOverlayAlpha 42 0" });
    EXPECT_FALSE(logos().slot[1].tmrChannelLogo->isActive());
}

TEST_F(LogoSlotsTest, AFileThatCannotBeShownIsTheSlotsErrorAndTheLayerKeepsItsPicture)
{
    SettingsStore &s = store();
    root.writeFile("C:\\Data\\broken.bmp", "not a picture");
    struct Case {
        int slot;
        const char *file;
        QStringList said;
    };
    // The message depends on the slot as well as the file: slot 1 says SCHL1 and slots 2 to 4 say
    // LSCL2. A broken picture in slot 2 gives no message at all, but it does not reach the layer
    // either.
    const Case cases[] = {
        { 1, "missing.bmp", { "Error in SCHL1" } },
        { 1, "broken.bmp", { "Error in SCHL1" } },
        { 3, "missing.gif", { "Error LSCL2" } },
        { 2, "missing.swf", { "Error LSCL2" } },
        { 2, "broken.bmp", {} },
        { 4, "missing.bmp", { "Error LSCL2" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        s.LogoName1 = s.LogoName2 = s.LogoName3 = s.LogoName4 = QString::fromLatin1(c.file);
        logos().SetIniLogoNames();
        calls.clear();
        // Messages pile up over the cases, so only those added after this count belong to the
        // present call.
        const int before = int(messages.texts().size());
        logos().LoadNShowChannelLogoz(c.slot);
        EXPECT_EQ(messages.texts().mid(before), c.said);
        EXPECT_TRUE(callsMatching("Pexor1.SetBitmapOverlay").isEmpty());
        // No opacity call may appear either, since setting it to 0 would take away the picture
        // that is still on the layer.
        EXPECT_TRUE(callsMatching("Pexor1.SetOverlayAlpha").isEmpty());
    }
    // The console's logo boxes call OverlayLogo by name and trap nothing themselves.
    for (const Case &c : cases) {
        const QString file = QString::fromLatin1(c.file);
        // Only the stills are tried this way; the missing GIF and Flash files are left to the loop
        // above.
        if (!file.endsWith(QLatin1String(".bmp")))
            continue;
        SCOPED_TRACE(c.file);
        calls.clear();
        const int before = int(messages.texts().size());
        EXPECT_NO_THROW(
            logos().OverlayLogo(c.slot - 1, "C:\\Data\\" + file, 10, 20, 30, 40, 0, 1, 200));
        EXPECT_EQ(messages.texts().mid(before), c.said);
        EXPECT_TRUE(callsMatching("Pexor1.SetBitmapOverlay").isEmpty());
        EXPECT_TRUE(callsMatching("Pexor1.SetOverlayAlpha").isEmpty());
    }
}

TEST_F(LogoSlotsTest, AFlashLogoIsCopiedFromItsBoxSizedByItsSizeFile)
{
    movie("C:\\Data\\m.swf");
    root.writeFile("C:\\Data\\m.swf.set", "[General]\r\nHeight=16\r\nWidth=48\r\n");
    movie("C:\\Data\\n.swf");
    store().LogoName1 = "m.swf";
    store().LogoName3 = "n.swf";
    logos().SetIniLogoNames();
    logos().LoadNShowChannelLogoz(1);
    logos().LoadNShowChannelLogoz(3);
    // The size file gives the movie 48 by 16, and slot 1's box is 12 wider and 4 higher: 48 + 12 =
    // 60 and 16 + 4 = 20.
    EXPECT_EQ(logos().slot[0].picLogoswf->size(), QSize(60, 20));
    EXPECT_EQ(logos().slot[0].shockLogo->size(), QSize(48, 16));
    // No size file: the slot's own size, and slot 3's box is exactly the movie's.
    EXPECT_EQ(logos().slot[2].picLogoswf->size(), QSize(0, 0));
    EXPECT_TRUE(logos().slot[0].tmrLogoswf->isActive());
    calls.clear();
    // The movie lives in a window, so the first tick copies that window to the layer.
    logos().slot[0].tmrLogoswf->tick();
    EXPECT_EQ(calls, QStringList { "Pexor1.UpdateBitmapOverlayFromWindow 41 picLogoswf(0)" });
    calls.clear();
    logos().slot[0].tmrLogoswf->tick();
    EXPECT_TRUE(calls.isEmpty()); // nothing in the movie changed
}

// The scroll advertisement's GIF graphic on the graphic scroll layer, frame by frame.
TEST_F(LogoSlotsTest, TheScrollAdvertisementsGifIsLaidFrameByFrameWhileTheSessionRuns)
{
    twoFrameGif("C:\\Data\\images\\ad.gif");
    store().SCROLLTOP = 400.5;
    logos().startScrollAdGif("ad.gif", 12, 180);
    // The top is SCROLLTOP plus the offset, 400.5 + 12 = 412.5, and reaches the player as 412. The
    // first frame is laid at once, without waiting for a tick.
    EXPECT_EQ(calls, QStringList { "Pexor1.SetBitmapOverlay 24 0 412 13026246 180" });
    EXPECT_EQ(Pexor1.laid[24].picture.pixel(0, 0), kRed);
    logos().scrollAdGif->tick();
    EXPECT_EQ(Pexor1.laid[24].picture.pixel(1, 1), kBlue);
    // This layer has its own back colour. Its key 13026246 is 198 + 195 * 256 + 198 * 65536, the
    // same colour as the corner here.
    EXPECT_EQ(Pexor1.laid[24].picture.pixel(0, 0), qRgb(198, 195, 198));

    store().SessionStopped = 1;
    calls.clear();
    logos().scrollAdGif->tick();
    EXPECT_TRUE(calls.isEmpty());
    // The session flag goes back to 0 first, so the silence after the next tick is due to
    // stopScrollAdGif alone.
    store().SessionStopped = 0;
    logos().stopScrollAdGif();
    logos().scrollAdGif->tick();
    EXPECT_TRUE(calls.isEmpty());
}
