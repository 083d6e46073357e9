/*
 * Runs breaking news on two overlay layers, one for the picture and one for the text. Starting
 * reads the items into the settings store, picks a style and leads either to an image sequence
 * laid directly on the layer or to a Flash control inside the hidden box, which a window copy
 * carries to the layer. Items advance by two routes: the end of a layer's pass for a sequence, the
 * movie's "end" command for Flash. The showing flag decides whether break, placement and layer
 * events act, and the graphic at the end connects those events to the methods.
 */
#include "overlays/breaking_news.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

#include "core/air_text.h"
#include "core/breaking_news_samples.h"
#include "core/dialogs.h"
#include "core/news_text_files.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/breaking_news_items.h"
#include "overlays/window_copy.h"
#include "platform/flash_player.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "playout/playout_ports.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <stdexcept>

namespace {

// Reports by number and returns normally, so each caller has to leave its own method afterwards.
void failed(int number)
{
    ShowMsg(QStringLiteral("Error when showing Breaking News SBN") + QString::number(number));
}

bool samplesOffered()
{
    const SettingsStore &s = store();
    return s.QuillorEdition == 1 || s.VistrelEdition == 1 || s.LumivoPlusEdition == 1;
}

} // namespace

// The label takes picBN as its parent, so picBN has to stay declared before lblBreakingNews:
// members are initialised in the order of declaration. The ports are kept by reference and must
// outlive this object.
BreakingNews::BreakingNews(QWidget &window, const PlayoutPorts &ports)
    : picBN(named(new QWidget(&window), QStringLiteral("picBN")))
    , lblBreakingNews(named(new QLabel(picBN), QStringLiteral("lblBreakingNews")))
    , tmrBNTextInOut(named(new QTimer(&window), QStringLiteral("tmrBNTextInOut")))
    , m_ports(ports)
{
    picBN->hide();
    picBN->setAutoFillBackground(true);
    QPalette black = picBN->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    picBN->setPalette(black);
    const char *const names[]
        = { "shockSample01", "shockSample02", "shockSample03", "shockSample99" };
    // The names array must have as many entries as shockSample. Indexes 0 to 2 are the built-in
    // animations, and index 3, named shockSample99, plays the operator's movie.
    for (size_t i = 0; i < shockSample.size(); ++i) {
        platform::ShockwaveFlash *flash
            = named(new platform::ShockwaveFlash(picBN), QString::fromLatin1(names[i]));
        flash->hide();
        connect(flash, &platform::ShockwaveFlash::FSCommand, this,
            &BreakingNews::BreakingNewsFlashCommand);
        // All four controls report new pictures, but only the one in use may mark the window copy
        // as changed.
        connect(flash, &platform::ShockwaveFlash::pictureChanged, this, [this, flash] {
            if (flash == ShockBreakingNews)
                changed();
        });
        shockSample[i] = flash;
    }
    tmrBNTextInOut->setInterval(1000);
    connect(tmrBNTextInOut, &QTimer::timeout, this, &BreakingNews::tmrBNTextInOut_Timer);
}

void BreakingNews::ShowBreakingNews(int Bshow)
{
    // File problems are reported inside start() with their own numbers and end in a plain return.
    // Just exceptions derived from std::exception reach this handler, and nothing is rolled back.
    try {
        if (Bshow != 0)
            start();
        else
            stop();
    } catch (const std::exception &) {
        // The player refused a layer: the steps done so far stay.
        failed(440);
    }
}

void BreakingNews::setBreakingNewsShowing(bool showing)
{
    // Setting true changes the flag alone and starts nothing; setting false also ends the text
    // clock and its count.
    m_showing = showing;
    if (!showing) {
        tmrBNTextInOut->stop();
        BNTextSeconds = 0;
    }
}

void BreakingNews::takeBreakingNewsOff()
{
    m_ports.Pexor1->SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerBreakingNews), 0);
    m_ports.Pexor1->SetTextOverlay(layerIndex(OverlayLayerTable::LayerBreakingNewsText), QString(),
        0, 0, QString(), 0, 0, 0, 0, 0, 0, 0);
    setBreakingNewsShowing(false);
}

