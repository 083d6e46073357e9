/*
 * Keeps the messages of four info lines and draws them in pairs, so that a scrolling line always
 * has its following message beside the current one. RefreshInfoLines() has to come first: it fills
 * each line's table from its folder and draws the first pair. After that advance() steps to the
 * next message, redraws through DrawInfoLinePair() and has the derived class restart the layer.
 * The lines share one hidden rich text box as their drawing source, and one flag,
 * SupressInofLines, that holds them together when a table no longer fits.
 */
#include "overlays/info_lines.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"

#include "core/air_text.h"
#include "core/dialogs.h"
#include "core/number_boxes.h"
#include "core/overlay_layers.h"
#include "core/store.h"
#include "overlays/line_settings.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "platform/rich_text_box.h"
#include "platform/rich_text_render.h"
#include "platform/text_picture.h"
#include "platform/units.h"
#include "platform/value_rules.h"
#include "playlist/file_list_box.h"
#include "playout/playout_ports.h"
#include "playout/session_log.h"
#include "text/info_line_files.h"
#include "text/picture_box.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace {

// Twips in a pixel at 96 dots per inch: 1440 / 96 = 15.
constexpr int kTwips = 15;

// Indexed by line number minus one, so the order must stay that of the lines.
const uint8_t kTextLayers[]
    = { OverlayLayerTable::LayerInfoLine1, OverlayLayerTable::LayerInfoLine2,
          OverlayLayerTable::LayerInfoLine3, OverlayLayerTable::LayerInfoLine4 };

// Error 9 of the drawing: the line's tables do not hold the index.
struct OutsideTables { };

} // namespace

// The widgets are made as children of the window, which deletes them. The ports are kept by
// reference and must outlive this object.
InfoLines::InfoLines(QWidget &window, const PlayoutPorts &ports)
    : rtboxInfoline(named(new platform::RichTextBox(&window), QStringLiteral("rtboxInfoline")))
    , txtUnicodeInfo(named(new QLineEdit(&window), QStringLiteral("txtUnicodeInfo")))
    , m_ports(ports)
{
    // Both boxes are workspace only: text is loaded and styled in them, then rendered into a
    // picture.
    rtboxInfoline->hide();
    txtUnicodeInfo->hide();
    number_boxes::markText({ rtboxInfoline, txtUnicodeInfo });
    for (int i = 0; i < 4; ++i) {
        auto *list = named(new FileListBox(&window), QStringLiteral("filInfoRTF(%1)").arg(i));
        list->hide();
        list->Path = info_line::folderOf(i + 1);
        list->Pattern = QStringLiteral("*.rtf;*.bmp;*.rss;*.utf");
        filInfoRTF[size_t(i)] = list;
        auto *picture = named(new PictureBox(&window), QStringLiteral("picInfoLine(%1)").arg(i));
        picture->hide();
        picture->setBackColor(0);
        picInfoLine[size_t(i)] = picture;
    }
}

// "-640" gives 640, while "12", "0" and "abc" give 0. The lowest value let through, -2147483648,
// becomes 2147483648, which an int cannot hold; hence the 64-bit result.
int64_t InfoLines::lengthOf(const QString &endPoint)
{
    bool ok = false;
    const qlonglong value = endPoint.trimmed().toLongLong(&ok);
    if (!ok || value > 0 || value < std::numeric_limits<int32_t>::min())
        return 0;
    return -value;
}

// Lengths of 500 and 640 ask for 1140 pixels; if the widest picture of this height were 1000, the
// result would be 1000. The caller compares it with the plain sum to notice the cut.
int64_t InfoLines::pairWidth(int64_t current, int64_t first, int height)
{
    // A wider pair is cut at its right edge.
    return std::min<int64_t>(current + first, platform::text_picture::widest(height));
}

// False before the first rebuild, when an empty table says nothing about the folder yet. Callers
// can use it to leave an empty line alone, since drawing one counts as a format error and holds
// all four lines. The line must be 1 to 4.
bool InfoLines::skipped(int line) const
{
    const Line &l = lines[size_t(line - 1)];
    return l.built && l.paths.isEmpty();
}

