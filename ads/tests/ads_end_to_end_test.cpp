/*
 * Drives the ad group windows from the main menu's button, the way a user reaches them. The first
 * test names a group, adds two library files, fills in advertiser details, saves, and compares the
 * rows of a newly opened builder with those read before the save. The second sends Enter to
 * several name dialogs and then makes a group that way. Windows are found by name through
 * platform::windows, so a pointer has to be fetched again once its window has been unloaded.
 */
#include "ads/frmMakeScript.h"
#include "ads/frmScriptsForEdit.h"
#include "ads/group_cells.h"
#include "core/frmInputBox.h"
#include "app/tests/main_window/frm_main_fixture.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

class AdsEndToEnd : public FrmMainFixture {
protected:
    void TearDown() override
    {
        // Done here and not at the end of a test, because a failed ASSERT returns early and would
        // leave windows open for the next test.
        for (const char *w : { "frmMakeScript", "frmScriptsForEdit", "frmInputBox", "frmMsgBox" })
            platform::windows::unload(QLatin1String(w));
        // Widgets released with deleteLater go only when this event is delivered; sending it now
        // avoids depending on an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmMainFixture::TearDown();
    }
};

TEST_F(AdsEndToEnd, AGroupMadeFromTheMainMenuReopensWithTheSameRows)
{
    const auto menu = load("Keldra3");
    root.writeFile(store().DataFolder + "\\ads\\promo.ad", "ad");
    root.writeFile(store().DataFolder + "\\ads\\intro.swf", "swf");

    menu->cmdCrw_Click();
    auto *chooser = qobject_cast<frmScriptsForEdit *>(
        platform::windows::find(QStringLiteral("frmScriptsForEdit")));
    ASSERT_NE(chooser, nullptr) << "the ads button opened no group chooser";
    EXPECT_TRUE(chooser->isVisible());

    chooser->Command2->click();
    auto *input = qobject_cast<frmInputBox *>(platform::windows::find(QStringLiteral("frmInputBox")));
    ASSERT_NE(input, nullptr);
    input->Text1->setText("evening");
    input->Command1->click();

    auto *builder
        = qobject_cast<frmMakeScript *>(platform::windows::find(QStringLiteral("frmMakeScript")));
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->Label5->text(), "evening.sc");
    // Called directly so that the library list is filled without waiting for the window system to
    // activate the window.
    builder->Form_Activate();
    for (const char *name : { "promo.ad", "intro.swf" }) {
        // value(0) gives a null pointer when no item matches, where first() would read past an
        // empty list.
        builder->File1->setCurrentItem(builder->File1->findItems(name, Qt::MatchExactly).value(0));
        builder->File1_Click();
        builder->cmdAdd->click();
    }
    // Row 0 holds the headings, so the two entries are rows 1 and 2 and get the amounts 250 and
    // 500.
    for (int row : { 1, 2 }) {
        builder->FlexGrid1->setCurrentCell(row, GroupColumn::Advertiser);
        builder->FlexGrid1_Click();
        builder->txtAdvName->setText(QStringLiteral("Acme %1").arg(row));
        builder->txtAmtBilled->setText(QString::number(250 * row));
        builder->Command5->click();
    }
    // Read before Exit, which unloads the builder and its grid.
    QStringList saved;
    for (int r = 1; r < builder->FlexGrid1->rowCount(); ++r)
        saved << builder->rowCells(r).join('|');
    builder->cmdSave->click();
    builder->cmdExit->click();
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmMakeScript")));

    // The chooser selects the group named in the store when it is activated, so the name is set
    // first.
    store().ScrollFileForSession = QStringLiteral("evening.sc");
    chooser->Form_Activate();
    EXPECT_EQ(chooser->Label4->text(), "evening.sc");
    chooser->Command1->click();
    builder
        = qobject_cast<frmMakeScript *>(platform::windows::find(QStringLiteral("frmMakeScript")));
    ASSERT_NE(builder, nullptr);
    QStringList reopened;
    for (int r = 1; r < builder->FlexGrid1->rowCount(); ++r)
        reopened << builder->rowCells(r).join('|');
    EXPECT_EQ(reopened.join('\n').toStdString(), saved.join('\n').toStdString());
    // Two empty lists would also compare equal, so the number of rows is checked separately.
    EXPECT_EQ(saved.size(), 2);
}

// Enter in a name dialog's text box presses its OK (the info-line editor tests its own dialog).
TEST_F(AdsEndToEnd, EnterInANameDialogPressesItsOK)
{
    const auto menu = load("Keldra3");
    struct Case {
        const char *window;
        const char *box;
        const char *ok;
    };
    for (const Case &c : { Case { "frmInputBox", "Text1", "Command1" },
             Case { "frmMakeAdLine", "txtName", "Command1" },
             Case { "frmTBPLSave", "Text1", "Command1" } }) {
        SCOPED_TRACE(c.window);
        // Windows and their children are reached by object name and plain Qt types, so the table
        // can list windows whose classes are not included here.
        QWidget *w = platform::windows::load(QLatin1String(c.window));
        ASSERT_NE(w, nullptr);
        auto *box = w->findChild<QLineEdit *>(QLatin1String(c.box));
        auto *ok = w->findChild<QPushButton *>(QLatin1String(c.ok));
        ASSERT_TRUE(box && ok);
        QSignalSpy pressed(ok, &QPushButton::clicked);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(pressed.count(), 1);
        // The input box must be gone before the menu opens its own below, or the lookup by name
        // could find this one.
        platform::windows::unload(QLatin1String(c.window));
        platform::windows::unload(QStringLiteral("frmMsgBox"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "Ad Group Name" from the main menu: a name and Enter make the group.
    menu->cmdCrw_Click();
    auto *chooser = qobject_cast<frmScriptsForEdit *>(
        platform::windows::find(QStringLiteral("frmScriptsForEdit")));
    ASSERT_NE(chooser, nullptr);
    chooser->Command2->click();
    auto *input = qobject_cast<frmInputBox *>(platform::windows::find(QStringLiteral("frmInputBox")));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->windowTitle(), "Ad Group Name");
    QTest::keyClicks(input->Text1, "late");
    // Key_Enter is the keypad key, while the loop above sends Key_Return, so both keys are
    // covered.
    QTest::keyClick(input->Text1, Qt::Key_Enter);
    auto *builder
        = qobject_cast<frmMakeScript *>(platform::windows::find(QStringLiteral("frmMakeScript")));
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->Label5->text(), "late.sc");
}
