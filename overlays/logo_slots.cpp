/*
 * Keeps four channel logos on their player layers, each shown in the way its file's extension asks
 * for. A load runs from LoadNShowChannelLogoz() to loadAndShow(), which works out the path, then
 * to prepareFile(), which fills the Flash box or GIF control, and to putOnLayer(), which hands the
 * picture to the player. A rotation feeds the same path: its timer picks the next list row and
 * FileLogo_Click() loads it. Slots are counted 0 to 3 as k and 1 to 4 as n, and load errors end in
 * trapped().
 */
#include "overlays/logo_slots.h"
#include "overlays/overlay_graphics.h"
#include "overlays/scroll_ads.h"
#include "playout/playout.h"

#include "core/dialogs.h"
#include "core/overlay_layers.h"
#include "core/settings_loader.h"
#include "core/store.h"
#include "overlays/ani_gif.h"
#include "overlays/watermark.h"
#include "overlays/window_copy.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/value_rules.h"
#include "platform/windows.h"
#include "playlist/file_list_box.h"
#include "playout/frmPlay.h"
#include "playout/playout_ports.h"
#include "playout/playout_state.h"
#include "playout/session_log.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <stdexcept>

namespace {

// RGB(16, 0, 16): the logo GIFs' back colour, keyed out on the layer.
constexpr int kGifKey = 1048592;
// Carried by LogoError; reportError() tells a missing file from the other failures by this number.
constexpr int kFileNotFound = 53;
constexpr int kInvalidPicture = 481;

// Not derived from std::exception, so trapped() needs a separate catch for it.
struct LogoError {
    int number;
};

// One slot's settings; the slots differ by nothing else.
struct SlotValues {
    // The members are references into the settings store: a write such as the one to LogoName in
    // FileLogo_Click() changes the store, even through a const SlotValues.
    int16_t &ShowLogo;
    int16_t &LogoTB;
    QString &LogoName;
    int32_t &LogoLeft;
    int32_t &LogoTop;
    int32_t &LogoHT;
    int32_t &LogoWD;
    uint8_t &LogoTrans;
    int16_t &LogoHideForBreaks;
    double &LogoInterval;
};

SlotValues values(int n)
{
    SettingsStore &s = store();
    switch (n) {
    case 1:
        return { s.ShowLogo1, s.LogoTB1, s.LogoName1, s.LogoLeft1, s.LogoTop1, s.LogoHT1, s.LogoWD1,
            s.LogoTrans1, s.LogoHide1ForBreaks, s.LogoInterval1 };
    case 2:
        return { s.ShowLogo2, s.LogoTB2, s.LogoName2, s.LogoLeft2, s.LogoTop2, s.LogoHT2, s.LogoWD2,
            s.LogoTrans2, s.LogoHide2ForBreaks, s.LogoInterval2 };
    case 3:
        return { s.ShowLogo3, s.LogoTB3, s.LogoName3, s.LogoLeft3, s.LogoTop3, s.LogoHT3, s.LogoWD3,
            s.LogoTrans3, s.LogoHide3ForBreaks, s.LogoInterval3 };
    // Any number other than 1 to 3 ends here and gives slot 4's settings, so callers must keep n
    // within 1 to 4.
    default:
        return { s.ShowLogo4, s.LogoTB4, s.LogoName4, s.LogoLeft4, s.LogoTop4, s.LogoHT4, s.LogoWD4,
            s.LogoTrans4, s.LogoHide4ForBreaks, s.LogoInterval4 };
    }
}

int logoLayer(int k)
{
    // Relies on the four logo entries following one another in the layer table: k = 2 gives the
    // entry two after LayerLogo1.
    return layerIndex(uint8_t(OverlayLayerTable::LayerLogo1 + k));
}

QString extensionOf(const QString &file)
{
    // Takes the last three characters, not the part after the dot: "a.gif" gives "GIF", but
    // "a.jpeg" gives "PEG", which matches no type in putOnLayer().
    return file.right(3).toUpper();
}

// A size from the logo's size file; 0 or missing gives the slot's own.
int sizeValue(const QString &text, int fallback)
{
    const int value = platform::toI32(platform::leadingNumberOrZero(text));
    return value == 0 ? fallback : value;
}

} // namespace