void InfoLines::RefreshInfoLines()
{
    try {
        // 16383 / 15 gives 1092 pixels in whole numbers.
        rtboxInfoline->resize(16383 / kTwips, rtboxInfoline->height());
        for (FileListBox *list : filInfoRTF)
            list->Refresh();
        for (int n = 1; n <= 4; ++n) {
            const InfoLineSettings set = infoLineSettings(n);
            // A line switched off keeps its former table, although its file list was refreshed
            // above.
            if (set.show != 1)
                continue;
            FileListBox &list = *filInfoRTF[size_t(n - 1)];
            Line &line = lines[size_t(n - 1)];
            line = Line();
            // Set before the folder is found empty, because skipped() tells an empty line from one
            // not yet read by this mark.
            line.built = true;
            // An empty folder skips its line; the lines after it are still rebuilt.
            if (list.count() == 0)
                continue;
            const QString folder = info_line::folderOf(n) + QLatin1Char('\\');
            for (int i = 0; i < list.count(); ++i) {
                const QString name = list.fileName(i);
                line.paths << folder + name;
                const std::optional<QString> end
                    = info_line::readEndPoint(folder + info_line::endPointFileName(name));
                // An unreadable end point counts as none: length 0.
                line.endPoints << end.value_or(QStringLiteral("0"));
            }
            rtboxInfoline->setBackColor(platform::toI32(platform::textToNumber(set.backColor)));
            PictureBox &picture = *picInfoLine[size_t(n - 1)];
            // The height must be set before drawing, because the pair's greatest width depends on
            // it. The width is left alone here, as DrawInfoLinePair() sets it.
            picture.resize(picture.width(), std::max<int>(0, set.height));
            DrawInfoLinePair(int16_t(n), picture, line.current);
        }
    } catch (const platform::RuntimeError &e) {
        ShowMsg(QStringLiteral("Error when Reading Info Lines RIL ") + QString::number(e.number()));
    } catch (const std::exception &e) {
        ShowMsg(QStringLiteral("Error when Reading Info Lines RIL ") + QString::fromUtf8(e.what()));
    }
}

void InfoLines::ShowInfoLine(int Index)
{
    if (Index < 0 || Index > 3)
        return;
    PictureBox &picture = *picInfoLine[size_t(Index)];
    picture.show();
    if (QWidget *window = picture.parentWidget())
        picture.move(window->width(), picture.y());
}

void InfoLines::render(PictureBox &picture, int64_t left)
{
    // Both rectangles are in twips. The text starts at left and may run to the page's right edge:
    // 500 pixels become 7500. If a cut pair leaves the start beyond the page, the rectangle is
    // empty.
    const QRect page(0, 0, picture.ScaleWidth() * kTwips, picture.ScaleHeight() * kTwips);
    const QRect draw(
        QPoint(int(std::min<int64_t>(left * kTwips, std::numeric_limits<int>::max())), 0),
        page.bottomRight());
    platform::renderRichText(*rtboxInfoline, picture.image(), draw, page);
    picture.update();
}

