/*
 * Tests the builder's check for missing files, its export of the grid, and the hand-over of an ad
 * definition to the designer. The check goes through the group's rows, colours those with missing
 * files, writes a text report and passes that to the desktop opener; when nothing is found it just
 * shows a message. Paths are written in Windows form and go through root.native wherever a test
 * looks at the real disk. Groups are written straight into the grid, so a row may name a file that
 * does not exist.
 */
#include "ads/tests/ads_fixture.h"

#include "ads/ad_designer.h"
#include "ads/ad_file_record.h"
#include "platform/paths.h"

#include <QFile>

namespace {

const char *const kReport = "C:\\Data\\Missingads.txt";

// Records what the library hands the designer.
class RecordingDesigner : public AdDesigner {
public:
    void applyScrollLayout(const ScrollLayout &layout) override { layouts << layout; }
    void applyDefinition(const AdFileRecord &header, const QList<AdFileRecord> &graphics) override
    {
        // Both lists grow in the same call, so equal positions in headers and graphicLists belong
        // to one definition.
        headers << header;
        graphicLists << graphics;
    }

    QList<ScrollLayout> layouts;
    QList<AdFileRecord> headers;
    QList<QList<AdFileRecord>> graphicLists;
};

} // namespace

class GroupCheck : public AdsWindowTest {
protected:
    void SetUp() override
    {
        AdsWindowTest::SetUp();
        w = builder();
        ASSERT_NE(w, nullptr);
    }

    void definition(const char *name, const QList<AdFileRecord> &graphics)
    {
        // The header is the same blank one each time; the tests using this helper vary the
        // graphics alone.
        ASSERT_TRUE(writeAdFile(QStringLiteral("C:\\Data\\ads\\") + QLatin1String(name),
            { 0, QString(), 0, 0, 0 }, graphics));
    }

    // A group of these entries, whatever the library holds.
    void group(std::initializer_list<const char *> ads)
    {
        // Drops the entries of an earlier group and keeps the headings. In the loop, r is the row
        // count before growing, so it is both the new row's index and its number: the first entry
        // gets 1.
        w->FlexGrid1->setRowCount(1);
        for (const char *ad : ads) {
            const int r = w->FlexGrid1->rowCount();
            w->FlexGrid1->setRowCount(r + 1);
            group_cells::setText(w->FlexGrid1, r, GroupColumn::Sno, QString::number(r));
            group_cells::setText(w->FlexGrid1, r, GroupColumn::Ad, QString::fromLatin1(ad));
        }
    }

    QColor adColour(int row) const
    {
        return group_cells::background(w->FlexGrid1, row, GroupColumn::Ad).color();
    }

    frmMakeScript *w = nullptr;
};

TEST_F(GroupCheck, AllPresentSaysSoWithoutAReportOrAnOpener)
{
    // A graphic stored by bare name is looked for in the images folder, so this file satisfies
    // a.ad.
    file("pic.jpg", "jpeg", "images");
    definition("a.ad", { { 0, "pic.jpg", 1, 5, 0 } });
    definition("none.ad", {}); // the placeholder "None" is no missing graphic
    // A .swf counts as present when its file exists, whatever it contains.
    file("b.swf", "not even a Flash movie");
    group({ "a.ad", "none.ad", "b.swf" });
    w->cmdValidate_Click();
    EXPECT_EQ(messages.texts(), QStringList { "All ads used in this sequence are OK!" });
    EXPECT_FALSE(QFile::exists(root.native(kReport)));
    EXPECT_TRUE(opened.isEmpty());
    // An empty QVariant and a QVariant holding 0 are different results: the .swf gives the first,
    // a definition with no graphic missing gives the second.
    EXPECT_EQ(w->CheckMissingAdFile("b.swf"), QVariant());
    EXPECT_EQ(w->CheckMissingAdFile("a.ad"), QVariant(0));
}

TEST_F(GroupCheck, FindingsAreColouredReportedAndOpened)
{
    // An old report must be replaced, not added to; this line would show up in the comparison
    // below.
    root.writeFile(kReport, "stale line\r\n");
    file("here.png", "png", "images");
    const QString pngMissing = QStringLiteral("D:\\Banners\\gone.png");
    const QString pngHere = QStringLiteral("C:\\Data\\images\\here.png");
    // Three graphics: a full path that is missing, a full path that exists, and a bare name that
    // is missing. That makes two report lines for c.ad.
    definition("c.ad", { { 0, pngMissing, 1, 5, 0 }, { 1, pngHere, 1, 5, 0 },
                         { 2, "gone.jpg", 1, 5, 0 } });
    file("d.ad", QByteArray(140, '\0')); // a header alone
    group({ "missing.ad", "c.ad", "d.ad", "missing.swf" });
    w->cmdValidate_Click();

    EXPECT_EQ(adColour(1), group_cells::kRed);
    EXPECT_EQ(adColour(2), group_cells::kWhite);
    // An entry without graphics is reported but gets neither of the two colours.
    EXPECT_NE(adColour(3), group_cells::kRed);
    EXPECT_NE(adColour(3), group_cells::kWhite);
    EXPECT_EQ(adColour(4), group_cells::kRed);
    // Findings are listed in grid order. The full path is shown as stored, while the bare gone.jpg
    // appears with the images folder in front.
    EXPECT_EQ(root.readFile(kReport),
              "Complete Ad file missing (Please Remove Ad): missing.ad\r\n"
              "Graphic file missing from Adfile (Please edit ad file) : c.ad  Graphic  "
              "D:\\Banners\\gone.png\r\n"
              "Graphic file missing from Adfile (Please edit ad file) : c.ad  Graphic  "
              "C:\\Data\\images\\gone.jpg\r\n"
              "Zero Graphics file (Please Remove ad) :   d.ad\r\n"
              "Complete Ad file missing (Please Remove Ad): missing.swf\r\n");
    EXPECT_EQ(messages.texts(),
              QStringList { "Red coloured ads are not available on the computer... please remove "
                            "them now manually\r\nWhite coloured entries have missing graphic "
                            "files in them... Please open them manually and edit the ads..." });
    EXPECT_EQ(opened, QStringList { platform::paths::toNative(kReport) });
}

