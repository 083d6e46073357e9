/*
 * Loads a picture file and paints it onto a new picture of the wanted size and back colour.
 * StartGDIPlus only hands out rising numbers, the first being 1, and StopGDIPlus has nothing to
 * release, so loading does not depend on either.
 */
#include "core/gdiplus.h"

#include "core/raised_error.h"
#include "platform/paths.h"
#include "platform/units.h"
#include "platform/value_rules.h"

#include <QImageReader>
#include <QPainter>

#include <atomic>

namespace {

constexpr int kInvalidCall = 5;
constexpr int kOutOfMemory = 7;
constexpr int kMaxSide = 16384;

std::atomic<int32_t> g_lastToken { 0 };

} // namespace

int32_t StartGDIPlus()
{
    return ++g_lastToken;
}

void StopGDIPlus(int32_t)
{
}

QImage LoadPictureGDIPlus(const QString &fileName, int32_t &width, int32_t &height,
                          int32_t backColor, int16_t keepAspect)
{
    QImageReader reader(platform::paths::toNative(fileName));
    const QImage image = reader.read();
    if (image.isNull()) {
        throw RaisedError(999, QStringLiteral("GDI+ Module"),
            QStringLiteral("Error loading picture ") + fileName);
    }
    // One -1 replaces both sizes: 200 by -1 for a 640 by 480 image gives 640 by 480, and the
    // limits below apply to that too.
    if (width == -1 || height == -1) {
        width = image.width();
        height = image.height();
    }
    if (width <= 0 || height <= 0)
        throw platform::RuntimeError(kInvalidCall);
    if (width > kMaxSide || height > kMaxSide)
        throw platform::RuntimeError(kOutOfMemory);

    QImage picture(width, height, QImage::Format_RGB32);
    // The mask drops the top byte, so -1 becomes 0xFFFFFF.
    picture.fill(platform::fromWinColor(uint32_t(backColor) & 0xFFFFFFu));
    QRect drawn(0, 0, width, height);
    if (keepAspect) {
        // For a 400 by 200 image on 100 by 100, r is 2 and b is 1, so it is drawn 100 by 50 and
        // the lower half keeps the back colour.
        const double r = double(image.width()) / image.height();
        const double b = double(width) / height;
        if (b < r)
            drawn.setSize(QSize(width, int(platform::roundHalfEven(width / r))));
        else
            drawn.setSize(QSize(int(platform::roundHalfEven(height * r)), height));
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawn, image);
    return picture;
}
