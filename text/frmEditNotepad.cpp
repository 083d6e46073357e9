/*
 * Edits one text file in a window and, while a channel is on air, sends captions to the output.
 * The opener names the file with setFile, which reads nothing: Text1 has to hold the file's text
 * before Command1_Click, since that writes the whole box over the file. Captions take two ways to
 * the output's ShowCaption: the two boxes through Command3_Click, or a stored record chosen on the
 * numbered strip, whose press position runs through mousePressEvent, the pressed callback and
 * captionZone.
 */
#include "text/frmEditNotepad.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/news_text_files.h"
#include "core/number_boxes.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "schedule/output_link.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

KELVANE_REGISTER_WINDOW(frmEditNotepad);

namespace {

constexpr int kZoneTwips = 450;
constexpr int kZones = 9;
// Presses travel in twips while painting works in pixels: a zone of 450 twips is 450 / 15 = 30
// pixels, so the strip is 9 * 30 = 270 pixels wide.
constexpr int kTwipsPerPixel = 15;

template <typename T> T *place(T *widget, const char *name, QRect geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

CaptionStrip::CaptionStrip(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kZones * kZoneTwips / kTwipsPerPixel, 30);
}

void CaptionStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int zone = kZoneTwips / kTwipsPerPixel;
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    for (int k = 0; k < kZones; ++k) {
        const QRect r(k * zone, 0, zone, height());
        p.fillRect(r, k % 2 ? QColor(40, 70, 130) : QColor(55, 90, 160));
        p.setPen(isEnabled() ? Qt::white : Qt::gray);
        p.drawText(r, Qt::AlignCenter, QString::number(k + 1));
        p.setPen(Qt::black);
        p.drawLine(r.topRight(), r.bottomRight());
    }
}

void CaptionStrip::mousePressEvent(QMouseEvent *event)
{
    // An unset callback is skipped, since calling an empty std::function throws. Pixels become
    // twips here: a press at pixel 40 is passed on as 600, which captionZone places in zone 2.
    if (pressed)
        pressed(qRound(event->position().x() * kTwipsPerPixel));
}

frmEditNotepad::frmEditNotepad()
{
    setObjectName(QStringLiteral("frmEditNotepad"));
    setWindowTitle(QStringLiteral("Edit"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    resize(620, 420);

    Text1 = place(new QPlainTextEdit(this), "Text1", { 8, 8, 604, 250 });
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Label1
        = place(new QLabel(QStringLiteral("Use 'Enter' key when typing to go to next line"), this),
            "Label1", { 8, 264, 400, 20 });
    Label3 = place(new QLabel(QStringLiteral("Start with      to hide line"), this), "Label3",
        { 8, 286, 200, 20 });
    // The "*" stands in the gap of the hint.
    Label4 = place(new QLabel(QStringLiteral("*"), this), "Label4", { 68, 286, 12, 20 });
    Label3->hide();
    Label4->hide();
    Label2 = place(new QLabel(this), "Label2", { 420, 264, 190, 20 });

    Frame1 = place(new QFrame(this), "Frame1", { 8, 310, 604, 66 });
    Frame1->setFrameShape(QFrame::StyledPanel);
    txtDirectName = place(new QLineEdit(Frame1), "txtDirectName", { 6, 6, 220, 24 });
    txtDirectDes = place(new QLineEdit(Frame1), "txtDirectDes", { 232, 6, 220, 24 });
    Command3
        = place(new QPushButton(QStringLiteral("Show"), Frame1), "Command3", { 458, 6, 70, 24 });
    Picture13 = new CaptionStrip(Frame1);
    Picture13->setObjectName(QStringLiteral("Picture13"));
    Picture13->move(6, 34);
    Command3->setEnabled(false);
    Picture13->setEnabled(false);

    Command1
        = place(new QPushButton(QStringLiteral("&Save"), this), "Command1", { 8, 384, 80, 28 });
    Command2
        = place(new QPushButton(QStringLiteral("E&xit"), this), "Command2", { 96, 384, 80, 28 });

    connect(Command1, &QPushButton::clicked, this, &frmEditNotepad::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmEditNotepad::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmEditNotepad::Command3_Click);
    Picture13->pressed = [this](int x) { Picture13_MouseDown(x); };
    number_boxes::markText({ Text1, txtDirectDes, txtDirectName });
}

void frmEditNotepad::setFile(const QString &storedPath)
{
    FilePath = storedPath;
    setWindowTitle(storedPath);
}

void frmEditNotepad::Form_Load()
{
    setWindowIcon(QApplication::windowIcon());
    // Read once, at loading; Picture13_MouseDown asks the store again at the press, because the
    // channel may have stopped since.
    const bool onAir = store().ChannelStarted == 1;
    Command3->setEnabled(onAir);
    Picture13->setEnabled(onAir);
}

int frmEditNotepad::captionZone(int xTwips)
{
    if (xTwips <= 0)
        return 0;
    int k = 1;
    // A boundary belongs to the zone on its left: 450 gives 1 and 451 gives 2. The test on kZones
    // ends the search, so 5000 still gives 9 and Picture13_MouseDown cannot index past the ninth
    // record.
    while (k < kZones && xTwips > kZoneTwips * k)
        ++k;
    return k;
}

void frmEditNotepad::Command1_Click()
{
    QString bad;
    QString error;
    // QPlainTextEdit separates lines with a bare line feed; the file gets carriage return and line
    // feed.
    const QString text = Text1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    // Only a completed write sets Label2; both failures leave Text1 untouched, so the operator can
    // correct the text or try again.
    switch (writeTextFile(FilePath, text, &bad, &error)) {
    case TextSave::Saved:
        Label2->setText(QStringLiteral("Saved!"));
        break;
    case TextSave::NotInCodePage:
        ShowMsg(QStringLiteral("Not saved: the character \"") + bad
            + QStringLiteral("\" cannot be kept in ") + FilePath
            + QStringLiteral(". Remove it and save again."));
        break;
    case TextSave::WriteFailed:
        ShowMsg(QStringLiteral("Not saved: ") + FilePath + QStringLiteral(" could not be written (")
            + error + QStringLiteral("). The text stays in the editor."));
        break;
    }
}

void frmEditNotepad::Command2_Click()
{
    platform::windows::unload(QStringLiteral("frmEditNotepad"));
}

void frmEditNotepad::Command3_Click()
{
    // Off air the output window is gone: nothing to show the caption on.
    output_link::callOutput("ShowCaption", { txtDirectName->text(), txtDirectDes->text() });
}

void frmEditNotepad::Picture13_MouseDown(int xTwips)
{
    if (store().ChannelStarted == 0)
        return;
    const int k = captionZone(xTwips);
    if (k == 0)
        return;
    // ReadCaptions must succeed before outputCaptions is read; when the call fails, nothing is
    // shown rather than a caption from an earlier read.
    if (!output_link::callOutput("ReadCaptions"))
        return;
    const OutputCaptions &captions = outputCaptions();
    // Zones count from 1 and the arrays from 0: zone 3 shows the record at index 2. k is at least
    // 1 here, so the index cannot go negative.
    output_link::callOutput("ShowCaption",
        { captions.CaptionNames[size_t(k - 1)], captions.CaptionHeadings[size_t(k - 1)] });
}

void frmEditNotepad::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (childAt(event->position().toPoint()) == nullptr)
        ManualShotClick(this, QStringLiteral("EditEmergency"));
    QWidget::mouseDoubleClickEvent(event);
}
