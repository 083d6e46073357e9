#include "playout/play_loop.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/overlay_layers.h"
#include "core/playlist_row_kind.h"
#include "core/running_list.h"
#include "core/store.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playlist/file_list_box.h"
#include "playout/playout.h"

#include <QFile>

#include <optional>
#include <stdexcept>

namespace {

QString trimmed(const QString &text)
{
    return platform::trimBlanks(text).toString();
}

QString inDataFolder(const char *name)
{
    return store().DataFolder + QLatin1Char('\\') + QLatin1String(name);
}

// Rows that cannot start in a row before the loop gives up.
constexpr int kMaxFailedRows = 10;

// The seconds of the advertisements from record 1 on; none when record 1 is no advertisement.
QVariant advertisementBlockSeconds(const QList<PlaylistRecord> &rows)
{
    if (rows.isEmpty() || rows.first().CAT != PlaylistCategory::Ads)
        return {};
    int32_t sum = 0;
    for (const PlaylistRecord &row : rows) {
        if (row.CAT != PlaylistCategory::Ads)
            break;
        sum += row.Duration;
    }
    return sum;
}

// A row's file in a category's folder, as the loop opens it.
QString inFolder(const QString &folder, const QString &file)
{
    return trimmed(folder + QLatin1Char('\\') + file);
}

// Where a clip of the first category was looked for, as the category window shows its folders:
// the operator learns which folder lacks it, or has none set.
QString foldersLookedIn(const PlaylistRecord &row)
{
    const SettingsStore &s = store();
    QString text = QStringLiteral("Looked for in:");
    for (size_t k = 1; k <= 4; ++k) {
        const QString name = s.catName[k].trimmed();
        const QString category = name.isEmpty() ? QStringLiteral("category %1").arg(k) : name;
        if (s.VideoPath[k].trimmed().isEmpty())
            text += QStringLiteral("\n%1: no folder set").arg(category);
        else
            text += QStringLiteral("\n%1 (%2)").arg(inFolder(s.VideoPath[k], row.File), category);
    }
    return text;
}

} // namespace

PlaylistItemKind itemKind(const PlaylistRecord &row)
{
    switch (row_kind::play(row.File)) {
    case RowKind::Filler:
        return PlaylistItemKind::Filler;
    case RowKind::ComingUp:
        return PlaylistItemKind::ComingUp;
    case RowKind::Blank:
        return PlaylistItemKind::Blank;
    case RowKind::Live:
        return PlaylistItemKind::Live;
    case RowKind::Other:
        break;
    }
    if (row.CAT == PlaylistCategory::Ads)
        return PlaylistItemKind::Advertisement;
    return PlaylistItemKind::Movie;
}

QString displayTitle(const QString &name)
{
    const int n = int(name.size());
    // A name too short for the part-number test only loses its extension (or everything).
    if (n >= 6 && platform::leadingNumber(QStringView(name).mid(n - 6, 2)) > 0)
        return name.left(n - 6);
    return name.left(std::max(0, n - 4));
}

QString itemMediaPath(const PlaylistRecord &row)
{
    const SettingsStore &s = store();
    QString folder;
    if (row.CAT == PlaylistCategory::Ads) {
        folder = s.AdPath;
    } else if (row.CAT > 99) {
        const int k = row.CAT - 100;
        if (k < 1 || k >= s.ExtraCategoryPaths.size())
            return {};
        folder = s.ExtraCategoryPaths[k];
    } else if (row.CAT >= 0 && size_t(row.CAT) < s.VideoPath.size()) {
        folder = s.VideoPath[size_t(row.CAT)];
    } else {
        return {};
    }
    return inFolder(folder, row.File);
}

PlayLoop::PlayLoop(Playout &playout)
    : p(playout)
    , m_fileMP3(new FileListBox)
{
    tmrSeconds.setInterval(1000);
    connect(&tmrSeconds, &QTimer::timeout, this, &PlayLoop::tmrSeconds_Timer);
}