LogoSlots::LogoSlots(
    QWidget &window, const PlayoutPorts &ports, const PlayoutState &state, Watermark &watermark)
    : m_window(window)
    , m_ports(ports)
    , m_state(state)
    , m_watermark(watermark)
{
    for (int k = 0; k < 4; ++k) {
        const int n = k + 1;
        Slot &sl = slot[size_t(k)];
        sl.picLogoswf = named(new QWidget(&window), QStringLiteral("picLogoswf(%1)").arg(k));
        sl.picLogoswf->hide();
        sl.picLogoswf->setAutoFillBackground(true);
        QPalette black = sl.picLogoswf->palette();
        black.setColor(QPalette::Window, Qt::black);
        sl.picLogoswf->setPalette(black);
        sl.shockLogo = named(
            new platform::ShockwaveFlash(sl.picLogoswf), QStringLiteral("shockLogo(%1)").arg(k));
        // The copy is looked up at each change, because it is null until setRefresh() supplies it.
        connect(sl.shockLogo, &platform::ShockwaveFlash::pictureChanged, this, [this, k] {
            if (WindowCopy *copy = slot[size_t(k)].tmrLogoswf)
                copy->markChanged();
        });
        sl.DeckLogoBMP = named(new QLabel(&window), QStringLiteral("DeckLogoBMP(%1)").arg(k));
        sl.DeckLogoBMP->hide();
        sl.AniGIF1 = named(new AniGif(this), QStringLiteral("AniGIF1(%1)").arg(k));
        // Must stay the same colour as kGifKey: 16 * 65536 + 0 * 256 + 16 = 1048592. Otherwise the
        // GIF's background would not match the key that pushGifFrame() passes.
        sl.AniGIF1->setBackColor(QColor(16, 0, 16));
        connect(sl.AniGIF1, &AniGif::frameEvent, this, [this, k] { AniGIF1_Frame(k); });
        sl.FileLogo = named(new FileListBox(&window), QStringLiteral("FileLogo%1").arg(n));
        sl.FileLogo->hide();
        sl.FileLogo->Path = store().DataFolder + QStringLiteral("\\logos%1").arg(n);
        sl.FileLogo->Pattern = QStringLiteral("*.bmp;*.swf;*.gif");
        sl.FileLogo->Refresh();
        sl.tmrChannelLogo = named(new QTimer(&window), QStringLiteral("tmrChannelLogo%1").arg(n));
        sl.tmrChannelLogo->setInterval(1000);
        connect(sl.tmrChannelLogo, &QTimer::timeout, this, [this, n] { tmrChannelLogo_Timer(n); });
        // This hidden label holds the rotation's count of seconds as text; tmrChannelLogo_Timer()
        // reads it back and adds 1.
        sl.lblLogoFinishedTime = named(new QLabel(QStringLiteral("0"), &window),
            QStringLiteral("lblLogoFinishedTime%1").arg(n));
        sl.lblLogoFinishedTime->hide();
        sl.fade = new QTimer(this);
        connect(sl.fade, &QTimer::timeout, this, [this, k] { fadeStep(k); });
    }
    scrollAdGif = named(new AniGif(this), QStringLiteral("AniGIF1(4)"));
    scrollAdGif->setBackColor(QColor(198, 195, 198));
    connect(scrollAdGif, &AniGif::frameEvent, this, [this] { AniGIF1_Frame(4); });
}

// Nothing is deleted by hand: Qt deletes the children of the window with the window, and the fade
// timers with this object.
LogoSlots::~LogoSlots() = default;

void LogoSlots::setRefresh(int k, WindowCopy *copy)
{
    Slot &sl = slot[size_t(k)];
    sl.tmrLogoswf = copy;
    if (copy)
        copy->setBox(0, sl.picLogoswf);
}

int LogoSlots::hiddenForSession(int n) const
{
    // Member pointers pick the flag by number. n - 1 indexes the table directly, so the caller
    // must pass 1 to 4.
    const short LogoSlots::*const hidden[] = { &LogoSlots::HideLogo1ForThisSession,
        &LogoSlots::HideLogo2ForThisSession, &LogoSlots::HideLogo3ForThisSession,
        &LogoSlots::HideLogo4ForThisSession };
    return this->*hidden[size_t(n - 1)];
}

void LogoSlots::stopFade(int k)
{
    slot[size_t(k)].fade->stop();
}

void LogoSlots::hand(int k, const QImage &picture, int x, int y, int alpha, int smooth, int stepMs)
{
    // Only smooth == 1 fades in; with any other value the picture is laid once at its final alpha.
    if (smooth != 1) {
        m_ports.Pexor1->SetBitmapOverlay(logoLayer(k), picture, x, y, 0, alpha, 0, 0);
        return;
    }
    Slot &sl = slot[size_t(k)];
    sl.fadePicture = picture;
    sl.fadeX = x;
    sl.fadeY = y;
    sl.fadeAlpha = 0;
    sl.fadeTarget = alpha;
    sl.fade->setInterval(stepMs);
    // The first step runs at once at alpha 0 and starts the timer if more are due. A target of 255
    // takes 52 steps (0, 5, up to 255), so 51 timer ticks follow this call.
    fadeStep(k);
}

