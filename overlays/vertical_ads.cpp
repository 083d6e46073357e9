/*
 * Starts scheduled vertical advertisements by the clock. Form_Load starts a one-second timer if
 * the setting is on; the first tick in a new minute reads the schedule afresh, dueEntry picks the
 * entry for that minute, and ContractVideoScheduled passes its file and length on.
 */
#include "overlays/vertical_ads.h"
#include "overlays/overlay_graphics.h"

#include "core/record_list.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/named_widget.h"
#include "platform/windows.h"
#include "schedule/vertical_schedule.h"

#include <QDebug>
#include <QTimer>
#include <QWidget>

VerticalAds::VerticalAds(QWidget &window)
    : tmrTBVertAds(named(new QTimer(&window), QStringLiteral("tmrTBVertAds")))
{
    tmrTBVertAds->setInterval(1000);
    connect(tmrTBVertAds, &QTimer::timeout, this, &VerticalAds::tmrTBVertAds_Timer);
    ContractVideoScheduled = [](const QString &file, int16_t seconds) {
        platform::windows::call(QStringLiteral("frmMovieData"),
            QStringLiteral("ContractVideoScheduled"), { file, QVariant::fromValue(seconds) });
    };
}

namespace {

// A field as the editor leaves it: blank-padded, or cut by a zero.
QString field(const QString &text)
{
    // "09:30", a zero and leftover characters give "09:30"; without a zero only the blanks at the
    // ends go.
    const qsizetype zero = text.indexOf(QChar(0));
    return (zero < 0 ? text : text.left(zero)).trimmed();
}

} // namespace

std::optional<VerticalAdRecord> VerticalAds::dueEntry(
    const QTime &now, const QList<VerticalAdRecord> &schedule)
{
    const QString minute = now.toString(QStringLiteral("HH:mm"));
    for (const VerticalAdRecord &r : schedule) {
        // The first match wins: of two entries at 14:05 the second is not started.
        if (field(r.AdTime) == minute)
            return r;
    }
    return std::nullopt;
}

void VerticalAds::Form_Load()
{
    // No minute equals -1, so the first tick checks the current minute, even one already begun.
    m_handledMinute = -1;
    if (store().TBVerticalAds == 1)
        tmrTBVertAds->start();
}

void VerticalAds::tmrTBVertAds_Timer()
{
    const QTime now = platform::timeOfDay();
    // 14:05 gives 845.
    const int minute = now.hour() * 60 + now.minute();
    if (minute == m_handledMinute)
        return;
    // Noted before the read, so a failed read is reported once and tried again in the next minute,
    // not at the next tick.
    m_handledMinute = minute;
    QList<VerticalAdRecord> schedule;
    int error = 0;
    if (!readRecordList(verticalSchedulePath(), schedule, &error)) {
        qDebug() << "vertical advertisements: the schedule could not be read, error" << error;
        return;
    }
    if (const std::optional<VerticalAdRecord> due = dueEntry(now, schedule))
        ContractVideoScheduled(field(due->FlashFile), due->Seconds);
}

KELVANE_REGISTER_PROVIDER(frmPlay, VerticalAds);

const OnAirGraphic &verticalAdsGraphic()
{
    static const OnAirGraphic graphic
        = GraphicOf<VerticalAds>("vertical ads clock")
              .make([](OverlayGraphics &g) { return std::make_unique<VerticalAds>(g.window()); })
              .timer(QStringLiteral("tmrTBVertAds"), [](VerticalAds &v) { return v.tmrTBVertAds; })
              .stopAt(OnAirGraphics::Unload::tmrTBVertAds)
              .atLoad(
                  OnAirGraphics::WindowLoad::VerticalAds, [](VerticalAds &v) { v.Form_Load(); });
    return graphic;
}