PlayLoop::~PlayLoop()
{
    runningList().endSession();
    delete m_fileMP3;
}

void PlayLoop::loadMusicFolder()
{
    m_fileMP3->Path = store().DataFolder + QLatin1String("\\MP3");
    m_fileMP3->Refresh();
    p.state.lblTotalMP3 = QString::number(m_fileMP3->count());
}

bool PlayLoop::readRows(QList<PlaylistRecord> &rows, const QString &path)
{
    int error = 0;
    if (readPlaylistFile(path, rows, &error))
        return true;
    SessionLog::debugTrace(
        QStringLiteral("Playlist %1 could not be read (error %2)").arg(path).arg(error));
    ShowMsg(QStringLiteral("The playlist %1 could not be read (error %2).").arg(path).arg(error));
    return false;
}

short PlayLoop::PLAYINGSPOTADSCURRENTLY() const
{
    return p.state.PLAYINGSPOTADSCURRENTLY;
}

void PlayLoop::setPLAYINGSPOTADSCURRENTLY(short value)
{
    p.state.PLAYINGSPOTADSCURRENTLY = value;
}

short PlayLoop::SCROLLS_ALREADY_INITED() const
{
    return p.state.SCROLLS_ALREADY_INITED;
}

void PlayLoop::setSCROLLS_ALREADY_INITED(short value)
{
    p.state.SCROLLS_ALREADY_INITED = value;
}

short PlayLoop::PlayMP3() const
{
    return p.state.PlayMP3;
}

void PlayLoop::EnableScrollStart()
{
    if (tmrForScrollStart)
        tmrForScrollStart->start();
}

void PlayLoop::PlayTopVideo()
{
    if (sessionEnding())
        return;
    PlayoutState &st = p.state;
    p.ports.PexorMP3->Stop();
    if (showWindow)
        showWindow();
    p.ports.graphics->at(OnAirGraphics::ItemStart::MovieName);
    st.Label1.clear();
    // A late Complete of the fillers' graph never reaches the item after them, so nothing of the
    // fillers' end may make this item start twice.
    st.IgnoreNextComplete = 0;
    // Whatever was on air ends here, also when another window starts the list: the timers that
    // would end it or record its position must not act on what starts now.
    p.fillers.tmrFillerOver.stop();
    p.comingUp.tmrBLANKorLIVE.stop();
    p.log.tmrPlayPoints.stop();
    st.onAir = OnAirKind::Nothing;
    st.onAirSerial = 0;
    // A list written ahead for an item no longer on air never goes in.
    runningList().dropPrepared();

    if (!pullRunningList())
        return;
    const QList<PlaylistRecord> rows = runningList().rows();
    if (rows.isEmpty()) {
        endOfList();
        return;
    }
    const PlaylistRecord &row = rows.first();
    st.lblVideo[0] = row.VDOT == 1 ? displayTitle(trimmed(row.File)) : QString();

    Outcome outcome = Outcome::Started;
    const PlaylistItemKind kind = itemKind(row);
    // The coming-up item left the air: squeezes are allowed again.
    if (kind != PlaylistItemKind::ComingUp)
        store().FirstItemStarted = 0;
    switch (kind) {
    case PlaylistItemKind::Filler:
        outcome = startFiller(row, rows.size() >= 2 ? 2 : 1, rows.size() >= 2 ? rows[1] : row);
        break;
    case PlaylistItemKind::ComingUp:
        startComingUp(row);
        break;
    case PlaylistItemKind::Blank:
        startBlank(row);
        break;
    case PlaylistItemKind::Live:
        startLive(row);
        break;
    case PlaylistItemKind::Advertisement:
    case PlaylistItemKind::Movie:
        outcome = startMovieOrAdvertisement(rows, kind);
        break;
    }
    if (outcome == Outcome::Started)
        st.failedRows = 0;
}

