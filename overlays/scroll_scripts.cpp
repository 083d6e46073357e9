/*
 * Walks the session's scroll script and puts its first playable ad on air. Entry points such as
 * OpenScriptFile, SkipToNextAD and the time-based timer hand a record number to walk, which
 * rereads the script, asks whyNotPlayable about each candidate and starts the ad in the way its
 * name's last two letters select. Records are numbered from 2, so record r is list entry r - 2 and
 * ScriptRecordCount is the number of entries plus one, or 0 when no list could be read. The
 * store's CurrentAdRecord carries the position from one ad to the next, but some callers leave it
 * alone on purpose.
 */
#include "overlays/scroll_ads.h"

#include "ads/ad_file_record.h"
#include "ads/ad_group_record.h"
#include "core/dialogs.h"
#include "core/overlay_layers.h"
#include "core/settings_loader.h"
#include "core/store.h"
#include "overlays/window_copy.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/flash_player.h"
#include "platform/paths.h"
#include "platform/swf_header.h"
#include "platform/value_rules.h"
#include "player/flc_player.h"
#include "playout/frmPlay.h"
#include "playout/output_neighbours.h"
#include "playout/play_reports.h"
#include "playout/playout.h"
#include "playout/session_log.h"
#include "text/picture_box.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

namespace {

// The kind is the last two characters, not the whole extension: "promo.flc" gives LC, "promo.swf"
// gives WF and "promo.ad" gives AD. Comparisons elsewhere therefore use two capital letters.
QString kindOf(const QString &name)
{
    return name.right(2).toUpper();
}

// The sequence's pattern: the folder of its first picture, every picture of that type.
QString sequencePattern(const QString &file)
{
    // A name with no backslash has no folder to search, so the pattern comes back empty and
    // sequenceHasPictures takes that as no pictures. "C:\pics\a001.png" becomes "C:\pics\*.PNG".
    const qsizetype slash = file.lastIndexOf(u'\\');
    if (slash < 0)
        return {};
    return file.left(slash + 1) + QStringLiteral("*.") + file.right(3).toUpper();
}

bool sequenceHasPictures(const QString &pattern)
{
    if (pattern.isEmpty())
        return false;
    const QString folder = pattern.left(pattern.lastIndexOf(u'\\') + 1);
    QDir dir(platform::paths::toNative(folder));
    // QDir matches name filters without regard to case unless told otherwise, so the capitalised
    // "*.PNG" also finds "a001.png".
    dir.setNameFilters({ pattern.mid(folder.size()) });
    dir.setFilter(QDir::Files);
    return !dir.entryList().isEmpty();
}

QString noAdsMessage(const QString &file)
{
    return QStringLiteral("There are No ads in the file ") + file + QStringLiteral("\r")
        + QStringLiteral("Please Stop this session and select some other file.... ");
}

} // namespace

QString ScrollAds::adsPath(const QString &name) const
{
    return store().DataFolder + QStringLiteral("\\ads\\") + name;
}

QString ScrollAds::imagesPath(const QString &file) const
{
    return store().DataFolder + QStringLiteral("\\images\\") + file;
}

// Gives no list both for a refused name and for a file that readGroupFile cannot deliver. A caller
// that must tell the two apart passes nameOk; it may be null, as walk and the time-based timer
// leave it.
std::optional<QList<AdGroupRecord>> ScrollAds::readScript(bool *nameOk) const
{
    const QString &name = store().ScrollFileForSession;
    // Only a file of the scripts folder: no other folder is walked.
    const bool plain = !name.contains(u'\\') && !name.contains(u'/') && !name.contains(u':')
        && !name.contains(QLatin1String(".."));
    if (nameOk)
        *nameOk = plain;
    if (!plain)
        return std::nullopt;
    return readGroupFile(store().DataFolder + QStringLiteral("\\scripts\\") + name);
}