void LogoSlots::fadeStep(int k)
{
    Slot &sl = slot[size_t(k)];
    // A call after a finished fade lays nothing, since fadeAlpha already stands past the target.
    if (sl.fadeAlpha > sl.fadeTarget) {
        sl.fade->stop();
        return;
    }
    m_ports.Pexor1->SetBitmapOverlay(
        logoLayer(k), sl.fadePicture, sl.fadeX, sl.fadeY, 0, sl.fadeAlpha, 0, 0);
    // The fade ends on the last multiple of 5 not above the target: 255 is met exactly, while a
    // target of 128 ends at 125.
    sl.fadeAlpha += 5;
    if (sl.fadeAlpha > sl.fadeTarget)
        sl.fade->stop();
    else if (!sl.fade->isActive())
        sl.fade->start();
}

void LogoSlots::OverlayLogo(int k, const QString &file, int myleft, int mytop, int MYHEIGHT,
    int MYWIDTH, int mytype, int smooth, int alphaLevel)
{
    // Traps and messages count slots from 1, hence k + 1.
    trapped(k + 1,
        [&] { putOnLayer(k, file, myleft, mytop, MYHEIGHT, MYWIDTH, mytype, smooth, alphaLevel); });
}

void LogoSlots::putOnLayer(
    int k, const QString &file, int myleft, int mytop, int, int, int, int smooth, int alphaLevel)
{
    // Has to come before k is used as an index into slot.
    if (k < 0 || k > 3)
        return;
    Slot &sl = slot[size_t(k)];
    OutputPlayer &player = *m_ports.Pexor1;
    const int layer = logoLayer(k);
    // A fade still running for the previous picture would go on laying it over the new one.
    stopFade(k);
    const auto stopCopy = [&] {
        if (sl.tmrLogoswf)
            sl.tmrLogoswf->stop();
    };
    // An empty pattern empties the layer, so each branch that calls this must lay its new picture
    // afterwards.
    const auto clearSequence = [&] { player.SetImageSequenceOverlay(layer, {}, 0, 0, 0, 0, 0); };
    // A GIF left running would lay its frames over whatever the slot shows now.
    if (file.isEmpty()) {
        sl.AniGIF1->stop();
        player.SetOverlayAlpha(layer, 0);
        return;
    }
    const QString ext = extensionOf(file);
    const SettingsStore &s = store();
    if (ext == QLatin1String("SWF")) {
        sl.AniGIF1->stop();
        clearSequence();
        // This grabs whatever the Flash box holds, so prepareFile() must have loaded a new movie
        // beforehand. The window copy started below then keeps the layer up to date.
        hand(k, sl.picLogoswf->grab().toImage(), myleft, mytop, alphaLevel, smooth, 3);
        if (sl.tmrLogoswf)
            sl.tmrLogoswf->start();
    } else if (ext == QLatin1String("JPG") || ext == QLatin1String("BMP")) {
        sl.AniGIF1->stop();
        stopCopy();
        if (!platform::paths::isFile(file))
            throw LogoError { kFileNotFound };
        const QImage picture(platform::paths::toNative(file));
        if (picture.isNull())
            throw LogoError { kInvalidPicture };
        sl.DeckLogoBMP->setPixmap(QPixmap::fromImage(picture));
        // Cleared only once the picture is read: a missing or unreadable file throws above and
        // leaves the layer's picture in place.
        clearSequence();
        hand(k, picture, myleft, mytop, alphaLevel, smooth, 2);
    } else if (ext == QLatin1String("GIF")) {
        sl.AniGIF1->start();
        stopCopy();
        clearSequence();
        // Clearing emptied the layer: the current frame goes on at once, or a GIF of several
        // frames would leave the slot blank until its next frame, at every item's refresh.
        pushGifFrame(k);
    } else if (ext == QLatin1String("TGA") || ext == QLatin1String("PNG")) {
        sl.AniGIF1->stop();
        stopCopy();
        // The sequence is named by a wildcard: "C:\logos\a.png" becomes "C:\logos\*.png", so the
        // folder's other files of that type belong to it. Without a backslash lastIndexOf() gives
        // -1, the folder part is empty and the pattern is "*.png".
        const QString pattern = file.left(file.lastIndexOf(QLatin1Char('\\')) + 1)
            + QStringLiteral("*.") + file.right(3);
        player.SetImageSequenceOverlay(layer, pattern, myleft, mytop, 0, 255, 1);
    } else if ((s.VistrelEdition == 1 || s.KeldraEdition == 1 || s.LumivoPlusEdition == 1)
        && (ext == QLatin1String("AVI") || ext == QLatin1String("MOV"))) {
        // Reached only with one of the three edition flags set. Without one, or with an extension
        // no branch knows, nothing is laid and the layer keeps what it had.
        sl.AniGIF1->stop();
        stopCopy();
        player.SetVideoOverlay(layer, file, myleft, mytop, -2, 255, 1);
    }
}

