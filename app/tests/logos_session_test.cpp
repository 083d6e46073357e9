// The logo slots, the watermark and an item's own instructions against the real player in this
// process, on a session started by itself: what they put on air is read from the composed frame.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "overlays/tests/gif_file.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/tests/media_fixtures.h"
#include "playlist/frmMovieData.h"
#include "playout/frmPlay.h"
#include "playout/playout.h"
#include "testing/wait_for.h"

#include <QCheckBox>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using session_frame::near;
using testing_support::waitFor;

constexpr int WaitMs = 30000;
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Magenta = qRgb(255, 0, 255);
const QRgb Cyan = qRgb(0, 255, 255);
const QRgb NearWhite = qRgb(238, 238, 238);

// Where each graphic stands on the output, and a point inside it.
const QPoint BmpLogo(40, 40);
const QPoint GifLogo(120, 40);
const QPoint SequenceLogo(200, 40);
const QPoint Watermark(300, 40);

class LogosSession : public LiveFixture {
protected:
    void TearDown() override
    {
        for (const char *name : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        LiveFixture::TearDown();
    }

    QRgb pixelAt(QPoint p, int dx = 8, int dy = 8) const
    {
        const QImage frame = frameOf(m_output);
        const QPoint at = p + QPoint(dx, dy);
        return frame.isNull() || !frame.rect().contains(at) ? 0 : frame.pixel(at);
    }

    void picture(const QString &storedPath, const QImage &image)
    {
        root.writeFile(storedPath, {});
        ASSERT_TRUE(image.save(root.native(storedPath)));
    }
    static QImage filled(QSize size, QRgb colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    void clip(const QString &storedPath, int colour, int seconds)
    {
        media_fixtures::Clip c;
        c.seconds = seconds;
        c.colour = colour;
        QString error;
        QDir().mkpath(root.native(storedPath.left(storedPath.lastIndexOf('\\'))));
        ASSERT_TRUE(media_fixtures::makeMedia(
            root.native(storedPath), media_fixtures::Media::Avi, c, &error))
            << error.toStdString();
    }

    // The station's logos: a BMP on slot 1, hidden for breaks; a two-frame GIF on slot 2 and a
    // picture sequence on slot 3, both on through breaks; a watermark with white keyed out.
    void writeLogos()
    {
        root.writeFile("C:\\Keldra3\\chlogo.ini",
            "[General]\r\n"
            "ShowLogo1=1\r\nLogoName1=logo1.bmp\r\nLogoLeft1=40\r\nLogoTop1=40\r\n"
            "LogoTrans1=255\r\nLogoHide1ForBreaks=1\r\n"
            "ShowLogo2=1\r\nLogoName2=anim.gif\r\nLogoLeft2=120\r\nLogoTop2=40\r\n"
            "LogoTrans2=255\r\n"
            "ShowLogo3=1\r\nLogoName3=C:\\Keldra3\\seq\\s001.png\r\nLogoLeft3=200\r\n"
            "LogoTop3=40\r\nLogoTrans3=255\r\n"
            "ShowLogo5=1\r\nLogoName5=wm.bmp\r\nLogoLeft5=300\r\nLogoTop5=40\r\n"
            "WMARKTRANS=255\r\nSEETHRUCOLOR5=1\r\n");
        picture("C:\\Keldra3\\logo1.bmp", filled(QSize(32, 24), Red));
        picture("C:\\Keldra3\\other.bmp", filled(QSize(32, 24), Cyan));
        root.writeFile("C:\\Keldra3\\anim.gif",
            gif_file::make(32, 24, { Green, Yellow, Green, Green },
                { gif_file::solid(32, 24, 0), gif_file::solid(32, 24, 1) }, 20));
        for (int i = 1; i <= 3; ++i)
            picture(QStringLiteral("C:\\Keldra3\\seq\\s%1.png").arg(i, 3, 10, QLatin1Char('0')),
                filled(QSize(32, 24), Magenta));
        // Red round a pure white middle (keyed out) and a near-white corner (kept).
        QImage watermark = filled(QSize(64, 48), Red);
        QPainter painter(&watermark);
        painter.fillRect(24, 16, 16, 16, Qt::white);
        painter.fillRect(0, 32, 16, 16, QColor(NearWhite));
        painter.end();
        picture("C:\\Keldra3\\wm.bmp", watermark);
    }

    // A direct-start session playing rows of clips in C:\Clips (category 1) or C:\Ads (11).
    frmPlay *startSession(const QList<PlaylistRecord> &rows)
    {
        qputenv("KELVANE_AUTO_ANSWER", "1");
        resetStore();
        frmMain::setGuardOptions({ root.path(), root.path() + "/kelvane", 0 });
        platform::setProductName(QStringLiteral("Keldra3"));
        root.writeFile(
            "C:\\Kelvane\\keldra.ini", "[General]\r\nVideoPath1=C:\\Clips\r\nAdPath=C:\\Ads\r\n");
        root.writeFile("C:\\Keldra3\\keldra.ini",
            "[General]\r\nDIRECTSTART=1\r\nAlwaysCalibrate=0\r\nTimeBasedPlayout=0\r\n");
        writeLogos();
        EXPECT_TRUE(writePlaylistFile("C:\\Keldra3\\PlayList.Ref", rows));
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->tmrDirectStart_Timer();
        m_output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        return m_output;
    }

    static PlaylistRecord row(const char *file, int16_t cat, int16_t seconds)
    {
        PlaylistRecord r;
        r.File = QString::fromLatin1(file);
        r.CAT = cat;
        r.Duration = seconds;
        r.Time = QStringLiteral("17/12/2026 10:00:00");
        return r;
    }

    frmPlay *m_output = nullptr;
    std::unique_ptr<frmMain> m_main;
};

} // namespace

TEST_F(LogosSession, StillGifSequenceAndWatermarkStandAtTheirPlacesInTheComposedFrame)
{
    clip("C:\\Clips\\BLUE.AVI", 0x0000ff, 60);
    ASSERT_NE(startSession({ row("BLUE.AVI", 1, 60) }), nullptr) << said();
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(QPoint(20, 300)), Blue); }, WaitMs)) << said();
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(BmpLogo), Red); }, WaitMs))
        << std::hex << pixelAt(BmpLogo) << "\n"
        << said();
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(SequenceLogo), Magenta); }, WaitMs))
        << std::hex << pixelAt(SequenceLogo);
    // Both frames of the GIF come on air in turn.
    for (QRgb frame : { Green, Yellow, Green })
        EXPECT_TRUE(waitFor([&] { return near(pixelAt(GifLogo), frame, 30); }, WaitMs))
            << std::hex << frame << " " << pixelAt(GifLogo);
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(Watermark, 4, 4), Red); }, WaitMs))
        << std::hex << pixelAt(Watermark, 4, 4);
    EXPECT_TRUE(near(pixelAt(Watermark, 32, 24), Blue)) << std::hex << pixelAt(Watermark, 32, 24);
    EXPECT_TRUE(near(pixelAt(Watermark, 8, 40), NearWhite, 20))
        << std::hex << pixelAt(Watermark, 8, 40);
    // Beside the logos, the programme.
    EXPECT_TRUE(near(pixelAt(BmpLogo, 40, 8), Blue));
}

