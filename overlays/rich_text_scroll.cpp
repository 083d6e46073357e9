/*
 * Prepares an ad's text as one wide picture and hands it to the text scroll layer together with a
 * speed, so the text is not drawn again for each step. RTXWait makes the strip and has to run
 * before RTXScroll, which sends it as it stands. A scroll picture file, when named, takes the
 * strip's place. timer1playad_Timer either starts the roll or, for an ad without text, moves on to
 * the next record.
 */
#include "overlays/scroll_ads.h"

#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/rich_text_picture.h"
#include "overlays/window_copy.h"
#include "platform/paths.h"
#include "platform/rich_text_box.h"
#include "platform/value_rules.h"
#include "playout/output_neighbours.h"
#include "playout/playout.h"
#include "playout/session_log.h"
#include "text/picture_box.h"

#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cmath>

void ScrollAds::RTXWait()
{
    SettingsStore &s = store();
    // Wide enough that the text never wraps.
    RichTextBox2->resize(5000000, std::max(1, RichTextBox2->height()));
    const QString name = AdTextName.toUpper();
    // The name is compared in capitals, so "news.utf" counts too. Such an ad takes its text, font
    // and colour from txtUnicodePlay; others keep what RichTextBox2 already holds.
    if (name.endsWith(QLatin1String("UTF"))) {
        RichTextBox2->clear();
        RichTextBox2->setText(txtUnicodePlay->text());
        RichTextBox2->setSelStart(0);
        // The whole text is selected first, since the setters below format the selection.
        RichTextBox2->setSelLength(int(RichTextBox2->Text().size()));
        const QFont font = txtUnicodePlay->font();
        RichTextBox2->setSelFontSize(font.pointSizeF());
        RichTextBox2->setSelFontName(font.family());
        RichTextBox2->setSelBold(font.bold());
        RichTextBox2->setSelColor(m_unicodeColour);
    }
    // An empty text only hides the holder; a strip without text is still made below.
    if (RichTextBox2->Text().isEmpty()) {
        RTXContainer->hide();
    } else {
        RichTextBox2->move(0, RichTextBox2->y());
        RTXContainer->move(0, RTXContainer->y());
    }
    RichTextBox2->hide();

    const double endPoint = platform::leadingNumber(lblEndPoint->text());
    const double frame = s.FrameWidth;
    // An end point of -1500.5 is floored to -1501 and counts as 1501; with a 1920 frame the strip
    // is 5341 pixels wide.
    qint64 width = qint64(std::abs(std::floor(endPoint))) + 2 * qint64(frame);
    // At least 1, which also keeps the division below from dividing by zero.
    const int height = std::max(1, TextBoxHeight);
    // A damaged end point must not take the memory of the whole machine.
    const qint64 widest = stripBytesLimit / 4 / height;
    if (width > widest) {
        SessionLog::debugTrace(QStringLiteral("Scroll ad %1: its strip of %2 pixels is cut to %3")
                                   .arg(lblAdfile->text())
                                   .arg(width)
                                   .arg(widest));
        width = widest;
    }
    picRTFPicture->move(picRTFPicture->x(), RichTextBox2->y());
    picRTFPicture->resize(int(std::max<qint64>(1, width)), height);
    picRTFPicture->setBackColor(RichTextBox2->BackColor());
    RenderRichTextToPicture(*RichTextBox2, *picRTFPicture);
    ++stripRenders;
    s.SupressScroll = 0;
}

void ScrollAds::RTXScroll()
{
    const SettingsStore &s = store();
    const int speed = s.CaptionScrollSpeed;
    // A strip moving right starts with its end at the right edge.
    const int x = speed < 0
        ? platform::toI32(platform::leadingNumber(lblEndPoint->text()) - double(s.FrameWidth))
        : 0;
    m_playout.ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerTextScroll),
        picRTFPicture->image(), x, ScrollLevel + TextTopOffset, 1048592, TextAlpha, -speed, 0);
}

void ScrollAds::StartTextRoll()
{
    // The file's name alone decides: if StartJPGScroll cannot find the file it returns, and the
    // text is not rolled instead.
    if (!JPGScrollFile.isEmpty())
        StartJPGScroll();
    else
        RTXScroll();
}

void ScrollAds::StartJPGScroll()
{
    SettingsStore &s = store();
    const QString path = adsPath(JPGScrollFile);
    // A name of blanks passes StartTextRoll's test and is stopped here, before the layer is
    // touched.
    if (JPGScrollFile.trimmed().isEmpty() || !platform::paths::isFile(path))
        return;
    s.SupressScroll = 0;
    const QImage picture = QImageReader(platform::paths::toNative(path)).read();
    // A file that cannot be decoded gives a null image of size 0, hence the least size of 1.
    picJPG->resize(std::max(1, picture.width()), std::max(1, picture.height()));
    picJPG->setPicture(picture);
    m_playout.ports.Pexor1->SetBitmapOverlay(layerIndex(OverlayLayerTable::LayerTextScroll),
        picJPG->image(), 0, ScrollLevel + JPGScrollTop, 1048592, TextAlpha, -s.CaptionScrollSpeed,
        0);
}

void ScrollAds::PUSH2NEXTSCROLL()
{
    SettingsStore &s = store();
    OutputPlayer &player = *m_playout.ports.Pexor1;
    const int16_t old = s.CurrentAdRecord;
    // With 10 records, 9 goes to 10 and 10 goes back to 2. The INT16_MAX test keeps the addition
    // from leaving the 16-bit range.
    s.CurrentAdRecord = old == s.ScriptRecordCount || old >= INT16_MAX ? 2 : int16_t(old + 1);
    const int graphic = layerIndex(OverlayLayerTable::LayerGraphicScroll);
    // The old ad's layers are cleared before the walk, which may put the next ad on them.
    player.SetImageSequenceOverlay(graphic, QString(), 0, 0, 0, 0, 0);
    player.SetOverlayAlpha(layerIndex(OverlayLayerTable::LayerTextScroll), 0);
    player.SetOverlayAlpha(graphic, 0);
    if (s.TimeBasedScrolls == 0) {
        // The walk can skip records, so the one it stopped at is stored as the new position.
        s.CurrentAdRecord = int16_t(walk(s.CurrentAdRecord));
        return;
    }
    // Each time-based ad plays once, at its time.
    m_adState = AdState::None;
    tmrForENDswfUCN->stop();
    // The two window copies are null until setRefresh hands them over; the plain timers around
    // them are not tested.
    if (tmrShockUCN)
        tmrShockUCN->stop();
    if (tmrScrollGraphicswf)
        tmrScrollGraphicswf->stop();
    tmrForSWFBanners->stop();
    m_gif.stopScrollAdGif();
}

void ScrollAds::timer1playad_Timer()
{
    store().ScrollAdsHalted = 0;
    timer1playad->stop();
    if (AdHasNoText != 0)
        PUSH2NEXTSCROLL();
    else
        StartTextRoll();
}

void ScrollAds::timer2playad_Timer()
{
    RichTextBox2->update();
}

void ScrollAds::RTXSCROOOOLPART2()
{
    // Only the hidden strip's place in its holder; nothing on air changes.
    picRTFPicture->move(RTXContainer->width() - (800 - CrwBox2003->width()), picRTFPicture->y());
}
