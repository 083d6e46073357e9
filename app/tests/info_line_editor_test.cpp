// The info-line message editor in the real program on a fresh root: a message made, nudged,
// set and saved, its bar and keys, the preview, and the RSS update through a loopback relay.

#include "app/tests/main_window/frm_main_fixture.h"
#include "core/color_parts.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/rich_text_box.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "testing/http_test_server.h"
#include "testing/wait_for.h"
#include "text/frmEditRTFNews.h"
#include "text/frmMakeInfoLine.h"
#include "text/picture_box.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

#include <algorithm>

// Drives the info-line editor as an operator would, inside the program that the base fixture
// loads. Each test loads the program, opens the editor on one line, creates a message through the
// name dialog, then presses the editor's buttons. Results are checked in what the program leaves
// behind: files under the data folder, keys of the ini file, the shared settings store and the
// recorded message boxes. The base fixture's temporary root backs those files, so a test reads
// back what it caused to be written.
class InfoLineEditorInProgram : public FrmMainFixture {
protected:
    void TearDown() override
    {
        for (const char *w : { "frmEditRTFNews", "frmMakeInfoLine", "frmMsgBox" })
            platform::windows::unload(QLatin1String(w));
        // Objects handed to deleteLater wait for an event loop, and none runs here. Delivering
        // their delete events now destroys them before the base fixture takes down what they may
        // still use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmMainFixture::TearDown();
    }

    QString data(const QString &name) const { return store().DataFolder + u'\\' + name; }
};

TEST_F(InfoLineEditorInProgram, AMessageMadeAndSavedIsReadyForTheOutput)
{
    const auto menu = load("Quillor3");
    SettingsStore &s = store();
    // Colours are decimal text with red in the low byte: 255 is pure red, and 16711680 is 255 *
    // 65536, pure blue. The gradient check below relies on this order.
    s.MsgbgCol1 = QStringLiteral("255");
    s.MsgbgColto1 = QStringLiteral("16711680");
    s.ShowNewsbar1 = 0;

    auto *e = qobject_cast<frmEditRTFNews *>(platform::windows::load("frmEditRTFNews"));
    ASSERT_NE(e, nullptr);
    e->EditLine(1);
    e->show();
    EXPECT_FALSE(e->picRSS->isHidden()) << "a news edition offers RSS";

    e->Command15->click();
    auto *dialog = qobject_cast<frmMakeInfoLine *>(platform::windows::find("frmMakeInfoLine"));
    ASSERT_NE(dialog, nullptr);
    dialog->txtName->setText("evening");
    dialog->cmdOK->click();
    e->RichTextBox1->setFocus();
    QTest::keyClicks(e->RichTextBox1, "Evening bulletin at nine");
    e->txtHeight->setText("40");
    e->txtTop->setText("520");
    e->UpDownDown[0]->click();
    e->UpDownDown[2]->click();
    e->cmdSetEndPoint->click();
    e->Command1->click();
    EXPECT_EQ(e->lblStatus->text(), "Done Saving...") << messages.all().join('\n').toStdString();

    // The message reads back; its end point is the nudged left edge.
    platform::RichTextBox reader;
    // The name was typed in lower case, but the file is looked up in upper case, in the folder
    // numbered after the edited line.
    ASSERT_TRUE(reader.LoadFile(data("Info1\\EVENING.RTF")));
    EXPECT_EQ(reader.Text(), "Evening bulletin at nine");
    EXPECT_EQ(root.readFile(data("Info1\\EVENING.txt")), "-610\r\n");
    const QString ini = data(s.IniFileName);
    const auto key = [&](const char *name) {
        return platform::profile::readString(ini, "General", QLatin1String(name), "<none>", 256);
    };
    EXPECT_EQ(key("ENDPOINTRTF1"), "-610");
    EXPECT_EQ(key("InfoLine1Top"), "520");
    EXPECT_EQ(key("InfoLine1Height"), "40");
    EXPECT_EQ(key("MsgBGColto1"), "16711680");
    EXPECT_EQ(s.InfoLine1Height, 40);

    // Top "abc", typed: refused by its name, the file and the line keep their top.
    const QByteArray saved = root.readFile(ini);
    // Drops what the first save reported, so the exact comparison below sees the refusal alone.
    messages.clear();
    e->txtTop->setFocus();
    // Typing replaces the selected 520; without the selection the letters would join the old
    // number.
    e->txtTop->selectAll();
    QTest::keyClicks(e->txtTop, "abc");
    QTest::mouseClick(e->Command1, Qt::LeftButton);
    // The limit is the last row of the taller of the two heights: 576 and 720 would give 719.
    EXPECT_EQ(messages.texts(),
        QStringList { QStringLiteral("Not saved: Top must be a number from 0 to %1")
                          .arg(std::max(s.OutHeight, int(s.FrameHeight)) - 1) });
    EXPECT_NE(e->lblStatus->text(), "Done Saving...");
    EXPECT_EQ(root.readFile(ini), saved);
    EXPECT_EQ(s.InfoLine1Top, 520);
    e->txtTop->setText("520");

    // The bar: as wide as the output, as high as the line, red at the top to blue.
    const QImage bar(platform::paths::toNative(data("skins\\Gradient1.bmp")));
    ASSERT_EQ(bar.size(), QSize(s.Resolution, 40));
    const std::vector<QRgb> lines = GradientLines({ 255, 0, 0 }, { 0, 0, 255 }, 40);
    // Both ends, the second row and the middle are sampled in the last column, which also shows
    // that the gradient reaches the full width. The mask drops alpha.
    for (int y : { 0, 1, 20, 39 })
        EXPECT_EQ(bar.pixel(s.Resolution - 1, y) & 0xFFFFFF, lines[y] & 0xFFFFFF) << y;

    // "Clear" renders the message into the strip at its start.
    e->cmdClearEndPoint->click();
    const QImage shown = e->picRTFPreview->grab(QRect(0, 0, 300, 40)).toImage();
    int lit = 0;
    for (int x = 0; x < shown.width(); ++x)
        for (int y = 0; y < shown.height(); ++y)
            lit += qGray(shown.pixel(x, y)) > 128;
    // Each pixel with a grey value above 128 adds one, so a blank strip gives zero.
    EXPECT_GT(lit, 0) << "white text on the black message background";
}