void LogoSlots::pushGifFrame(int k)
{
    const QImage picture = slot[size_t(k)].AniGIF1->picture();
    if (picture.isNull())
        return;
    // Place and transparency are read from the store for each frame, so a changed setting shows at
    // the next one. The position and alpha given to putOnLayer() do not reach a GIF.
    const SlotValues v = values(k + 1);
    m_ports.Pexor1->SetBitmapOverlay(
        logoLayer(k), picture, v.LogoLeft, v.LogoTop, kGifKey, v.LogoTrans, 0, 0);
}

// Only Flash movies and GIFs need a control filled first; for other types this does nothing, and
// putOnLayer() works from the file name itself.
void LogoSlots::prepareFile(int k, const QString &file)
{
    Slot &sl = slot[size_t(k)];
    const QString ext = extensionOf(file);
    if (ext == QLatin1String("SWF")) {
        if (!platform::paths::isFile(file))
            throw LogoError { kFileNotFound };
        const SlotValues v = values(k + 1);
        // The size file's name is the movie's full name with ".set" added: "logo.swf" has
        // "logo.swf.set".
        const platform::profile::Reader sizes(file + QStringLiteral(".set"));
        const QString general = QStringLiteral("General");
        const int height
            = sizeValue(sizes.readString(general, QStringLiteral("Height"), {}, 8), v.LogoHT);
        const int width
            = sizeValue(sizes.readString(general, QStringLiteral("Width"), {}, 8), v.LogoWD);
        sl.shockLogo->setMovie(file);
        // Slots 1 and 2 keep a margin round the movie; its black is keyed out.
        const double box = k < 2 ? 1.25 : 1.0;
        // For a movie of 200 by 100, the box is 250 by 125 in slots 1 and 2 and 200 by 100 in
        // slots 3 and 4. The movie sits at the box's top left corner, so the margin lies to the
        // right and below.
        sl.picLogoswf->setGeometry(
            0, 0, platform::toI32(box * width), platform::toI32(box * height));
        sl.shockLogo->setGeometry(0, 0, width, height);
        sl.shockLogo->GotoFrame(1);
        sl.shockLogo->Play();
    } else if (ext == QLatin1String("GIF")) {
        // A failed load is turned into a LogoError, so a GIF is reported in the same way as a
        // still.
        switch (sl.AniGIF1->load(file)) {
        case AniGif::Load::Ok:
            break;
        case AniGif::Load::NotFound:
            throw LogoError { kFileNotFound };
        case AniGif::Load::Unreadable:
            throw LogoError { kInvalidPicture };
        }
    }
}

// Slot 1 shows a message for any failure. Slots 2 to 4 show one only for a missing file and write
// other failures to the log.
void LogoSlots::reportError(int n, int number)
{
    if (n == 1)
        ShowMsg(QStringLiteral("Error in SCHL1"));
    else if (number == kFileNotFound)
        ShowMsg(QStringLiteral("Error LSCL2"));
    else
        SessionLog::debugTrace(
            QStringLiteral("Logo %1 could not be shown (%2)").arg(n).arg(number));
}

// Keeps a LogoError or std::exception from reaching the caller. Steps finished before the throw
// are not undone.
void LogoSlots::trapped(int n, const std::function<void()> &steps)
{
    try {
        steps();
    } catch (const LogoError &e) {
        reportError(n, e.number);
    } catch (const std::exception &) {
        // The number 0 matches no known error, so slots 2 to 4 log it without a message.
        reportError(n, 0);
    }
}

void LogoSlots::LoadNShowChannelLogoz(int n)
{
    if (n < 1 || n > 4)
        return;
    trapped(n, [&] { loadAndShow(n); });
}

