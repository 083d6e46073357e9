/*
 * Lets the user nudge an ad break along a video and see the picture at that point. The labels hold
 * the working state: openFor fills them, and a step reads them back, checks the new values, writes
 * both and reopens the player there. The point in the video and the time of day move by the same
 * number of seconds, so they stay in step. Form_Load starts a one-shot timer that shows the first
 * picture, so openFor has to run before it fires. OK hands only the time of day back to the
 * schedule editor.
 */
#include "schedule/frmVideoPoint.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "player/Pexor.h"
#include "playlist/small_window.h"
#include "schedule/day_schedule.h"
#include "schedule/schedule_editor.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <optional>

KELVANE_REGISTER_WINDOW(frmVideoPoint);

namespace {

// 86399, that is 23:59:59.
constexpr int32_t kLastSecondOfDay = 24 * 3600 - 1;

int32_t labelNumber(const QLabel *label)
{
    return int32_t(platform::roundHalfEven(platform::leadingNumber(label->text())));
}

// The time of day a label shows; nothing for a text that is no time.
std::optional<int32_t> labelTime(const QLabel *label)
{
    // An exception from TimeToSecs becomes an empty result, so later and earlier leave the break
    // alone and nothing is thrown out of a Qt slot.
    try {
        return int32_t(platform::roundHalfEven(TimeToSecs(label->text())));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

frmVideoPoint::frmVideoPoint()
{
    setWindowTitle(QStringLiteral("Video Point Fine Tuning"));
    lblfilename = named(new QLabel(this), "lblfilename");
    lblPoint = named(new QLabel(QStringLiteral("00"), this), "lblPoint");
    lblPoint->hide();
    Label1 = named(new QLabel(QStringLiteral("Ad Break Time :"), this), "Label1");
    lblPlaytime = named(new QLabel(QStringLiteral("00:00:00"), this), "lblPlaytime");
    Command3 = named(new QPushButton(QStringLiteral(">"), this), "Command3");
    Command5 = named(new QPushButton(QStringLiteral(">> 10"), this), "Command5");
    Command4 = named(new QPushButton(QStringLiteral("<"), this), "Command4");
    Command6 = named(new QPushButton(QStringLiteral("10 <<"), this), "Command6");
    Pexor1 = named(new Pexor(this), "Pexor1");
    Pexor1->setMinimumSize(320, 240);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    // Fires once, half a second after Form_Load starts it.
    Timer1->setSingleShot(true);
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdCancel = named(new QPushButton(QStringLiteral("E&xit"), this), "cmdCancel");

    auto *time = new QHBoxLayout;
    time->addWidget(Label1);
    time->addWidget(lblPlaytime);
    time->addStretch();
    auto *steps = new QHBoxLayout;
    // From left to right: back 10, back 1, on 1, on 10, which is not the order of the button
    // numbers.
    for (QPushButton *b : { Command6, Command4, Command3, Command5 })
        steps->addWidget(b);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pexor1, 1);
    layout->addLayout(time);
    layout->addLayout(steps);
    layout->addLayout(buttons);
    layout->addWidget(lblfilename);

    connect(Timer1, &QTimer::timeout, this, &frmVideoPoint::Timer1_Timer);
    connect(Command3, &QPushButton::clicked, this, &frmVideoPoint::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &frmVideoPoint::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &frmVideoPoint::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &frmVideoPoint::Command6_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVideoPoint::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVideoPoint::cmdCancel_Click);
}

void frmVideoPoint::openFor(ScheduleEditor &editor, const QString &date, int row,
    const QString &file, int32_t point, const QString &playTime)
{
    // Held through a QPointer, which turns null when the editor is destroyed. The date is kept
    // with the row because a row number means something only while that day is shown; cmdOK_Click
    // checks both.
    m_editor = &editor;
    m_date = date;
    m_row = row;
    lblfilename->setText(file);
    lblPoint->setText(QString::number(point));
    lblPlaytime->setText(playTime);
}

void frmVideoPoint::Form_Load()
{
    setUpSmallWindow(this);
    // Comes after setUpSmallWindow so that the hint ends up off whatever that call set. Changing a
    // window flag hides a visible widget, so this belongs before the window is shown.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    lblfilename->hide();
    Timer1->start();
}

void frmVideoPoint::Timer1_Timer()
{
    Timer1->stop();
    showFrameAt(labelNumber(lblPoint));
    resize(width(), platform::twipsToPixels(5385));
}

void frmVideoPoint::showFrameAt(int32_t point)
{
    // Point 0 opens nothing: a step down to 0 still moves the labels but leaves the previous
    // picture standing.
    if (point < 1)
        return;
    try {
        // Start and stop lie two thousandths of a second apart, 90 and 90.002 for point 90, so
        // playback is over almost at once. The sound is muted before Start.
        Pexor1->OpenFile(lblfilename->text(), point, point + 0.002, 0);
        Pexor1->setVolume(0);
        Pexor1->Start();
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Cannot show the video ") + lblfilename->text()
            + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

void frmVideoPoint::later(int32_t n)
{
    // Both new values are worked out and checked before either label changes. With point 90 at
    // 10:00:00, a step of 10 gives point 100 and 36010 seconds; if the video lasts 95 seconds,
    // neither label moves.
    const int32_t point = labelNumber(lblPoint) + n;
    const std::optional<int32_t> time = labelTime(lblPlaytime);
    // Past the video's end or past the day's last second, the break stays where it is.
    if (!time || Pexor1->Duration() < point || *time + n > kLastSecondOfDay)
        return;
    lblPoint->setText(QString::number(point));
    lblPlaytime->setText(SecsToTime(*time + n));
    showFrameAt(point);
}

void frmVideoPoint::earlier(int32_t n)
{
    const int32_t point = labelNumber(lblPoint) - n;
    const std::optional<int32_t> time = labelTime(lblPlaytime);
    // A step that would pass zero is refused whole, not cut short: from point 5, going back 10
    // leaves the break at 5. Landing exactly on 0 is allowed, for the point and for the time.
    if (!time || point < 0 || *time - n < 0)
        return;
    lblPoint->setText(QString::number(point));
    lblPlaytime->setText(SecsToTime(*time - n));
    showFrameAt(point);
}

void frmVideoPoint::Command3_Click()
{
    later(1);
}

void frmVideoPoint::Command5_Click()
{
    later(10);
}

void frmVideoPoint::Command4_Click()
{
    earlier(1);
}

void frmVideoPoint::Command6_Click()
{
    earlier(10);
}

void frmVideoPoint::cmdOK_Click()
{
    ScheduleEditor *editor = m_editor;
    // Writes only if the editor still exists, openFor gave a row and the editor still shows that
    // date; otherwise the time could land in another day's row. The window closes either way.
    if (editor && m_row >= 0 && editor->stillShown(m_date)) {
        editor->day().MSHFlexGrid1.setText(m_row, DaySchedule::SlotTime, lblPlaytime->text());
        editor->setCurrentCell(m_row, DaySchedule::SlotTime);
        editor->refresh();
    }
    close();
}

void frmVideoPoint::cmdCancel_Click()
{
    close();
}

void frmVideoPoint::mouseDoubleClickEvent(QMouseEvent *event)
{
    ManualShotClick(this, QStringLiteral("TBVideoPint"));
    QWidget::mouseDoubleClickEvent(event);
}