// An advertisement takes the slots hidden for breaks off the air and leaves the others; the
// next movie brings them back. An instruction file beside a movie changes the slots for that
// movie only, though the logo refresh at each item's first frame runs after both.
TEST_F(LogosSession, BreaksAndAnItemsInstructionsChangeTheSlotsForTheirItemOnly)
{
    clip("C:\\Clips\\BLUE.AVI", 0x0000ff, 4);
    clip("C:\\Ads\\AD.AVI", 0x0000ff, 4);
    clip("C:\\Clips\\BLUE2.AVI", 0x0000ff, 4);
    clip("C:\\Clips\\BLUE3.AVI", 0x0000ff, 60);
    root.writeFile("C:\\Clips\\BLUE2.AVI.ini", "[General]\r\nIC=111111\r\nLOGO1=other.bmp\r\n");
    ASSERT_NE(startSession({ row("BLUE.AVI", 1, 4), row("AD.AVI", 11, 4), row("BLUE2.AVI", 1, 4),
                  row("BLUE3.AVI", 1, 60) }),
        nullptr)
        << said();
    const auto gifOn = [&] {
        const QRgb p = pixelAt(GifLogo);
        return near(p, Green, 30) || near(p, Yellow, 30);
    };
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(BmpLogo), Red); }, WaitMs)) << said();

    // The advertisement: slot 1 off, the GIF and the sequence on.
    ASSERT_TRUE(waitFor([&] { return m_output->playout().loop.PLAYINGSPOTADSCURRENTLY() != 0; }, WaitMs))
        << said();
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(BmpLogo), Blue); }, WaitMs))
        << std::hex << pixelAt(BmpLogo);
    EXPECT_TRUE(gifOn()) << std::hex << pixelAt(GifLogo);
    EXPECT_TRUE(near(pixelAt(SequenceLogo), Magenta));

    // The next movie carries its instructions: slot 1 shows the other picture, the rest hide.
    ASSERT_TRUE(waitFor([&] { return m_output->playout().loop.PLAYINGSPOTADSCURRENTLY() == 0; }, WaitMs))
        << said();
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(BmpLogo), Cyan); }, WaitMs))
        << std::hex << pixelAt(BmpLogo) << "\n"
        << said();
    EXPECT_TRUE(waitFor(
        [&] { return near(pixelAt(GifLogo), Blue) && near(pixelAt(SequenceLogo), Blue); }, WaitMs))
        << std::hex << pixelAt(GifLogo) << " " << pixelAt(SequenceLogo);
    EXPECT_TRUE(QFile::exists(root.native("C:\\Clips\\BLUE2.AVI.ini")));

    // The movie after it: the station's own logos again.
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(BmpLogo), Red); }, WaitMs))
        << std::hex << pixelAt(BmpLogo) << "\n"
        << said();
    EXPECT_TRUE(waitFor(gifOn, WaitMs)) << std::hex << pixelAt(GifLogo);
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(SequenceLogo), Magenta); }, WaitMs));
}