void LogoSlots::hideLiveOnlySlot()
{
    SettingsStore &s = store();
    m_ports.Pexor1->SetOverlayAlpha(logoLayer(3), 0);
    // This changes the store. JustShowChannelLogoz() passes over a slot without this flag, so
    // setting it lets the slot come back once live is on; it also makes breaks hide the slot.
    s.LogoHide4ForBreaks = 1;
    // Its GIF's next frame would bring it back.
    slot[3].AniGIF1->stop();
}

void LogoSlots::loadAndShow(int n)
{
    const int k = n - 1;
    Slot &sl = slot[size_t(k)];
    SettingsStore &s = store();
    const SlotValues v = values(n);
    // The refresh at an item's first frame would put the station's logo back over what the
    // break or the item's instruction file set.
    if (heldOff(n))
        return;
    // A slot switched off returns before LogoLoaded is set, so if it was never loaded,
    // EnableLogos() will still try the full load later.
    if (v.ShowLogo == 0) {
        m_ports.Pexor1->SetOverlayAlpha(logoLayer(k), 0);
        return;
    }
    if (n == 4 && s.LiveOnlyLogo4 == 1 && s.LiveIsOn == 0) {
        hideLiveOnlySlot();
        return;
    }
    if (sl.LogoForPlay.isEmpty()) {
        // No file named: the slot shows nothing.
        sl.CurrentLogoFile.clear();
        sl.CurrentLogoType.clear();
    } else {
        // With LogoTB at 1 the file comes from the slot's own folder: "a.gif" in slot 2 gives
        // DataFolder + "\logos2\a.gif". Otherwise it lies directly in DataFolder. TGA and PNG
        // names are then put back as they stand, without a folder in front.
        sl.CurrentLogoFile = s.DataFolder
            + (v.LogoTB == 1 ? QStringLiteral("\\logos%1\\").arg(n) : QStringLiteral("\\"))
            + sl.LogoForPlay;
        sl.CurrentLogoType = extensionOf(sl.LogoForPlay);
        if (sl.CurrentLogoType == QLatin1String("TGA")
            || sl.CurrentLogoType == QLatin1String("PNG"))
            sl.CurrentLogoFile = sl.LogoForPlay;
    }
    QString LogoSlots::*const shown[] = { &LogoSlots::LogoFilePath1, &LogoSlots::LogoFilePath2,
        &LogoSlots::LogoFilePath3, &LogoSlots::LogoFilePath4 };
    // Stored before the load, so the property names the wanted file even when loading it fails.
    this->*shown[size_t(k)] = sl.CurrentLogoFile;
    if (!sl.CurrentLogoFile.isEmpty())
        prepareFile(k, sl.CurrentLogoFile);
    // A throw from prepareFile() skips this, so the next EnableLogos() goes through the whole load
    // again.
    sl.LogoLoaded = true;
    putOnLayer(
        k, sl.CurrentLogoFile, v.LogoLeft, v.LogoTop, v.LogoHT, v.LogoWD, v.LogoTB, 0, v.LogoTrans);
}

// The item's file does not touch LogoForPlay, so a later LoadNShowChannelLogoz() brings the slot's
// own logo back. An empty name hides the layer.
void LogoSlots::showItemLogo(int k, const QString &file)
{
    const SlotValues v = values(k + 1);
    trapped(k + 1, [&] {
        if (!file.isEmpty())
            prepareFile(k, file);
        putOnLayer(k, file, v.LogoLeft, v.LogoTop, v.LogoHT, v.LogoWD, 0, 0, 255);
    });
}

void LogoSlots::startRotation(int n)
{
    Slot &sl = slot[size_t(n - 1)];
    sl.FileLogo->Refresh();
    // With no files LogoRotationStarted is left unset, so the next EnableLogos() looks into the
    // folder again.
    if (sl.FileLogo->count() == 0) {
        sl.tmrChannelLogo->stop();
        m_ports.Pexor1->SetOverlayAlpha(logoLayer(n - 1), 0);
        return;
    }
    selectFile(n, 0);
    sl.LogoFileIndex = 0;
    sl.LogoRotationStarted = 1;
    sl.tmrChannelLogo->start();
    // Counts the first second at once: from a label of 0 and an interval of 10, the second logo
    // follows nine timer ticks later. With an interval of 1 or less this call already moves on to
    // the next row.
    tmrChannelLogo_Timer(n);
}

void LogoSlots::selectFile(int n, int row)
{
    slot[size_t(n - 1)].FileLogo->setCurrentRow(row);
    // Called directly, so the file is loaded again even if its row was already the current one, as
    // in a folder with one file.
    FileLogo_Click(n);
}