// Refreshes ScriptRecordCount and returns true when there is a list to walk. A refused name leaves
// the count and ShowCrawlers as they were, while an unreadable list sets both to 0.
bool ScrollAds::recountOrEnd()
{
    SettingsStore &s = store();
    bool plain = true;
    const std::optional<QList<AdGroupRecord>> entries = readScript(&plain);
    if (!plain) {
        ShowMsg(QStringLiteral("The scroll file ") + s.ScrollFileForSession
            + QStringLiteral(" is not a file of the scripts folder"));
        return false;
    }
    // One more than the entries, because the first record is number 2: three entries give 4, which
    // is also the last record's number. The cap keeps a very long list within the 16-bit field.
    s.ScriptRecordCount
        = entries ? int16_t(std::min<qsizetype>(entries->size() + 1, INT16_MAX)) : 0;
    if (s.ScriptRecordCount > 0)
        return true;
    // A missing file counts as an empty one.
    ShowMsg(noAdsMessage(s.ScrollFileForSession));
    s.ShowCrawlers = 0;
    return false;
}

// Stops its own timer, so each start of it opens the script at most once. Time-based sessions are
// left to tmrCheckForTBScrolls_Timer.
void ScrollAds::TmrWaitAminute_Timer()
{
    TmrWaitAminute->stop();
    const SettingsStore &s = store();
    if (s.TimeBasedScrolls != 1 && kindOf(s.ScrollFileForSession) != QLatin1String("CB")
        && s.NoScrollItem == 0)
        OpenScriptFile();
}

void ScrollAds::OpenScriptFile()
{
    SettingsStore &s = store();
    if (!recountOrEnd())
        return;
    s.CurrentAdRecord = 2;
    // The record walk returns can be later than 2 when leading ads were skipped, and SkipToNextAD
    // counts on from it, so it has to be stored.
    s.CurrentAdRecord = int16_t(walk(2));
}

// Drops the record walk returns: the ad is shown, but CurrentAdRecord stays and the next skip
// continues from the old position. playFromRecord is the variant that moves the position too.
void ScrollAds::GotoAdRecordInScriptFile(int record)
{
    walk(record);
}

void ScrollAds::playFromRecord(int record)
{
    store().CurrentAdRecord = int16_t(walk(record));
}

void ScrollAds::SkipToNextAD()
{
    SettingsStore &s = store();
    OutputPlayer &player = *m_playout.ports.Pexor1;
    // Both scroll layers are made invisible first, so the old ad does not stay on the output while
    // the next one is looked for.
    player.SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerGraphicScroll), 0);
    player.SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerTextScroll), 0);
    const int16_t old = s.CurrentAdRecord;
    // With three entries the count is 4 and the records run 2, 3, 4, then 2 again. The INT16_MAX
    // test keeps old + 1 from overflowing the 16-bit field. The script is recounted here at the
    // wrap; if that fails, the position is left at 2 and nothing is started.
    if (old == s.ScriptRecordCount || old >= INT16_MAX) {
        s.CurrentAdRecord = 2;
        if (!recountOrEnd())
            return;
    } else {
        s.CurrentAdRecord = int16_t(old + 1);
    }
    s.CurrentAdRecord = int16_t(walk(s.CurrentAdRecord));
}

