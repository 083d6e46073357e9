/*
 * Shows up to two lines of news text in boxes over the player. Text goes from a file into two
 * hidden part labels and is then joined in the line's visible label. The graphic's break-return
 * step loads and shows each line enabled in the settings, then stacks the boxes. That order
 * matters, because showing takes its width and stacking its height from the label that loading has
 * just sized.
 */
#include "overlays/emergency_lines.h"
#include "overlays/news_bars.h"
#include "overlays/overlay_graphics.h"
#include "platform/windows.h"
#include "text/picture_box.h"

#include "core/air_text.h"
#include "core/news_text_files.h"
#include "core/store.h"
#include "platform/codepage.h"
#include "platform/named_widget.h"
#include "platform/paths.h"

#include <QFile>
#include <QLabel>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kLabelPoints = 18;

} // namespace

EmergencyLines::EmergencyLines(QWidget &window, int firstBarHeight)
{
    const SettingsStore &s = store();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(kLabelPoints);
    font.setBold(true);
    for (int k = 0; k < 2; ++k) {
        // Array positions 0 and 1 carry the control names (4) and (5), so code that looks them up
        // by name must add 4.
        auto *box = named(new QWidget(&window), QStringLiteral("FlashNewsBox(%1)").arg(k + 4));
        // Without this a child widget does not paint its own Window colour, and the player would
        // show through behind the text.
        box->setAutoFillBackground(true);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, Qt::black);
        palette.setColor(QPalette::WindowText, Qt::white);
        box->setPalette(palette);
        box->hide();
        auto *label = named(new QLabel(box), QStringLiteral("NewsMessage(%1)").arg(k + 4));
        label->setFont(font);
        label->setPalette(palette);
        label->move(0, 0);
        FlashNewsBox[size_t(k)] = box;
        NewsMessage[size_t(k)] = label;
        for (int part = 0; part < 2; ++part) {
            // The part labels belong to the window rather than the box and stay hidden: they hold
            // the two halves of a line's text.
            auto *partLabel
                = named(new QLabel(&window), QStringLiteral("mpart(%1)").arg(k * 2 + part));
            partLabel->hide();
            mpart[size_t(k * 2 + part)] = partLabel;
        }
        auto *timer = named(new QTimer(&window), QStringLiteral("tmrFlashNews(%1)").arg(k + 4));
        timer->setInterval(20);
        tmrFlashNews[size_t(k)] = timer;
    }
    // These are starting positions. The second box lies under the height of the first news bar
    // until stackEmergencyLines places it by the height of its own neighbour.
    FlashNewsBox[0]->move(s.NEWSLINEBOXLEFT, s.NEWSLINEBOXTOP);
    FlashNewsBox[1]->move(s.NEWSLINEBOXLEFT, s.NEWSLINEBOXTOP + firstBarHeight);
}

void EmergencyLines::LoadEmergencyLine(int index)
{
    // Another index skips the loading but still runs the font and colour copy below, which covers
    // both lines.
    if (index == 0 || index == 1) {
        // Both rows emptied first: no older text stays on air, and a missing file empties the line.
        QString rows[2];
        QFile file(platform::paths::toNative(emergencyLinePath(index)));
        if (file.open(QIODevice::ReadOnly)) {
            for (int row = 0; row < 2 && !file.atEnd(); ++row) {
                QByteArray line = file.readLine();
                // Strips both kinds of line ending, so "Flood\r\n" becomes "Flood" and is stored
                // with two leading spaces.
                while (line.endsWith('\n') || line.endsWith('\r'))
                    line.chop(1);
                // The two spaces keep the halves apart once joined: rows "A" and "B" show as "  A
                // B". A row that is not in the file stays wholly empty.
                rows[row] = QStringLiteral("  ") + platform::fromCodePage(line);
            }
        }
        mpart[size_t(index * 2)]->setText(rows[0]);
        mpart[size_t(index * 2 + 1)]->setText(rows[1]);
        NewsMessage[size_t(index)]->setText(
            airText(mpart[size_t(index * 2)]->text() + mpart[size_t(index * 2 + 1)]->text(),
                NewsMessage[size_t(index)]->font(),
                QStringLiteral("Emergency line %1").arg(index + 1)));
        // No layout manages the label, so it must be resized by hand; showEmergencyLine and
        // stackEmergencyLines rely on this size.
        NewsMessage[size_t(index)]->adjustSize();
    }
    for (int k = 0; k < 2; ++k) {
        const QFont font = NewsMessage[size_t(k)]->font();
        mpart[size_t(k * 2)]->setFont(font);
        mpart[size_t(k * 2 + 1)]->setFont(font);
        FlashNewsBox[size_t(k)]->setFont(font);
        QPalette palette = FlashNewsBox[size_t(k)]->palette();
        palette.setColor(
            QPalette::WindowText, NewsMessage[size_t(k)]->palette().color(QPalette::WindowText));
        FlashNewsBox[size_t(k)]->setPalette(palette);
    }
}

