// The scroll ads' FLC strip against the real player in this process: the output window plays an
// animation through the FLC decoder in its strip, which shows the band FLCOffSet selects and is no
// part of the composed frame.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "core/store.h"
#include "overlays/flc_ads.h"
#include "overlays/overlay_graphics.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/flc_player.h"
#include "playout/frmPlay.h"
#include "testing/flc_file.h"
#include "testing/wait_for.h"

#include <gtest/gtest.h>

namespace {

using session_frame::near;
using session_frame::pixelAt;
using testing_support::waitFor;

constexpr int WaitMs = 30000;

class FlcSession : public LiveFixture {
protected:
    void TearDown() override
    {
        for (const char *w : { "frmPlay", "frmMovieData" })
            platform::windows::unload(QLatin1String(w));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        LiveFixture::TearDown();
    }

    // A playlist session on a blue clip, started by itself.
    frmPlay *startSession()
    {
        prepareDirectStart(root);
        QString error;
        EXPECT_TRUE(writeBlueClipList(root, 30, &error)) << error.toStdString();
        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->tmrDirectStart_Timer();
        auto *output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        if (output) {
            EXPECT_TRUE(
                waitFor([&] { return near(pixelAt(output, 40, 300), qRgb(0, 0, 255)); }, WaitMs))
                << said();
        }
        return output;
    }

    std::unique_ptr<frmMain> m_main;
};

} // namespace

TEST_F(FlcSession, TheStripShowsItsBandOverTheOutputButNotInTheComposedFrame)
{
    frmPlay *output = startSession();
    ASSERT_NE(output, nullptr) << said();
    auto &graphics = static_cast<OverlayGraphics &>(output->graphics());
    QWidget *picFLCContainer = output->findChild<QWidget *>(QStringLiteral("picFLCContainer"));
    ASSERT_EQ(picFLCContainer, graphics.get<FlcAds>().picFLCContainer);
    FlcPlayer *player = output->findChild<FlcPlayer *>(QStringLiteral("MasFLCPlayer1"));
    ASSERT_EQ(player, graphics.get<FlcAds>().MasFLCPlayer1);
    SettingsStore &s = store();
    ASSERT_EQ(int(600 * s.ScaleY + 0.5), s.OutHeight) << "the animation drawn at output size";
    // Top half red, bottom half green.
    root.writeFile(s.DataFolder + "\\ads\\halves.flc",
        testing_support::flcBandsFile(
            64, 40, { { Qt::red, Qt::green }, { Qt::red, Qt::green } }, 400));
    s.ScrollAdsHalted = -1;
    QImage strip;
    QObject::connect(
        player, &FlcPlayer::StartAnimation, [&] { strip = picFLCContainer->grab().toImage(); });
    struct Case {
        int offset;
        QRgb top, bottom; // strip rows 10 and 240
    };
    const Case cases[] = {
        { s.OutHeight, qRgb(255, 0, 0), qRgb(255, 0, 0) }, // its top 250 rows
        { 250, qRgb(0, 255, 0), qRgb(0, 255, 0) }, // its bottom 250 rows
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        s.FLCOffSet = int16_t(c.offset);
        strip = QImage();
        int ends = 0;
        const auto counting = QObject::connect(player, &FlcPlayer::EndAnimation, [&] { ++ends; });
        graphics.get<FlcAds>().startFlcAd(QStringLiteral("halves.flc"));
        ASSERT_TRUE(waitFor([&] { return !strip.isNull(); }, WaitMs));
        EXPECT_TRUE(near(strip.pixel(20, 10), c.top)) << std::hex << strip.pixel(20, 10);
        EXPECT_TRUE(near(strip.pixel(20, 240), c.bottom)) << std::hex << strip.pixel(20, 240);
        // The output's own frame goes on showing the programme where the strip stands.
        const QPoint inStrip = picFLCContainer->geometry().center();
        EXPECT_TRUE(near(pixelAt(output, inStrip.x(), inStrip.y()), qRgb(0, 0, 255)));
        ASSERT_TRUE(waitFor([&] { return ends > 0; }, WaitMs));
        QObject::disconnect(counting);
        EXPECT_TRUE(picFLCContainer->isHidden());
    }

    // The next advertisement is asked for by name, as the end asks for it.
    s.CurrentAdRecord = 3;
    s.ScriptRecordCount = 3;
    EXPECT_TRUE(platform::windows::call("frmPlay", "PlayNextFLC").delivered());
    EXPECT_EQ(s.CurrentAdRecord, 2);
}