void LogoSlots::tmrChannelLogo_Timer(int n)
{
    Slot &sl = slot[size_t(n - 1)];
    const SlotValues v = values(n);
    const double elapsed = platform::leadingNumberOrZero(sl.lblLogoFinishedTime->text()) + 1;
    sl.lblLogoFinishedTime->setText(platform::numberText(elapsed));
    // The count goes in whole steps, so a broken interval is rounded up: 2.5 changes the logo at
    // the third tick.
    if (elapsed < v.LogoInterval)
        return;
    sl.lblLogoFinishedTime->setText(QStringLiteral("0"));
    // The folder as it is now, so logos taken out are never asked for.
    sl.FileLogo->Refresh();
    const int count = sl.FileLogo->count();
    if (count == 0) {
        sl.tmrChannelLogo->stop();
        m_ports.Pexor1->SetOverlayAlpha(logoLayer(n - 1), 0);
        return;
    }
    // With three files the rows run 0, 1, 2, 0. The comparison also covers a folder that has
    // shrunk: an old index of 4 with three files left gives 0.
    sl.LogoFileIndex = sl.LogoFileIndex + 1 >= count ? 0 : sl.LogoFileIndex + 1;
    selectFile(n, sl.LogoFileIndex);
}

void LogoSlots::FileLogo_Click(int n)
{
    // Nothing is loaded while the slot is hidden for the session, but a rotation's clock keeps
    // running and moving through the rows.
    if (hiddenForSession(n) == 1)
        return;
    Slot &sl = slot[size_t(n - 1)];
    const SlotValues v = values(n);
    if (v.LogoTB == 1) {
        sl.LogoForPlay = sl.FileLogo->selectedFileName();
        // This writes to the store, so LogoName follows the rotation and SetIniLogoNames() would
        // pick up the last file shown.
        v.LogoName = sl.LogoForPlay;
    } else {
        // A fixed file needs no clock; this also ends a rotation whose LogoTB was changed while it
        // ran.
        sl.tmrChannelLogo->stop();
        sl.LogoForPlay = v.LogoName;
    }
    LoadNShowChannelLogoz(n);
}

bool LogoSlots::heldOff(int n) const
{
    // LogoChangedByItem is indexed by the slot number itself, 1 to 4, without the usual minus one.
    return (m_state.PLAYINGSPOTADSCURRENTLY != 0 && values(n).LogoHideForBreaks == 1)
        || m_state.LogoChangedByItem[size_t(n)] == 1;
}

void LogoSlots::EnableLogos()
{
    for (int n = 1; n <= 4; ++n) {
        if (hiddenForSession(n) != 0 || heldOff(n))
            continue;
        const Slot &sl = slot[size_t(n - 1)];
        // A rotation starts at its first file only if it is neither ticking nor marked as started,
        // so repeated calls do not set it back. A fixed logo loaded earlier is just shown again,
        // and one never loaded takes the full load.
        if (values(n).LogoTB == 1) {
            if (!sl.tmrChannelLogo->isActive() && sl.LogoRotationStarted == 0)
                startRotation(n);
        } else if (sl.LogoLoaded) {
            JustShowChannelLogoz(n);
        } else {
            LoadNShowChannelLogoz(n);
        }
    }
    m_watermark.ShowWaterMark();
}

void LogoSlots::JustShowChannelLogoz(int n)
{
    if (n < 1 || n > 4)
        return;
    const SlotValues v = values(n);
    // A slot that breaks do not hide is left exactly as it is.
    if (v.LogoHideForBreaks != 1)
        return;
    const int k = n - 1;
    Slot &sl = slot[size_t(k)];
    if (v.LogoTB == 1)
        sl.tmrChannelLogo->start();
    // Hiding set only the alpha to 0, so raising it brings the logo back without loading the file
    // again.
    m_ports.Pexor1->SetOverlayAlpha(logoLayer(k), v.LogoTrans);
    const SettingsStore &s = store();
    if (n == 4 && s.LiveOnlyLogo4 == 1 && s.LiveIsOn == 0) {
        hideLiveOnlySlot();
        return;
    }
    // The hide stopped the GIF control, so it has to be started again; the push shows its current
    // frame without waiting for the next one.
    if (sl.CurrentLogoType == QLatin1String("GIF")) {
        sl.AniGIF1->start();
        pushGifFrame(k);
    }
}