PlayLoop::Outcome PlayLoop::startFiller(
    const PlaylistRecord &row, int count, const PlaylistRecord &next)
{
    PlayoutState &st = p.state;
    SettingsStore &s = store();
    // The fillers end at the next row's time; without such a row they would never end.
    const std::optional<QDateTime> end
        = count >= 2 ? platform::textToDate(trimmed(next.Time)) : std::nullopt;
    if (!end) {
        rowFailed(QStringLiteral("the filler row has no row with a time after it"), row);
        return Outcome::Failed;
    }
    // The filler folder is read when the order is made below.
    s.FillerCategory = row.CAT == 0 ? int16_t(10) : row.CAT;
    st.FillerTimePassed = end->secsTo(platform::now()) > 0 ? -1 : 0;
    st.lblNextVideoAfterFillerPlayTime = platform::formatTime(end->time());
    p.fillers.setEnd(*end);
    p.fillers.tmrFillerOver.start();

    st.onAir = OnAirKind::Fillers;
    st.onAirSerial = 0;
    p.fillers.MakeRandomChart2011();
    p.fillers.PlayFillers();
    p.ports.graphics->at(OnAirGraphics::ItemStart::FillerLogos);
    p.ports.overlays->enableGapToShowControls();
    return Outcome::Started;
}

void PlayLoop::startComingUp(const PlaylistRecord &row)
{
    PlayoutState &st = p.state;
    store().FirstItemStarted = 1;
    p.ports.graphics->at(OnAirGraphics::ItemStart::ComingUpInfoLines);
    p.ports.graphics->at(OnAirGraphics::ItemStart::ComingUpScrolls);
    p.ports.overlays->HideCONTROLS();
    QString text = trimmed(row.File);
    if (text == QLatin1String("COMING UP LIST"))
        text += QLatin1Char(' ') + platform::today().toString(QStringLiteral("dd-MM-yyyy"));
    QString date = text.right(10);
    st.onAir = OnAirKind::ComingUp;
    st.onAirSerial = 0;
    p.comingUp.PlayComingUp(date);
}

void PlayLoop::startBlank(const PlaylistRecord &row)
{
    PlayoutState &st = p.state;
    SettingsStore &s = store();
    p.ports.working->setLBLTIME(platform::numberText(row.Duration / 60.0));
    p.ports.working->setPicLiveStatusVisible(true);
    p.ports.graphics->call(
        QStringLiteral("ApplyItemInstructions"), { inDataFolder("blankinstru.ini") });
    st.onAir = OnAirKind::Blank;
    st.onAirSerial = 0;
    showBanner();
    if (platform::leadingNumber(st.lblTotalMP3) > 0 && m_fileMP3->count() > 0) {
        st.PlayMP3 = 1;
        if (st.MP3Index < 0 || st.MP3Index >= m_fileMP3->count())
            st.MP3Index = 0;
        m_fileMP3->setCurrentRow(st.MP3Index);
        try {
            p.ports.PexorMP3->OpenFile(
                m_fileMP3->Path + QLatin1Char('\\') + m_fileMP3->fileName(st.MP3Index), 0, 0, 0);
            p.ports.PexorMP3->Start();
        } catch (const std::exception &e) {
            SessionLog::debugTrace(QStringLiteral("Music could not play: %1").arg(e.what()));
        }
    }
    p.ports.overlays->enableGapToShowControls();
    if (!DeleteTopVideo())
        return;
    p.comingUp.tmrBLANKorLIVE.start();
    if (s.ShowCrawlers == 1)
        startScrolls();
}

void PlayLoop::startLive(const PlaylistRecord &row)
{
    PlayoutState &st = p.state;
    p.ports.working->setLBLTIME(platform::numberText(row.Duration / 60.0));
    p.ports.working->setPicLiveStatusVisible(true);
    p.ports.graphics->call(
        QStringLiteral("ApplyItemInstructions"), { inDataFolder("liveinstru.ini") });
    p.ports.Pexor1->Stop();
    st.onAir = OnAirKind::Live;
    st.onAirSerial = 0;
    p.ports.live->LiveStart();
    if (!DeleteTopVideo())
        return;
    p.comingUp.tmrBLANKorLIVE.start();
    if (store().ShowCrawlers == 1)
        startScrolls();
}

