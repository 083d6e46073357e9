/*
 * Asks for the length of a BLANK or LIVE item and hands it to the working window. Each edit of a
 * box recomputes the total in seconds, and OK takes that total, not the boxes, as the item's
 * length. Which kind is being entered comes from the working window's BlankOrLive, read both when
 * the form loads and when OK is pressed. OK writes the kind, length and caption into the working
 * window and enables its Add and Insert buttons.
 */
#include "playlist/frmBlank.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/number_boxes.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/frmMovieData.h"
#include "playlist/grid_editing.h"
#include "playlist/small_window.h"
#include "playlist/working_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

KELVANE_REGISTER_WINDOW(frmBlank);

namespace {

// A number as the pattern "00" writes it; a text that is no number stays as it is.
QString twoDigits(const QString &text)
{
    // An empty box stays empty instead of becoming "00".
    if (text.isEmpty())
        return text;
    double value = 0;
    try {
        value = platform::textToNumber(text);
    } catch (const platform::RuntimeError &) {
        return text;
    }
    // Halves round away from zero, so "2.5" gives "03". The width of 2 is a minimum: "7" becomes
    // "07" and "123" stays "123".
    const qint64 whole = qint64(std::round(value));
    // The sign is taken off before padding and put back afterwards, so -3 gives "-03".
    const QString digits = QStringLiteral("%1").arg(std::abs(whole), 2, 10, QLatin1Char('0'));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

frmBlank::frmBlank()
{
    setObjectName(QStringLiteral("frmBlank"));
    setWindowTitle(QStringLiteral("Enter Blackout Duration"));
    txtHrs = new QLineEdit(this);
    txtHrs->setObjectName(QStringLiteral("txtHrs"));
    txtHrs->setToolTip(QStringLiteral("Enter Number of hrs you want the blank time"));
    txtMins = new QLineEdit(this);
    txtMins->setObjectName(QStringLiteral("txtMins"));
    txtMins->setToolTip(QStringLiteral("Enter Number of mins you want the blank time"));
    txtSecs = new QLineEdit(QStringLiteral("00"), this);
    txtSecs->setObjectName(QStringLiteral("txtSecs"));
    lblSecs = new QLabel(QStringLiteral("Seconds :"), this);
    txtTotal = new QLineEdit(this);
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    txtTotal->setToolTip(QStringLiteral("Automatically calculated duration"));
    txtTotal->setReadOnly(true);
    QPalette blue = txtTotal->palette();
    blue.setColor(QPalette::Base, QColor(192, 255, 255));
    txtTotal->setPalette(blue);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Click for OK"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Click for Cancel"));

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Hours:"), txtHrs);
    form->addRow(QStringLiteral("Minutes:"), txtMins);
    form->addRow(lblSecs, txtSecs);
    form->addRow(QStringLiteral("Total:"), txtTotal);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    form->addRow(buttons);
    // The seconds row is hidden but still takes part in the sum, where its "00" adds nothing.
    lblSecs->hide();
    txtSecs->hide();

    // Connected after the boxes are filled, so the total stays empty until the first edit.
    for (QLineEdit *box : { txtHrs, txtMins, txtSecs })
        connect(box, &QLineEdit::textChanged, this, &frmBlank::txtHrs_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmBlank::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBlank::cmdCancel_Click);
    // The parts of a length the list can store (32767 seconds); the total is checked too.
    const auto upTo = [](double high) -> number_boxes::RangeOf {
        return [=] { return number_boxes::Range { 0, high, false, true }; };
    };
    // Each limit is the largest whole value that fits alone: 9 hours are 32400 seconds and 546
    // minutes are 32760, both within 32767. Together they can still exceed it, which is why
    // cmdOK_Click checks the sum again.
    number_boxes::mark(txtHrs, QStringLiteral("Hours"), upTo(9), cmdOK);
    number_boxes::mark(txtMins, QStringLiteral("Minutes"), upTo(546), cmdOK);
    number_boxes::mark(txtSecs, QStringLiteral("Seconds"), upTo(32767), cmdOK);
}

QString frmBlank::hoursAndMinutes(const QString &hours, const QString &minutes)
{
    // "1" and "5" give "01:05 Hrs"; an empty hours box gives ":05 Hrs".
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1String(" Hrs");
}

void frmBlank::Form_Load()
{
    setUpSmallWindow(this);
    const auto *w = workingWindow();
    // The constructor's title stands for BLANK, so only the other kind needs a change. It also
    // stands when there is no working window.
    if (w && w->BlankOrLive != QLatin1String("BLANK")) {
        setWindowTitle(QStringLiteral("Enter Live Duration"));
        QPalette pink = palette();
        pink.setColor(QPalette::Window, QColor(255, 192, 255));
        setPalette(pink);
        setAutoFillBackground(true);
    }
}

void frmBlank::txtHrs_Change()
{
    // A part too large to hold makes a total past every length, which OK refuses.
    const auto part
        = [](const QLineEdit *box) { return platform::leadingNumberOrInfinity(box->text()); };
    // One hour and 30 minutes with the hidden "00" make 3600 + 1800 + 0 = 5400.
    const double total = part(txtHrs) * 60 * 60 + part(txtMins) * 60 + part(txtSecs);
    txtTotal->setText(platform::numberText(total));
}

void frmBlank::cmdOK_Click()
{
    // The single boxes are checked first, then the total; nothing in the working window is changed
    // before both have passed.
    if (!number_boxes::accept({ txtHrs, txtMins, txtSecs }))
        return;
    auto *w = loadWorkingWindow();
    if (!w)
        return;
    // The item's length must make a row the list can store.
    double total = 0;
    try {
        total = platform::textToNumber(txtTotal->text());
    } catch (const platform::RuntimeError &) {
        // A total that cannot be read as a number is turned into a value the next test refuses, so
        // both cases share one message.
        total = -1;
    }
    if (total < 1 || !fitsDuration(total)) {
        ShowMsg(QStringLiteral("Enter a duration of at least 1 second and at most 32767 seconds "
                               "(09:06:07)."));
        return;
    }
    const bool blank = w->BlankOrLive == QLatin1String("BLANK");
    const QString kind = blank ? QStringLiteral("BLANK") : QStringLiteral("LIVE");
    // The category code tells the two kinds apart: 99 for BLANK and 97 for LIVE.
    w->hotcat = blank ? 99 : 97;
    // The length is passed on in seconds, while Label7 shows the same entry as hours and minutes.
    w->lblMovDurn->setText(txtTotal->text());
    w->Label6->setText(kind);
    w->Label7->setText(hoursAndMinutes(txtHrs->text(), txtMins->text()));
    // The boxes have been read by now; what follows uses only the working window and the local
    // kind.
    close();
    w->lblSelectedfile_Caption = kind;
    w->Picture1->show();
    w->Picture2->hide();
    w->PicSwf->hide();
    w->cmdAdd->setEnabled(true);
    w->cmdins->setEnabled(true);
}

void frmBlank::cmdCancel_Click()
{
    close();
}

void frmBlank::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("blank"));
    QWidget::mouseDoubleClickEvent(event);
}
