/*
 * Previews two horizontal bars on the console's Picture2 panel and lets the operator place them
 * with the mouse. The bars and the two captions are plain labels, so one event filter does the
 * work: it turns releases on the captions into save and reset, follows a drag from press to
 * release, and hands the drop to Picture2_DragDrop. The tops live only as widget positions until
 * Command6_Click fits them to the panel and writes them to the profile file and the store, from
 * which Form_Load places the bars.
 */
#include "schedule/magic_bars.h"

#include "core/settings_loader.h"
#include "core/store.h"
#include "platform/named_widget.h"
#include "platform/profile.h"
#include "platform/value_rules.h"
#include "player/Pexor.h"
#include "playlist/frmMovieData.h"
#include "playlist/media_browser.h"
#include "schedule/output_link.h"

#include <QLabel>
#include <QLayout>
#include <QMouseEvent>

#include <cmath>

namespace {

QLabel *bar(QWidget *panel, const QString &name, const QColor &colour)
{
    auto *b = named(new QLabel(panel), name);
    b->setAutoFillBackground(true);
    QPalette p = b->palette();
    p.setColor(QPalette::Window, colour);
    b->setPalette(p);
    b->setGeometry(0, 0, panel->width(), MagicBars::kBarHeight);
    b->show();
    return b;
}

QLabel *clickable(QWidget *panel, const QString &name, const QString &caption)
{
    auto *l = named(new QLabel(caption, panel), name);
    l->setCursor(Qt::PointingHandCursor);
    if (panel->layout())
        panel->layout()->addWidget(l);
    return l;
}

} // namespace

MagicBars::MagicBars(frmMovieData &window)
    : w(window)
{
    QWidget *panel = w.Picture2;
    picMagicBar = bar(panel, QStringLiteral("picMagicBar"), QColor(200, 30, 30));
    picMagicBar2 = bar(panel, QStringLiteral("picMagicBar2"), QColor(30, 30, 200));
    Command6 = clickable(panel, QStringLiteral("Command6"), QStringLiteral("Save"));
    Command14 = clickable(panel, QStringLiteral("Command14"), QStringLiteral("Reset"));
    // Mouse events go to the label under the pointer, so each of the four needs the filter itself;
    // the panel's own filter below serves its Resize and Show events.
    for (QWidget *c : { static_cast<QWidget *>(picMagicBar), static_cast<QWidget *>(picMagicBar2),
             static_cast<QWidget *>(Command6), static_cast<QWidget *>(Command14) })
        c->installEventFilter(this);
    panel->installEventFilter(this);
}

void MagicBars::followPanel()
{
    // The previews are of bars the station lays: without them they would only cover the
    // preview picture.
    const bool shown = store().ShowMagicBars == 1;
    for (QLabel *b : { picMagicBar, picMagicBar2 }) {
        // Only the size changes here, so tops that were dragged but not saved yet survive a resize
        // of the panel.
        b->resize(w.Picture2->width(), kBarHeight);
        b->setVisible(shown);
    }
}

void MagicBars::Form_Load()
{
    const SettingsStore &s = store();
    // The function handed over cuts the fraction towards zero: 12.7 becomes 12 and -12.7 becomes
    // -12.
    const auto top = [](double value, double SettingsValues::*key) {
        return settings_loader::wholeSetting(value, key, [](double t) { return std::trunc(t); });
    };
    picMagicBar->setGeometry(
        0, top(s.MagicBar1Top, &SettingsValues::MagicBar1Top), w.Picture2->width(), kBarHeight);
    picMagicBar2->setGeometry(
        0, top(s.MagicBar2Top, &SettingsValues::MagicBar2Top), w.Picture2->width(), kBarHeight);
    picMagicBar->raise();
    picMagicBar2->raise();
    followPanel();
}

void MagicBars::Command14_Click()
{
    // Moves the previews only; nothing is stored until Command6_Click. At -40 the upper bar, 40
    // high, lies wholly above the panel's edge.
    picMagicBar->move(picMagicBar->x(), -40);
    picMagicBar2->move(picMagicBar2->x(), 160);
}

void MagicBars::Command6_Click()
{
    SettingsStore &s = store();
    QWidget *panel = w.Picture2;
    // The upper bar may not start below the panel's top edge, the lower not end above its bottom.
    if (picMagicBar->y() > 0)
        picMagicBar->move(picMagicBar->x(), 0);
    // Moves the bar down, never up: in a panel 240 high the limit is 240 - 40 = 200, so a top of
    // 160 is saved as 200 while 210 stays as it is.
    if (panel->height() - picMagicBar2->height() > picMagicBar2->y())
        picMagicBar2->move(picMagicBar2->x(), panel->height() - picMagicBar2->height());
    w.MagicBar1Text = platform::numberText(picMagicBar->y());
    w.MagicBar2Text = platform::numberText(picMagicBar2->y());
    s.IniPath = s.DataFolder + QLatin1Char('\\') + s.IniFileName;
    platform::profile::writeString(
        s.IniPath, QStringLiteral("General"), QStringLiteral("MagicBar1Top"), w.MagicBar1Text);
    // The store takes its number from the same text that went to the file, so the two agree.
    s.MagicBar1Top = platform::leadingNumber(w.MagicBar1Text);
    platform::profile::writeString(
        s.IniPath, QStringLiteral("General"), QStringLiteral("MagicBar2Top"), w.MagicBar2Text);
    s.MagicBar2Top = platform::leadingNumber(w.MagicBar2Text);
    if (s.ShowMagicBars == 1 && s.OutputOnSecondScreen == -1)
        output_link::callOutput("showMagicBarsNow");
}

void MagicBars::Picture2_DragDrop(QWidget *source, int, int Y)
{
    w.MediaBrowser1->PexorLoad->show();
    // With a grab point of 12, a drop at 100 puts the top at 88. No limit applies here; the
    // fitting waits for the save.
    source->move(0, Y - DragOffsetY);
}

bool MagicBars::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched == w.Picture2) {
        if (type == QEvent::Resize || type == QEvent::Show)
            followPanel();
        return QObject::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonRelease && watched == Command6) {
        Command6_Click();
        return true;
    }
    if (type == QEvent::MouseButtonRelease && watched == Command14) {
        Command14_Click();
        return true;
    }
    auto *source = qobject_cast<QWidget *>(watched);
    if (source != picMagicBar && source != picMagicBar2)
        return QObject::eventFilter(watched, event);
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    // The bar keeps the mouse from press to release, so the drag is followed here.
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_dragged = source;
        DragOffsetY = int16_t(mouse->position().y());
        w.MediaBrowser1->PexorLoad->hide();
        return true;
    }
    // A move or release counts only for the bar that took the left press; otherwise the label
    // handles the event itself.
    if (m_dragged != source || (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QObject::eventFilter(watched, event);
    // The event's position is relative to the bar, which moves during the drag, so it is mapped to
    // the panel before the grab point is taken off.
    const QPoint onPanel = source->mapTo(w.Picture2, mouse->position().toPoint());
    if (type == QEvent::MouseMove) {
        source->move(0, onPanel.y() - DragOffsetY);
        return true;
    }
    m_dragged = nullptr;
    Picture2_DragDrop(source, onPanel.x(), onPanel.y());
    return true;
}