// Runs the cheap date test before any file is touched, then checks that the files the ad's kind
// needs are there. The reason in why is written only when the result is not Skip::None.
// Skip::Dates is kept apart from Skip::Other because walk words its final message by it.
ScrollAds::Skip ScrollAds::whyNotPlayable(const AdGroupRecord &record, QString *why) const
{
    const std::optional<QDate> from = platform::textToDashedDate(record.FromDate);
    const std::optional<QDate> to = platform::textToDashedDate(record.ToDate);
    if (!from || !to) {
        *why = QStringLiteral("its dates do not read");
        return Skip::Dates;
    }
    const QDate today = platform::today();
    // Both ends count: an ad whose two dates are today plays today.
    if (today < *from || today > *to) {
        *why = QStringLiteral("today is outside its dates");
        return Skip::Dates;
    }
    const QString name = platform::trimBlanks(record.Ad).toString();
    const QString kind = kindOf(name);
    const QString path = adsPath(name);
    if (kind == QLatin1String("LC")) {
        const QString fault = FlcPlayer::fileFault(path);
        if (!fault.isEmpty()) {
            *why = QStringLiteral("its FLC file ") + fault;
            return Skip::Other;
        }
        return Skip::None;
    }
    if (kind == QLatin1String("WF")) {
        if (!platform::readSwfHeaderOfFile(platform::paths::toNative(path)).readable) {
            *why = QStringLiteral("its movie is missing or does not read");
            return Skip::Other;
        }
        return Skip::None;
    }
    if (kind != QLatin1String("AD")) {
        *why = QStringLiteral("its kind is unknown");
        return Skip::Other;
    }
    const QList<AdFileRecord> definition = readAdFile(path);
    if (definition.isEmpty()) {
        *why = QStringLiteral("its definition is missing or empty");
        return Skip::Other;
    }
    if (const QString fault = headerFault(definition[0]); !fault.isEmpty()) {
        *why = fault;
        return Skip::Other;
    }
    // The graphic's name is in field B of the definition's second record; a definition with one
    // record counts as having no graphic.
    const QString graphic
        = definition.size() > 1 ? platform::trimBlanks(definition[1].B).toString() : QString();
    const QString graphicKind = graphic.right(3).toUpper();
    if (graphic.isEmpty() || graphic == QLatin1String(kNoGraphic)) {
        // Neither graphic nor text: it would end as soon as it started.
        const QString base = name.left(name.size() - 3);
        // Cutting three characters takes off the ".ad", so "sale.ad" looks for "sale.mt" or
        // "sale.mt.UTF". A scroll picture named in the first record's position string counts as
        // text as well.
        const QString jpg = ScrollPositionString::parse(definition[0].B, 720, 1e9).JpgScrollFile;
        const bool text = platform::paths::isFile(adsPath(base + QStringLiteral(".mt")))
            || platform::paths::isFile(adsPath(base + QStringLiteral(".mt.UTF")))
            || (!jpg.isEmpty() && platform::paths::isFile(adsPath(jpg)));
        if (!text) {
            *why = QStringLiteral("it has neither graphic nor text");
            return Skip::Other;
        }
        return Skip::None;
    }
    // A sequence is looked up by the path in the definition itself, not under the images folder.
    // One picture of the type in that folder is enough to pass.
    if (graphicKind == QLatin1String("PNG") || graphicKind == QLatin1String("TGA")) {
        if (!sequenceHasPictures(sequencePattern(graphic))) {
            *why = QStringLiteral("its picture sequence is missing");
            return Skip::Other;
        }
        return Skip::None;
    }
    const QString file = imagesPath(graphic);
    // A graphic of a type outside these four passes without a look at its file.
    const bool known = graphicKind == QLatin1String("BMP") || graphicKind == QLatin1String("JPG")
        || graphicKind == QLatin1String("GIF") || graphicKind == QLatin1String("SWF");
    if (known && !platform::paths::isFile(file)) {
        *why = QStringLiteral("its graphic is missing");
        return Skip::Other;
    }
    if (graphicKind == QLatin1String("SWF")
        && !platform::readSwfHeaderOfFile(platform::paths::toNative(file)).readable) {
        *why = QStringLiteral("its graphic movie does not read");
        return Skip::Other;
    }
    return Skip::None;
}