void PlayLoop::startScrolls()
{
    p.state.SCROLLS_ALREADY_INITED = -1;
    p.ports.graphics->call(QStringLiteral("tmrForScrollStart_Timer"));
}

PlayLoop::Outcome PlayLoop::startMovieOrAdvertisement(
    const QList<PlaylistRecord> &rows, PlaylistItemKind kind)
{
    const PlaylistRecord &row = rows.first();
    PlayoutState &st = p.state;
    SettingsStore &s = store();
    const bool advertisement = kind == PlaylistItemKind::Advertisement;
    const int frameW = int(s.FrameWidth);
    const int frameH = int(s.FrameHeight);
    QString path;

    if (advertisement) {
        if (s.VideoSqueezed == 1) {
            p.ports.graphics->at(OnAirGraphics::ItemStart::SqueezedAdBanner);
            if (hideBanner)
                hideBanner();
            p.ports.Pexor1->SetDestRect(0, 0, frameW, frameH);
        }
        st.PLAYINGSPOTADSCURRENTLY = -1;
        path = itemMediaPath(row);
        if (s.BackInSecsMargin > 0) {
            const double balance = advertisementBlockSeconds(rows).toDouble();
            if (balance > s.BackInSecsMargin) {
                s.BackInDelaySecs = platform::toI32(balance - s.BackInSecsMargin - 3);
                s.BackInCountdownSecs = s.BackInSecsMargin + 1;
                p.ports.working->enableBackIn();
            }
        }
        p.ports.working->hidePictureCover();
        p.ports.Pexor1->SetDestRect(0, 0, frameW, frameH);
        p.ports.graphics->at(OnAirGraphics::ItemStart::AdBanner);
    } else {
        st.PLAYINGSPOTADSCURRENTLY = 0;
        // A Time that is no time ("MULTI", empty) counts from 0.
        double count = 0;
        try {
            count = TimeToSecs(trimmed(row.Time));
        } catch (const std::exception &) {
        }
        st.lblTimeCount = platform::numberText(count);
        path = rowMediaPath(row, false);
        if (path.isEmpty()) {
            rowFailed(QStringLiteral("category %1 has no folder").arg(row.CAT), row);
            return Outcome::Failed;
        }
        if (row.CAT == 1 && !platform::paths::isFile(path)) {
            ShowMsg(path + QStringLiteral(" used in the playlist not found!\n")
                + foldersLookedIn(row));
            st.onAir = OnAirKind::Nothing;
            st.onAirSerial = 0;
            return Outcome::Waiting;
        }
        if (s.CompressInterval > 0)
            p.ports.graphics->at(OnAirGraphics::ItemStart::MovieBanner);
        // What the last item's instructions changed comes back: slots 1 to 4, then the scrolls.
        using Start = OnAirGraphics::ItemStart;
        const Start logoSteps[]
            = { Start::MovieLogo1, Start::MovieLogo2, Start::MovieLogo3, Start::MovieLogo4 };
        for (size_t slot = 1; slot <= 4; ++slot) {
            int16_t &changed = st.LogoChangedByItem[slot];
            if (changed == 1) {
                changed = 0;
                p.ports.graphics->at(logoSteps[slot - 1]);
            }
        }
        if (st.ScrollsHiddenByItem == 1) {
            st.ScrollsHiddenByItem = 0;
            p.ports.graphics->at(OnAirGraphics::ItemStart::MovieScrolls);
        }
        p.ports.graphics->at(OnAirGraphics::ItemStart::MovieLogos);
        s.HoldOverlaysHidden = 0;
        if (row.CAT == PlaylistCategory::NoScroll) {
            s.HoldOverlaysHidden = 1;
            s.NoScrollItem = 1;
            st.SkipScrollAdAtStart = 0;
        } else {
            s.NoScrollItem = 0;
            if (row.CAT == 8)
                st.SkipScrollAdAtStart = 1;
        }
        if (platform::paths::isFile(path + QLatin1String(".ini")))
            p.ports.graphics->call(
                QStringLiteral("ApplyItemInstructions"), { path + QLatin1String(".ini") });
    }

    // Common part.
    // Marks no Long can hold (a mistyped cell, a damaged file) would stop the whole loop.
    int32_t markIn = 0;
    int32_t start = 0;
    int32_t end = 0;
    try {
        markIn = platform::toI32(row.From);
        start = platform::toI32(row.From + s.PlayPoint);
        end = platform::toI32(row.To);
    } catch (const platform::RuntimeError &) {
        rowFailed(QStringLiteral("its mark-in or mark-out is out of range"), row);
        return Outcome::Failed;
    }
    const QString name = trimmed(row.File);
    const QString scheduleText = row.Time;
    const QString time = trimmed(row.Time);
    const std::optional<QDateTime> when = platform::textToDate(time);
    s.TopVideoTime = when ? platform::formatHHMMSS(when->time()) : time;
    st.CurrentItemCategory = row.CAT;
    st.CurrentMarkIn = markIn;
    st.Label10 = platform::numberText(row.From);
    st.Label12 = platform::numberText(row.To);
    p.log.startPlayPoints();
    st.lblTimeCount = platform::numberText(
        platform::leadingNumber(st.lblTimeCount) + (s.PlayPoint - st.CurrentMarkIn));
    tmrSeconds.start();
    if (start >= end)
        start = markIn;
    st.PLAYINGFILLER = 0;
    if (advertisement) {
        st.AdReportKind = QStringLiteral("ADV");
        if (s.ChannelStarted == 1)
            p.ports.overlays->HideCONTROLS();
    } else {
        st.AdReportKind = QStringLiteral("MOV");
        if (s.ShowCrawlers == 1)
            startScrolls();
    }
    if (!openOnAir(row, path, start, end))
        return Outcome::Failed;
    // Logged once it opened: the play log names only what went on air.
    p.log.writeItemLine(advertisement, name, scheduleText);
    st.onAir = OnAirKind::Movie;
    p.ports.Pexor1->SetDestRect(0, 0, frameW, frameH);

    if (!s.CurrentListName.isEmpty())
        st.Label1 = s.CurrentListName.toUpper();
    else if (name.size() < 9)
        st.Label1 = QStringLiteral("VIDEO TRACK");
    else
        st.Label1 = displayTitle(name).toUpper();

    const bool titled = s.ShowMovieNameCont == 1 || row.COMT == 1;
    const bool showName = s.TimeBasedPlayout == 1
        ? titled && !advertisement
        : s.ShowMovieNameCont == 1 && row.COMT == 1 && !advertisement;
    if (showName)
        p.ports.graphics->at(OnAirGraphics::ItemStart::TitledMovieName);
    else
        p.ports.graphics->at(OnAirGraphics::ItemStart::UntitledMovieName);

    StartOpenedItem();
    if (s.SonvelEdition == 1) {
        p.ports.Pexor1->SetTextOverlay(OverlayLayerTable::TextLayerPlaying,
            QStringLiteral("Playing : ") + name, 20, 400, QStringLiteral("Arial"), 30, 0, 0, 65280,
            -1, 0, 0);
    }
    if (s.DoNotLogVexumo == 0) {
        st.AdReportFile = name;
        st.AdReportSeconds = QString::number(end);
        p.ports.report->enableReport();
    }
    prepareNextRow(rows);
    // The list without this row, made ready on disk while it plays: the slow flush stays away
    // from the change.
    runningList().prepareNext();
    return Outcome::Started;
}

