/*
 * Fills the time until the next row with the files of a folder in random order. Making the chart
 * picks the folder, counts its files and shuffles their row numbers; each request then takes the
 * next number, selects that row in the file list and opens the selected file. The list and the
 * order therefore have to match: a new folder needs a new order. A timer checks the clock each
 * second and, once the end is reached, drops the top row and starts the next.
 */
#include "playout/fillers.h"

#include "core/dialogs.h"
#include "core/extra_categories.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "platform/clock.h"
#include "platform/value_rules.h"
#include "playlist/file_list_box.h"
#include "playout/playout.h"

#include <QRandomGenerator>

#include <stdexcept>

Fillers::Fillers(Playout &playout)
    : p(playout)
    , m_fileFillers(new FileListBox)
{
    m_fileFillers->Pattern = QStringLiteral("*.mpg;*.dat;*.avi;*.asf;*.vob");
    random = [] { return QRandomGenerator::global()->generateDouble(); };
    tmrFillerOver.setInterval(1000);
    connect(&tmrFillerOver, &QTimer::timeout, this, &Fillers::tmrFillerOver_Timer);
}

Fillers::~Fillers()
{
    delete m_fileFillers;
}

void Fillers::SetFillerPath(short fillno)
{
    // Works on a copy, because setFillerFolder turns 0 into 10 in the number it is given.
    int16_t n = fillno;
    setFillerFolder(n);
}

void Fillers::SelectFirstFiller()
{
    if (m_fileFillers->count() > 0)
        m_fileFillers->setCurrentRow(0);
}

short Fillers::PLAYINGFILLER() const
{
    return p.state.PLAYINGFILLER;
}

void Fillers::setPLAYINGFILLER(short value)
{
    p.state.PLAYINGFILLER = value;
}

int Fillers::fileFillersCount() const
{
    return m_fileFillers->count();
}

int Fillers::FillerCount() const
{
    return p.state.FillerCount;
}

void Fillers::setFillerFolder(int16_t &fillno)
{
    const SettingsStore &s = store();
    if (fillno == 0)
        fillno = 10;
    QString folder;
    bool hasFolder = false;
    // Numbers from 100 up index the extra folders, so 103 is entry 3; 12 to 99 give a negative
    // index and no folder. 0 to 11 index VideoPath, and 100 is the advertisement folder, whatever
    // extra entry 0 holds.
    if (fillno > 11) {
        const int k = fillno - 100;
        hasFolder = k >= 0 && k < s.ExtraCategoryPaths.size();
        if (hasFolder)
            folder = s.ExtraCategoryPaths[k];
    } else if (fillno >= 0 && size_t(fillno) < s.VideoPath.size()) {
        hasFolder = true;
        folder = s.VideoPath[size_t(fillno)];
    }
    if (fillno == 100) {
        hasFolder = true;
        folder = s.AdPath;
    }
    // A category without a folder, or a folder that is gone, leaves the list as it was.
    if (!hasFolder)
        return;
    const QString previous = m_fileFillers->Path;
    m_fileFillers->Path = folder;
    if (m_fileFillers->Refresh() != FileListBox::ReadResult::Ok) {
        m_fileFillers->Path = previous;
        m_fileFillers->Refresh();
    }
}

void Fillers::MakeRandomChart2011()
{
    SettingsStore &s = store();
    p.state.FillerPosition = 1;
    // The settings value itself is passed, so a category of 0 is stored as 10 from here on.
    setFillerFolder(s.FillerCategory);
    s.NoScrollItem = s.FillerCategory == 9 ? -1 : 0;
    p.state.FillerCount = m_fileFillers->count();
    if (p.state.FillerCount != 0)
        MakeRandomNosList();
}

void Fillers::MakeRandomNosList()
{
    PlayoutState &st = p.state;
    // One slot more than there are files; the shuffle fills the first FillerCount.
    st.FillerOrder.assign(size_t(st.FillerCount) + 1, 0);
    ShuffleFillerOrder(st.FillerCount, st.FillerOrder, random);
    QStringList names;
    for (int32_t i = 0; i < st.FillerCount; ++i)
        names << m_fileFillers->fileName(int(st.FillerOrder[size_t(i)]));
    p.ports.fillerList->showOrder(names, m_fileFillers->Path);
}

void Fillers::ShuffleFillerOrder(
    int32_t n, std::vector<int32_t> &order, const std::function<double()> &random)
{
    if (order.size() < size_t(std::max(n, 0)))
        order.resize(size_t(n));
    // Starts from the plain order, then swaps each place, from the last down, with one below it.
    // For n = 3 and random numbers of 0.5, 0 1 2 becomes 0 2 1 and then 2 0 1. A random number of
    // 1 would pick j itself and break the promise, so the source has to stay below 1.
    for (int32_t i = 0; i < n; ++i)
        order[size_t(i)] = i;
    // The factor j (not j + 1) makes one cycle: no entry keeps its own place.
    for (int32_t j = n - 1; j >= 0; --j) {
        const auto k = int32_t(random() * j);
        std::swap(order[size_t(j)], order[size_t(k)]);
    }
}