// The console's logo box brings a slot back by name with no trap of its own: a still logo gone
// or damaged since it went on air is the slot's message, the slot stays empty and air goes on.
TEST_F(LogosSession, ALogoBoxTickedForAStillThatCannotBeReadLeavesTheSlotEmptyAndAirPlaying)
{
    clip("C:\\Clips\\BLUE.AVI", 0x0000ff, 60);
    ASSERT_NE(startSession({ row("BLUE.AVI", 1, 60) }), nullptr) << said();
    // The item's start refreshes the logos and sets the boxes: the operator acts after it.
    QObject guard;
    bool started = false;
    QObject::connect(m_output->Pexor1, &Pexor::Started, &guard, [&] { started = true; });
    ASSERT_TRUE(waitFor([&] { return started; }, WaitMs)) << said();
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(BmpLogo), Red); }, WaitMs)) << said();
    auto *console = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(console, nullptr);
    QCheckBox *box = console->chkLogo1;

    const struct {
        const char *what;
        bool damaged;
    } cases[] = { { "deleted", false }, { "damaged", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(box->isChecked() && box->isEnabled());
        const QString still = root.native("C:\\Keldra3\\logo1.bmp");
        QFile::remove(still);
        if (c.damaged)
            root.writeFile("C:\\Keldra3\\logo1.bmp", "not a picture");
        box->click();
        ASSERT_TRUE(waitFor([&] { return box->isEnabled(); }, WaitMs));
        ASSERT_TRUE(waitFor([&] { return near(pixelAt(BmpLogo), Blue); }, WaitMs))
            << std::hex << pixelAt(BmpLogo);

        messages.clear();
        EXPECT_NO_THROW(box->click());
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(waitFor([&] { return messages.texts().contains("Error in SCHL1"); }, WaitMs))
            << said();
        const double at = m_output->Pexor1->Position();
        EXPECT_TRUE(waitFor([&] { return m_output->Pexor1->Position() > at + 0.5; }, WaitMs))
            << "air stopped at " << at;
        EXPECT_TRUE(near(pixelAt(BmpLogo), Blue)) << std::hex << pixelAt(BmpLogo);
        EXPECT_TRUE(near(pixelAt(QPoint(20, 300)), Blue)) << std::hex << pixelAt(QPoint(20, 300));
    }
}