// Clears what the previous ad left running, finds a playable record from the given one on, starts
// it and returns its number. When nothing is started, the returned number is the record where the
// search stopped. With walkOn false only the given record is tried.
int ScrollAds::walk(int record, bool walkOn)
{
    SettingsStore &s = store();
    OutputPlayer &player = *m_playout.ports.Pexor1;
    if (tmrScrollGraphicswf)
        tmrScrollGraphicswf->stop();
    tmrForSWFBanners->stop();
    if (tmrShockUCN)
        tmrShockUCN->stop();
    tmrForENDswfUCN->stop();
    // The empty name and zero sizes take any picture sequence of the last ad off the graphic
    // layer.
    player.SetImageSequenceOverlay(
        layerIndex(OverlayLayerTable::LayerGraphicScroll), QString(), 0, 0, 0, 0, 0);
    lblAd->setText(QString::number(record));
    m_adState = AdState::None;

    // The script is read afresh for every ad, so entries added or removed during the session count
    // from the next walk on.
    const std::optional<QList<AdGroupRecord>> entries = readScript();
    s.ScriptRecordCount
        = entries ? int16_t(std::min<qsizetype>(entries->size() + 1, INT16_MAX)) : 0;
    if (s.ScriptRecordCount == 0)
        return record;
    const int count = s.ScriptRecordCount;
    const int ads = count - 1;
    // A record outside 2 to count starts over at 2, which also covers a script that has become
    // shorter since the position was stored.
    int r = record > count || record < 2 ? 2 : record;

    // An ad that ends at once leads straight back here: a file of nothing but such ads would
    // never let the window breathe.
    if (m_depth > count + 1) {
        SessionLog::debugTrace(
            QStringLiteral("Scroll ads: no ad of %1 shows anything").arg(s.ScrollFileForSession));
        ShowMsg(
            QStringLiteral("No ad of ") + s.ScrollFileForSession + QStringLiteral(" can be shown"));
        return r;
    }

    // Skips move on at once; a whole pass of them stops the walk.
    SkippedAdCount = 0;
    int dateSkips = 0;
    while (true) {
        // One skip per entry means that every record has been tried. The minimum of 1 lets a
        // script without entries make a single pass and then end with a message.
        if (SkippedAdCount >= std::max(1, ads)) {
            // The dates are blamed when they caused every skip. If two of three ads are out of
            // date and the third lacks its file, the general message appears instead.
            if (dateSkips == SkippedAdCount)
                ShowMsg(QStringLiteral("All Scrolls are Time Barred... ") + QStringLiteral("\r\n")
                    + QStringLiteral("Please check FROM TO dates of scrolls"));
            else
                ShowMsg(QStringLiteral("No ad of ") + s.ScrollFileForSession
                    + QStringLiteral(" can be shown"));
            return r;
        }
        QString why;
        // The bound matters for a list without entries: r is then 2 and entry 0 does not exist, so
        // the comma expression supplies the reason and counts it as a skip.
        const Skip skip = r - 2 < entries->size()
            ? whyNotPlayable((*entries)[r - 2], &why)
            : (why = QStringLiteral("it holds no ad"), Skip::Other);
        if (skip == Skip::None)
            break;
        ++SkippedAdCount;
        if (skip == Skip::Dates)
            ++dateSkips;
        SessionLog::debugTrace(QStringLiteral("Scroll ad record %1 of %2 skipped: %3")
                                   .arg(r)
                                   .arg(s.ScrollFileForSession, why));
        // A time-based ad that cannot play is dropped, since moving on would show one whose time
        // has not come.
        if (!walkOn)
            return r;
        r = r >= count || r >= INT16_MAX ? 2 : r + 1;
    }
    SkippedAdCount = 0;

    const AdGroupRecord &entry = (*entries)[r - 2];
    const QString name = platform::trimBlanks(entry.Ad).toString();
    lblDate->setText(platform::formatDashedDate(platform::today()));
    if (s.DoNotLogVexumo == 0) {
        // The timer reports the name held here when it fires. Starting it again restarts its wait,
        // so an ad replaced before then goes unreported.
        ScrollAdToReport = name;
        tmrVexumoForScroll->start();
    }
    appendLog(name);
    // Set before the ad starts, so that a state set during the start, by an ad that ends at once
    // for instance, is not overwritten afterwards.
    m_adState = AdState::OnAir;

    // Raised just around the start and lowered after it, so ads that follow one another from
    // timers do not add up.
    ++m_depth;
    const QString kind = kindOf(name);
    if (kind == QLatin1String("AD")) {
        HideScrollAdBoxes();
        LoadScrollAd(name);
    } else if (kind == QLatin1String("LC")) {
        // The designed ad's boxes out of the way of the strip.
        CrwBox2003->resize(std::max(1, platform::toI32(800 * s.ScaleX)), CrwBox2003->height());
        RTXContainer->hide();
        ShockwaveFlash1playads->hide();
        for (QLabel *box : xpic4)
            box->hide();
        m_flc.startFlcAd(name);
    } else if (kind == QLatin1String("WF")) {
        startWholeMovieAd(name);
    }
    --m_depth;
    return r;
}

