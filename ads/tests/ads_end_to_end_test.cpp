#include "ads/frmMakeScript.h"
#include "ads/frmScriptsForEdit.h"
#include "ads/group_cells.h"
#include "core/frmInputBox.h"
#include "app/tests/main_window/frm_main_fixture.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

class AdsEndToEnd : public FrmMainFixture {
protected:
    void TearDown() override
    {
        for (const char *w : { "frmMakeScript", "frmScriptsForEdit", "frmInputBox", "frmMsgBox" })
            platform::windows::unload(QLatin1String(w));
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
    builder->Form_Activate();
    for (const char *name : { "promo.ad", "intro.swf" }) {
        builder->File1->setCurrentItem(builder->File1->findItems(name, Qt::MatchExactly).value(0));
        builder->File1_Click();
        builder->cmdAdd->click();
    }
    for (int row : { 1, 2 }) {
        builder->FlexGrid1->setCurrentCell(row, GroupColumn::Advertiser);
        builder->FlexGrid1_Click();
        builder->txtAdvName->setText(QStringLiteral("Acme %1").arg(row));
        builder->txtAmtBilled->setText(QString::number(250 * row));
        builder->Command5->click();
    }
    QStringList saved;
    for (int r = 1; r < builder->FlexGrid1->rowCount(); ++r)
        saved << builder->rowCells(r).join('|');
    builder->cmdSave->click();
    builder->cmdExit->click();
    EXPECT_FALSE(platform::windows::isLoaded(QStringLiteral("frmMakeScript")));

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
    EXPECT_EQ(saved.size(), 2);
}
