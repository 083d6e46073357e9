// What the output's window paints: the frame over black, opaque, wherever it is painted to.
#include "player/frame_display.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>

using pexorin::FrameDisplay;

namespace {

// A premultiplied frame with a pixel of its own at each place, some of them translucent.
QImage frame(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int a = (x + y) % 3 == 0 ? 128 : 255;
            image.setPixel(x, y, qRgba(x * a / 255 % 256, y * a / 255 % 256, 60 * a / 255, a));
        }
    }
    return image;
}

QRgb overBlack(QRgb premultiplied)
{
    return premultiplied | 0xff000000u;
}

} // namespace

// Painted onto pictures of both window formats, at an offset and over part of the window
// only: each painted pixel is the frame's over black, and nothing outside is touched.
TEST(FrameDisplay, PaintsTheFrameOverBlackWhereItIsAsked)
{
    const QImage shown = frame(QSize(70, 40));
    FrameDisplay display;
    display.resize(shown.size());
    display.showFrame(shown);
    const QPoint offset(9, 5);
    const QRegion asked = QRegion(QRect(0, 0, 70, 10)) + QRegion(QRect(30, 20, 17, 13));
    for (const QImage::Format format :
         { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied }) {
        QImage target(100, 60, format);
        target.fill(0xff123456u);
        display.render(&target, offset, asked, QWidget::DrawWindowBackground);
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const QPoint inWindow = QPoint(x, y) - offset;
                const QRgb want = asked.contains(inWindow)
                    ? overBlack(shown.pixel(inWindow))
                    : 0xff123456u;
                ASSERT_EQ(target.pixel(x, y), want) << format << " at " << x << "," << y;
            }
        }
    }
}

// A window of another size than the frame shows it scaled, the same way.
TEST(FrameDisplay, AWindowOfAnotherSizeShowsTheFrameScaled)
{
    QImage small(2, 2, QImage::Format_ARGB32_Premultiplied);
    small.setPixel(0, 0, qRgba(255, 0, 0, 255));
    small.setPixel(1, 0, qRgba(0, 128, 0, 128));
    small.setPixel(0, 1, qRgba(0, 0, 255, 255));
    small.setPixel(1, 1, 0);
    FrameDisplay display;
    display.resize(20, 20);
    display.showFrame(small);
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    display.render(&target);
    EXPECT_EQ(target.pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(15, 4), qRgb(0, 128, 0));
    EXPECT_EQ(target.pixel(4, 15), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(15, 15), qRgb(0, 0, 0));
}

// A frame told to differ from the one before only in some parts repaints only those; a frame
// of another size, or one told nothing, repaints the whole window.
TEST(FrameDisplay, RepaintsOnlyWhereTheFrameIsToldToDiffer)
{
    struct Paints : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } paints;
    const QSize size(70, 40);
    FrameDisplay display;
    display.resize(size);
    display.show();
    display.installEventFilter(&paints);
    const auto shown = [&](const QImage &frame, const QRegion &changed) {
        QCoreApplication::processEvents();
        paints.painted = QRegion();
        display.showFrame(frame, changed);
        QCoreApplication::processEvents();
        return paints.painted;
    };
    const QRegion whole(QRect(QPoint(0, 0), size));
    const QRegion line = QRegion(QRect(0, 20, 70, 6)) + QRegion(QRect(50, 2, 10, 8));
    EXPECT_EQ(shown(frame(size), QRegion()), whole) << "the first frame";
    EXPECT_EQ(shown(frame(size), line), line);
    EXPECT_EQ(shown(frame(size), QRegion()), whole) << "nothing told";
    EXPECT_EQ(shown(frame(QSize(35, 20)), line), whole) << "another size";
    EXPECT_EQ(shown(frame(size), line), whole) << "after a frame of another size";
}
