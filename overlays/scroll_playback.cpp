/*
 * Loads one scroll ad from its file and puts its graphic and text on the output. LoadScrollAd
 * checks the header, copies the layout into fields and labels, and picks the text;
 * PlayAdGraphicRow then reads those fields and lays the graphic by its file ending. What comes
 * next depends on the kind: a movie is followed by its frame timer, an image sequence by the end
 * of its layer, and a still picture or GIF by timer1playad. The fields keep their values between
 * these steps, so LoadScrollAd has to run first.
 */
#include "overlays/scroll_ads.h"

#include "ads/ad_file_record.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "core/swf_template.h"
#include "overlays/window_copy.h"
#include "platform/back_color.h"
#include "platform/flash_player.h"
#include "platform/paths.h"
#include "platform/rich_text_box.h"
#include "platform/value_rules.h"
#include "playout/output_neighbours.h"
#include "playout/playout.h"
#include "playout/session_log.h"
#include "text/picture_box.h"

#include <QCheckBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>

namespace {

// RGB(198, 195, 198): the scroll advertisement GIF's back colour.
constexpr int kScrollGifKey = 13026246;

// The movie's text variables, as its template fills them.
class FlashSink : public TemplateVariableSink {
public:
    // Holds a reference, so the sink must not outlive the movie; it is made on the stack just for
    // the template call.
    explicit FlashSink(platform::ShockwaveFlash &flash)
        : m_flash(flash)
    {
    }
    void SetVariable(const QString &name, const QString &value) override
    {
        m_flash.SetVariable(name, value);
    }

private:
    platform::ShockwaveFlash &m_flash;
};

// The first line of a Unicode text file as the designer writes it (UTF-8, maybe with a BOM).
std::optional<QString> firstUnicodeLine(const QString &storedPath)
{
    QFile file(platform::paths::toNative(storedPath));
    // An unreadable file gives nullopt, whereas a readable one with an empty first line gives an
    // empty string, so the caller can tell the two apart.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    // Cuts at whichever of CR and LF comes first, so "Hello\r\nWorld" gives "Hello" with no stray
    // CR. Without a line break the whole text is the line.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// Two exact words stand for an ad without text. The match is case-sensitive, so "none" would be
// rolled as text.
bool isNoText(const QString &text)
{
    return text == QLatin1String("None") || text == QLatin1String("RichTextBox2");
}

// Rounds before comparing: 2147483647.4 becomes 2147483647 and fits, while 2147483647.5 goes to
// the even 2147483648 and does not.
bool fitsI32(double value)
{
    const double r = platform::roundHalfEven(value);
    // Written so that NaN fails too.
    return r >= double(INT32_MIN) && r <= double(INT32_MAX);
}

} // namespace

// The colour that drops out of still pictures and movies. With the setting on it is 0, black, so
// the black parts of a graphic let the picture below through. GIFs use their own key in
// layScrollAdGif.
int ScrollAds::keyColour() const
{
    return store().MakeBlackGraphicsTransparent != 0 ? 0 : 1048592;
}

// Returns the reason a header cannot be played, or an empty string if it can. It runs the same
// parse and range checks that LoadScrollAd's conversions rely on, so the parse there does not
// throw and the numbers fit an int.
QString ScrollAds::headerFault(const AdFileRecord &header) const
{
    const double frameWidth = store().FrameWidth;
    try {
        // The result is dropped on purpose; what counts is whether the parse throws.
        ScrollPositionString::parse(header.B, frameWidth, 1e9);
    } catch (const std::exception &) {
        return QStringLiteral("its layout holds a number too large");
    }
    // The end point reaches the strip as its label's text; a strip moving right starts one
    // frame before it.
    // The text of a number near the largest a double holds may read back past it.
    const double endPoint = std::isfinite(header.C)
        ? platform::leadingNumberOrInfinity(platform::numberText(header.C))
        : header.C;
    // Both ends are tested because the subtraction can leave the range: with a frame width of
    // 1920, an end point of -2147483000 fits, but -2147484920 lies below the smallest int.
    if (!fitsI32(endPoint) || !fitsI32(endPoint - frameWidth))
        return QStringLiteral("its end point does not fit");
    if (!fitsI32(header.E))
        return QStringLiteral("its back colour does not fit");
    return {};
}

// The file's path goes into label3playad, from which PlayAdGraphicRow reads the records again. The
// early returns come before any layout field changes, so a bad file leaves the previous ad's
// layout in place.
void ScrollAds::LoadScrollAd(const QString &name)
{
    SettingsStore &s = store();
    lblAdfile->setText(name);
    const QString path = adsPath(name);
    label3playad->setText(path);
    const QList<AdFileRecord> records = readAdFile(path);
    if (records.isEmpty())
        return;
    const AdFileRecord &header = records[0];
    // The walk skips such a file; one changed since stops here, as an empty one does.
    if (const QString fault = headerFault(header); !fault.isEmpty()) {
        SessionLog::debugTrace(QStringLiteral("Scroll ad %1 not loaded: %2").arg(name, fault));
        return;
    }
    // The header carries two tops: A places the text and the picture text, D the graphic boxes.
    JPGScrollTop = header.A;
    RTXContainer->move(RTXContainer->x(), header.A);
    picJPG->move(picJPG->x(), header.A);
    for (QLabel *box : xpic4)
        box->move(box->x(), header.D);
    ShockwaveFlash1playads->move(ShockwaveFlash1playads->x(), header.D);

    // The designer's own corrections for the frame height do not apply on air.
    const ScrollLayout layout = ScrollPositionString::parse(header.B, s.FrameWidth, 1e9);
    // The tops in the layout are offsets from ScrollLevel: a level of 400 with a GraphicTop of 20
    // lays a still picture at 420.
    GraphicBoxHeight = layout.BoxHeight;
    OverlapBox = layout.Overlap ? 1 : 0;
    ScrollLevel = layout.ScrollLevel;
    GraphicLeft = layout.ScrollLeft;
    JPGScrollFile = layout.JpgScrollFile;
    TextBoxHeight = layout.TextBoxHeight;
    GraphicTopOffset = layout.GraphicTop;
    TextTopOffset = layout.TextTop;
    GraphicAlpha = layout.GraphicAlpha;
    TextAlpha = layout.TextAlpha;
    // Only the width is settled here; the height is kept, at least 1, until the graphic's own size
    // is known.
    picDeckLinkGraphic->resize(
        std::max(1, platform::toI32(s.FrameWidth)), std::max(1, picDeckLinkGraphic->height()));
    chkUTH->setChecked(layout.Unicode);
    if (layout.Unicode) {
        // Arial stands in for a missing font name, and the size is held at 1 or more because Qt
        // accepts only positive point sizes.
        QFont font(layout.FontName.isEmpty() ? QStringLiteral("Arial") : layout.FontName);
        font.setPointSize(std::max(1, layout.FontSize));
        font.setBold(layout.FontBold);
        txtUnicodePlay->setFont(font);
        m_unicodeColour = layout.FontColor;
    }
    s.CaptionScrollSpeed = int16_t(layout.ScrollSpeed);
    s.SCROLLTOP = ScrollLevel;
    ScrollsRunning = -1;
    if (s.SoftwareName == QLatin1String("Lumivo 5")) {
        m_playout.ports.working->hidePictureCover();
        enableConsoleExit();
    }
    ShockwaveFlash1playads->resize(ShockwaveFlash1playads->width(), std::max(1, GraphicBoxHeight));
    for (QLabel *box : xpic4)
        box->resize(box->width(), std::max(1, GraphicBoxHeight));
    // Stored as text and read back further down, which is why headerFault checks the value after
    // the same trip through text.
    lblEndPoint->setText(platform::numberText(header.C));

    // The text: a Unicode ad's line comes from its own file; an unreadable text is no text,
    // never the ad before's.
    const QString base = name.left(name.size() - 3);
    // The base is the name without its last three characters, so "sale.ad" gives "sale.mt.UTF" and
    // "sale.mt".
    const QString unicodeName = base + QStringLiteral(".mt.UTF");
    const QString richName = base + QStringLiteral(".mt");
    // An ad marked Unicode prefers the UTF file and any other ad the rich text, each falling back
    // to the other. The .BMP name at the end stands for no text file: neither loading branch below
    // takes it.
    if (layout.Unicode && platform::paths::isFile(adsPath(unicodeName)))
        AdTextName = unicodeName;
    else if (platform::paths::isFile(adsPath(richName)))
        AdTextName = richName;
    else if (platform::paths::isFile(adsPath(unicodeName)))
        AdTextName = unicodeName;
    else
        AdTextName = base + QStringLiteral(".BMP");
    RichTextBox2->clear();
    txtUnicodePlay->clear();
    // Assumed to have no text until a load succeeds, so each failure below can simply fall
    // through.
    AdHasNoText = 1;
    if (AdTextName.endsWith(QLatin1String(".UTF"))) {
        chkUTH->setChecked(true);
        if (const std::optional<QString> line = firstUnicodeLine(adsPath(AdTextName))) {
            txtUnicodePlay->setText(*line);
            // The line goes into both boxes, so either one can supply the text.
            RichTextBox2->setText(*line);
            AdHasNoText = line->trimmed().isEmpty() || isNoText(*line) ? 1 : 0;
        }
    } else if (!AdTextName.endsWith(QLatin1String(".BMP"))) {
        if (RichTextBox2->LoadFile(adsPath(AdTextName)))
            AdHasNoText = isNoText(RichTextBox2->Text()) ? 1 : 0;
        else
            RichTextBox2->clear();
    }
    // A picture text whose picture is gone shows nothing.
    if (!JPGScrollFile.isEmpty()) {
        // A picture text counts as text even when no text file was loaded. If the picture is gone,
        // the flag keeps what the text file gave it, so a loaded text still rolls.
        if (platform::paths::isFile(adsPath(JPGScrollFile)))
            AdHasNoText = 0;
        else
            JPGScrollFile.clear();
    }

    // An end point of zero gets this fixed value instead.
    if (platform::leadingNumber(lblEndPoint->text()) == 0)
        lblEndPoint->setText(QStringLiteral("16838"));
    RTXContainer->hide();
    const int32_t back = platform::toI32(header.E);
    RichTextBox2->setBackColor(back);
    platform::setBackColor(RTXContainer, back);

    const QString graphic
        = records.size() > 1 ? platform::trimBlanks(records[1].B).toString() : QString();
    AdHasNoGraphics = graphic.isEmpty() || graphic == QLatin1String(kNoGraphic) ? 1 : 0;

    // Records count from 1 with the header first, so row 2 is records[1], the first graphic. An ad
    // with a picture text goes this way even without a graphic, because the last branch there
    // starts its text.
    if (AdHasNoGraphics == 0 || !JPGScrollFile.isEmpty()) {
        PlayAdGraphicRow(2);
    } else {
        // With nothing to show first, the strip is prepared and the timer's slot is called
        // directly instead of waiting for a tick.
        RTXWait();
        timer1playad_Timer();
    }
}

// Readies the ad's text beside its graphic. A picture text runs from here on, while a strip from
// RTXWait still needs StartTextRoll.
void ScrollAds::textStep()
{
    if (!JPGScrollFile.isEmpty())
        StartJPGScroll();
    else
        RTXWait();
}

// Lays the text's box as a still picture over the graphic when the setting asks for it. Callers
// run it after textStep.
void ScrollAds::textBoxStep()
{
    if (store().ShowTBOXonGraphic != 1)
        return;
    m_playout.ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerTextScroll),
        picRTFPicture->image(), 0, ScrollLevel + TextTopOffset, 1048592, TextAlpha, 0, 0);
}

