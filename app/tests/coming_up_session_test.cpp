// The coming-up list and the continuous movie name against the real player in this process: a
// playlist whose first row is a coming-up list, then the coming-up-marked movie it announces.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "overlays/coming_up_list.h"
#include "overlays/now_next.h"
#include "overlays/overlay_graphics.h"
#include "platform/clock.h"
#include "platform/flash_player.h"
#include "platform/product.h"
#include "platform/swf_writer.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "playout/frmPlay.h"
#include "playout/playout.h"
#include "playout/session_log.h"
#include "testing/wait_for.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using session_frame::near;
using session_frame::pixelAt;
using session_frame::pixelsNear;
using testing_support::waitFor;

constexpr int WaitMs = 30000;

class ComingUpSession : public LiveFixture {
protected:
    void TearDown() override
    {
        platform::windows::unload(QStringLiteral("frmPlay"));
        platform::windows::unload(QStringLiteral("frmMovieData"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_program.reset();
        LiveFixture::TearDown();
    }

    // The play log's item lines naming the file.
    QStringList logLines(const QString &file) const
    {
        QStringList lines;
        const QString log
            = QString::fromLatin1(root.readFile(SessionLog::playLogPath(platform::today())));
        for (const QString &line : log.split("\r\n"))
            if (line.startsWith("MVL - ") && line.contains(file))
                lines << line;
        return lines;
    }

    std::unique_ptr<frmMain> m_program;
};

} // namespace

TEST_F(ComingUpSession, TheListShowsBehindThePreviewThenTheNextItemStartsWithItsName)
{
    prepareDirectStart(root,
        "StationName=Channel Nine\r\nShowMovieNameCont=1\r\n"
        "NowBGSkin=C:\\Keldra3\\skins\\name\\nm001.png\r\nNowBGLeft=40\r\nNowBGTop=480\r\n"
        "OnlyNowLeft=10\r\nOnlyNowTop=4\r\nNowNextFont=DejaVu Sans\r\nNowTextSize=24\r\n"
        "BarSkin=C:\\Keldra3\\skins\\bar.swf\r\nComingLEFT=300\r\nComingTOP=380\r\n");
    // The now/next bar's movie: the name on air in white, two seconds long.
    platform::SwfWriter barMovie(QSize(390, 130), 25);
    barMovie.defineFont(1, QStringLiteral("DejaVu Sans"), true);
    platform::SwfEditText now;
    now.id = 2;
    now.bounds = QRect(0, 0, 370, 60);
    now.fontId = 1;
    now.fontHeight = 40;
    now.color = Qt::white;
    now.variable = QStringLiteral("nowmov");
    barMovie.defineEditText(now);
    barMovie.place(1, 2, QPoint(10, 10));
    for (int frame = 0; frame < 50; ++frame)
        barMovie.showFrame();
    root.writeFile("C:\\Keldra3\\skins\\bar.swf", barMovie.bytes());
    // The name bar's background: two yellow pictures.
    QImage bar(200, 40, QImage::Format_ARGB32);
    bar.fill(qRgb(255, 255, 0));
    for (const char *name : { "nm001.png", "nm002.png" }) {
        const QString path = root.native("C:\\Keldra3\\skins\\name\\" + QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(bar.save(path, "PNG"));
    }
    QString error;
    ASSERT_TRUE(writeBlueClipList(root, 30, &error)) << error.toStdString();
    // The list first, then the blue clip it announces.
    QList<PlaylistRecord> rows;
    ASSERT_TRUE(readPlaylistFile("C:\\Keldra3\\PlayList.Ref", rows));
    rows.first().COMT = 1;
    rows.first().VDOT = 1;
    PlaylistRecord list;
    list.File = QStringLiteral("COMING UP LIST");
    list.CAT = PlaylistCategory::ComingUpList;
    list.Time = QStringLiteral("17/12/2026 09:59:00");
    rows.prepend(list);
    ASSERT_TRUE(writePlaylistFile("C:\\Keldra3\\PlayList.Ref", rows));

    m_program = std::make_unique<frmMain>();
    m_program->Form_Load();
    m_program->tmrDirectStart_Timer();
    auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    ASSERT_NE(output, nullptr) << said();
    auto &graphics = static_cast<OverlayGraphics &>(output->graphics());
    platform::ShockwaveFlash *movie = graphics.get<ComingUpList>().ShockwaveFlash1;
    EXPECT_EQ(movie->GetVariable("textfield1"), "BLUE");
    EXPECT_EQ(movie->GetVariable("txttime1"), "10:00");
    EXPECT_EQ(movie->GetVariable("netname"), "Only On Channel Nine");

    // The list's background fills the frame behind the preview of the blue clip, its heading in
    // white at the top.
    const QRgb listBack = qRgb(0, 30, 90);
    EXPECT_TRUE(waitFor(
        [&] {
            return near(pixelAt(output, 700, 300), listBack, 20)
                && near(pixelAt(output, 360, 290), qRgb(0, 0, 255))
                && pixelsNear(output, QRect(200, 30, 320, 60), qRgb(255, 255, 255)) > 50;
        },
        WaitMs))
        << std::hex << pixelAt(output, 700, 300) << " " << pixelAt(output, 360, 290) << "\n"
        << said();
    EXPECT_TRUE(logLines("BLUE.AVI").isEmpty());

    // Its last frames: the end starts the blue clip over the whole frame, logged, with its name
    // (a short file name shows as "VIDEO TRACK") over the name bar's background.
    movie->GotoFrame(movie->TotalFrames() - 2);
    EXPECT_TRUE(waitFor(
        [&] {
            return near(pixelAt(output, 700, 300), qRgb(0, 0, 255))
                && near(pixelAt(output, 44, 500), qRgb(255, 255, 0))
                && pixelsNear(output, QRect(50, 484, 190, 34), qRgb(255, 255, 255)) > 30;
        },
        WaitMs))
        << std::hex << pixelAt(output, 700, 300) << " " << pixelAt(output, 44, 500) << "\n"
        << said();
    EXPECT_EQ(logLines("BLUE.AVI").size(), 1);
    EXPECT_FALSE(graphics.get<ComingUpList>().tmrFullCU->isActive());

    // The console's "Coming Up": the bar's name on air at its place until its movie ends.
    const QRect barText(310, 390, 370, 60);
    ASSERT_EQ(pixelsNear(output, barText, qRgb(255, 255, 255)), 0);
    ASSERT_TRUE(platform::windows::call("frmPlay", "ShowComingBAR").delivered());
    EXPECT_TRUE(waitFor(
        [&] {
            return pixelsNear(output, barText, qRgb(255, 255, 255)) > 50
                && near(pixelAt(output, 680, 500), qRgb(0, 0, 255));
        },
        WaitMs))
        << said();
    EXPECT_TRUE(
        waitFor([&] { return pixelsNear(output, barText, qRgb(255, 255, 255)) == 0; }, WaitMs));
    EXPECT_FALSE(graphics.get<NowNext>().tmrYoureDecklink->isActive());
}
