// The manual score panel and the logo window's watermark box against the real player in this
// process, on a session started by itself: what they put on air is read from the composed frame,
// left of the middle, where the session's own graphics leave the programme in view.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "core/frmYesNo.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "layout/frmChannelLogos.h"
#include "overlays/overlay_graphics.h"
#include "overlays/score_panels.h"
#include "platform/product.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/capture_branch.h"
#include "player/capture_control.h"
#include "player/compositor.h"
#include "player/tests/media_fixtures.h"
#include "playlist/file_list_box.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "playlist/playlist_grid_view.h"
#include "playout/frmPlay.h"
#include "playout/overlay_visibility.h"
#include "playout/playout.h"
#include "testing/wait_for.h"
#include "text/frmDirectCricketScores.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::waitFor;

constexpr int WaitMs = 30000;
constexpr int ScoreLeft = 40;
constexpr int ScoreTop = 450;
constexpr int LogoLeft5 = 40;
constexpr int LogoTop5 = 40;
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Magenta = qRgb(255, 0, 255);
const QRgb Bar = qRgb(16, 24, 72);

bool near(QRgb p, QRgb want, int tolerance = 40)
{
    return std::abs(qRed(p) - qRed(want)) < tolerance
        && std::abs(qGreen(p) - qGreen(want)) < tolerance
        && std::abs(qBlue(p) - qBlue(want)) < tolerance;
}

bool white(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

int whitePixels(const QImage &image, const QRect &rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.rect().contains(x, y) && white(image.pixel(x, y));
    return count;
}

class DirectScoresSession : public LiveFixture {
protected:
    // A session on air, the cricket panel opened from the console with a team and its score: the
    // bar is on air.
    void putTheBarOnAir(frmDirectCricketScores *&panel)
    {
        ASSERT_NE(startSession(), nullptr) << said();
        ASSERT_TRUE(waitFor([&] { return near(band(), Blue); }, WaitMs)) << said();
        consoleButton("Command22")->click();
        panel = qobject_cast<frmDirectCricketScores *>(
            platform::windows::find("frmDirectCricketScores"));
        ASSERT_NE(panel, nullptr) << said();
        panel->Text8->setText("LIONS");
        panel->Text3->setText("123");
        ASSERT_TRUE(waitFor([&] { return near(band(), Bar, 12); }, WaitMs)) << std::hex << band();
    }
    void TearDown() override
    {
        for (const char *name :
            { "frmDirectCricketScores", "frmChannelLogos", "frmYesNo", "frmPlay", "frmMovieData" })
            platform::windows::unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
        LiveFixture::TearDown();
    }

    QRgb pixelAt(int x, int y) const
    {
        const QImage frame = frameOf(m_output);
        return frame.isNull() || !frame.rect().contains(x, y) ? 0 : frame.pixel(x, y);
    }

    // The score band's middle, a little in from the left where no text stands.
    QRgb band() const { return pixelAt(ScoreLeft + 3, ScoreTop + 3); }

    void picture(const QString &storedPath, const QImage &image)
    {
        root.writeFile(storedPath, {});
        ASSERT_TRUE(image.save(root.native(storedPath)));
    }

    // A direct-start session playing a blue clip, with a watermark chosen, saved as shown or not;
    // or, given a number of items, a list of that many copies of a short blue clip.
    frmPlay *startSession(bool watermarkShown = false, int items = 0)
    {
        prepareDirectStart(root, "SCORELEFT=40\r\nSCORETOP=450\r\n");
        root.writeFile("C:\\Keldra3\\chlogo.ini",
            QByteArray("[General]\r\nShowLogo5=") + (watermarkShown ? "1" : "0")
                + "\r\nLogoName5=wm.bmp\r\nLogoLeft5=40\r\nLogoTop5=40\r\n"
                  "WMARKTRANS=255\r\nSEETHRUCOLOR5=1\r\n");
        // Red with a white middle, which the white see-through colour leaves out.
        QImage watermark(64, 48, QImage::Format_RGB32);
        watermark.fill(Red);
        QPainter(&watermark).fillRect(24, 16, 16, 16, Qt::white);
        picture("C:\\Keldra3\\wm.bmp", watermark);

        QString error;
        EXPECT_TRUE(items > 0
                ? writeCopiedClipList(root, QStringLiteral("STRIP"), items, 2, 0x0000ff, &error)
                : writeBlueClipList(root, 60, &error))
            << error.toStdString();

        m_main = std::make_unique<frmMain>();
        m_main->Form_Load();
        m_main->tmrDirectStart_Timer();
        m_output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        return m_output;
    }

    QPushButton *consoleButton(const char *name) const
    {
        QWidget *console = platform::windows::find("frmMovieData");
        return console ? console->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
    }

    int itemsLogged() const { return copiedItemsLogged(root, QStringLiteral("STRIP"), m_startDay); }

    frmPlay *m_output = nullptr;
    std::unique_ptr<frmMain> m_main;
    const QDate m_startDay = QDate::currentDate();
};

} // namespace

