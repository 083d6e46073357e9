/*
 * Lists up to five coming programmes in a Flash movie and hands playout on when the movie ends.
 * Either update method gathers entries, from the running list or from a day schedule, starts a
 * preview of the first one and passes them to setVariablesAndPlay, which fills the movie's text
 * fields and plays it. The steps in comingUpListGraphic then size the box, lay its picture on the
 * layer and start the repeated copy. The movie's "end" command and the operator's next both reach
 * FlashOver, which clears the layer and starts the next video if the list is still on air.
 */
#include "overlays/coming_up_list.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

#include "core/day_schedule_record.h"
#include "core/dialogs.h"
#include "core/overlay_layers.h"
#include "core/playlist_record.h"
#include "core/running_list.h"
#include "core/store.h"
#include "overlays/window_copy.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/swf_writer.h"
#include "platform/value_rules.h"
#include "playout/playout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kStageWidth = 720;
constexpr int kStageHeight = 576;
constexpr int kRate = 25;
// At 25 frames a second, 15 * 25 = 375 frames give the movie its running time.
constexpr int kFrames = 15 * kRate;
constexpr int kEntries = 5;

QString trimmed(const QString &text)
{
    return platform::trimBlanks(text).toString();
}

// The list shows names without their extension; a name too short for one shows nothing.
QString withoutExtension(const QString &name)
{
    // Exactly four characters are cut, whatever they are: "News.avi" becomes "News", but
    // "Clip.mpeg" becomes "Clip." with its dot left on.
    return name.size() < 4 ? QString() : name.left(name.size() - 4);
}

QString stationName()
{
    const SettingsStore &s = store();
    return s.StationName.isEmpty() ? s.SoftwareName : s.StationName;
}

// The folder of a playlist category; empty when it has none.
QString categoryFolder(int16_t cat)
{
    // Numbers from 100 up index the extra paths from zero, so 102 reads ExtraCategoryPaths[2];
    // lower ones index VideoPath directly. A negative number or one past the end of its list gives
    // an empty folder, which the caller takes as no preview.
    const SettingsStore &s = store();
    if (cat >= 100) {
        const int k = cat - 100;
        return k < s.ExtraCategoryPaths.size() ? s.ExtraCategoryPaths[k] : QString();
    }
    return cat >= 0 && size_t(cat) < s.VideoPath.size() ? s.VideoPath[size_t(cat)] : QString();
}

} // namespace

QString comingUpMoviePath()
{
    return platform::paths::join(
        platform::paths::appPath(), QStringLiteral("BNSamples\\ComingUpList.swf"));
}

QByteArray comingUpMovie()
{
    platform::SwfWriter movie(QSize(kStageWidth, kStageHeight), kRate);
    movie.setBackground(QColor(0, 30, 90));
    movie.defineFont(1, QStringLiteral("Arial"), true);
    // Ids start at 2 because the font has taken id 1, and a movie's fonts and text fields share
    // one set of ids.
    int id = 2;
    int depth = 1;
    // Each call takes the next id and the next depth, so no field replaces an earlier one. A field
    // with an empty variable name, like the heading, keeps its fixed text.
    const auto field = [&](QRect bounds, int height, const QString &variable,
                           platform::SwfEditText::Align align, const QString &text = {}) {
        platform::SwfEditText f
            = platform::swfTextField(id++, bounds.size(), 1, height, Qt::white, variable, text);
        f.align = align;
        movie.defineEditText(f);
        movie.place(depth++, f.id, bounds.topLeft());
    };
    using Align = platform::SwfEditText::Align;
    field(QRect(0, 30, kStageWidth, 60), 48, {}, Align::Center, QStringLiteral("COMING UP"));
    field(QRect(0, 100, kStageWidth, 40), 30, QStringLiteral("netname"), Align::Center);
    // The rows lie below the preview, which the player shows at (160, 160) to (560, 420).
    for (int row = 0; row < kEntries; ++row) {
        // Five rows of 28 pixels start at 430, 458, 486, 514 and 542; the last ends at 570, just
        // inside the 576-pixel stage. More rows or taller ones would run off the bottom.
        const int top = 430 + row * 28;
        // The names txttime1 to txttime5 and textfield1 to textfield5 must match those set in
        // setVariablesAndPlay, or the rows stay blank.
        field(QRect(60, top, 120, 28), 22, QStringLiteral("txttime%1").arg(row + 1), Align::Left);
        field(
            QRect(190, top, 480, 28), 22, QStringLiteral("textfield%1").arg(row + 1), Align::Left);
    }
    // The frames are identical and exist to give the movie its length; the texts change through
    // variables.
    for (int frame = 0; frame < kFrames; ++frame)
        movie.showFrame();
    return movie.bytes();
}

bool ensureComingUpMovie()
{
    // An existing file is kept whatever it holds, so a change to comingUpMovie shows up only after
    // the old file is removed.
    const QString native = platform::paths::toNative(comingUpMoviePath());
    if (QFile::exists(native))
        return true;
    QDir().mkpath(QFileInfo(native).absolutePath());
    return platform::writeFileAtomically(native, comingUpMovie());
}

