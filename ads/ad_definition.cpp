/*
 * Carries an ad between the designer's controls and its definition file. Saving reads labels,
 * check boxes, a font and the grid rows into a header record and one record per graphic; the
 * header's B is the scroll layout string, whose corrections are shown back in the controls.
 * Opening runs the other way: a parsed layout and the records are spread over sliders, labels,
 * boxes and grid. No values are kept here, so a save stores what the controls hold at that moment.
 */
#include "ads/ad_definition.h"

#include "ads/ad_layout.h"
#include "ads/ad_matter.h"
#include "ads/designer_canvas.h"
#include "ads/frmMakeAds.h"
#include "ads/group_cells.h"
#include "core/dialogs.h"
#include "core/store.h"
#include "platform/change_label.h"
#include "platform/flash_player.h"
#include "platform/rich_text_box.h"
#include "platform/value_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

using namespace designer;

// The window is both the QObject parent and the source of every control used here. It is held by
// reference, so it must exist whenever a method is called.
AdDefinition::AdDefinition(frmMakeAds &window)
    : QObject(&window)
    , w(window)
{
}

// Collects the layout from the controls, lets ScrollPositionString::make correct and format it,
// and returns the text. It is not a pure getter: it also rewrites the controls whose values were
// corrected.
QString AdDefinition::MakeAStringOfScrollPositionVars()
{
    ScrollLayout v;
    v.BoxHeight = whole(w.labelHeight->text());
    v.Overlap = w.chkOverlap->isChecked();
    v.ScrollLevel = whole(w.lblScrollLevel->text());
    v.ScrollSpeed = whole(w.txtScrollSpeed->text());
    v.ScrollLeft = whole(w.lblScLeft->text());
    v.ScrollWidth = whole(w.lblScWidth->text());
    v.ScrollHeight = whole(w.lblScrollBoxHeight->text());
    v.JpgScrollFile = w.lblJPGSCROLL->text();
    v.TextBoxHeight = whole(w.lblTextBoxHeight->text());
    v.GraphicTop = whole(w.Label6->text());
    v.TextTop = whole(w.Label5->text());
    v.GraphicAlpha = whole(w.lblAlphaG->text());
    v.TextAlpha = whole(w.lblAlphaT->text());
    v.Unicode = w.chkUnicode->isChecked();
    v.FontName = w.cmbFont->currentText();
    v.FontColor = whole(w.lblutfcolor->text());
    v.FontSize = w.txtUNICODE->font().pointSize();
    v.FontBold = w.txtUNICODE->font().bold();
    // The frame height decides whether the scroll level is kept: with a height of 480, a level of
    // 481 is saved as 500.
    const SettingsStore &s = store();
    const ScrollPositionString::Built built = ScrollPositionString::make(v, s.FrameHeight);

    // The corrections show in the controls, as the string holds them.
    if (built.values.ScrollSpeed != v.ScrollSpeed || w.txtScrollSpeed->text().size() < 2)
        w.txtScrollSpeed->setText(ScrollPositionString::speedText(built.values.ScrollSpeed));
    // A one-character speed is rewritten even when its value was accepted, so "5" becomes "05".
    if (built.values.ScrollLevel != v.ScrollLevel)
        w.lblScrollLevel->setText(QString::number(built.values.ScrollLevel));
    if (v.GraphicAlpha == 0)
        w.lblAlphaG->setText(QStringLiteral("250"));
    if (v.TextAlpha == 0)
        w.lblAlphaT->setText(QStringLiteral("250"));
    // Only a shorter name is filled up to the field's 24 characters. A longer one stays whole in
    // the label, while the string holds its first 24.
    if (w.lblJPGSCROLL->text().size() < 24)
        w.lblJPGSCROLL->setText(w.lblJPGSCROLL->text().leftJustified(24, u' '));
    if (v.TextBoxHeight == 0)
        w.lblTextBoxHeight->setText(QStringLiteral("50"));
    return built.text;
}

