// The on-air graphics the benchmarks put over the main video: ten bitmap layers and four text
// layers, scaled to the output size.
#pragma once

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace bench {

struct Layer {
    QImage picture; // premultiplied, as the slot holds it
    int x, y;
    int scrollX;
};

inline QImage graphic(int w, int h, QColor fill, bool soft)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (soft) {
        QLinearGradient g(0, 0, w, 0);
        g.setColorAt(0, QColor(fill.red(), fill.green(), fill.blue(), 60));
        g.setColorAt(1, fill);
        p.setBrush(g);
    } else {
        p.setBrush(fill);
    }
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), h / 6.0, h / 6.0);
    p.setPen(Qt::white);
    QFont font("Arial");
    font.setPixelSize(std::max(8, h / 3));
    p.setFont(font);
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, "KELVANE 24");
    return image;
}

// Four logos, two full-width scrolling bars, a weather box, a time box, two banners.
inline std::vector<Layer> layersFor(int W, int H)
{
    const double s = W / 1920.0;
    const auto px = [s](double v) { return int(v * s); };
    return {
        {graphic(px(220), px(110), QColor(200, 30, 30), false), px(60), px(40), 0},
        {graphic(px(220), px(110), QColor(30, 30, 200), true), W - px(280), px(40), 0},
        {graphic(px(160), px(160), QColor(30, 160, 30), true), px(60), H - px(380), 0},
        {graphic(px(160), px(160), QColor(160, 160, 30), false), W - px(220), H - px(380), 0},
        {graphic(2 * W, px(64), QColor(10, 20, 90), false), 0, H - px(140), -1},
        {graphic(2 * W, px(64), QColor(90, 20, 10), true), 0, H - px(70), -1},
        {graphic(px(420), px(300), QColor(20, 90, 140), true), W - px(480), px(200), 0},
        {graphic(px(220), px(64), QColor(0, 0, 0, 180), false), px(60), px(170), 0},
        {graphic(px(820), px(110), QColor(120, 0, 120), true), px(300), px(40), 0},
        {graphic(px(820), px(110), QColor(0, 120, 120), false), px(300), H - px(260), 0},
    };
}

struct TextLayer {
    int x, y, size, step;
};

// Four captions; all of them scroll.
inline std::vector<TextLayer> textsFor(int W, int H)
{
    const double s = W / 1920.0;
    return {{W, H - int(130 * s), int(28 * s), -3},
            {W, H - int(60 * s), int(28 * s), -2},
            {int(320 * s), int(60 * s), int(22 * s), -1},
            {int(320 * s), H - int(240 * s), int(22 * s), -1}};
}

inline const char *kCaption
    = "Weather: sunny 24 C  |  News: the council meets tonight at 19:00  |  Sport";

} // namespace bench