QString PlayLoop::rowMediaPath(const PlaylistRecord &row, bool advertisement) const
{
    QString path = itemMediaPath(row);
    if (advertisement || row.CAT != 1 || path.isEmpty() || platform::paths::isFile(path))
        return path;
    for (int other = 2; other <= 4 && !platform::paths::isFile(path); ++other)
        path = inFolder(store().VideoPath[size_t(other)], row.File);
    return path;
}

void PlayLoop::prepareNextRow(const QList<PlaylistRecord> &rows)
{
    // Its start is as the loop will compute it then, with no resume point.
    if (rows.size() < 2)
        return;
    const PlaylistRecord &next = rows[1];
    const PlaylistItemKind kind = itemKind(next);
    if (kind != PlaylistItemKind::Movie && kind != PlaylistItemKind::Advertisement)
        return;
    const QString path = rowMediaPath(next, kind == PlaylistItemKind::Advertisement);
    if (path.isEmpty() || !platform::paths::isFile(path))
        return;
    try {
        p.ports.Pexor1->prepareNext(path, platform::toI32(next.From));
    } catch (const platform::RuntimeError &) {
    }
}

bool PlayLoop::openOnAir(const PlaylistRecord &row, const QString &path, double start, double end)
{
    try {
        p.ports.Pexor1->OpenFile(path, start, end, 0);
    } catch (const std::exception &e) {
        rowFailed(QString::fromUtf8(e.what()), row);
        return false;
    }
    p.state.onAirSerial = p.ports.Pexor1->graphSerial();
    return true;
}