// Gathers header and graphics in memory first and writes them in one call, so the file is touched
// only once all controls have been read.
bool AdDefinition::SaveTad()
{
    const QString path = w.adsFolder() + w.lblAdname->text() + QStringLiteral(".ad");
    AdFileRecord header;
    header.A = int16Of(value(w.Label5->text()));
    // Building the string may change controls, but not the labels read for the header's other
    // fields, so the order of these assignments does not matter.
    header.B = MakeAStringOfScrollPositionVars();
    header.C = value(w.lblEndPoint->text());
    header.D = int16Of(value(w.Label6->text()));
    header.E = value(w.lblBackColor->text());
    QList<AdFileRecord> graphics;
    // Row 0 holds the headings, so graphics start at row 1. With only that row the list stays
    // empty and writeAdFile adds its "None" record.
    for (int r = 1; r < w.MSFlexGrid1->rowCount(); ++r) {
        AdFileRecord g;
        g.A = int16Of(value(group_cells::text(w.MSFlexGrid1, r, 1)));
        // The record's text field is 120 characters wide, so a longer file name loses its end.
        g.B = group_cells::text(w.MSFlexGrid1, r, 2).left(120);
        g.C = value(group_cells::text(w.MSFlexGrid1, r, 3));
        g.D = int16Of(value(group_cells::text(w.MSFlexGrid1, r, 4)));
        // Each graphic repeats the header's background colour.
        g.E = header.E;
        graphics.append(g);
    }
    if (w.MSFlexGrid1->rowCount() > 1)
        group_cells::setCurrent(w.MSFlexGrid1, w.MSFlexGrid1->rowCount() - 1, 0);
    QString error;
    if (!writeAdFile(path, header, graphics, &error)) {
        ShowMsg(QStringLiteral("Ad is not Saved.... the file could not be written: ") + path
            + QStringLiteral("\r\n") + error);
        return false;
    }
    return true;
}

void AdDefinition::applyScrollLayout(const ScrollLayout &v)
{
    w.chkOverlap->setChecked(v.Overlap);
    // The sliders take the values as given; the limits needed by fonts and widget sizes are
    // applied separately below.
    w.adLayout().setSlider(w.sldAlphaG, v.GraphicAlpha);
    w.adLayout().setSlider(w.sldAlphaT, v.TextAlpha);
    w.chkUnicode->setChecked(v.Unicode);
    w.cmbFont->setCurrentText(v.FontName);
    QFont font = w.txtUNICODE->font();
    // Reads the family back from the combo box, since a list that cannot be edited ignores a name
    // it does not contain. The font then matches what the box shows.
    font.setFamily(
        w.cmbFont->currentText().isEmpty() ? QStringLiteral("Arial") : w.cmbFont->currentText());
    w.lblutfcolor->setText(QString::number(v.FontColor));
    // Qt accepts only point sizes above zero, and a stored size such as "-5" parses as a negative
    // number.
    font.setPointSize(std::clamp(v.FontSize, 1, 999));
    if (v.FontBold) {
        font.setBold(true);
        for (platform::RichTextBox *box : { w.RichTextBox1, w.RichTextBox2 }) {
            // The bold setting acts on a selection, so the whole text of each box is selected
            // first.
            box->selectAll();
            box->setSelBold(true);
        }
    }
    w.txtUNICODE->setFont(font);
    w.adLayout().setSlider(w.Slider1, v.FontSize);
    w.adLayout().setSlider(w.Slider4, v.BoxHeight);
    w.adLayout().setSlider(w.Slider3, v.GraphicTop);
    w.adLayout().setSlider(w.Slider5, v.ScrollLevel);
    w.lblScrollLevel->setText(QString::number(v.ScrollLevel));
    w.txtScrollSpeed->setText(QString::number(v.ScrollSpeed));
    store().CaptionScrollSpeed = int16_t(v.ScrollSpeed);
    w.lblScLeft->setText(QString::number(v.ScrollLeft));
    w.adLayout().setSlider(w.Slider6, v.ScrollLeft);
    w.adLayout().setSlider(w.Slider7, v.ScrollWidth);
    w.lblScWidth->setText(QString::number(v.ScrollWidth));
    w.adLayout().setSlider(w.Slider8, v.ScrollHeight);
    w.adLayout().setSlider(w.Slider9, v.TextBoxHeight);
    w.adLayout().setSlider(w.Slider2, v.TextTop);
    setTop(w.picJPG, v.TextTop);
    w.lblTextBoxHeight->setText(QString::number(v.TextBoxHeight));
    w.lblJPGSCROLL->setText(v.JpgScrollFile);
    w.chkUseJPGSCROLL->setChecked(!v.JpgScrollFile.isEmpty());
    if (v.JpgScrollFile.isEmpty())
        w.cmdSelectJPGSCROLL->setEnabled(false);
    // A stored width or height can be negative, for example "-0050"; it is drawn as 0.
    w.CrwBox2003->setGeometry(
        v.ScrollLeft, w.CrwBox2003->y(), std::max(v.ScrollWidth, 0), std::max(v.ScrollHeight, 0));
    for (QWidget *box : std::initializer_list<QWidget *> {
             w.ShockwaveFlash1, w.picPng, w.xpic4[0], w.xpic4[1], w.xpic4[2] })
        setHeight(box, v.BoxHeight);
}

