// The working window's Live Video tab on the real player, in this process: Start Live on the
// test camera, then a clip chosen in the media browser opened in the live preview, played over
// live and stopped, after which the camera's picture is on air again.
#include "app/tests/live_fixture.h"
#include "core/capture_device_use.h"
#include "app/frmMain.h"
#include "core/store.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/device_sources.h"
#include "player/tests/media_fixtures.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "playout/frmPlay.h"
#include "schedule/live_video_panel.h"
#include "testing/message_capture.h"
#include "testing/test_root.h"
#include "testing/wait_for.h"

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using testing_support::waitFor;

class ConsoleLive : public LiveFixture {
protected:
    void SetUp() override
    {
        start("Keldra3", "keldra.ini", "C:\\Keldra3");
        media_fixtures::Clip clip;
        clip.colour = 0xff00ff;
        clip.seconds = 30; // stopped by hand long before its end
        QString error;
        ASSERT_TRUE(media_fixtures::makeMedia(
            root.native("C:\\Clips\\MAGENTA.AVI"), media_fixtures::Media::Avi, clip, &error))
            << error.toStdString();
    }

    // A point of the composed frame (fractions of its size) and the colour it should show.
    struct Spot {
        double x, y;
        int r, g, b;
    };
    // Whether the last composed frame shows every spot; what it showed instead goes to seen.
    bool shows(std::initializer_list<Spot> spots)
    {
        const QImage frame = frameOf(output);
        seen.clear();
        bool all = !frame.isNull();
        for (const Spot &spot : spots) {
            const QColor c = frame.isNull()
                ? QColor()
                : frame.pixelColor(int(frame.width() * spot.x), int(frame.height() * spot.y));
            seen += c.name() + u' ';
            all = all && std::abs(c.red() - spot.r) < 50 && std::abs(c.green() - spot.g) < 50
                && std::abs(c.blue() - spot.b) < 50;
        }
        return all;
    }

    frmPlay *output = nullptr;
    QString seen;
};

} // namespace

TEST_F(ConsoleLive, StartLiveShowsTheTestPictureAndABrowserClipGoesThroughLoadPlayAndStop)
{
    SettingsStore &s = store();
    useTestCamera(s); // the test camera's colour bars
    auto *w = qobject_cast<frmMovieData *>(platform::windows::load(QStringLiteral("frmMovieData")));
    ASSERT_NE(w, nullptr);
    w->cmdStartLive->click();
    output = qobject_cast<frmPlay *>(platform::windows::find(QStringLiteral("frmPlay")));
    ASSERT_NE(output, nullptr) << said();
    EXPECT_EQ(CaptureDeviceInUse[0], 1);

    // Bars from the left: white, yellow, cyan, green, magenta, red, blue.
    const auto bars = [&] {
        return shows({ { 0.5 / 7, 0.3, 255, 255, 255 }, { 5.5 / 7, 0.3, 255, 0, 0 },
            { 6.5 / 7, 0.3, 0, 0, 255 } });
    };
    ASSERT_TRUE(waitFor(bars)) << seen.toStdString() << "\n" << said();

    // The media browser's double-click while the Live Video tab shows opens the live preview.
    w->SSTab2->setCurrentIndex(0);
    w->MediaBrowser1->SSTab1->setCurrentIndex(0);
    FileListBox *list = w->MediaBrowser1->FileForTab[0];
    const QList<QListWidgetItem *> found = list->findItems("MAGENTA.AVI", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found.first());
    w->MediaBrowser1->FileForTab_DblClick(0);
    auto *live = w->findChild<LiveVideoPanel *>();
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(live->cmdLoadVideoDuringLive->isEnabled()) << said();
    EXPECT_EQ(w->lblSelectedfile_Caption, "MAGENTA.AVI");
    EXPECT_TRUE(waitFor([&] { return live->Pexor1Live->Duration() > 29; }));

    live->cmdLoadVideoDuringLive->click();
    ASSERT_TRUE(w->cmdPlayVideoDuringLive->isEnabled());
    w->cmdPlayVideoDuringLive->click();
    EXPECT_EQ(s.AdOverLivePlaying, 1);
    // The clip covers the whole frame, whatever its own size.
    EXPECT_TRUE(waitFor([&] {
        return shows({ { 0.05, 0.1, 255, 0, 255 }, { 0.5, 0.5, 255, 0, 255 },
            { 0.95, 0.9, 255, 0, 255 } });
    })) << seen.toStdString() << "\n" << said();

    live->cmdStopVideoDuringLive->click();
    EXPECT_TRUE(waitFor(bars)) << seen.toStdString() << "\n" << said();
    EXPECT_EQ(s.AdOverLivePlaying, 0);
    EXPECT_TRUE(live->cmdLoadVideoDuringLive->isEnabled());
    EXPECT_FALSE(w->cmdPlayVideoDuringLive->isEnabled());
}