TEST_F(DirectScoresSession, WatermarkBoxLaysTheKeyedWatermarkAndUntickingFadesIt)
{
    ASSERT_NE(startSession(), nullptr) << said();
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(20, 300), Blue); }, WaitMs))
        << std::hex << pixelAt(20, 300) << "\n"
        << said();
    const QPoint corner(LogoLeft5 + 4, LogoTop5 + 4);
    const QPoint middle(LogoLeft5 + 32, LogoTop5 + 24);
    const auto laid = [&] {
        return near(pixelAt(corner.x(), corner.y()), Red)
            && near(pixelAt(middle.x(), middle.y()), Blue);
    };
    const auto gone = [&] { return near(pixelAt(corner.x(), corner.y()), Blue); };
    EXPECT_TRUE(gone()) << "nothing there yet";

    // The console's "Set" opens the window. Ticked on air, the box reaches the output, whose
    // watermark waits for a saved "Show Watermark".
    ASSERT_NE(consoleButton("cmdSetLogos"), nullptr);
    consoleButton("cmdSetLogos")->click();
    auto *logos = qobject_cast<frmChannelLogos *>(platform::windows::find("frmChannelLogos"));
    ASSERT_NE(logos, nullptr);
    ASSERT_FALSE(logos->chkShowLogo[4]->isChecked());
    logos->chkShowLogo[4]->click();
    logos->cmdSave->click();
    ASSERT_EQ(store().ShowLogo5, 1);
    logos->chkShowLogo[4]->click();
    logos->chkShowLogo[4]->click();
    EXPECT_TRUE(waitFor(laid, WaitMs))
        << std::hex << pixelAt(corner.x(), corner.y()) << " " << pixelAt(middle.x(), middle.y());
    EXPECT_TRUE(near(pixelAt(LogoLeft5 - 4, LogoTop5 + 4), Blue));

    logos->chkShowLogo[4]->click();
    EXPECT_TRUE(waitFor(gone, WaitMs)) << std::hex << pixelAt(corner.x(), corner.y());
    // The start-up's own notes aside, the window said nothing.
    for (const QString &text : messages.texts())
        EXPECT_FALSE(text.contains("Watermark") || text.contains("Logo")) << text.toStdString();
}

