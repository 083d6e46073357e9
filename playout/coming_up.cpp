/*
 * Shows the coming-up list on air, counts blank and live items down by the minute, finds the next
 * title and opens the item at a given point of a list. The preview and the countdown hand control
 * back to the play loop through PlayTopVideo, the first when there is nothing to list, the second
 * when its count runs out.
 */
#include "playout/coming_up.h"

#include "core/dialogs.h"
#include "core/playlist_record.h"
#include "core/running_list.h"
#include "core/store.h"
#include "platform/paths.h"
#include "platform/value_rules.h"
#include "playout/playout.h"

ComingUp::ComingUp(Playout &playout)
    : p(playout)
{
    tmrBLANKorLIVE.setInterval(60000);
    connect(&tmrBLANKorLIVE, &QTimer::timeout, this, &ComingUp::tmrBLANKorLIVE_Timer);
}

void ComingUp::PlayComingUp(QString &dt)
{
    PlayoutState &st = p.state;
    SettingsStore &s = store();
    if (!p.loop.DeleteTopVideo())
        return;
    // Cleared before the banner call and read after it: a 1 set in between means there is nothing
    // to list, and the next row plays instead.
    st.NothingComingUp = 0;
    if (s.TimeBasedPlayout == 1)
        p.ports.graphics->call(QStringLiteral("UpdateComingUpBannerTB"), { dt });
    else
        p.ports.graphics->call(QStringLiteral("UpdateComingUpBanner"));
    if (st.NothingComingUp == 1) {
        p.loop.PlayTopVideo();
        return;
    }
    OutputPlayer &player = *p.ports.Pexor1;
    player.Stop();
    if (s.ScrollState == 1) {
        s.ScrollState = 2;
        p.ports.graphics->at(OnAirGraphics::ComingUpShow::InfoLines);
        p.ports.graphics->at(OnAirGraphics::ComingUpShow::Scrolls);
    }
    p.ports.graphics->at(OnAirGraphics::ComingUpShow::LogoSlots);
    player.SetDestRect(160, 160, 400, 260);
    player.Start();
    // The list's movie at the frame's size, its layer, and the layer's refresh.
    p.ports.graphics->at(OnAirGraphics::ComingUpShow::Movie);
    p.ports.graphics->at(OnAirGraphics::ComingUpShow::List);
    p.ports.graphics->at(OnAirGraphics::ComingUpShow::Refresh);
}

void ComingUp::tmrBLANKorLIVE_Timer()
{
    WorkingWindow &working = *p.ports.working;
    // One tick is a minute: a box showing 3 goes to 2, 1 and 0, and the item ends on the third
    // tick.
    const double left = platform::leadingNumber(working.LBLTIME()) - 1;
    working.setLBLTIME(platform::numberText(left));
    if (left > 0)
        return;
    endBlankOrLive();
}

void ComingUp::endBlankOrLive()
{
    // Stopped before PlayTopVideo, so that a countdown begun for the next row is not cut off here.
    tmrBLANKorLIVE.stop();
    p.state.PlayMP3 = 0;
    p.ports.PexorMP3->Stop();
    p.ports.working->setPicLiveStatusVisible(false);
    p.loop.PlayTopVideo();
}

QVariant ComingUp::GetNextMovieName()
{
    int error = 0;
    if (!runningList().pull(&error)) {
        ShowMsg(QStringLiteral("Error when Reading Next Movie Name GNM") + QString::number(error));
        return {};
    }
    const QList<PlaylistRecord> &rows = runningList().rows();
    if (rows.isEmpty())
        return {};
    // Row 0 is the top of the list, so the search begins behind it. If no later row has COMT 1 the
    // result is an empty string, unlike a failed read or an empty list, which gives an invalid
    // QVariant.
    for (qsizetype r = 1; r < rows.size(); ++r) {
        if (rows[r].COMT == 1)
            return displayTitle(platform::trimBlanks(rows[r].File).toString());
    }
    return QString();
}

QVariant ComingUp::GotoPointInRefTBAndPlay(const QString &fname, int32_t &pointx)
{
    const SettingsStore &s = store();
    QList<PlaylistRecord> rows;
    if (!readPlaylistFile(fname, rows) || rows.isEmpty())
        return {};
    QString name;
    int16_t cat = 0;
    // Walks to the row the point falls in, taking each passed duration off the caller's pointx.
    // With rows of 100, 200 and 300, a point of 250 ends in the second row at 150, and a point of
    // exactly 100 stays in the first. Past the end, the last row is kept with what remains.
    for (const PlaylistRecord &row : rows) {
        name = platform::trimBlanks(row.File).toString();
        cat = row.CAT;
        p.state.CurrentItemCategory = cat;
        if (row.Duration < pointx)
            pointx -= row.Duration;
        else
            break;
    }
    QString folder;
    // Extra categories start at 100, so 103 reads ExtraCategoryPaths[3]; lower ones index
    // VideoPath directly. An index out of range leaves the folder empty.
    const bool extra = cat > 99;
    if (extra) {
        const int k = cat - 100;
        if (k >= 0 && k < s.ExtraCategoryPaths.size())
            folder = s.ExtraCategoryPaths[k];
    } else if (cat >= 0 && size_t(cat) < s.VideoPath.size()) {
        folder = s.VideoPath[size_t(cat)];
    }
    const QString path = folder + QLatin1Char('\\') + name;
    if (platform::paths::isFile(path)) {
        try {
            p.ports.Pexor1->OpenFile(path, pointx, 0, 0);
        } catch (const std::exception &e) {
            SessionLog::debugTrace(QStringLiteral("Coming-up preview %1 could not open: %2")
                                       .arg(path, QString::fromUtf8(e.what())));
        }
    } else if (!extra) {
        ShowMsg(QStringLiteral("Path Problem with the content of file ") + name + QLatin1Char('\r')
            + QStringLiteral("Theres no such file in the folder ") + folder + QStringLiteral("\r\r")
            + QStringLiteral("Please check the videos in the file ") + fname);
    }
    return {};
}
