/*
 * Carries the playout's requests to the filler list and the working window, both found by name at
 * run time. The working window is looked up anew for each request, so it may open or close between
 * two of them. Without it, procedure calls and control changes are dropped, while values and the
 * time label's text are also kept in a map and read back from there.
 */
#include "playout/output_neighbours.h"

#include "core/dialogs.h"
#include "core/news_text_files.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/windows.h"
#include "playout/playout.h"

#include <QAbstractButton>
#include <QLabel>

OutputGraphics::OutputGraphics(Playout &playout)
    : p(playout)
{
}

void FillerListLink::showOrder(const QStringList &names, const QString &folder)
{
    platform::windows::call(QStringLiteral("frmRandomList"), QStringLiteral("showOrder"),
        { names, folder });
}

// Null while the window is not loaded, so callers test the result before use.
QWidget *WorkingWindowLink::window()
{
    return platform::windows::find(QStringLiteral("frmMovieData"));
}

void WorkingWindowLink::callWorkingWindow(const char *procedure, const QVariantList &args)
{
    if (QWidget *w = window())
        platform::windows::callOn(w, QLatin1String(procedure), args);
}

// A loaded window answers alone; the kept value counts only without one. A name never set gives an
// invalid variant, which reads as 0, false or empty text.
QVariant WorkingWindowLink::workingValue(const char *name) const
{
    if (QWidget *w = window())
        return platform::windows::value(w, QLatin1String(name));
    return m_kept.value(QLatin1String(name));
}

void WorkingWindowLink::setWorkingValue(const char *name, const QVariant &v)
{
    // Kept even when the window is loaded, so the last value set here can still be read after the
    // window goes.
    m_kept[QLatin1String(name)] = v;
    if (QWidget *w = window())
        platform::windows::setValue(w, QLatin1String(name), v);
}

QString WorkingWindowLink::LBLTIME() const
{
    if (QWidget *w = window()) {
        if (auto *label = w->findChild<QLabel *>(QStringLiteral("LBLTIME")))
            return label->text();
    }
    // Also reached when the window is loaded but has no such label.
    return m_kept.value(QStringLiteral("LBLTIME")).toString();
}

void WorkingWindowLink::setLBLTIME(const QString &text)
{
    m_kept[QStringLiteral("LBLTIME")] = text;
    if (QWidget *w = window()) {
        if (auto *label = w->findChild<QLabel *>(QStringLiteral("LBLTIME")))
            label->setText(text);
    }
}

void WorkingWindowLink::showControl(const char *name, bool visible)
{
    if (QWidget *w = window()) {
        if (auto *control = w->findChild<QWidget *>(QLatin1String(name)))
            control->setVisible(visible);
    }
}

void WorkingWindowLink::enableControl(const char *name, bool enabled)
{
    if (QWidget *w = window()) {
        if (auto *control = w->findChild<QWidget *>(QLatin1String(name)))
            control->setEnabled(enabled);
    }
}

// The width is cut to 1 as well as hiding the shield, so a later show does not begin at the old
// width.
void WorkingWindowLink::resetPictureShield()
{
    if (QWidget *w = window()) {
        if (auto *shield = w->findChild<QWidget *>(QStringLiteral("PictureShield"))) {
            shield->resize(1, shield->height());
            shield->hide();
        }
    }
}

void WorkingWindowLink::startTimer(const char *name)
{
    if (QWidget *w = window()) {
        // The timer runs at the interval it already has; one that is running starts its interval
        // over.
        if (auto *timer = w->findChild<QTimer *>(QLatin1String(name)))
            timer->start();
    }
}

void WorkingWindowLink::setCaption(const char *name, const QString &caption)
{
    if (QWidget *w = window()) {
        if (auto *button = w->findChild<QAbstractButton *>(QLatin1String(name)))
            button->setText(caption);
    }
}

// The three controls are handled independently: one that is missing does not keep the others from
// being reset.
void WorkingWindowLink::endVideoOverLive()
{
    QWidget *w = window();
    if (!w)
        return;
    if (auto *stop = w->findChild<QWidget *>(QStringLiteral("cmdStopVideoDuringLive")))
        stop->setEnabled(false);
    if (auto *timer = w->findChild<QTimer *>(QStringLiteral("Timer3Ad")))
        timer->stop();
    if (auto *bar = w->findChild<QWidget *>(QStringLiteral("picProgressBar")))
        bar->resize(0, bar->height());
}