// Draws the current message at 0 and the next one where the current ends. With lengths 640, 500
// and 300 and current at 1, the picture is 500 + 640 = 1140 wide and the third message starts at
// 500.
void InfoLines::DrawInfoLinePair(int16_t line, PictureBox &picture, const int16_t &current)
{
    if (line < 1 || line > 4)
        return;
    const Line &l = lines[size_t(line - 1)];
    try {
        if (current < 0 || current >= l.paths.size() || l.paths.isEmpty())
            throw OutsideTables();
        const int64_t cur = lengthOf(l.endPoints[current]);
        const int64_t first = lengthOf(l.endPoints[0]);
        const int64_t width = pairWidth(cur, first, picture.height());
        if (width < cur + first)
            SessionLog::debugTrace(
                QStringLiteral("Info line %1: a pair %2 pixels wide is cut to %3")
                    .arg(line)
                    .arg(cur + first)
                    .arg(width));
        picture.resize(int(width), picture.height());
        picture.Cls();
        LoadInfoMessage(l.paths[current]);
        // The end point follows the first message's length, not the current one's: 640 is sent as
        // 642. The clamp is needed because a length can exceed an int.
        if (OutputPlayer *player = m_ports.Pexor1)
            player->SetEndPoint(layerIndex(kTextLayers[line - 1]), QStringLiteral("L%1").arg(line),
                int(std::clamp<int64_t>(
                    2 + first, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
        // Rendered before the next message is loaded, since loading replaces the text in the
        // shared box.
        render(picture, 0);
        const int next = current + 1 < filInfoRTF[size_t(line - 1)]->count() ? current + 1 : 0;
        // The wrap above uses the file list and this test the table. They can differ for a line
        // switched off during a rebuild: with five files listed and four in the table, current 3
        // gives next 4, which has no entry.
        if (next >= l.paths.size())
            throw OutsideTables();
        LoadInfoMessage(l.paths[next]);
        render(picture, cur);
        ++pairsDrawn;
    } catch (const OutsideTables &) {
        ShowMsg(
            QStringLiteral("Info Line Format has changed... \r\nMake Infolines as per new format "
                           "in News Based Items and Enjoy unlimited News Lines!"));
        // Holds all four lines, not just this one; RefreshInfoLines() does not clear it.
        SupressInofLines = 1;
    } catch (const std::exception &e) {
        // A missing or damaged message: the picture keeps what was drawn so far.
        SessionLog::debugTrace(QStringLiteral("Info line %1: %2").arg(line).arg(e.what()));
    }
}

// Leaves the message, styled, in rtboxInfoline. The last three letters of the path choose the way,
// in either case of letters.
void InfoLines::LoadInfoMessage(const QString &path)
{
    const QString kind = path.right(3).toUpper();
    if (kind == QLatin1String("RSS")) {
        QFile file(platform::paths::toNative(path));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("the headline file cannot be read");
        const QStringList read = info_line::textLines(file.readAll());
        // Each line read replaces the text: the last one stays. Cut before its font is set, as
        // for the smallest line.
        rtboxInfoline->setText(airText(read.isEmpty() ? QString() : read.last(), 0,
            QStringLiteral("Info line message %1").arg(path)));
        // The setters that follow act on the selection, so the whole text is selected first.
        rtboxInfoline->selectAll();
        rtboxInfoline->setSelColor(16777215);
        rtboxInfoline->setSelFontSize(13);
        rtboxInfoline->setSelBold(true);
    } else if (kind == QLatin1String("RTF")) {
        rtboxInfoline->setText(QString());
        if (!rtboxInfoline->LoadFile(path))
            throw std::runtime_error(rtboxInfoline->lastError().toStdString());
    } else if (kind == QLatin1String("UTF")) {
        QFile file(platform::paths::toNative(path));
        // Only the first line of the file is used; value(0) gives an empty text when there is
        // none.
        if (file.exists() && file.open(QIODevice::ReadOnly))
            txtUnicodeInfo->setText(info_line::textLines(file.readAll()).value(0));
        rtboxInfoline->setText(QString());
        rtboxInfoline->setText(txtUnicodeInfo->text());
        // A key without a value leaves the font of the text-line message before.
        const info_line::Sidecar sidecar = info_line::readSidecar(info_line::sidecarPath(path));
        // Starts from a copy of the present font, so that only the keys found in the sidecar
        // change it.
        QFont font = txtUnicodeInfo->font();
        if (sidecar.fontName)
            font.setFamily(*sidecar.fontName);
        if (sidecar.fontSize && *sidecar.fontSize > 0)
            font.setPointSizeF(*sidecar.fontSize);
        if (sidecar.bold)
            font.setBold(*sidecar.bold);
        txtUnicodeInfo->setFont(font);
        if (sidecar.fontColor) {
            QPalette palette = txtUnicodeInfo->palette();
            palette.setColor(QPalette::Text,
                platform::fromWinColor(
                    uint32_t(platform::toI32(platform::textToNumber(*sidecar.fontColor)))));
            txtUnicodeInfo->setPalette(palette);
        }
        rtboxInfoline->selectAll();
        rtboxInfoline->setSelFontSize(txtUnicodeInfo->font().pointSizeF());
        rtboxInfoline->setSelFontName(txtUnicodeInfo->font().family());
        rtboxInfoline->setSelColor(
            int32_t(platform::toWinColor(txtUnicodeInfo->palette().color(QPalette::Text))));
        rtboxInfoline->setSelBold(txtUnicodeInfo->font().bold());
    }
}

// Speed is given as a positive number to the left and negated here: 2 is sent as -2.
void InfoLines::layLine(int line, int x, int top, int speed)
{
    m_ports.Pexor1->SetBitmapOverlay(layerIndex(kTextLayers[line - 1]),
        picInfoLine[size_t(line - 1)]->image(), x, top, 0, 255, -speed, 0);
}

void InfoLines::hideLines()
{
    for (uint8_t layer : kTextLayers)
        m_ports.Pexor1->SetOverlayAlpha(layerIndex(layer), 0);
}

void InfoLines::setLineAlpha(int line, int alpha)
{
    m_ports.Pexor1->SetOverlayAlpha(layerIndex(kTextLayers[line - 1]), alpha);
}

// The flag is tested again after drawing because nextMessage() returns true even when that very
// drawing met a format error.
void InfoLines::advance(int n)
{
    if (!nextMessage(n))
        return;
    // Every line obeys a format error met while drawing: it stays stopped.
    if (SupressInofLines == 0)
        restartLine(n - 1);
}

bool InfoLines::nextMessage(int n)
{
    if (n < 1 || n > 4 || SupressInofLines != 0)
        return false;
    Line &line = lines[size_t(n - 1)];
    // With three files, 2 goes to 3 and wraps to 0.
    ++line.current;
    if (line.current >= filInfoRTF[size_t(n - 1)]->count())
        line.current = 0;
    DrawInfoLinePair(int16_t(n), *picInfoLine[size_t(n - 1)], line.current);
    return true;
}