void EmergencyLines::placeNewsBoxes()
{
    const SettingsStore &s = store();
    // The vertical position is kept, so boxes already stacked stay where they are.
    for (QWidget *box : FlashNewsBox)
        box->move(s.NEWSLINEBOXLEFT, box->y());
}

void EmergencyLines::showEmergencyLine(int n)
{
    if (n != 0 && n != 1)
        return;
    tmrFlashNews[size_t(n)]->start();
    QWidget *box = FlashNewsBox[size_t(n)];
    // The width follows the text, with at least 1 pixel for an empty label. The height is left for
    // stackEmergencyLines.
    box->resize(std::max(1, NewsMessage[size_t(n)]->width()), box->height());
    box->show();
    // Over the player (and the channel logo above it): these lines are not in the frame.
    box->raise();
}

void EmergencyLines::stackEmergencyLines(bool line1, bool line2)
{
    if (!line1 && !line2)
        return;
    const SettingsStore &s = store();
    for (int k = 0; k < 2; ++k) {
        QWidget *box = FlashNewsBox[size_t(k)];
        // A label 30 pixels high gives a box of 36. Both boxes are resized even when one line is
        // off, and this must happen before the moves below, which use the first box's new height.
        box->resize(box->width(), int(std::lround(NewsMessage[size_t(k)]->height() * 1.2)));
    }
    FlashNewsBox[0]->move(s.NEWSLINEBOXLEFT, s.NEWSLINEBOXTOP);
    FlashNewsBox[1]->move(s.NEWSLINEBOXLEFT, s.NEWSLINEBOXTOP + FlashNewsBox[0]->height());
    if (!line1)
        FlashNewsBox[1]->move(s.NEWSLINEBOXLEFT, s.NEWSLINEBOXTOP);
}

KELVANE_REGISTER_PROVIDER(frmPlay, EmergencyLines);

const OnAirGraphic &emergencyLinesGraphic()
{
    static const OnAirGraphic graphic
        = GraphicOf<EmergencyLines>("emergency lines")
              .make([](OverlayGraphics &g) {
                  // The height is read once, as this part is made, so the news bars must be
                  // available by then.
                  return std::make_unique<EmergencyLines>(
                      g.window(), g.get<NewsBars>().FlashNewsBox[0]->height());
              })
              .at(OnAirGraphics::BreakReturn::NewsBoxes, KELVANE_PROCEDURE(placeNewsBoxes))
              .at(OnAirGraphics::BreakReturn::EmergencyLines, [](const Act<EmergencyLines> &e) {
                  // A line is on only when its setting is exactly 1; other values count as off.
                  const bool line1 = store().Emline1Show == 1;
                  const bool line2 = store().Emline2Show == 1;
                  for (int n : { 0, 1 }) {
                      if (n == 0 ? line1 : line2) {
                          e(KELVANE_PROCEDURE(LoadEmergencyLine), n);
                          e(KELVANE_PROCEDURE(showEmergencyLine), n);
                      }
                  }
                  // Stacking waits until the loop is done, so that both labels have their final
                  // heights.
                  if (line1 || line2)
                      e(KELVANE_PROCEDURE(stackEmergencyLines), line1, line2);
              });
    return graphic;
}