// The movie is a child of picComingFull, so the box must be declared, and thereby constructed,
// before it.
ComingUpList::ComingUpList(QWidget &window, Playout &playout)
    : picComingFull(named(new QWidget(&window), QStringLiteral("picComingFull")))
    , ShockwaveFlash1(
          named(new platform::ShockwaveFlash(picComingFull), QStringLiteral("ShockwaveFlash1")))
    , p(playout)
{
    picComingFull->hide();
    // One pass: its "end" ends the list.
    ShockwaveFlash1->setLoop(false);
    connect(ShockwaveFlash1, &platform::ShockwaveFlash::FSCommand, this,
        &ComingUpList::ShockwaveFlash1_FSCommand);
    // tmrFullCU stays null until the graphic's refresh step hands it over, so a picture change
    // before that is ignored here.
    connect(ShockwaveFlash1, &platform::ShockwaveFlash::pictureChanged, this, [this] {
        if (tmrFullCU)
            tmrFullCU->markChanged();
    });
}

void ComingUpList::UpdateComingUpBanner()
{
    SettingsStore &s = store();
    // The play point is reset before the list is read, so it is zero even when reading fails. A
    // failed read leaves the movie's texts and NothingComingUp as they were.
    s.PlayPoint = 0;
    RunningList &list = runningList();
    int error = 0;
    // A missing list is nothing to list, and stays missing.
    if (!list.pull(&error, false)) {
        ShowMsg(QStringLiteral("Error when Updating Banner UPB") + QString::number(error));
        return;
    }
    const QList<PlaylistRecord> rows = list.rows();
    QList<Entry> entries;
    for (const PlaylistRecord &row : rows) {
        if (row.COMT != 1)
            continue;
        const QString file = trimmed(row.File);
        // A time that cannot be parsed leaves the time column blank, but the programme is still
        // listed.
        const std::optional<QDateTime> when = platform::textToDate(trimmed(row.Time));
        entries.append({ withoutExtension(file),
            when ? when->time().toString(QStringLiteral("HH:mm")) : QString() });
        if (entries.size() == 1) {
            // A category without a folder gets no preview; the list still runs to its end.
            const QString folder = categoryFolder(row.CAT);
            if (!folder.isEmpty()) {
                try {
                    // The first number is a third of the duration and the second the whole: a
                    // Duration of 90 passes 30.0 and 90. A standard exception from the open is
                    // logged and the loop goes on, so a bad file costs the preview but not the
                    // list.
                    p.ports.Pexor1->OpenFile(
                        folder + QLatin1Char('\\') + file, row.Duration / 3.0, row.Duration, 0);
                } catch (const std::exception &e) {
                    SessionLog::debugTrace(QStringLiteral("Coming-up preview %1 could not open: %2")
                                               .arg(file, QString::fromUtf8(e.what())));
                }
            }
        }
        if (entries.size() == kEntries)
            break;
    }
    if (entries.isEmpty())
        p.state.NothingComingUp = 1;
    // This runs for an empty list too, because it blanks the texts left by an earlier list.
    setVariablesAndPlay(entries);
}

void ComingUpList::UpdateComingUpBannerTB(const QString &date)
{
    const SettingsStore &s = store();
    QList<DayScheduleRecord> rows;
    int error = 0;
    if (!readDayScheduleFile(dayScheduleFilePath(date), rows, &error)) {
        ShowMsg(QStringLiteral("Error when Updating Banner UBTB") + QString::number(error));
        return;
    }
    // Times of day compare as "HH:MM:SS" texts on the 24-hour clock.
    const QString reference = platform::today().toString(QStringLiteral("dd-MM-yyyy")) == date
        ? platform::timeOfDay().toString(QStringLiteral("HH:mm:ss"))
        : QStringLiteral("00:00:00");
    QList<Entry> entries;
    for (const DayScheduleRecord &row : rows) {
        const QString track = trimmed(row.MovieTrack);
        const QString time = trimmed(row.SlotTime);
        // Rows are taken in file order, without sorting. For today at 14:30:00 a slot at 18:05:00
        // is listed, while one at 14:30:00 is not, since the comparison is strict. Comparing texts
        // works because both sides are zero-padded; "9:05:00" would wrongly sort after "14:30:00".
        if (track.isEmpty() || !(time > reference))
            continue;
        // The first five characters drop the seconds: "18:05:00" becomes "18:05".
        entries.append({ withoutExtension(track), time.left(5) });
        if (entries.size() == 1) {
            int32_t point = platform::toI32(row.MovDur / 3.0);
            p.comingUp.GotoPointInRefTBAndPlay(
                s.DataFolder + QStringLiteral("\\playlists\\Movies\\") + track, point);
        }
        if (entries.size() == kEntries)
            break;
    }
    if (entries.isEmpty())
        p.state.NothingComingUp = 1;
    setVariablesAndPlay(entries);
}

