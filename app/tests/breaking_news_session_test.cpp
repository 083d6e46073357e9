// Breaking news and a caption against the real player in this process: a playlist session whose
// breaking news is a picture sequence with its item over it, and a caption shown on the output.
#include "app/frmMain.h"
#include "app/tests/direct_session.h"
#include "app/tests/live_fixture.h"
#include "core/playlist_record.h"
#include "core/record_list.h"
#include "core/store.h"
#include "overlays/breaking_news.h"
#include "overlays/overlay_graphics.h"
#include "platform/product.h"
#include "platform/text_picture.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "player/compositor.h"
#include "player/tests/media_fixtures.h"
#include "playout/frmPlay.h"
#include "testing/tga_file.h"
#include "testing/wait_for.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using testing_support::waitFor;

constexpr int WaitMs = 30000;

using session_frame::near;
using session_frame::pixelAt;
using session_frame::pixelsNear;

class BreakingNewsSession : public LiveFixture {
protected:
    void TearDown() override
    {
        platform::windows::unload(QStringLiteral("frmPlay"));
        platform::windows::unload(QStringLiteral("frmMovieData"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_program.reset();
        LiveFixture::TearDown();
    }

    // A direct start of a station whose breaking news is a picture sequence of three magenta
    // pictures with the items of breakingnews.txt over it, on a playlist of one blue clip.
    void startStation(const QByteArray &items, frmPlay *&output)
    {
        startStation(items, { "bn001.png", "bn002.png", "bn003.png" }, magentaBar(), output);
    }
    // One picture of the sequence: a magenta bar, as PNG bytes.
    static QByteArray magentaBar()
    {
        QImage bar(420, 70, QImage::Format_ARGB32);
        bar.fill(qRgb(255, 0, 255));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(bar.save(&buffer, "PNG"));
        return png;
    }
    // The same with the sequence's files in skins\bn, each holding the bytes given.
    void startStation(const QByteArray &items, const QStringList &names, const QByteArray &bytes,
        frmPlay *&output)
    {
        prepareDirectStart(root,
            "BnewsSWF=C:\\Keldra3\\skins\\bn\\" + names.first().toLatin1()
                + "\r\nBnewsAutoStart=1\r\n"
                  "BNEWSLEFT=60\r\nBNEWSTOP=400\r\nBNTextMarginLeft=20\r\nBNTextMarginTop=12\r\n"
                  "BNFont=DejaVu Sans\r\nBNSize=24\r\n"
                  "CAPTIONLEFT=0\r\nCAPTIONTOP=60\r\ncapFont=DejaVu Sans\r\ncapfontSize=15\r\n");
        root.writeFile("C:\\Keldra3\\breakingnews.txt", items);
        for (const QString &name : names)
            root.writeFile("C:\\Keldra3\\skins\\bn\\" + name, bytes);
        QString error;
        ASSERT_TRUE(writeBlueClipList(root, 30, &error)) << error.toStdString();

        m_program = std::make_unique<frmMain>();
        m_program->Form_Load();
        m_program->tmrDirectStart_Timer();
        output = qobject_cast<frmPlay *>(platform::windows::find("frmPlay"));
        ASSERT_NE(output, nullptr) << said();
    }

    std::unique_ptr<frmMain> m_program;
};

} // namespace

TEST_F(BreakingNewsSession, APictureSequenceWithItsItemAndACaptionStandAtTheirPlaces)
{
    frmPlay *output = nullptr;
    ASSERT_NO_FATAL_FAILURE(startStation("*not on air\r\nWWWWWWWW\r\n", output));

    // The sequence at its place with the item's white text over it, the programme around it.
    const QRect text(80, 412, 380, 40);
    EXPECT_TRUE(waitFor(
        [&] {
            return near(pixelAt(output, 470, 460), qRgb(255, 0, 255))
                && pixelsNear(output, text, qRgb(255, 255, 255)) > 50
                && near(pixelAt(output, 40, 430), qRgb(0, 0, 255))
                && near(pixelAt(output, 300, 480), qRgb(0, 0, 255));
        },
        WaitMs))
        << std::hex << pixelAt(output, 470, 460) << " " << pixelAt(output, 40, 430) << " "
        << pixelAt(output, 300, 480) << "\n"
        << said();
    auto &graphics = static_cast<OverlayGraphics &>(output->graphics());
    EXPECT_TRUE(graphics.get<BreakingNews>().BreakingNewsShowing());

    // The caption: the movie's box at alpha 200 over the programme, its name in white.
    ASSERT_TRUE(platform::windows::call(
        "frmPlay", "ShowCaption", { QStringLiteral("WWWWWWWW"), QStringLiteral("Reporter") })
                    .delivered());
    const QRgb box = qRgb(0, 30 * 200 / 255, 90 * 200 / 255 + 55);
    const QRgb white = qRgb(200, 200, 200 + 55);
    EXPECT_TRUE(waitFor(
        [&] {
            return near(pixelAt(output, 5, 65), box, 20)
                && pixelsNear(output, QRect(0, 60, 720, 66), white) > 50;
        },
        WaitMs))
        << std::hex << pixelAt(output, 5, 65);
    EXPECT_TRUE(near(pixelAt(output, 5, 50), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(pixelAt(output, 5, 200), qRgb(0, 0, 255)));
}

// A TGA sequence as painting programs write it, in each of the format's layouts: the picture on
// air stands as it was drawn, its top on top and its left on the left.
TEST_F(BreakingNewsSession, ATgaSequenceGoesOnAirAsDrawnWhateverTheFilesOrigin)
{
    // Four quarters of different colours; the item's text stays clear of the corners looked at.
    const QRgb topLeft = qRgb(255, 0, 0), topRight = qRgb(255, 255, 0);
    const QRgb bottomLeft = qRgb(0, 255, 0), bottomRight = qRgb(0, 255, 255);
    QImage drawn(420, 70, QImage::Format_ARGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            drawn.setPixel(x, y,
                y < 35 ? (x < 210 ? topLeft : topRight) : (x < 210 ? bottomLeft : bottomRight));

    struct Case {
        const char *name;
        testing_support::TgaLayout layout;
    };
    const Case cases[] = {
        { "32-bit, bottom origin, as ImageMagick writes", { 32, false, false, false } },
        { "32-bit, top origin", { 32, false, true, false } },
        { "32-bit run-length, bottom origin", { 32, true, false, false } },
        { "24-bit, bottom origin", { 24, false, false, false } },
        { "24-bit run-length, top origin", { 24, true, true, false } },
        { "24-bit, bottom origin, right to left", { 24, false, false, true } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPlay *output = nullptr;
        ASSERT_NO_FATAL_FAILURE(startStation("WWW\r\n", { "bt001.tga", "bt002.tga" },
            testing_support::tgaFile(drawn, c.layout), output));
        // The sequence at 60, 400: 420 by 70.
        const QPoint corners[] = { { 66, 404 }, { 474, 404 }, { 66, 466 }, { 474, 466 } };
        const QRgb want[] = { topLeft, topRight, bottomLeft, bottomRight };
        const auto asDrawn = [&] {
            const QImage frame = session_frame::grab(output);
            for (size_t i = 0; i < std::size(corners); ++i) {
                if (!near(pixelAt(frame, corners[i].x(), corners[i].y()), want[i]))
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(waitFor(asDrawn, WaitMs)) << std::hex << pixelAt(output, 66, 404) << " "
                                              << pixelAt(output, 474, 404) << " "
                                              << pixelAt(output, 66, 466) << " "
                                              << pixelAt(output, 474, 466) << "\n"
                                              << said();
        // The next layout on a program started anew.
        TearDown();
    }
}

// A damaged picture among the sequence's files is passed over with one line in DEBUG.txt, however
// many passes the items make over it.
TEST_F(BreakingNewsSession, ADamagedPictureOfTheSequenceLeavesOneLineInTheDebugTrace)
{
    root.writeFile("C:\\Keldra3\\skins\\bn\\bn002.png", "damaged");
    frmPlay *output = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        startStation("ONE\r\nTWO\r\n", { "bn001.png", "bn003.png" }, magentaBar(), output));
    const auto lines = [&] {
        return QString::fromLatin1(root.readFile("C:\\Keldra3\\PlayLogs\\DEBUG.txt"))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
            .filter(QStringLiteral("bn002.png"));
    };
    EXPECT_TRUE(waitFor([&] { return !lines().isEmpty(); }, WaitMs)) << said();

    // Each item change starts the sequence over; a few of them more.
    auto &news = static_cast<OverlayGraphics &>(output->graphics()).get<BreakingNews>();
    int changes = 0;
    int last = news.BreakingNewsIndex;
    EXPECT_TRUE(waitFor(
        [&] {
            if (news.BreakingNewsIndex != last) {
                last = news.BreakingNewsIndex;
                ++changes;
            }
            return changes >= 4;
        },
        WaitMs));
    EXPECT_EQ(lines().join(u'\n').toStdString(),
        "C:\\Keldra3\\skins\\bn\\bn002.png is damaged or no picture: its frame shows the picture "
        "before it");
}

TEST_F(BreakingNewsSession, LinesOfOneAndTenMegabytesAreCutToOneTextPictureFromTheirStart)
{
    // Eight W's, then blanks to the line's length: only the start draws anything.
    const auto line
        = [](qsizetype length) { return QByteArray("WWWWWWWW") + QByteArray(length - 8, ' '); };
    const qsizetype lengths[] = { qsizetype(1) << 20, qsizetype(10) << 20 };
    frmPlay *output = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        startStation(line(lengths[0]) + "\r\n" + line(lengths[1]) + "\r\n", output));

    // The items take turns on the text layer, each cut once with its line in DEBUG.txt.
    const auto traced = [&](qsizetype length) {
        return QString::fromLatin1(root.readFile("C:\\Keldra3\\PlayLogs\\DEBUG.txt"))
            .contains(QStringLiteral(": a text of %1 characters is cut to its first ").arg(length));
    };
    EXPECT_TRUE(waitFor([&] { return traced(lengths[0]) && traced(lengths[1]); }, WaitMs))
        << root.readFile("C:\\Keldra3\\PlayLogs\\DEBUG.txt").left(2000).toStdString() << said();

    // What shows is the start at its place and nothing after it; the layer's picture stays within
    // the bound.
    const pexorin::TextSlot &slot = output->Pexor1->compositor().textSlot(28);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_TRUE(
        waitFor([&] { return pixelsNear(output, QRect(80, 412, 380, 40), white) > 50; }, WaitMs));
    EXPECT_TRUE(slot.Caption.startsWith(QStringLiteral("WWWWWWWW ")));
    EXPECT_LT(slot.Caption.size(), lengths[0]);
    EXPECT_LE(slot.sprite.sizeInBytes(), platform::text_picture::kMaxBytes);
    EXPECT_EQ(pixelsNear(output, QRect(400, 412, 300, 40), white), 0);
    EXPECT_TRUE(near(pixelAt(output, 300, 480), qRgb(0, 0, 255)));
}