void AdDefinition::applyDefinition(const AdFileRecord &header, const QList<AdFileRecord> &graphics)
{
    for (int i = 0; i < 3; ++i) {
        setTop(w.xpic4[i], header.D);
        setTop(w.AniGIF1[i], header.D);
    }
    setTop(w.ShockwaveFlash1, header.D);
    setTop(w.picPng, header.D);
    w.lblEndPoint->setText(QString::number(header.C));
    // Converting a double outside the 32-bit range to an integer is undefined in C++, so the value
    // is limited before the cast.
    const int32_t colour = int32_t(std::clamp(header.E, -2147483648.0, 2147483647.0));
    w.lblBackColor->setText(QString::number(colour));
    // Compares the stored value itself, before any limiting, with the one colour that means
    // transparent.
    w.Check2->setChecked(header.E == kTransparentColour);
    // One row more than there are graphics, for the headings: record 0 of the list goes to row 1.
    w.MSFlexGrid1->setRowCount(graphics.size() + 1);
    for (int r = 1; r <= graphics.size(); ++r) {
        const AdFileRecord &g = graphics.at(r - 1);
        group_cells::setText(w.MSFlexGrid1, r, 0, QString::number(r));
        group_cells::setText(w.MSFlexGrid1, r, 1, QString::number(g.A));
        group_cells::setText(w.MSFlexGrid1, r, 2, platform::trimBlanks(g.B).toString());
        // The effect cell starts at 0 whatever the record's C holds, and SaveTad reads this cell.
        group_cells::setText(w.MSFlexGrid1, r, 3, QStringLiteral("0"));
        group_cells::setText(w.MSFlexGrid1, r, 4, QString::number(g.D));
        // A box index the designer does not have ticks nothing.
        if (g.A >= 0 && g.A <= 2)
            w.Check1[g.A]->setChecked(true);
    }
}

// Expects the layout and definition to be applied already: Slider1_Scroll at the end works from
// the slider that applyScrollLayout set. The name label filled here later gives SaveTad its file
// name.
void AdDefinition::openAdText(const QString &baseName)
{
    w.matter().loadAdText(baseName);
    w.lblAdname->setText(baseName);
    w.setWindowTitle(w.windowTitle() + QStringLiteral(" - ") + baseName + QStringLiteral(".ad"));
    w.show();
    w.adLayout().Slider1_Scroll();
}

// Sets the name SaveTad will write to, but creates no file.
void AdDefinition::beginNewAd(const QString &adName)
{
    w.lblAdname->setText(adName);
    w.setWindowTitle(w.windowTitle() + QStringLiteral(" - ") + adName + QStringLiteral(".ad"));
    w.RTXContainer->show();
    w.cmbFont->setCurrentText(QStringLiteral("Arial Unicode MS"));
}

void AdDefinition::showNewAd()
{
    w.CrwBox2003->show();
    w.show();
}