void Fillers::PlayFillers()
{
    PlayoutState &st = p.state;
    SettingsStore &s = store();
    if (st.FillerCount == 0) {
        ShowMsg(QStringLiteral("Default Filler Path not set or no videos in Filler Folder....."));
        return;
    }
    if (s.ShowFillerNameCont == 0)
        p.ports.graphics->at(OnAirGraphics::FillerStart::MovieName);
    // The position counts from 1 and goes up before use. With five files, position 5 becomes 6,
    // which is past the end: a new order is made and its first entry plays.
    ++st.FillerPosition;
    if (st.FillerPosition > st.FillerCount) {
        st.FillerPosition = 1;
        MakeRandomChart2011();
        // The folder may have emptied since the last order.
        if (st.FillerCount == 0) {
            ShowMsg(
                QStringLiteral("Default Filler Path not set or no videos in Filler Folder....."));
            return;
        }
    }
    const int32_t v = st.FillerOrder[size_t(st.FillerPosition - 1)];
    st.PLAYINGSPOTADSCURRENTLY = 0;
    if (s.CompressInterval > 0)
        p.ports.graphics->at(OnAirGraphics::FillerStart::Banner);
    p.log.startPlayPoints();
    p.ports.working->hidePictureCover();
    if (s.ShowMagicBars == 1)
        p.ports.graphics->at(OnAirGraphics::FillerStart::MagicBars);
    // Played on every request, also when the entry is the one already selected.
    m_fileFillers->setCurrentRow(int(v));
    fileFillers_Click();
}

// Plays the selected row. A failed open calls PlayFillers, which comes back here with the next
// row, and m_failuresInARow counts across these nested calls: with three unreadable files the
// first two failures go on, the third stops and resets the count.
void Fillers::fileFillers_Click()
{
    PlayoutState &st = p.state;
    SettingsStore &s = store();
    const QString name = m_fileFillers->selectedFileName();
    const QString folder = m_fileFillers->Path;
    p.log.writeFillerLine(folder, name);
    if (s.DoNotLogVexumo == 0) {
        st.AdReportFile = platform::trimBlanks(name).toString();
        st.AdReportKind = QStringLiteral("FIL");
        st.AdReportSeconds = QStringLiteral("1");
        p.ports.report->enableReport();
    }
    try {
        p.ports.Pexor1->OpenFile(folder + QLatin1Char('\\') + name, 0, 0, 0);
    } catch (const std::exception &e) {
        // Air never stalls on one bad filler: the next one is tried, once round the order.
        SessionLog::debugTrace(QStringLiteral("Filler %1\\%2 could not play: %3")
                                   .arg(folder, name, QString::fromUtf8(e.what())));
        if (++m_failuresInARow < std::max<int32_t>(st.FillerCount, 1))
            PlayFillers();
        else
            m_failuresInARow = 0;
        return;
    }
    m_failuresInARow = 0;
    // Set once the file is open but before Start, so a completion that follows finds the state of
    // this filler.
    st.onAir = OnAirKind::Fillers;
    st.onAirSerial = p.ports.Pexor1->graphSerial();
    p.ports.working->SetAspectRatio();
    p.ports.Pexor1->Start();
    if (s.SonvelEdition == 1) {
        p.ports.Pexor1->SetTextOverlay(OverlayLayerTable::TextLayerPlaying,
            QStringLiteral("Playing : ") + name, 250, 400, QStringLiteral("Arial"), 30, 0, 0, 65280,
            -1, 0, 0);
    }
    s.ChannelStarted = 1;
    // Only the first filler of a run finds 0 here; the -1 set below keeps later ones from setting
    // the controls off again.
    if (st.PLAYINGFILLER == 0)
        p.ports.overlays->enableGapToShowControls();
    st.PLAYINGFILLER = -1;
    st.Label1 = displayTitle(name).toUpper();
    if (s.ShowFillerNameCont == 1)
        p.ports.graphics->at(OnAirGraphics::FillerStart::ClickMovieName);
}

void Fillers::setEnd(const QDateTime &end)
{
    m_end = end;
}

void Fillers::tmrFillerOver_Timer()
{
    PlayoutState &st = p.state;
    const QDateTime now = platform::now();
    st.lblCurrentTime = platform::formatTime(now.time());
    // The clock having reached the end counts, so a late tick never keeps the fillers on.
    if (now < m_end && st.FillerTimePassed == 0)
        return;
    // A non-zero flag ends the fillers before their time; it is cleared so that the next run is
    // not cut short on its first tick.
    st.FillerTimePassed = 0;
    st.IgnoreNextComplete = -1;
    // Stopped before the next row starts: that row may be fillers again, with its own end.
    tmrFillerOver.stop();
    st.lblCurrentTime = st.lblNextVideoAfterFillerPlayTime = QStringLiteral("00:00:00");
    // A false result ends the chain here: the timer is already off and no row is started.
    if (!p.loop.DeleteTopVideo())
        return;
    p.loop.PlayTopVideo();
}

void Fillers::LoadExtraCategoryFolders()
{
    readExtraCategoryFolders(QStringLiteral("Error when Loading More Categories LECA"));
}
