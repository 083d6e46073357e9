/*
 * Gives the playout the least graphics it needs and links it to the filler list and the working
 * window by name. The coming-up list runs in a fixed order: filling sets the variables, starting
 * the movie paints them into a picture and starts a timer, and FlashOver clears the layer and
 * returns control to the play loop. The working window's values are looked for as a property, then
 * as a label, then among the values kept here.
 */
#include "playout/output_stand_ins.h"

#include "core/dialogs.h"
#include "core/news_text_files.h"
#include "core/overlay_layers.h"
#include "core/placeholder_window.h"
#include "core/playlist_record.h"
#include "core/store.h"
#include "core/video_instruction_file.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playout/playout.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPainter>

GraphicsStandIn::GraphicsStandIn(Playout &playout)
    : p(playout)
{
    // One run of 15000 ms ends the list once; a repeating timer would call FlashOver again.
    comingUpMovie.setSingleShot(true);
    comingUpMovie.setInterval(kComingUpMilliseconds);
    connect(&comingUpMovie, &QTimer::timeout, this, &GraphicsStandIn::FlashOver);
}

void GraphicsStandIn::ApplyInstructionFile(const QString &path)
{
    const InstructionPlan plan = planInstructions(VideoInstructions::read(path), store().DataFolder);
    // A plan that does not apply leaves the file in place too, even if it asks for deletion.
    if (!plan.apply)
        return;
    for (int slot = 1; slot <= 4; ++slot) {
        // Slots count from 1 and index the array directly, so slot 4 needs an array of at least
        // five entries.
        p.state.LogoChangedByItem[size_t(slot)] = 1;
        disableTimer(QStringLiteral("tmrChannelLogo%1").arg(slot));
    }
    if (plan.hideScrolls) {
        HideScrollsOnly();
        p.state.ScrollsHiddenByItem = 1;
    }
    // Deleted last, when the plan has already been read from it.
    if (plan.deleteFile)
        QFile::remove(platform::paths::toNative(path));
}

void GraphicsStandIn::FillComingUpFromPlaylist()
{
    const SettingsStore &s = store();
    // Emptied before the read, so a playlist that cannot be read does not leave the previous
    // titles behind.
    m_titles.clear();
    m_times.clear();
    comingUpVariables.clear();
    QList<PlaylistRecord> rows;
    if (!readPlaylistFile(runningPlaylistPath(), rows)) {
        ShowMsg(QStringLiteral("Error when Updating Banner UPB"));
        return;
    }
    // Points into rows, which must not change until the file is opened below.
    const PlaylistRecord *first = nullptr;
    for (const PlaylistRecord &row : rows) {
        if (row.COMT != 1)
            continue;
        if (!first)
            first = &row;
        const QString name = platform::trimBlanks(row.File).toString();
        // Drops the last four characters, the dot and a three-letter extension: "News.avi" becomes
        // "News". The lower bound of 0 matters for shorter names, as left() returns the whole text
        // for a negative length.
        m_titles << name.left(std::max<qsizetype>(0, name.size() - 4));
        const std::optional<QDateTime> when = platform::textToDate(platform::trimBlanks(row.Time));
        // A time that cannot be read still adds an empty entry, so titles and times keep the same
        // index.
        m_times << (when ? when->time().toString(QStringLiteral("HH:mm")) : QString());
        if (m_titles.size() == 6)
            break;
    }
    for (int i = 0; i < 5; ++i) {
        // value() gives empty text past the end of the list, so with two titles fields 3 to 5 are
        // blanked and not left out.
        comingUpVariables[QStringLiteral("textfield%1").arg(i + 1)] = m_titles.value(i);
        comingUpVariables[QStringLiteral("txttime%1").arg(i + 1)] = m_times.value(i);
    }
    comingUpVariables[QStringLiteral("netname")] = QStringLiteral("Only On ") + s.SoftwareName;
    if (!first) {
        p.state.NothingComingUp = 1;
        return;
    }
    const QString path = itemMediaPath(*first);
    try {
        // A first row with a Duration of 90 is opened with 30 and 90. If the player throws, the
        // list still stands, only without this file behind it.
        p.ports.Pexor1->OpenFile(path, first->Duration / 3.0, first->Duration, 0);
    } catch (const std::exception &) {
    }
}

void GraphicsStandIn::FillComingUpFromSchedule(const QString &)
{
    // The day schedules come with the time-based playout; until then nothing is listed.
    p.state.NothingComingUp = 1;
}