void BreakingNews::clearBreakingNewsSequence()
{
    // A movie or a sample is left alone here, since its picture reaches the layer as a bitmap and
    // not as a sequence.
    if (isSequence())
        m_ports.Pexor1->SetImageSequenceOverlay(
            layerIndex(OverlayLayerTable::LayerBreakingNews), QString(), 0, 0, 0, 0, 0);
}

bool BreakingNews::isSequence() const
{
    // Reads the kind that start() recorded in the store, not BnewsSWF itself, so a newly chosen
    // file does not change the answer until the next start.
    const QString &kind = store().BreakingNewsFileType;
    return kind == QLatin1String("PNG") || kind == QLatin1String("TGA");
}

void BreakingNews::start()
{
    SettingsStore &s = store();
    // A restart begins clean: the clock, the copy and the movie of the run before would act
    // on this one.
    tmrBNTextInOut->stop();
    BNTextSeconds = 0;
    if (ShockBreakingNews)
        ShockBreakingNews->Stop();
    ShockBreakingNews = nullptr;

    // The items file must exist before it is read. Either failure returns before a style is
    // chosen, with the old clock and movie already stopped.
    if (!ensureBreakingNewsFile()) {
        failed(75);
        return;
    }
    QStringList lines;
    if (!readTextLines(breakingNewsPath(), lines)) {
        failed(53);
        return;
    }
    // The table lives in the settings store, so the later item changes read it from there without
    // opening the file again.
    fillBreakingNewsItems(lines, s.BreakingNewsLines);

    shockSample[3]->setEmbedMovie(false);
    for (platform::ShockwaveFlash *flash : shockSample)
        flash->hide();
    // This takes the last three characters, whatever they are: "news.png" gives "PNG", while
    // "SAMPLE2" gives "LE2", which isSequence() rightly does not count as a sequence.
    s.BreakingNewsFileType = s.BnewsSWF.right(3).toUpper();

    const BreakingNewsChoice choice = chooseBreakingNewsStyle(s.BnewsSWF, samplesOffered());
    if (s.BreakingNewsFileType != QLatin1String("SWF")
        && s.BnewsSWF.left(6) == QLatin1String("SAMPLE")) {
        for (int i = 0; i < 3; ++i)
            shockSample[size_t(i)]->Stop();
    }
    switch (choice.style) {
    case BreakingNewsStyle::Sequence:
        startSequence();
        break;
    case BreakingNewsStyle::Movie:
        if (!QFile::exists(platform::paths::toNative(s.BnewsSWF))) {
            failed(53);
            return;
        }
        shockSample[3]->setMovie(s.BnewsSWF);
        startMovie(shockSample[3]);
        break;
    case BreakingNewsStyle::Sample: {
        ensureBreakingNewsSamples();
        // Samples are numbered from 1 and the array from 0, so sample 2 plays in shockSample[1]. A
        // control that already holds the right path keeps its movie.
        platform::ShockwaveFlash *flash = shockSample[size_t(choice.sample - 1)];
        const QString path = breakingNewsSamplePath(choice.sample);
        if (flash->Movie() != path)
            flash->setMovie(path);
        startMovie(flash);
        break;
    }
    case BreakingNewsStyle::None:
        break;
    }
}

void BreakingNews::startSequence()
{
    const SettingsStore &s = store();
    // The window copy would paint picBN over the sequence.
    if (tmrBNswf)
        tmrBNswf->stop();
    // Kept in a member because nextItem() lays the same pattern again for each further pass.
    BreakingNewsPattern = breakingNewsPattern(s.BnewsSWF);
    m_ports.Pexor1->SetImageSequenceOverlay(layerIndex(OverlayLayerTable::LayerBreakingNews),
        BreakingNewsPattern, s.BNEWSLEFT, s.BNEWSTOP, -1, 255, 0);
    BreakingNewsIndex = 0;
    showItemText();
    // Set after the layer and text calls: if one of them throws, this run neither marks the news
    // as showing nor changes the caption to "Stop".
    m_showing = true;
    setCaption(QStringLiteral("Stop"));
}

