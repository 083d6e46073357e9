/*
 * Plays the graphics of the grid in the preview and then hands over to the text part.
 * cmdPreview_Click clears the canvas and starts playRowsFrom at the first row, which calls
 * PlayGraphicRow until the rows end, one fails or a Flash movie starts. After a movie,
 * tmrForSWFBanners_Timer starts the text near the last frame, unless overlap has already started
 * it. The kind of the last file and the frame counts are kept in the window, so they outlast a
 * single call.
 */
#include "ads/ad_preview.h"

#include "ads/ad_text_scroll.h"
#include "ads/designer_canvas.h"
#include "ads/frmMakeAds.h"
#include "ads/group_cells.h"
#include "core/gdiplus.h"
#include "core/store.h"
#include "core/swf_template.h"
#include "platform/back_color.h"
#include "platform/flash_player.h"
#include "platform/paths.h"
#include "platform/windows.h"

#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

using namespace designer;

namespace {

// Lets the template loader set the stand-in's variables.
class FlashSink : public TemplateVariableSink {
public:
    explicit FlashSink(platform::ShockwaveFlash *flash)
        : m_flash(flash)
    {
    }
    void SetVariable(const QString &name, const QString &value) override
    {
        m_flash->SetVariable(name, value);
    }

private:
    // Not owned; the sink lives for one LoadSWFTemplate call.
    platform::ShockwaveFlash *m_flash;
};

} // namespace

AdPreview::AdPreview(frmMakeAds &window)
    : QObject(&window)
    , w(window)
{
    connect(w.cmdPreview, &QPushButton::clicked, this, &AdPreview::cmdPreview_Click);
    connect(w.chkOverlap, &QCheckBox::clicked, this, &AdPreview::chkOverlap_Click);
    connect(w.Command13, &QPushButton::clicked, this, &AdPreview::Command13_Click);
    connect(w.Command14, &QPushButton::clicked, this, &AdPreview::Command14_Click);
    connect(w.Timer2, &QTimer::timeout, this, &AdPreview::Timer2_Timer);
    connect(w.tmrForSWFBanners, &QTimer::timeout, this, &AdPreview::tmrForSWFBanners_Timer);
    // A movie's end is not missed between two polls.
    connect(w.ShockwaveFlash1, &platform::ShockwaveFlash::lastFrameReached, this, [this] {
        // The signal can also come with overlap on or after a stop, when nothing waits for it. The
        // handler stops the timer, so the text is not started twice for one movie.
        if (w.tmrForSWFBanners->isActive())
            tmrForSWFBanners_Timer();
    });
}

void AdPreview::PlaceBoxes()
{
    for (int i = 0; i < 3; ++i) {
        // The picture and the animation of one index share the same place, so a row's box number
        // means the same spot for both.
        setLeft(w.xpic4[i], kBoxLefts[i]);
        setLeft(w.AniGIF1[i], kBoxLefts[i]);
        setTop(w.AniGIF1[i], w.xpic4[i]->y());
    }
    setLeft(w.ShockwaveFlash1, 0);
    w.picPng->move(0, 0);
}

bool AdPreview::ShowPNG(const QString &path)
{
    if (kindOf(path) == u"TGA")
        return true;
    try {
        int32_t width = -1;
        int32_t height = -1;
        const QImage picture = LoadPictureGDIPlus(path, width, height, 16777215, 0);
        w.picPng->setPixmap(QPixmap::fromImage(picture));
        // The label takes the picture's own size, so a banner is neither scaled nor cut by it.
        w.picPng->resize(picture.size());
        return true;
    } catch (const std::exception &e) {
        qDebug().noquote() << "ad designer: banner not shown:" << path << e.what();
        return false;
    }
}