void GraphicsStandIn::startComingUpMovie(int width, int height)
{
    // At least one pixel each way, because a picture of no size is null and cannot be painted on.
    m_comingUp = QImage(std::max(1, width), std::max(1, height), QImage::Format_ARGB32);
    m_comingUp.fill(Qt::black);
    QPainter painter(&m_comingUp);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    // A height of 720 gives 45 pixels; a height of 100 would give 6 and is raised to 12.
    font.setPixelSize(std::max(12, height / 16));
    painter.setFont(font);
    const int line = height / 10;
    painter.drawText(QRect(0, line / 2, width, line), Qt::AlignCenter, QStringLiteral("COMING UP"));
    for (int i = 0; i < 5; ++i) {
        const QString text = comingUpVariables.value(QStringLiteral("txttime%1").arg(i + 1)) + "  "
            + comingUpVariables.value(QStringLiteral("textfield%1").arg(i + 1));
        // The rows begin five lines down, below the heading: at height 720 a line is 72, so the
        // first row's box starts at 396.
        painter.drawText(QRect(width / 10, line * (i + 5) + line / 2, width, line),
            Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter.end();
    // Starting again while it runs gives the list its full time anew.
    comingUpMovie.start();
}

void GraphicsStandIn::FlashOver()
{
    // FlashOver can also be called before the time is up; without the stop, the timer would fire
    // later and end the list a second time.
    comingUpMovie.stop();
    // A single black pixel takes the place of the list in its layer. This happens before the check
    // below, so the list leaves the layer even when something else is on air.
    QImage black(1, 1, QImage::Format_ARGB32);
    black.fill(Qt::black);
    p.ports.Pexor1->SetBitmapOverlay(
        layerIndex(OverlayLayerTable::LayerComingUpList), black, 0, 0, -1, 0, 0, 0);
    // A list started meanwhile by another window is on air now and plays on.
    if (p.state.onAir != OnAirKind::ComingUp)
        return;
    // The player is stopped before the loop starts the top item, so the stop cannot hit the new
    // item.
    p.ports.Pexor1->Stop();
    p.loop.PlayTopVideo();
}

void GraphicsStandIn::ShowWeatherData()
{
    const std::optional<QList<WeatherRecord>> cities = readWeatherCities();
    // Without a result the earlier cities and the box's state stay as they were; only the button
    // and the editor window change.
    if (!cities) {
        if (QWidget *console = platform::windows::find(QStringLiteral("frmMovieData"))) {
            auto *button = console->findChild<QAbstractButton *>(QStringLiteral("cmdWeatherBox"));
            if (button)
                button->setText(QStringLiteral("Start"));
        }
        PlaceholderWindow::showWindow(QStringLiteral("frmWeather"));
        return;
    }
    weatherCities = *cities;
    m_weather = true;
    // The guarded pointer turns null when the box is destroyed, and the weather then counts as on
    // without a box.
    if (weatherBox)
        weatherBox->setVisible(true);
}

void FillerListLink::showOrder(const QStringList &names, const QString &folder)
{
    platform::windows::call(QStringLiteral("frmRandomList"), QStringLiteral("showOrder"),
        { names, folder });
}

// Looked up for each request and not stored, as the window may close at any time; null means it is
// not loaded.
QWidget *WorkingWindowLink::window()
{
    return platform::windows::find(QStringLiteral("frmMovieData"));
}

void WorkingWindowLink::callWorkingWindow(const char *procedure, const QVariantList &args)
{
    if (QWidget *w = window())
        platform::windows::callOn(w, QLatin1String(procedure), args);
}

QVariant WorkingWindowLink::workingValue(const char *name) const
{
    if (QWidget *w = window()) {
        const QVariant v = w->property(name);
        // Validity tells a missing property from one that is false or empty: a property holding
        // false is returned and the kept value is not consulted.
        if (v.isValid())
            return v;
        if (auto *label = w->findChild<QLabel *>(QLatin1String(name)))
            return label->text();
    }
    // Reached without a window, and also when the window has neither a property nor a label of
    // that name.
    return m_kept.value(QLatin1String(name));
}

void WorkingWindowLink::setWorkingValue(const char *name, const QVariant &v)
{
    // Kept in either case, so the value can be read back even if the window has no place for it.
    m_kept[QLatin1String(name)] = v;
    if (QWidget *w = window()) {
        // The test comes first because setting an unknown name would create a dynamic property,
        // which workingValue would from then on find before the label.
        if (w->property(name).isValid())
            w->setProperty(name, v);
        else if (auto *label = w->findChild<QLabel *>(QLatin1String(name)))
            label->setText(v.toString());
    }
}

QString WorkingWindowLink::LBLTIME() const
{
    return workingValue("LBLTIME").toString();
}

void WorkingWindowLink::setLBLTIME(const QString &text)
{
    setWorkingValue("LBLTIME", text);
}

// The visibility is not kept: a request made while the window is not loaded has no effect later.
void WorkingWindowLink::showControl(const char *name, bool visible)
{
    if (QWidget *w = window()) {
        if (auto *control = w->findChild<QWidget *>(QLatin1String(name)))
            control->setVisible(visible);
    }
}

void WorkingWindowLink::resetPictureShield()
{
    if (QWidget *w = window()) {
        if (auto *shield = w->findChild<QWidget *>(QStringLiteral("PictureShield"))) {
            // Only the width is reset; the height stays as the window laid it out.
            shield->resize(1, shield->height());
            shield->hide();
        }
    }
}

void WorkingWindowLink::startTimer(const char *name)
{
    if (QWidget *w = window()) {
        if (auto *timer = w->findChild<QTimer *>(QLatin1String(name)))
            timer->start();
    }
}

void WorkingWindowLink::setCaption(const char *name, const QString &caption)
{
    if (QWidget *w = window()) {
        // Only a button is matched, so a label of the same name keeps its text.
        if (auto *button = w->findChild<QAbstractButton *>(QLatin1String(name)))
            button->setText(caption);
    }
}

void WorkingWindowLink::endVideoOverLive()
{
    QWidget *w = window();
    if (!w)
        return;
    if (auto *stop = w->findChild<QWidget *>(QStringLiteral("cmdStopVideoDuringLive")))
        stop->setEnabled(false);
    if (auto *timer = w->findChild<QTimer *>(QStringLiteral("Timer3Ad")))
        timer->stop();
    // Empties the bar by its width alone, keeping the height for the next run.
    if (auto *bar = w->findChild<QWidget *>(QStringLiteral("picProgressBar")))
        bar->resize(0, bar->height());
}