void PlayLoop::showBanner()
{
    const QString banner = inDataFolder("banner.jpg");
    if (!platform::paths::isFile(banner))
        return;
    // The still picture is no item of its own: without it the output keeps what it shows.
    try {
        p.ports.Pexor1->OpenFile(banner, 0, 0, 0);
        p.ports.Pexor1->Start();
    } catch (const std::exception &e) {
        SessionLog::debugTrace(
            QStringLiteral("banner.jpg could not be opened: ") + QString::fromUtf8(e.what()));
    }
}

void PlayLoop::StartOpenedItem()
{
    PlayoutState &st = p.state;
    SettingsStore &s = store();
    p.ports.working->SetAspectRatio();
    if (s.ChromaOnVideo != 0) {
        s.ItemChromaSet = 1;
        p.ports.working->SetChromaNow(p.ports.working->lblBackImage());
    } else {
        p.ports.live->StopChroma(0);
    }
    p.ports.Pexor1->Start();
    if (!s.LogoName5.isEmpty() && s.ShowLogo5 == 1
        && platform::paths::isFile(s.DataFolder + QLatin1Char('\\') + s.LogoName5))
        p.ports.graphics->at(OnAirGraphics::ItemStart::Watermark);
    s.ChannelStarted = 1;
    // The bars go off for an advertisement; else they come on unless they are on air.
    if (st.PLAYINGSPOTADSCURRENTLY != 0)
        p.ports.graphics->at(OnAirGraphics::ItemStart::AdMagicBars);
    if (s.ShowMagicBars == 1 && st.PLAYINGSPOTADSCURRENTLY == 0)
        p.ports.graphics->at(OnAirGraphics::ItemStart::MovieMagicBars);
    p.ports.working->enableTimer1();
    p.ports.working->resetPictureShield();
    if (st.PLAYINGSPOTADSCURRENTLY != 0)
        return;
    if (s.OverlaysShown == 0)
        p.ports.overlays->enableGapToShowControls();
}