TEST_F(InfoLineEditorInProgram, UpdateWritesTheRelaysHeadlinesAndAnUnreachableRelayKeepsThem)
{
    const auto menu = load("Quillor3");
    testing_support::HttpTestServer relay;
    testing_support::HttpTestServer::Answer answer;
    answer.headers = { "Content-Type: application/rss+xml; charset=utf-8" };
    answer.body = "<rss><channel>\n<title>Town news</title>\n<item>\n"
                  "<title>Bridge reopens</title>\n</item></channel></rss>\n";
    relay.setAnswer(answer);
    // Set before the update is pressed, so that the request goes to the loopback server.
    store().RSSRelayHost = relay.host();

    auto *e = qobject_cast<frmEditRTFNews *>(platform::windows::load("frmEditRTFNews"));
    ASSERT_NE(e, nullptr);
    e->EditLine(2);
    e->show();
    EXPECT_FALSE(e->Command13->isEnabled()) << "an empty line has nothing to update";
    e->Command15->click();
    auto *dialog = qobject_cast<frmMakeInfoLine *>(platform::windows::find("frmMakeInfoLine"));
    ASSERT_NE(dialog, nullptr);
    dialog->txtName->setText("town");
    dialog->cmdOK->click();
    ASSERT_TRUE(e->Command13->isEnabled());
    e->txtURL->setText("http://town.example/rss?x=1&y=2");
    e->Command13->click();
    // The update finishes asynchronously; the button being enabled again is taken as its end.
    ASSERT_TRUE(testing_support::waitFor([&] { return e->Command13->isEnabled(); }));
    // The channel title takes number 0000 and the first item 0001, each starting with a UTF-8 byte
    // order mark.
    EXPECT_EQ(root.readFile(data("Info2\\NEWS0000.rss")), "\xEF\xBB\xBFTown news\n");
    // The literal is split because a hex escape takes every hex digit that follows: the B of
    // "Bridge" would be read as part of \xBF. The T of "Town" is no hex digit.
    EXPECT_EQ(root.readFile(data("Info2\\NEWS0001.rss")),
        "\xEF\xBB\xBF"
        "Bridge reopens\n");
    EXPECT_EQ(e->File1->count(), 2);

    // Listening without a port lets the system pick a free one. The probe closes at the end of its
    // scope, leaving a port number where a connection should be refused.
    int closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    store().RSSRelayHost = QStringLiteral("127.0.0.1:%1").arg(closedPort);
    messages.clear();
    e->Command13->click();
    ASSERT_TRUE(testing_support::waitFor([&] { return e->Command13->isEnabled(); }));
    EXPECT_TRUE(messages.texts().contains("Internet not connected!"));
    // The same bytes as after the first update: a failed fetch must neither empty nor remove the
    // earlier headlines.
    EXPECT_EQ(root.readFile(data("Info2\\NEWS0000.rss")), "\xEF\xBB\xBFTown news\n");
    EXPECT_EQ(root.readFile(data("Info2\\NEWS0001.rss")),
        "\xEF\xBB\xBF"
        "Bridge reopens\n");
}