void BreakingNews::showItemText()
{
    const SettingsStore &s = store();
    // With either time set, the text is left to the clock, which counts from 0 again for each
    // item. With both 0, the text goes on the layer at once and no clock runs.
    if (s.BNTextIn != 0 || s.BNTextOut != 0) {
        BNTextSeconds = 0;
        tmrBNTextInOut->start();
    } else {
        putText();
    }
}

void BreakingNews::startMovie(platform::ShockwaveFlash *flash)
{
    const SettingsStore &s = store();
    // A sequence's text would stay on air over the movie.
    if (m_textOnAir)
        clearText();
    ShockBreakingNews = flash;
    flash->setGeometry(0, 0, s.BNswfWidth, s.BNswfHeight);
    picBN->resize(s.BNswfWidth, s.BNswfHeight);
    flash->show();

    QFont font(s.BNFont);
    // Qt refuses a pixel size of 0 or less, so a very small BNSize is raised to 1.
    font.setPixelSize(std::max(1, int(std::lround(platform::pointsToPixels(s.BNSize)))));
    lblBreakingNews->setFont(font);
    const int labelHeight = QFontMetrics(font).height();
    // The box grows below the movie by one and a quarter label heights: a movie 100 high with a
    // label height of 20 makes a box of 125, leaving 25 for the label. With DNDTextInBNews at 1
    // the box keeps the movie's height and the label gets a height of 0.
    if (s.DNDTextInBNews != 1)
        picBN->resize(s.BNswfWidth, int(std::lround(1.25 * labelHeight)) + s.BNswfHeight);
    // The text once more under the animation, or nothing when DNDTextInBNews keeps it out.
    lblBreakingNews->setGeometry(0, s.BNswfHeight, s.BNswfWidth, picBN->height() - s.BNswfHeight);
    // The label and the movie keep their size whatever the item: only the measuring is bounded,
    // as for the smallest line.
    const QString item = airText(s.BreakingNewsLines[0], 0, QStringLiteral("Breaking news"));
    lblBreakingNews->setText(item);
    flash->SetVariable(QStringLiteral("text1"), item);
    flash->GotoFrame(1);
    flash->Play();

    // The grab copies the box as it is now, so the sizes, the text and the first frame have to be
    // set before it. Later pictures come through the window copy started below.
    m_ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerBreakingNews),
        picBN->grab().toImage(), s.BNEWSLEFT, s.BNEWSTOP, -1, 255, 0, 0);
    m_showing = true;
    if (tmrBNswf)
        tmrBNswf->start();
    setCaption(QStringLiteral("Stop"));
}

void BreakingNews::stop()
{
    m_showing = false;
    // The copy is stopped before the layer is emptied, since a later refresh could put the box's
    // picture back on it.
    if (tmrBNswf)
        tmrBNswf->stop();
    // A stop before the in-time would otherwise still bring the text on air.
    tmrBNTextInOut->stop();
    BNTextSeconds = 0;
    // Passes of a movie off air would move the items on.
    if (ShockBreakingNews)
        ShockBreakingNews->Stop();
    // The same call is made for every style, unlike clearBreakingNewsSequence(), which first
    // checks for a sequence.
    m_ports.Pexor1->SetImageSequenceOverlay(
        layerIndex(OverlayLayerTable::LayerBreakingNews), QString(), 0, 0, 0, 0, 0);
    clearText();
    setCaption(QStringLiteral("Start"));
}