void PlayLoop::endOfList()
{
    PlayoutState &st = p.state;
    SettingsStore &s = store();
    st.onAir = OnAirKind::ListEnded;
    st.onAirSerial = 0;
    if (s.TimeBasedPlayout == 0 && s.LoopPlaylist == 1) {
        // Looping from a backup that holds no row would start over without end.
        if (m_loopingFromBackup || !platform::paths::isFile(backupPlaylistPath()))
            return;
        QFile backup(platform::paths::toNative(backupPlaylistPath()));
        if (!backup.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = backup.readAll();
        if (platform::RecordFile::countFor(bytes.size(), PlaylistRecord::SlotLength) == 0)
            return;
        QList<PlaylistRecord> rows;
        if (!readRows(rows, backupPlaylistPath()) || rows.isEmpty() || !pullRunningList())
            return;
        // Air goes on from the copy; the writer puts it in place, and a disk that does not
        // take it has it held.
        runningList().replace(rows,
            QStringLiteral("The playlist could not be started again from PlayList.bak (%1)."));
        m_loopingFromBackup = true;
        PlayTopVideo();
        m_loopingFromBackup = false;
        return;
    }
    if (s.TimeBasedPlayout == 0) {
        p.ports.graphics->at(OnAirGraphics::ItemStart::ListEndNowNext);
        if (s.ShowCrawlers == 1)
            startScrolls();
        else
            st.ScrollStartDone = -1;
        p.ports.graphics->at(OnAirGraphics::ItemStart::ListEndLogos);
        p.ports.overlays->enableGapToShowControls();
        if (s.LiveAfterPLEnds == 1) {
            p.ports.live->StartTV();
        } else {
            showBanner();
        }
        return;
    }
    if (p.ports.working->TrackLine() == QLatin1String("AD"))
        p.ports.working->setAdPlayOverContinueMovie(1);
}

bool PlayLoop::DeleteTopVideo()
{
    if (sessionEnding())
        return false;
    SettingsStore &s = store();
    if (!pullRunningList())
        return false;
    const int n = int(runningList().rows().size());
    if (n == 0)
        return true;
    s.PlayPoint = 0;
    // From here on the disk stops nothing: the writes go to the session's writer in order, what
    // the disk does not take is traced, told once, and written later, and the loop goes on.
    const bool handOver = s.TimeBasedPlayout == 1 && n == 1;
    // The ended item's resume point goes first: a kill before the rewrite then replays the item
    // from its start, and none after it can start the next item at the old point.
    if (!handOver)
        p.log.removePointFile();
    runningList().removeFirst();
    if (handOver) {
        p.ports.working->ContinueWhatever();
        p.state.ListHandedOver = 1;
        return true;
    }
    if (n == 1)
        p.ports.working->hidePictureShield();
    return true;
}

bool PlayLoop::pullRunningList()
{
    int error = 0;
    if (runningList().pull(&error))
        return true;
    const QString path = runningPlaylistPath();
    SessionLog::debugTrace(
        QStringLiteral("Playlist %1 could not be read (error %2)").arg(path).arg(error));
    ShowMsg(QStringLiteral("The playlist %1 could not be read (error %2).").arg(path).arg(error));
    return false;
}

bool PlayLoop::sessionEnding() const
{
    return p.state.sessionEnding;
}

QVariant PlayLoop::GetBalAdvTime()
{
    if (!runningList().pull())
        return {};
    return advertisementBlockSeconds(runningList().rows());
}

bool PlayLoop::endIsElsewhere(bool videoLayerEnded)
{
    const SettingsStore &s = store();
    // The video over live ending on its layer is not the stream dropping.
    const bool videoOverLiveEnded = videoLayerEnded && s.AdOverLivePlaying == 1;
    if (s.UseIPLive == 1 && s.PyrrellEdition == 1 && !p.ports.live->spotAdOverLivePlaying()
        && !videoOverLiveEnded) {
        p.ports.live->reconnectStream();
        return true;
    }
    if (s.AdOverLivePlaying == 1) {
        p.ports.working->cmdStopVideoDuringLive_Click();
        return true;
    }
    return false;
}

void PlayLoop::Pexor1_Complete(int serial)
{
    // An end that reaches a closing window ends nothing more: the list stays as it is.
    if (sessionEnding())
        return;
    // The end of the video-over-live layer is tied to no playback graph.
    if (endIsElsewhere(serial == 0))
        return;
    // Only the end of the graph on air ends the item; a late event of an earlier one does not,
    // and items that end by their own timers ignore the player. A file another window opened on
    // the player after the item (the score panel's replay) took the item's place on air, so its
    // end is the item's: ignored, it would hold air on its last picture.
    const PlayoutState &st = p.state;
    if (serial == 0 || st.onAirSerial == 0 || serial < st.onAirSerial
        || serial != p.ports.Pexor1->graphSerial())
        return;
    if (st.onAir != OnAirKind::Movie && st.onAir != OnAirKind::Fillers)
        return;
    completeItem();
}

void PlayLoop::completeItem()
{
    PlayoutState &st = p.state;
    p.log.tmrPlayPoints.stop();
    p.ports.working->setLBLTIME(QString());
    store().PlayPoint = 0;
    // Only while the fillers are on air: after they ended the flag stays up until a movie
    // starts, and the row waiting then must go, not another filler come.
    if (st.PLAYINGFILLER != 0 && st.onAir == OnAirKind::Fillers) {
        p.fillers.PlayFillers();
        return;
    }
    if (p.ports.working->MovieHaltedForAds()) {
        p.ports.working->setMovieHaltedForAds(false);
        PlayTopVideo();
        return;
    }
    if (st.IgnoreNextComplete != 0) {
        st.IgnoreNextComplete = 0;
        PlayTopVideo();
        return;
    }
    st.ListHandedOver = 0;
    if (!DeleteTopVideo())
        return;
    if (st.ListHandedOver == 1)
        return;
    PlayTopVideo();
}

void PlayLoop::nextItem()
{
    if (sessionEnding())
        return;
    p.comingUp.tmrBLANKorLIVE.stop();
    p.ports.working->setPicLiveStatusVisible(false);
    if (endIsElsewhere())
        return;
    switch (p.state.onAir) {
    case OnAirKind::Blank:
    case OnAirKind::Live:
        // The row left the list when it began: the next row starts, nothing is removed.
        p.ports.working->setLBLTIME(QString());
        p.comingUp.endBlankOrLive();
        return;
    case OnAirKind::ComingUp:
        p.ports.graphics->at(OnAirGraphics::ItemEnd::ComingUp);
        return;
    default:
        completeItem();
    }
}

void PlayLoop::rowFailed(const QString &why, const PlaylistRecord &row)
{
    PlayoutState &st = p.state;
    const QString name = trimmed(row.File);
    st.onAir = OnAirKind::Nothing;
    st.onAirSerial = 0;
    p.log.tmrPlayPoints.stop();
    tmrSeconds.stop();
    // A start the session's end cut short is no fault of the row: it stays for the next start.
    if (sessionEnding())
        return;
    SessionLog::debugTrace(QStringLiteral("Row \"%1\" could not play: %2").arg(name, why));
    if (++st.failedRows >= kMaxFailedRows) {
        ShowMsg(QStringLiteral("%1 rows in a row could not play. The playlist has stopped; "
                               "please check the list and the media folders.")
                    .arg(st.failedRows));
        st.failedRows = 0;
        return;
    }
    ShowMsg(QStringLiteral("\"%1\" could not play (%2) and was taken off the playlist.")
                .arg(name, why));
    st.ListHandedOver = 0;
    if (!DeleteTopVideo())
        return;
    // The list's last row went to the time-based playout, which has started what follows.
    if (st.ListHandedOver == 1)
        return;
    PlayTopVideo();
}

void PlayLoop::pexorun2_MovieStarted()
{
    SettingsStore &s = store();
    s.AdOverLivePlaying = 1;
    if (s.OverLiveVideoKind == QLatin1String("ADVT"))
        p.ports.overlays->HideCONTROLS();
}

void PlayLoop::tmrSeconds_Timer()
{
    if (keepCursorOffOutput)
        keepCursorOffOutput();
    p.state.lblTimeCount
        = QString::number(platform::toI32(platform::leadingNumber(p.state.lblTimeCount)) + 1);
}