void ComingUpList::setVariablesAndPlay(const QList<Entry> &entries)
{
    // All five rows are written every time. With two entries, rows 3 to 5 get empty texts, so
    // nothing from a longer earlier list remains.
    for (int k = 0; k < kEntries; ++k)
        ShockwaveFlash1->SetVariable(QStringLiteral("textfield%1").arg(k + 1),
            k < entries.size() ? entries[k].name : QString());
    for (int k = 0; k < kEntries; ++k)
        ShockwaveFlash1->SetVariable(QStringLiteral("txttime%1").arg(k + 1),
            k < entries.size() ? entries[k].time : QString());
    ShockwaveFlash1->SetVariable(
        QStringLiteral("netname"), QStringLiteral("Only On ") + stationName());
    // A list with nothing in it never goes on air: a movie left running would end the next
    // list early.
    if (entries.isEmpty())
        return;
    // The movie is loaded once and then reused. If its file could not be written, Movie() stays
    // empty and the next list tries again.
    if (ShockwaveFlash1->Movie().isEmpty() && ensureComingUpMovie())
        ShockwaveFlash1->setMovie(comingUpMoviePath());
    // The movie does not loop, so it must be rewound before each list or it would resume where the
    // last one stopped.
    ShockwaveFlash1->GotoFrame(1);
    ShockwaveFlash1->Play();
}

void ComingUpList::startComingUpMovie(int width, int height)
{
    // This must come before layComingUpList, which takes its picture at the box's current size.
    // The lower limit of 1 keeps the box from being empty when a setting is zero or negative.
    picComingFull->resize(std::max(1, width), std::max(1, height));
    ShockwaveFlash1->setGeometry(picComingFull->rect());
    // A movie already started by setVariablesAndPlay plays on without a jump back; one that is
    // stopped starts from the beginning.
    if (!ShockwaveFlash1->Playing()) {
        ShockwaveFlash1->GotoFrame(1);
        ShockwaveFlash1->Play();
    }
}

QImage ComingUpList::comingUpPicture() const
{
    // The box stays hidden, yet grab still paints it together with the movie inside it.
    return picComingFull->grab().toImage();
}

void ComingUpList::layComingUpList()
{
    layUnderVideo(comingUpPicture());
}

void ComingUpList::LayItemChromaPicture(const QImage &Picture)
{
    layUnderVideo(Picture);
}

// The list and an item's chroma picture share this one layer index, which FlashOver later
// overwrites with a black pixel.
void ComingUpList::layUnderVideo(const QImage &picture)
{
    p.ports.Pexor1->SetBitmapOverlay(
        layerIndex(OverlayLayerTable::LayerComingUpList), picture, 0, 0, -1, 255, 0, 0);
}

void ComingUpList::enableComingUpRefresh()
{
    if (tmrFullCU)
        tmrFullCU->start();
}

void ComingUpList::ShockwaveFlash1_FSCommand(const QString &command, const QString &)
{
    if (command == QLatin1String("end"))
        FlashOver();
}

void ComingUpList::FlashOver()
{
    // The movie and the copy are stopped before the layer is cleared, so that a late copy cannot
    // put the list back over the black pixel.
    ShockwaveFlash1->Stop();
    if (tmrFullCU)
        tmrFullCU->stop();
    QImage black(1, 1, QImage::Format_ARGB32);
    black.fill(Qt::black);
    p.ports.Pexor1->SetBitmapOverlay(
        layerIndex(OverlayLayerTable::LayerComingUpList), black, 0, 0, 0, 0, 0, 0);
    // A list started meanwhile by another window is on air now and plays on.
    if (p.state.onAir != OnAirKind::ComingUp)
        return;
    // The preview is stopped first, then playout moves on to its top video.
    p.ports.Pexor1->Stop();
    p.loop.PlayTopVideo();
}

KELVANE_REGISTER_PROVIDER(frmPlay, ComingUpList);

const OnAirGraphic &comingUpListGraphic()
{
    using namespace OverlayLayerTable;
    // Built on the first call and kept for the life of the program, so every caller gets the same
    // object.
    static const OnAirGraphic graphic
        = GraphicOf<ComingUpList>("coming-up list")
              .layers({ LayerComingUpList })
              .make([](OverlayGraphics &g) {
                  return std::make_unique<ComingUpList>(g.window(), g.playout());
              })
              .refresh("tmrFullCU", 100, { LayerComingUpList },
                  [](ComingUpList &l, WindowCopy &c) {
                      l.tmrFullCU = &c;
                      c.setBox(0, l.picComingFull);
                  })
              .at(OnAirGraphics::ComingUpShow::Movie,
                  [](const Act<ComingUpList> &l) {
                      // The frame size is read when the step runs, so a size changed in the
                      // settings applies to the next list.
                      const SettingsStore &s = store();
                      l(KELVANE_PROCEDURE(startComingUpMovie), int(s.FrameWidth),
                          int(s.FrameHeight));
                  })
              .at(OnAirGraphics::ComingUpShow::List, KELVANE_PROCEDURE(layComingUpList))
              .at(OnAirGraphics::ComingUpShow::Refresh, KELVANE_PROCEDURE(enableComingUpRefresh))
              // The operator's next ends the list as its own end does.
              .at(OnAirGraphics::ItemEnd::ComingUp, KELVANE_PROCEDURE(FlashOver));
    return graphic;
}
