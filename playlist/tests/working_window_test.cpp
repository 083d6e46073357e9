/*
 * Opens the working window and checks what its load leaves on it, the icon and the colour of the
 * tab controls, and then the message its Check button gives while nothing is in the preview.
 */
#include "playlist_fixture.h"

#include "platform/units.h"
#include "playlist/media_browser.h"

#include <QApplication>
#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using WorkingWindowTest = PlaylistWindowTest;

} // namespace

TEST_F(WorkingWindowTest, LoadGivesTheIconAndPaintsBothTabControlsInTheWindowsFace)
{
    const QIcon before = QApplication::windowIcon();
    // The application's icon is shared by the whole process: it is emptied so that an icon found
    // afterwards must come from the load, then put back for later tests.
    QApplication::setWindowIcon(QIcon());
    frmMovieData *w = open();
    EXPECT_FALSE(w->windowIcon().isNull());
    // The icon also stands for the program's task-bar entry.
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    QApplication::setWindowIcon(before);

    const QColor face(212, 211, 206);
    for (QTabWidget *tabs : { w->MediaBrowser1->SSTab1, w->SSTab2 }) {
        SCOPED_TRACE(tabs == w->SSTab2 ? "SSTab2" : "SSTab1");
        // The properties hold the paint hook's settings; the palette must agree with them.
        EXPECT_EQ(tabs->property("Hooked").toInt(), -1);
        EXPECT_EQ(tabs->property("MyStyle").toInt(), 0);
        EXPECT_EQ(platform::fromWinColor(tabs->property("MySolidColor").toUInt()), face);
        EXPECT_EQ(tabs->palette().color(QPalette::Button), face);
        EXPECT_EQ(tabs->palette().color(QPalette::Window), face);
    }
}

TEST_F(WorkingWindowTest, CheckWithNothingLoadedSaysSo)
{
    frmMovieData *w = open();
    w->show();
    QPushButton *check = w->MediaBrowser1->Command16;
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0],
        "No file is loaded in the preview... Double-click a file of the list to load it, then "
        "Check");
}