void LogoSlots::HideChannelLogozForAds()
{
    for (int n = 1; n <= 4; ++n) {
        const SlotValues v = values(n);
        if (v.LogoHideForBreaks != 1)
            continue;
        Slot &sl = slot[size_t(n - 1)];
        if (v.LogoTB == 1) {
            sl.tmrChannelLogo->stop();
            // Without this reset, EnableLogos() would take the rotation as still started and leave
            // its clock stopped after the break. The rotation begins again at row 0.
            sl.LogoRotationStarted = 0;
        }
        // A fade step still due would lay the picture again after the layer was hidden.
        stopFade(n - 1);
        m_ports.Pexor1->SetOverlayAlpha(logoLayer(n - 1), 0);
        sl.AniGIF1->stop();
    }
    if (store().LogoHide5ForBreaks == 1)
        m_watermark.hideForBreaks();
}

// Has to run before the first load of a fixed logo: LogoForPlay starts empty, and loadAndShow()
// shows nothing for an empty name.
void LogoSlots::SetIniLogoNames()
{
    for (int n = 1; n <= 4; ++n)
        slot[size_t(n - 1)].LogoForPlay = values(n).LogoName;
}

void LogoSlots::clearOverlayFlags()
{
    // With both marks cleared, the next EnableLogos() loads fixed logos in full and starts each
    // rotation whose clock is stopped.
    for (Slot &sl : slot) {
        sl.LogoLoaded = false;
        sl.LogoRotationStarted = 0;
    }
}

void LogoSlots::AniGIF1_Frame(int Index)
{
    if (Index == 4) {
        UpdateANIGIF();
        return;
    }
    // A GIF may keep running in a slot hidden for the session; its frames are dropped here.
    if (Index < 0 || Index > 3 || hiddenForSession(Index + 1) != 0)
        return;
    pushGifFrame(Index);
}

void LogoSlots::UpdateANIGIF()
{
    const SettingsStore &s = store();
    if (s.SessionStopped == 1)
        return;
    const QImage picture = scrollAdGif->picture();
    if (picture.isNull())
        return;
    // The top is the advertisement's offset added to the stored scroll top: an offset of 10 and a
    // SCROLLTOP of 400 give 410.
    const int top = settings_loader::wholeSetting(s.SCROLLTOP, &SettingsValues::SCROLLTOP,
        [this](double scrollTop) { return GraphicTopOffset + scrollTop; });
    // The pointer starts null and is set from outside; until then the frames are dropped.
    if (graphicScroll)
        graphicScroll->layScrollAdGif(picture, top, GraphicAlpha);
}

void LogoSlots::SetLogoText(int Index, const QString &text)
{
    if (Index >= 0 && Index <= 3)
        slot[size_t(Index)].shockLogo->SetVariable(QStringLiteral("txtline1"), text);
}

void LogoSlots::PlaceLogos(int RefWidth, int RefHeight)
{
    const SettingsStore &s = store();
    const std::pair<int, int> places[] = { { s.LogoLeft1, s.LogoTop1 }, { s.LogoLeft2, s.LogoTop2 },
        { s.LogoLeft3, s.LogoTop3 }, { s.LogoLeft4, s.LogoTop4 } };
    // Hidden and empty slots are moved too, so a logo shown later needs no second call.
    for (int k = 0; k < 4; ++k)
        m_ports.Pexor1->MoveOverlay(layerIndex(uint8_t(OverlayLayerTable::LayerLogo1 + k)),
            places[k].first, places[k].second, -1, -1, RefWidth, RefHeight);
}

void LogoSlots::SetLogoAlpha(int Index, int Alpha)
{
    // Only the layer changes, not the stored LogoTrans, so the next load or show sets the alpha
    // back to the setting.
    if (Index >= 0 && Index < int(slot.size()))
        m_ports.Pexor1->SetOverlayAlpha(
            layerIndex(uint8_t(OverlayLayerTable::LayerLogo1 + Index)), Alpha);
}

void LogoSlots::startScrollAdGif(const QString &file, int topOffset, int alpha)
{
    // Set before the start, because each frame event reads both through UpdateANIGIF().
    GraphicTopOffset = topOffset;
    GraphicAlpha = alpha;
    // "ad.gif" is looked for in DataFolder + "\images\", while a name holding either kind of slash
    // is used as it stands.
    const bool bareName = !file.contains(QLatin1Char('\\')) && !file.contains(QLatin1Char('/'));
    const QString path = bareName ? store().DataFolder + QStringLiteral("\\images\\") + file : file;
    if (scrollAdGif->load(path) != AniGif::Load::Ok) {
        SessionLog::debugTrace(
            QStringLiteral("The scroll advertisement's GIF %1 could not be read").arg(path));
        return;
    }
    scrollAdGif->start();
    // Lays the current frame at once instead of waiting for the first frame event.
    UpdateANIGIF();
}