TEST_F(DirectScoresSession, CricketPutsTheBarOnAirAndItsStripRecordsFiresAndReplays)
{
    ASSERT_NE(startSession(), nullptr) << said();
    ASSERT_TRUE(waitFor([&] { return near(band(), Blue); }, WaitMs)) << std::hex << band() << "\n"
                                                                     << said();

    ASSERT_NE(consoleButton("Command22"), nullptr);
    consoleButton("Command22")->click();
    auto *panel
        = qobject_cast<frmDirectCricketScores *>(platform::windows::find("frmDirectCricketScores"));
    ASSERT_NE(panel, nullptr) << said();
    ASSERT_TRUE(waitFor([&] { return near(band(), Bar, 12); }, WaitMs))
        << std::hex << band() << "\n"
        << said();
    EXPECT_TRUE(near(pixelAt(ScoreLeft + 3, ScoreTop - 3), Blue));
    EXPECT_TRUE(near(pixelAt(ScoreLeft - 3, ScoreTop + 3), Blue));

    // The team score in the first field of the bar's top row, and nothing on its second row.
    panel->Text8->setText("LIONS");
    panel->Text3->setText("123");
    const QImage bar = static_cast<OverlayGraphics &>(m_output->graphics())
                           .get<ScorePanels>()
                           .picDirectCricketScore->grab()
                           .toImage();
    const int row = bar.height() / 2;
    EXPECT_GT(whitePixels(bar, QRect(0, 0, int(bar.width() * 0.24), row)), 40);
    EXPECT_EQ(whitePixels(bar, QRect(0, row, bar.width(), bar.height() - row)), 0);
    const QRect onAir(ScoreLeft, ScoreTop, int(bar.width() * 0.24), row);
    EXPECT_TRUE(waitFor([&] { return whitePixels(frameOf(m_output), onAir) > 40; }, WaitMs));

    // Hidden while the replay is recorded, so the recording holds the programme alone. The
    // overlays' return after the item's start shows the panel's bar again, so it comes first.
    EXPECT_TRUE(
        waitFor([&] { return !m_output->overlays().tmrGapToShowControls.isActive(); }, WaitMs));
    panel->Command11->click();
    EXPECT_TRUE(waitFor([&] { return near(band(), Blue); }, WaitMs)) << std::hex << band();
    panel->Command25->click();
    const pexorin::CaptureControl *capture = m_output->Pexor1->captureControl();
    ASSERT_TRUE(capture && capture->branch) << said();
    ASSERT_TRUE(waitFor([&] { return capture->branch->framesIn() >= 50; }, WaitMs));
    panel->Command16->click();
    panel->Command11->click();
    EXPECT_TRUE(waitFor([&] { return near(band(), Bar, 12); }, WaitMs)) << std::hex << band();

    const QString shot = root.native("C:\\shot.avi");
    ASSERT_GT(QFileInfo(shot).size(), 0);
    QProcess discoverer;
    discoverer.start(QStringLiteral("gst-discoverer-1.0"), { shot });
    ASSERT_TRUE(discoverer.waitForFinished(60000));
    const QString found = QString::fromUtf8(discoverer.readAllStandardOutput());
    EXPECT_TRUE(found.contains(QRegularExpression(QStringLiteral("video #\\d+: .*\\(DV\\)"))))
        << qPrintable(found);

    // Fire lays the replay pictures on their layer at the frame's corner.
    QImage still(160, 120, QImage::Format_RGB32);
    still.fill(Magenta);
    for (int i = 1; i <= 5; ++i)
        picture(QStringLiteral("C:\\Replay\\r%1.png").arg(i, 3, 10, QLatin1Char('0')), still);
    panel->Command19->click();
    EXPECT_TRUE(waitFor([&] { return near(pixelAt(20, 20), Magenta); }, WaitMs))
        << std::hex << pixelAt(20, 20) << "\n"
        << said();

    // Replay plays the recording: a few seconds long, where the programme runs a minute.
    panel->Command17->click();
    EXPECT_TRUE(waitFor(
        [&] {
            const double length = m_output->Pexor1->Duration();
            return length > 0 && length < 20;
        },
        WaitMs))
        << m_output->Pexor1->Duration() << "\n"
        << said();

    // Exit and Yes: the panel goes and its bar with it.
    panel->Command8->click();
    auto *question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
    ASSERT_NE(question, nullptr);
    question->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(platform::windows::find("frmDirectCricketScores"), nullptr);
    EXPECT_TRUE(waitFor([&] { return !near(band(), Bar, 12); }, WaitMs)) << std::hex << band();
    EXPECT_EQ(store().DirectScoresOn, 0);
}

// The panel stays open over a stop: the next session's output starts without the bar, which must
// come back with the score the panel shows, and go on taking the panel's changes.
TEST_F(DirectScoresSession, TheBarComesBackWithThePanelsScoreInTheNextSession)
{
    frmDirectCricketScores *panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(putTheBarOnAir(panel));
    // The team score, left in the bar's top row; its second row stays empty until a line is sent.
    const QImage bar = static_cast<OverlayGraphics &>(m_output->graphics())
                           .get<ScorePanels>()
                           .picDirectCricketScore->grab()
                           .toImage();
    const int row = bar.height() / 2;
    const QRect score(ScoreLeft, ScoreTop, int(bar.width() * 0.24), row);
    const QRect line(ScoreLeft, ScoreTop + row, bar.width(), bar.height() - row);
    ASSERT_TRUE(waitFor([&] { return whitePixels(frameOf(m_output), score) > 40; }, WaitMs));

    QPointer<frmPlay> first(m_output);
    QTest::keyClick(m_output, Qt::Key_X);
    ASSERT_TRUE(waitFor([&] { return first.isNull(); }, WaitMs)) << said();
    ASSERT_EQ(platform::windows::find("frmDirectCricketScores"), panel);
    consoleButton("cmdStartPlaylist")->click();
    m_output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    ASSERT_NE(m_output, nullptr) << said();
    EXPECT_TRUE(waitFor(
        [&] { return near(band(), Bar, 12) && whitePixels(frameOf(m_output), score) > 40; },
        WaitMs))
        << std::hex << band() << "\n"
        << said();

    // A line typed in the panel reaches the new session's bar.
    panel->Text13->setText("RAIN STOPS PLAY");
    panel->Command1->click();
    EXPECT_TRUE(waitFor([&] { return whitePixels(frameOf(m_output), line) > 40; }, WaitMs));
}