TEST_F(GroupCheck, ADefinitionWithoutGraphicsAloneIsStillAFinding)
{
    file("d.ad", QByteArray(264, '\0'));
    // The only entry, so the message and the opened report must come from this finding. The
    // check's return value does not show it, being the same empty QVariant as for a .swf that is
    // present.
    group({ "d.ad" });
    w->cmdValidate_Click();
    EXPECT_TRUE(messages.texts().value(0).startsWith("Red coloured ads"));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(w->CheckMissingAdFile("d.ad"), QVariant());
}

TEST_F(GroupCheck, ExportAppendsTheGridInBothFormats)
{
    group({ "a.ad", "b.swf" });
    // From Time and Play Time are filled in to show that the export leaves them out: neither
    // "0001" nor "10:15:00" appears in the expected text, which has eight of the ten columns.
    group_cells::setText(w->FlexGrid1, 1, GroupColumn::FromDate, "01-Jan-2021");
    group_cells::setText(w->FlexGrid1, 1, GroupColumn::FromTime, "0001");
    group_cells::setText(w->FlexGrid1, 1, GroupColumn::PlayTime, "10:15:00");
    group_cells::setText(w->FlexGrid1, 1, GroupColumn::Advertiser, QString::fromUtf8("Caf\u00e9"));
    const QByteArray expected = "Sno\tAd\tFrom Date\tTo Date\tAdvertiser\tBilled\tRecd\tRemark\r\n"
                                "1\ta.ad\t01-Jan-2021\t\tCaf\xe9\t\t\t\r\n"
                                "2\tb.swf\t\t\t\t\t\t\r\n";
    // GoaheadED takes the name and GA5 writes the file: 6 makes list.xls and 7 makes list.txt. A
    // second export to the same name adds the headings and rows again.
    w->GoaheadED("list");
    w->GA5(6);
    w->GoaheadED("list");
    w->GA5(6);
    EXPECT_EQ(root.readFile("C:\\Data\\data\\list.xls"), expected + expected);
    w->GoaheadED("list");
    w->GA5(7);
    EXPECT_EQ(root.readFile("C:\\Data\\data\\list.txt"), expected);
    EXPECT_EQ(opened.size(), 3);
    // What gets opened is the folder and not the exported file.
    EXPECT_EQ(opened.value(0), platform::paths::toNative("C:\\Data\\data\\"));

    // A blank name or one with a path is refused, and the GA5 that follows must not fall back on
    // the earlier "list": the count of opened paths stays at 3.
    w->GoaheadED("  ");
    w->GA5(7);
    w->GoaheadED("../x");
    w->GA5(7);
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(messages.texts().last().startsWith("Invalid file name"));
}

TEST_F(GroupCheck, OpeningAnAdHandsItsDefinitionToTheDesigner)
{
    RecordingDesigner designer;
    // The provider refers to a local variable, so it is removed at the end of the test before
    // designer goes out of scope.
    setAdDesignerProvider([&] { return &designer; });
    ScrollLayout layout;
    layout.ScrollSpeed = 4;
    layout.FontName = QStringLiteral("Arial");
    // The layout travels as text inside the header, so what the designer receives has been
    // written, read and parsed.
    const AdFileRecord header { 300, ScrollPositionString::make(layout, 720).text, 99.5, 40,
                                kTransparentColour };
    ASSERT_TRUE(writeAdFile("C:\\Data\\ads\\promo.ad", header, { { 1, "logo.jpg", 3, 5, 0 } }));
    w->Form_Activate();
    // GetVarsFromTad takes the ad's name from this label, so no library item has to be selected.
    w->Label15->setText("promo.ad");
    w->GetVarsFromTad();
    ASSERT_EQ(designer.layouts.size(), 1);
    EXPECT_EQ(designer.layouts.at(0).ScrollSpeed, 4);
    EXPECT_EQ(designer.layouts.at(0).FontName, "Arial");
    EXPECT_EQ(designer.layouts.at(0).ScrollWidth, 1280);
    // Loading a definition also changes the store, not just the designer.
    EXPECT_EQ(store().CaptionScrollSpeed, 4);
    ASSERT_EQ(designer.headers.size(), 1);
    EXPECT_EQ(designer.headers.at(0).D, 40);
    EXPECT_EQ(designer.headers.at(0).C, 99.5);
    ASSERT_EQ(designer.graphicLists.at(0).size(), 1);
    EXPECT_EQ(designer.graphicLists.at(0).at(0).A, 1);

    // A missing definition hands nothing over.
    w->Label15->setText("gone.ad");
    w->GetVarsFromTad();
    // Still the one from promo.ad; the failed attempt must not create gone.ad either.
    EXPECT_EQ(designer.headers.size(), 1);
    EXPECT_FALSE(QFile::exists(root.native("C:\\Data\\ads\\gone.ad")));

    // An empty default layout gives every default.
    w->GetVarsFromScrollPos(QString());
    EXPECT_EQ(designer.layouts.last().BoxHeight, 75);
    setAdDesignerProvider(nullptr);
}