void AdPreview::cmdPreview_Click()
{
    const int top = w.Slider3->value();
    for (int i = 0; i < 3; ++i) {
        setTop(w.xpic4[i], top);
        setTop(w.AniGIF1[i], top);
    }
    // LastKind still tells of the row played last in an earlier run, so this prepares a movie left
    // from then. With overlap on the movie keeps its own height.
    if (w.LastKind == u"SWF") {
        setTop(w.ShockwaveFlash1, top);
        if (!w.chkOverlap->isChecked())
            setHeight(w.ShockwaveFlash1, w.Slider4->value());
    }
    for (QLabel *box : w.xpic4)
        setHeight(box, w.Slider4->value());
    for (QWidget *box :
        std::initializer_list<QWidget *> { w.xpic4[0], w.xpic4[1], w.xpic4[2], w.AniGIF1[0],
            w.AniGIF1[1], w.AniGIF1[2], w.ShockwaveFlash1, w.RTXContainer, w.picJPG, w.picPng })
        box->hide();
    // A wait left from an earlier movie would otherwise start the text in the middle of the new
    // run.
    w.tmrForSWFBanners->stop();
    w.showAdBox();
    playRowsFrom(1);
}

// The rows play one after another in this loop; the text part follows the last one, a row
// that fails, or the end of a Flash movie.
void AdPreview::playRowsFrom(int row)
{
    for (;; ++row) {
        // Row 0 is the header, so a count of 1 means no graphics and the text starts at once.
        if (w.MSFlexGrid1->rowCount() <= 1 || row >= w.MSFlexGrid1->rowCount()) {
            w.textScroll().StartTextRoll();
            w.Timer1->stop();
            return;
        }
        // The current row records how far the play has come; Timer1_Timer goes on from the row
        // after it. A grid with no current column reports -1, which becomes 0.
        group_cells::setCurrent(w.MSFlexGrid1, row,
            w.MSFlexGrid1->currentColumn() < 0 ? 0 : w.MSFlexGrid1->currentColumn());
        const RowOutcome outcome = PlayGraphicRow(row);
        if (outcome == RowOutcome::Failed) {
            w.textScroll().StartTextRoll();
            w.Timer1->stop();
            w.CrwBox2003->show();
            return;
        }
        // A movie ends the loop, as the rows after it would not wait for its end. With overlap the
        // text runs together with the movie; without it the timer holds the text back.
        if (outcome == RowOutcome::SwfStarted) {
            w.CrwBox2003->show();
            if (w.chkOverlap->isChecked())
                w.textScroll().StartTextRoll();
            else
                w.tmrForSWFBanners->start();
            return;
        }
    }
}