void LogoSlots::stopScrollAdGif()
{
    scrollAdGif->stop();
}

KELVANE_REGISTER_PROVIDER(frmPlay, LogoSlots);

// Tells the on-air graphics how to make the slots, which layers they use and which method answers
// each stage of playout. The description is built at the first call and shared by later ones.
const OnAirGraphic &logoSlotsGraphic()
{
    using namespace OverlayLayerTable;
    static const OnAirGraphic graphic = [] {
        GraphicOf<LogoSlots> d("logo slots");
        d.layers({ LayerLogo1, LayerLogo2, LayerLogo3, LayerLogo4 })
            .make([](OverlayGraphics &g) {
                return std::make_unique<LogoSlots>(
                    g.window(), g.ports(), g.playout().state, g.get<Watermark>());
            })
            .place(OnAirGraphics::Place::LogoSlots,
                [](LogoSlots &l, QSize r) { l.PlaceLogos(r.width(), r.height()); });
        const uint8_t layers[] = { LayerLogo1, LayerLogo2, LayerLogo3, LayerLogo4 };
        for (int k = 0; k < 4; ++k) {
            // Kept in a named variable because constData() points into it and must stay valid
            // during the call below.
            const QByteArray copy = QStringLiteral("tmrLogoswf(%1)").arg(k).toLatin1();
            d.refresh(copy.constData(), 100, { layers[k] },
                [k](LogoSlots &l, WindowCopy &c) { l.setRefresh(k, &c); });
        }
        d.atLoad(OnAirGraphics::WindowLoad::LogoNames, [](LogoSlots &l) { l.SetIniLogoNames(); })
            .at(OnAirGraphics::BreakHide::LogoSlots, KELVANE_PROCEDURE(HideChannelLogozForAds))
            .at(OnAirGraphics::Unload::OverlayFlags, KELVANE_PROCEDURE(clearOverlayFlags));
        const auto enable = KELVANE_PROCEDURE(EnableLogos);
        const auto hide = KELVANE_PROCEDURE(HideChannelLogozForAds);
        d.at(OnAirGraphics::ItemStart::FillerLogos, enable)
            .at(OnAirGraphics::ItemStart::MovieLogos, enable)
            .at(OnAirGraphics::ItemStart::ListEndLogos, enable)
            .at(OnAirGraphics::ComingUpShow::LogoSlots, hide)
            .at(OnAirGraphics::LiveStart::LogoSlots, enable)
            .at(OnAirGraphics::AdOverLiveStart::LogoSlots, hide)
            .at(OnAirGraphics::AdOverLiveEnd::LogoSlots, enable);
        // A slot an item's instructions changed gets its own logo back at the next movie.
        using Start = OnAirGraphics::ItemStart;
        const Start movieLogos[]
            = { Start::MovieLogo1, Start::MovieLogo2, Start::MovieLogo3, Start::MovieLogo4 };
        // The table is indexed from 0, but the procedure is given the slot number, 1 to 4.
        for (int slot = 1; slot <= 4; ++slot)
            d.at(movieLogos[slot - 1], KELVANE_PROCEDURE(LoadNShowChannelLogoz), slot);
        using Unload = OnAirGraphics::Unload;
        const Unload logoTimers[] = { Unload::tmrChannelLogo1, Unload::tmrChannelLogo2,
            Unload::tmrChannelLogo3, Unload::tmrChannelLogo4 };
        for (size_t k = 0; k < 4; ++k) {
            // The timer is fetched through a function, since no LogoSlots object exists yet while
            // this description is built.
            d.timer(QStringLiteral("tmrChannelLogo%1").arg(k + 1), [k](LogoSlots &l) {
                 return l.slot[k].tmrChannelLogo;
             }).stopAt(logoTimers[k]);
        }
        const Unload swfTimers[] = { Unload::tmrLogoswf0, Unload::tmrLogoswf1, Unload::tmrLogoswf2,
            Unload::tmrLogoswf3 };
        for (size_t k = 0; k < 4; ++k) {
            // Gives null for a slot whose copy setRefresh() has not supplied.
            d.timer(QStringLiteral("tmrLogoswf(%1)").arg(k), [k](LogoSlots &l) {
                 return l.slot[k].tmrLogoswf;
             }).stopAt(swfTimers[k]);
        }
        return OnAirGraphic(d);
    }();
    return graphic;
}