void BreakingNews::nextItem()
{
    const SettingsStore &s = store();
    // The index moves before the text is shown, because putText() takes the item from it. After
    // the last filled entry it returns to 0, so the items go round until the news is stopped.
    BreakingNewsIndex = nextBreakingNewsIndex(BreakingNewsIndex, s.BreakingNewsLines);
    m_ports.Pexor1->SetImageSequenceOverlay(layerIndex(OverlayLayerTable::LayerBreakingNews),
        BreakingNewsPattern, s.BNEWSLEFT, s.BNEWSTOP, -1, 255, 0);
    showItemText();
}

void BreakingNews::BreakingNewsFlashCommand(const QString &command, const QString &)
{
    // Other commands of the movie are ignored. Unlike nextItem(), this route does not touch the
    // layer: it changes the label and the movie's variable, then marks the window copy so that its
    // refresh takes the new text.
    if (command != QLatin1String("end"))
        return;
    const SettingsStore &s = store();
    BreakingNewsIndex = nextBreakingNewsIndex(BreakingNewsIndex, s.BreakingNewsLines);
    const QString item = airText(
        s.BreakingNewsLines[size_t(BreakingNewsIndex)], 0, QStringLiteral("Breaking news"));
    lblBreakingNews->setText(item);
    // start() clears this pointer before it chooses a style, so a command arriving from a control
    // while none is in use must not go through it.
    if (ShockBreakingNews)
        ShockBreakingNews->SetVariable(QStringLiteral("text1"), item);
    changed();
}

void BreakingNews::tmrBNTextInOut_Timer()
{
    const SettingsStore &s = store();
    // The count is raised before the comparisons, so the first tick is second 1. With BNTextIn 2
    // and BNTextOut 8, the text appears at the second tick, goes at the eighth, and the clock then
    // rests until the next item starts it.
    ++BNTextSeconds;
    if (BNTextSeconds == s.BNTextIn)
        putText();
    if (BNTextSeconds == s.BNTextOut) {
        BNTextSeconds = 0;
        tmrBNTextInOut->stop();
        clearText();
    }
}

void BreakingNews::putText()
{
    const SettingsStore &s = store();
    // The index is public, so it is held to the table's range of 0 to 100 before it is used.
    const int index = std::clamp(BreakingNewsIndex, 0, int(s.BreakingNewsLines.size()) - 1);
    // The margins count from the corner of the news box: BNEWSLEFT 100 with a left margin of 20
    // puts the text at 120.
    m_ports.Pexor1->SetTextOverlay(layerIndex(OverlayLayerTable::LayerBreakingNewsText),
        s.BreakingNewsLines[size_t(index)], s.BNEWSLEFT + s.BNTextMarginLeft,
        s.BNEWSTOP + s.BNTextMarginTop, s.BNFont, s.BNSize, 1, 1, 16777215, -1, 0, 0);
    m_textOnAir = true;
    ++textsPut;
}

void BreakingNews::clearText()
{
    m_ports.Pexor1->SetTextOverlay(layerIndex(OverlayLayerTable::LayerBreakingNewsText), QString(),
        0, 0, QString(), 0, 0, 0, 0, 0, 0, 0);
    m_textOnAir = false;
}

void BreakingNews::setCaption(const QString &caption)
{
    if (m_ports.working)
        m_ports.working->setCmdStartStopBreakingNewsCaption(caption);
}

void BreakingNews::changed()
{
    if (tmrBNswf)
        tmrBNswf->markChanged();
}

void BreakingNews::placeBox()
{
    picBN->move(store().BNEWSLEFT, store().BNEWSTOP);
}

void BreakingNews::HideBreakingNewsLayers()
{
    // Without this check the squeeze would touch both layers even when no news is on them. The
    // flag itself is left as it is.
    if (!m_showing)
        return;
    m_ports.Pexor1->SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerBreakingNews), 0);
    m_ports.Pexor1->SetTextOverlay(layerIndex(OverlayLayerTable::LayerBreakingNewsText), QString(),
        0, 0, QString(), 0, 0, 0, 0, 0, 0, 0);
}