AdPreview::RowOutcome AdPreview::PlayGraphicRow(int row)
{
    // Cleared first, so that it is true only after a movie has really started.
    w.SwfRunning = false;
    const int index = whole(group_cells::text(w.MSFlexGrid1, row, 1));
    const QString file = group_cells::text(w.MSFlexGrid1, row, 2);
    w.LastKind = kindOf(file);
    const QString path = store().DataFolder + QStringLiteral("\\images\\") + file;
    // There are three boxes, 0 to 2. A JPG or BMP row outside them is passed over, while a GIF row
    // outside them fails and ends the graphics.
    const bool boxed = index >= 0 && index <= 2;
    if (w.LastKind == u"JPG" || w.LastKind == u"BMP") {
        if (!boxed)
            return RowOutcome::Shown;
        QLabel *box = w.xpic4[index];
        box->show();
        platform::setBackColor(box, 0);
        QPixmap picture;
        // A picture that cannot be read leaves the box as it was.
        if (picture.load(platform::paths::toNative(path)))
            box->setPixmap(picture);
        else
            qDebug().noquote() << "ad designer: picture not shown:" << path;
        return RowOutcome::Shown;
    }
    if (w.LastKind == u"GIF") {
        if (!boxed) {
            qDebug().noquote() << "ad designer: animation without a box:" << file;
            return RowOutcome::Failed;
        }
        QLabel *box = w.AniGIF1[index];
        QMovie *movie = box->movie();
        // The label's movie object is used again for each file, so it must be stopped before it
        // gets a new name. The label needs to have a movie set beforehand.
        movie->stop();
        movie->setFileName(platform::paths::toNative(path));
        // Jumping to frame 0 decodes the first picture; without it currentImage would have no size
        // for the resize below.
        if (!movie->isValid() || !movie->jumpToFrame(0)) {
            qDebug().noquote() << "ad designer: animation not shown:" << path;
            return RowOutcome::Failed;
        }
        box->resize(movie->currentImage().size());
        box->show();
        movie->start();
        return RowOutcome::Shown;
    }
    if (w.LastKind == u"SWF") {
        // The movie is set before the template, whose variables go to the same player through the
        // sink.
        w.ShockwaveFlash1->setMovie(path);
        try {
            FlashSink sink(w.ShockwaveFlash1);
            LoadSWFTemplate(file, sink);
        } catch (const std::exception &e) {
            qDebug().noquote() << "ad designer: template not loaded for" << file << e.what();
            return RowOutcome::Failed;
        }
        // Properties 8 and 9 of the root serve as the movie's own width and height. Without
        // overlap it is fitted to the width of the ad box instead.
        if (w.chkOverlap->isChecked())
            w.ShockwaveFlash1->resize(
                whole(w.ShockwaveFlash1->TGetProperty(QStringLiteral("/"), 8)),
                whole(w.ShockwaveFlash1->TGetProperty(QStringLiteral("/"), 9)));
        else
            setWidth(w.ShockwaveFlash1, w.CrwBox2003->width());
        w.RTXContainer->show();
        w.ShockwaveFlash1->show();
        // The counts are set before the movie plays, so the first poll compares against this movie
        // and not an earlier one.
        w.SwfTotalFrames = w.ShockwaveFlash1->TotalFrames();
        w.SwfCurrentFrame = 1;
        w.ShockwaveFlash1->Play();
        w.SwfRunning = true;
        return RowOutcome::SwfStarted;
    }
    if (w.LastKind == u"PNG" || w.LastKind == u"TGA") {
        // The banner row holds its full path.
        if (!ShowPNG(file))
            return RowOutcome::Failed;
        w.picPng->show();
        return RowOutcome::Shown;
    }
    // A kind not handled above counts as shown, so the row does not end the preview.
    return RowOutcome::Shown;
}

void AdPreview::Timer1_Timer()
{
    playRowsFrom(w.MSFlexGrid1->currentRow() + 1);
}

void AdPreview::Timer2_Timer()
{
    // Stopped first, so one start of the timer gives one preview.
    w.Timer2->stop();
    cmdPreview_Click();
}

void AdPreview::tmrForSWFBanners_Timer()
{
    w.SwfCurrentFrame = w.ShockwaveFlash1->CurrentFrame();
    // The wait ends two frames before the last: with 50 frames it goes on at frame 47 and ends at
    // 48. A movie of one or two frames passes at the first poll.
    if (w.SwfTotalFrames - 2 > w.SwfCurrentFrame)
        return;
    w.tmrForSWFBanners->stop();
    w.textScroll().StartTextRoll();
}

void AdPreview::chkOverlap_Click()
{
    // With overlap the movie has its own height, so the height slider has nothing to set.
    w.Slider4->setEnabled(!w.chkOverlap->isChecked());
    w.ShockwaveFlash1->resize(whole(w.ShockwaveFlash1->TGetProperty(QStringLiteral("/"), 8)),
        whole(w.ShockwaveFlash1->TGetProperty(QStringLiteral("/"), 9)));
}

void AdPreview::stopFlash()
{
    if (w.ShockwaveFlash1->Playing()) {
        w.ShockwaveFlash1->Stop();
        w.ShockwaveFlash1->GotoFrame(1);
    }
}

void AdPreview::Command13_Click()
{
    stopFlash();
}

void AdPreview::Command14_Click()
{
    stopFlash();
    // Kept last, since this object is a child of the window being unloaded.
    platform::windows::unload(QStringLiteral("frmMakeAds"));
}