// Lays the graphic of one record, counted from 1, and arranges what follows it. A record beyond
// the end yields an empty row, whose missing file name leads to the last branch: text alone.
void ScrollAds::PlayAdGraphicRow(int record)
{
    const SettingsStore &s = store();
    OutputPlayer &player = *m_playout.ports.Pexor1;
    const int graphicLayer = layerIndex(OverlayLayerTable::LayerGraphicScroll);
    lblPic->setText(QString::number(record));
    const QList<AdFileRecord> records = readAdFile(label3playad->text());
    const AdFileRecord row = records.value(record - 1);
    const QString file = platform::trimBlanks(row.B).toString();
    const QString kind = file.right(3).toUpper();
    SwfGraphicPlaying = 0;
    const int top = ScrollLevel + GraphicTopOffset;

    if (kind == QLatin1String("PNG") || kind == QLatin1String("TGA")) {
        // One file stands for its whole folder: bug\\0001.png gives the pattern bug\\*.PNG. A name
        // without a backslash gives an empty pattern, the same value clearGraphicScroll uses to
        // empty the layer.
        const qsizetype slash = file.lastIndexOf(u'\\');
        const QString pattern
            = slash < 0 ? QString() : file.left(slash + 1) + QStringLiteral("*.") + kind;
        if (tmrScrollGraphicswf)
            tmrScrollGraphicswf->stop();
        tmrForSWFBanners->stop();
        shockwaveDecklink->hide();
        SwfGraphicPlaying = 0;
        if (AdHasNoText != 0) {
            // Played once: its end leads to the next ad.
            player.SetImageSequenceOverlay(
                graphicLayer, pattern, GraphicLeft, top, -1, GraphicAlpha, 0);
            RTXWait();
        } else {
            // Repeats while the text runs, which starts with it.
            player.SetImageSequenceOverlay(
                graphicLayer, pattern, GraphicLeft, top, -1, GraphicAlpha, 1);
            textStep();
            // A picture text was already started by textStep, so only a strip needs the roll.
            if (JPGScrollFile.isEmpty())
                StartTextRoll();
        }
        // Leaves before timer1playad is set: a sequence played once is followed through the
        // layer's end event, and a looping one accompanies a text already under way.
        return;
    }

    bool textRolling = false;
    if (kind == QLatin1String("BMP") || kind == QLatin1String("JPG")) {
        m_gif.stopScrollAdGif();
        shockwaveDecklink->hide();
        QImageReader reader(platform::paths::toNative(imagesPath(file)));
        const QImage picture = reader.read();
        // A picture that cannot be read has width and height 0, so the box is held at 1 by 1.
        picDeckLinkGraphic->resize(std::max(1, picture.width()), std::max(1, picture.height()));
        picDeckLinkGraphic->setPicture(picture);
        player.SetBitmapOverlay(graphicLayer, picDeckLinkGraphic->image(), GraphicLeft, top,
            keyColour(), GraphicAlpha, 0, 0);
        textStep();
        textBoxStep();
    } else if (kind == QLatin1String("SWF")) {
        m_gif.stopScrollAdGif();
        shockwaveDecklink->show();
        picDeckLinkGraphic->Cls();
        shockwaveDecklink->setWMode(QStringLiteral("transparent"));
        shockwaveDecklink->setMovie(imagesPath(file));
        FlashSink sink(*shockwaveDecklink);
        try {
            // A failing template is logged and the movie still plays, with whatever variables were
            // set before the failure.
            LoadSWFTemplate(file, sink);
        } catch (const std::exception &e) {
            SessionLog::debugTrace(QStringLiteral("Scroll ad template of %1: %2")
                                       .arg(file, QString::fromUtf8(e.what())));
        }
        shockwaveDecklink->move(0, 0);
        picDeckLinkGraphic->move(picDeckLinkGraphic->x(), 0);
        shockwaveDecklink->GotoFrame(1);
        // An overlapping movie keeps its own size, read from Flash properties 8 (width) and 9
        // (height) of the root. Any other is stretched to the frame's width and the ad's box
        // height. The box follows the movie, since it is the box that gets copied to the layer.
        if (OverlapBox == 1) {
            const int w = platform::toI32(
                platform::leadingNumber(shockwaveDecklink->TGetProperty(QStringLiteral("/"), 8)));
            const int h = platform::toI32(
                platform::leadingNumber(shockwaveDecklink->TGetProperty(QStringLiteral("/"), 9)));
            shockwaveDecklink->resize(std::max(1, w), std::max(1, h));
            picDeckLinkGraphic->resize(shockwaveDecklink->size());
        } else {
            shockwaveDecklink->resize(picDeckLinkGraphic->width(), std::max(1, GraphicBoxHeight));
            picDeckLinkGraphic->resize(picDeckLinkGraphic->width(), std::max(1, GraphicBoxHeight));
        }
        SwfTotalFrames = shockwaveDecklink->TotalFrames();
        SwfCurrentFrame = 1;
        shockwaveDecklink->GotoFrame(1);
        shockwaveDecklink->Play();
        // The first picture is laid at once; the later ones come through tmrScrollGraphicswf,
        // started below.
        player.SetBitmapOverlay(graphicLayer, picDeckLinkGraphic->grab().toImage(), 0, top,
            keyColour(), GraphicAlpha, 0, 0);
        // The strip is made before a text that runs over the movie starts.
        textStep();
        textBoxStep();
        // Text rolls over the movie only when the ad overlaps and has text. An ad without text
        // waits for the movie's end as well, because StartScrollnowx then steps to the next ad.
        if (OverlapBox != 1 || AdHasNoText != 0) {
            tmrForSWFBanners->start(); // the text follows the movie's end
        } else {
            tmrForSWFBanners->stop();
            StartTextRoll();
            textRolling = true;
        }
        SwfGraphicPlaying = -1;
        if (tmrScrollGraphicswf)
            tmrScrollGraphicswf->start();
    } else if (kind == QLatin1String("GIF")) {
        if (tmrScrollGraphicswf)
            tmrScrollGraphicswf->stop();
        tmrForSWFBanners->stop();
        shockwaveDecklink->hide();
        SwfGraphicPlaying = 0;
        m_gif.startScrollAdGif(imagesPath(file), GraphicTopOffset, GraphicAlpha);
        textStep();
        textBoxStep();
    } else {
        // No graphic of its own: a picture text alone.
        textStep();
        textBoxStep();
    }

    if (textRolling || !JPGScrollFile.isEmpty())
        return; // the picture text runs from the text step on
    // Text and graphic start together, so the slot is called now and the graphic's standing time
    // is not waited for.
    if (s.RunTickerWithAnimation == 1 && AdHasNoText == 0) {
        timer1playad_Timer();
        return;
    }
    // A movie's end is found by tmrForSWFBanners; a fixed time as well would start the next step
    // twice.
    if (SwfGraphicPlaying == -1)
        return;
    // The graphic stands its time, then the text (or the next ad) follows.
    const int seconds = row.D;
    // A D of 5 gives 5000 ms; zero or a negative value still gives the graphic one second.
    timer1playad->setInterval(seconds <= 0 ? 1000 : seconds * 1000);
    timer1playad->start();
}

// Lays one GIF picture on the graphic layer at the left edge, keyed by the GIF's back colour
// instead of keyColour().
void ScrollAds::layScrollAdGif(const QImage &picture, int top, int alpha)
{
    m_playout.ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerGraphicScroll),
        picture, 0, top, kScrollGifKey, alpha, 0, 0);
}

// An empty pattern takes the sequence off the graphic layer. The layer's end handler calls this
// before going on to the text or the next ad.
void ScrollAds::clearGraphicScroll()
{
    m_playout.ports.Pexor1->SetImageSequenceOverlay(
        layerIndex(OverlayLayerTable::LayerGraphicScroll), QString(), 0, 0, 0, 0, 0);
}
