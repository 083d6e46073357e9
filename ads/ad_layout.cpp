/*
 * Carries the layout controls over to the preview canvas. Slider moves go to sliderMoved, or to
 * Slider1_Scroll for the font size; these write the value into a label and then place, resize or
 * restyle the preview widgets. The labels also serve as data: cdmSetDefPos_Click saves two of them
 * as defaults, and the JPG scroll reads its height from lblTextBoxHeight. setSlider runs the same
 * handlers from code. The scroll speed box is checked when it loses the focus, through the event
 * filter.
 */
#include "ads/ad_layout.h"

#include "ads/ad_definition.h"
#include "ads/designer_canvas.h"
#include "ads/frmMakeAds.h"
#include "core/dialogs.h"
#include "core/store.h"
#include "platform/change_label.h"
#include "platform/flash_player.h"
#include "platform/profile.h"
#include "platform/rich_text_box.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

using namespace designer;

AdLayout::AdLayout(frmMakeAds &window)
    : QObject(&window)
    , w(window)
{
    // The pointer is captured by value, since the loop variable is gone when a signal arrives.
    for (QSlider *s : { w.Slider2, w.Slider3, w.Slider4, w.Slider5, w.Slider6, w.Slider7, w.Slider8,
             w.Slider9, w.sldAlphaG, w.sldAlphaT })
        connect(s, &QSlider::valueChanged, this, [this, s] { sliderMoved(s); });
    connect(w.Slider1, &QSlider::valueChanged, this, &AdLayout::Slider1_Scroll);
    // The one-line text is what the rich text holds.
    connect(w.txtUNICODE, &QLineEdit::textChanged, this,
        [this](const QString &text) { w.RichTextBox1->setText(text); });
    w.txtScrollSpeed->installEventFilter(this);
    connect(w.cdmSetDefPos, &QPushButton::clicked, this, &AdLayout::cdmSetDefPos_Click);
}

void AdLayout::sliderMoved(QSlider *s)
{
    const int v = s->value();
    const QString text = QString::number(v);
    if (s == w.Slider2) {
        w.Label5->setText(text);
        // The JPG can stand in place of the text, so both keep one top.
        setTop(w.RTXContainer, v);
        setTop(w.picJPG, v);
    } else if (s == w.Slider3) {
        w.Label6->setText(text);
        for (int i = 0; i < 3; ++i) {
            setTop(w.xpic4[i], v);
            setTop(w.AniGIF1[i], v);
        }
        setTop(w.ShockwaveFlash1, v);
        setTop(w.picPng, v);
    } else if (s == w.Slider4) {
        w.labelHeight->setText(text);
        setHeight(w.ShockwaveFlash1, v);
    } else if (s == w.Slider5) {
        w.lblScrollLevel->setText(text);
        setTop(w.CrwBox2003, v);
    } else if (s == w.Slider6) {
        w.lblScLeft->setText(text);
        setLeft(w.CrwBox2003, v);
    } else if (s == w.Slider7) {
        w.lblScWidth->setText(text);
        setWidth(w.CrwBox2003, v);
    } else if (s == w.Slider8) {
        w.lblScrollBoxHeight->setText(text);
        setHeight(w.CrwBox2003, v);
    }
    // The four ad box sliders share this refresh, which needs the new geometry set above. The
    // chain then goes on with the sliders not tested yet.
    if (s == w.Slider5 || s == w.Slider6 || s == w.Slider7 || s == w.Slider8)
        w.showAdBox(); else if (s == w.Slider9) {
        w.lblTextBoxHeight->setText(text);
        setHeight(w.RTXContainer, v);
        setHeight(w.RichTextBox2, v);
        setHeight(w.picJPG, v);
    } else if (s == w.sldAlphaG) {
        w.lblAlphaG->setText(text);
    } else if (s == w.sldAlphaT) {
        w.lblAlphaT->setText(text);
    }
}

// As a move does: the label and the preview follow even when the value stays.
void AdLayout::setSlider(QSlider *s, int v)
{
    // setValue signals only a changed value, so the handler is called by hand below; the block
    // keeps a real change from running it twice. The handlers read the value back, after the
    // slider has limited it to its range.
    const QSignalBlocker block(s);
    s->setValue(v);
    if (s == w.Slider1)
        Slider1_Scroll();
    else
        sliderMoved(s);
}

void AdLayout::cdmSetDefPos_Click()
{
    const SettingsStore &s = store();
    const QString general = QStringLiteral("General");
    bool written = platform::profile::writeString(s.IniPath, general, QStringLiteral("ScrollPos"),
        w.definition().MakeAStringOfScrollPositionVars());
    // The call stands before "&& written" so that it runs even when an earlier write failed; one
    // message then covers all three.
    written = platform::profile::writeString(
                  s.IniPath, general, QStringLiteral("Slider2Val"), w.Label5->text())
        && written;
    written = platform::profile::writeString(
                  s.IniPath, general, QStringLiteral("Slider3Val"), w.Label6->text())
        && written;
    if (!written)
        ShowMsg(QStringLiteral("Default positions could not be saved in ") + s.IniPath);
}

void AdLayout::Slider1_Scroll()
{
    const int size = w.Slider1->value();
    // The value shown is the one-line font's size, which the ad's file keeps.
    QFont font = w.txtUNICODE->font();
    font.setPointSize(size);
    w.txtUNICODE->setFont(font);
    w.lblFontSize->setText(QString::number(size));
    if (!w.chkUnicode->isChecked()) {
        w.RichTextBox1->setSelFontSize(size);
        return;
    }
    const int32_t colour = int32_t(value(w.lblutfcolor->text()));
    // The one-line text has a single format, so with UTF both boxes are selected whole and take
    // it.
    for (platform::RichTextBox *box : { w.RichTextBox1, w.RichTextBox2 }) {
        box->selectAll();
        box->setSelFontSize(size);
        box->setSelFontName(font.family());
        box->setSelColor(colour);
        box->setSelBold(font.bold());
    }
}

void AdLayout::txtScrollSpeed_LostFocus()
{
    const int speed = whole(w.txtScrollSpeed->text());
    // 15 becomes 2, while 10 stays.
    if (speed == 0 || speed > 10)
        w.txtScrollSpeed->setText(QStringLiteral("2"));
    // Read again from the box, so the store gets the corrected speed.
    store().CaptionScrollSpeed = int16Of(value(w.txtScrollSpeed->text()));
}

bool AdLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == w.txtScrollSpeed)
        txtScrollSpeed_LostFocus();
    return QObject::eventFilter(watched, event);
}