void BreakingNews::PlaceBreakingNews(int RefWidth, int RefHeight)
{
    // The box moves even when no news shows, so it is already in place for the next start.
    placeBox();
    if (!m_showing)
        return;
    const SettingsStore &s = store();
    const int layer = layerIndex(OverlayLayerTable::LayerBreakingNews);
    // A picture sequence, TGA as PNG, is on the layer itself: picBN holds only a movie.
    if (!isSequence()) {
        m_ports.Pexor1->SetBitmapOverlay(
            layer, picBN->grab().toImage(), s.BNEWSLEFT, s.BNEWSTOP, -1, 255, 0, 0);
        return;
    }
    m_ports.Pexor1->MoveOverlay(layer, s.BNEWSLEFT, s.BNEWSTOP, -1, -1, RefWidth, RefHeight);
    m_ports.Pexor1->SetTextOverlay(layerIndex(OverlayLayerTable::LayerBreakingNewsText),
        s.BreakingNewsLines[0], s.BNEWSLEFT + s.BNTextMarginLeft, s.BNEWSTOP + s.BNTextMarginTop,
        s.BNFont, s.BNSize, 1, 1, 16777215, -1, 0, 0);
}

KELVANE_REGISTER_PROVIDER(frmPlay, BreakingNews);

// Built once, at the first call, and the same object is returned afterwards. The handlers take the
// BreakingNews they act on as an argument, so none of them holds a pointer to it.
const OnAirGraphic &breakingNewsGraphic()
{
    using namespace OverlayLayerTable;
    using B = BreakingNews;
    static const OnAirGraphic graphic
        = GraphicOf<B>("breaking news")
              .layers({ LayerBreakingNews, LayerBreakingNewsText })
              .make([](OverlayGraphics &g) { return std::make_unique<B>(g.window(), g.ports()); })
              .refresh("tmrBNswf", 100, { LayerBreakingNews },
                  [](B &b, WindowCopy &c) {
                      // Until this runs tmrBNswf is null, which is why the methods test it before
                      // each use. Box 0 is picBN, the widget that is copied to the layer.
                      b.tmrBNswf = &c;
                      c.setBox(0, b.picBN);
                  })
              .timer(QStringLiteral("tmrBNswf"), [](B &b) { return b.tmrBNswf; })
              .stopAt(OnAirGraphics::Unload::tmrBNswf)
              .at(OnAirGraphics::Unload::BreakingNewsSequence,
                  KELVANE_PROCEDURE(clearBreakingNewsSequence))
              .at(OnAirGraphics::BreakHide::BreakingNews,
                  [](const Act<B> &b) {
                      // Without news on air, the break leaves the layers and the clock alone.
                      if (b.showing())
                          b(KELVANE_PROCEDURE(takeBreakingNewsOff));
                  })
              .at(OnAirGraphics::BreakReturn::NewsBoxes, KELVANE_PROCEDURE(placeBox))
              // The news switched on for the session comes back after the break.
              .at(OnAirGraphics::BreakReturn::BreakingNews,
                  [](const Act<B> &b) {
                      // This goes by the session's switch and not by the showing flag, which
                      // takeBreakingNewsOff() has cleared by now. It is a full start, so the items
                      // file is read again.
                      if (store().BreakingNewsOn == 1)
                          b(KELVANE_PROCEDURE(ShowBreakingNews), 1);
                  })
              .place(OnAirGraphics::Place::BreakingNews,
                  [](B &b, QSize r) { b.PlaceBreakingNews(r.width(), r.height()); })
              // The news set to start with the window.
              .atLoad(OnAirGraphics::WindowLoad::BreakingNews, [](B &b) { b.ShowBreakingNews(1); })
              // A pass of the news ended: its next item.
              .onLayer(
                  OnAirGraphic::LayerEvent::LayerComplete, LayerBreakingNews,
                  [](B &b) { return b.BreakingNewsShowing(); },
                  [](B &b, OverlayGraphics &) { b.nextItem(); })
              .showing([](B &b) { return b.BreakingNewsShowing(); });
    return graphic;
}