void ScrollAds::startWholeMovieAd(const QString &name)
{
    const SettingsStore &s = store();
    OutputPlayer &player = *m_playout.ports.Pexor1;
    ShockUCN->setMovie(adsPath(name));
    SwfTotalFrames = ShockUCN->TotalFrames();
    SwfCurrentFrame = 1;
    // The movie is set to its first frame and playing before the grab below, so the layers get a
    // picture at once and need not wait for tmrShockUCN.
    ShockUCN->GotoFrame(1);
    ShockUCN->Play();
    tmrForENDswfUCN->start();
    const QImage picture = picUCNSwf->grab().toImage();
    // SCROLLTOP as configured, under SCROLLTOP's rule.
    const int top = settings_loader::wholeSetting(s.ScrollTopSetting, &SettingsValues::SCROLLTOP);
    player.SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerGraphicScroll), picture, UCNSwfLeft,
        top, s.MakeBlackGraphicsTransparent != 0 ? 0 : -1, 255, 0, 0);
    player.SetBitmapOverlay(
        layerIndex(OverlayLayerTable::LayerTextScroll), picture, 0, 0, 1048592, 0, 0, 0);
    if (tmrShockUCN)
        tmrShockUCN->start();
}

void ScrollAds::appendLog(const QString &name) const
{
    const QDateTime now = platform::now();
    const QString folder = store().DataFolder + QStringLiteral("\\playLogs");
    const QString path = folder + QStringLiteral("\\ScrollAds-")
        + platform::formatDDMMMYYYY(now.date()) + QStringLiteral(".txt");
    // mkpath also succeeds when the folder exists, so no test is needed first. If the file cannot
    // be opened, the loss is traced and the ad plays all the same.
    QDir().mkpath(platform::paths::toNative(folder));
    // Opened and closed for each line: a crash loses at most the line being written.
    QFile file(platform::paths::toNative(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        SessionLog::debugTrace(QStringLiteral("Scroll ad log not written: ") + path);
        return;
    }
    const QString line = now.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) + u' ' + name
        + QStringLiteral("\r\n");
    file.write(platform::toCodePage(line));
}

void ScrollAds::tmrCheckForTBScrolls_Timer()
{
    SettingsStore &s = store();
    // A one-second timer can miss second 00: the first tick of each minute acts, once.
    const QDateTime now = platform::now();
    // The date is part of the key, so the same time on the next day counts as a new minute.
    const QString minute = now.toString(QStringLiteral("yyyyMMddHHmm"));
    if (minute == m_lastMinute)
        return;
    m_lastMinute = minute;
    // The text must equal the entry's time exactly: at 09:30 it is "09:30:00", whichever second
    // the tick came in.
    const QString match = now.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(":00");
    const std::optional<QList<AdGroupRecord>> entries = readScript();
    s.ScriptRecordCount
        = entries ? int16_t(std::min<qsizetype>(entries->size() + 1, INT16_MAX)) : 0;
    if (s.ScriptRecordCount == 0) {
        // Without a list the timer switches itself off, and nothing in this function starts it
        // again.
        tmrCheckForTBScrolls->stop();
        return;
    }
    const QDate today = platform::today();
    for (int i = 0; i < entries->size(); ++i) {
        const AdGroupRecord &entry = (*entries)[i];
        const std::optional<QDate> from = platform::textToDashedDate(entry.FromDate);
        const std::optional<QDate> to = platform::textToDashedDate(entry.ToDate);
        if (!from || !to || today < *from || today > *to)
            continue;
        if (platform::trimBlanks(entry.PlayTime) != match)
            continue;
        // The first match in script order wins, and later entries with the same time are passed
        // over. Entry i is record i + 2, and the result is not stored, so CurrentAdRecord does not
        // move.
        walk(i + 2, false);
        return;
    }
}

void ScrollAds::EndPlayAdForm()
{
    if (ShockwaveFlash1playads->Playing())
        ShockwaveFlash1playads->Stop();
    store().ScrollAdsHalted = -1;
    m_adState = AdState::None;
    m_playout.log.tmrForExiting.start();
}

// walk calls this before LoadScrollAd, so the boxes of the last designed ad and the FLC strip are
// gone before the new ad is laid out.
void ScrollAds::HideScrollAdBoxes()
{
    store().ScrollAdsHalted = -1;
    for (QLabel *box : xpic4)
        box->hide();
    ShockwaveFlash1playads->hide();
    m_flc.hideFlcStrip();
}

void ScrollAds::tmrVexumoForScroll_Timer()
{
    tmrVexumoForScroll->stop();
    // The report goes out when the scroll ads belong to a frmPlay window; under any other window
    // the cast gives null and nothing is sent.
    if (auto *output = qobject_cast<frmPlay *>(&m_window))
        output->reports().send(ScrollAdToReport, QStringLiteral("60"), QStringLiteral("SCR"));
}