// Between the sessions the operator makes a new list from the media browser: the bar comes back
// all the same, in its place on the new output.
TEST_F(DirectScoresSession, TheBarComesBackAfterTheListIsClearedAndMadeAgain)
{
    frmDirectCricketScores *panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(putTheBarOnAir(panel));

    QPointer<frmPlay> first(m_output);
    QTest::keyClick(m_output, Qt::Key_X);
    ASSERT_TRUE(waitFor([&] { return first.isNull(); }, WaitMs)) << said();

    auto *w = qobject_cast<frmMovieData *>(platform::windows::find("frmMovieData"));
    ASSERT_NE(w, nullptr);
    w->cmdClear->click();
    auto *question = qobject_cast<frmYesNo *>(platform::windows::find("frmYesNo"));
    ASSERT_NE(question, nullptr);
    question->Command1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(w->FlexG->rowCount(), 1);
    // The clip is opened in the preview player, which opens at its own size, unlike the output.
    FileListBox *list = w->MediaBrowser1->FileForTab[0];
    const QList<QListWidgetItem *> found = list->findItems("BLUE.AVI", Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1);
    QSignalSpy opened(w->MediaBrowser1->PexorLoad, &Pexor::OpenComplete);
    const QRect item = list->visualItemRect(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_TRUE(opened.count() > 0 || opened.wait(WaitMs));
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->cmdAdd->isEnabled());
    w->cmdAdd->click();
    w->cmdSave->click();

    consoleButton("cmdStartPlaylist")->click();
    m_output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
    ASSERT_NE(m_output, nullptr) << said();
    const QRect score(ScoreLeft, ScoreTop, 200, 30);
    EXPECT_TRUE(waitFor(
        [&] { return near(band(), Bar, 12) && whitePixels(frameOf(m_output), score) > 40; },
        WaitMs))
        << std::hex << band() << "\n"
        << said();
}

// The replay strip pressed in its order while a list plays, again and again as the operator does
// through a match, each recording a frame or a few long: the replay takes the place of the item
// on air, and when it ends the list goes on to its next item.
TEST_F(DirectScoresSession, ReplayStripDuringAListLeavesTheListPlayingOn)
{
    ASSERT_NE(startSession(false, 40), nullptr) << said();
    ASSERT_TRUE(waitFor([&] { return itemsLogged() >= 1; }, WaitMs)) << said();
    ASSERT_NE(consoleButton("Command22"), nullptr);
    consoleButton("Command22")->click();
    auto *panel
        = qobject_cast<frmDirectCricketScores *>(platform::windows::find("frmDirectCricketScores"));
    ASSERT_NE(panel, nullptr) << said();
    QImage still(160, 120, QImage::Format_RGB32);
    still.fill(Magenta);
    for (int i = 1; i <= 2; ++i)
        picture(QStringLiteral("C:\\Replay\\r%1.png").arg(i, 3, 10, QLatin1Char('0')), still);
    const auto press = [](QPushButton *button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    };

    for (int strip = 0; strip < 10; ++strip) {
        const int logged = itemsLogged();
        press(panel->Command25);
        const pexorin::CaptureControl *capture = m_output->Pexor1->captureControl();
        ASSERT_TRUE(capture && capture->branch) << said();
        ASSERT_TRUE(waitFor([&] { return capture->branch->framesIn() >= 1 + strip % 3; }, WaitMs));
        for (QPushButton *button : { panel->Command16, panel->Command19, panel->Command17 })
            press(button);
        EXPECT_LT(m_output->Pexor1->Duration(), 1.0) << "strip " << strip << ": no replay";
        press(panel->Command12);
        ASSERT_TRUE(waitFor([&] { return itemsLogged() > logged; }, WaitMs))
            << "strip " << strip << ": " << logged << " logged; on air "
            << int(m_output->playout().state.onAir) << " at " << m_output->Pexor1->Position()
            << " of " << m_output->Pexor1->Duration() << "\n"
            << said();
    }
    const int logged = itemsLogged();
    EXPECT_TRUE(waitFor([&] { return itemsLogged() >= logged + 2; }, WaitMs)) << said();
}

// The console's logo refresh (also run when the output starts playing) with the watermark saved
// as shown lays a grab of the output's watermark box. That box is empty and of a default size
// until the watermark is loaded into it, so the refresh puts an opaque black box on air where
// the watermark stands.
TEST_F(DirectScoresSession, LogoRefreshWithTheWatermarkShownLaysNoBlackBox)
{
    ASSERT_NE(startSession(true), nullptr) << said();
    ASSERT_TRUE(waitFor([&] { return near(pixelAt(20, 300), Blue); }, WaitMs)) << said();
    ASSERT_NE(consoleButton("cmdRefreshLogos"), nullptr);
    consoleButton("cmdRefreshLogos")->click();
    const QPoint corner(LogoLeft5 + 4, LogoTop5 + 4);
    // The watermark itself, or the programme while nothing laid it: never black.
    EXPECT_FALSE(
        waitFor([&] { return near(pixelAt(corner.x(), corner.y()), qRgb(0, 0, 0)); }, 3000))
        << std::hex << pixelAt(corner.x(), corner.y());
}
