// The colour-range key of a 1080p picture layer (the squeeze's banner with its red middle): the
// one-off key when SetChromaKey or a new picture comes, and a window refresh that painted the same
// pixels, which keeps the keyed picture. Both run off the composing path; neither is per frame.
#include "player/compositor.h"
#include "player/process_values.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int W = 1920;
constexpr int H = 1080;

QImage banner(int shade)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(QColor(0, 0, shade));
    QPainter(&image).fillRect(QRect(150, 75, 900, 675), QColor(255, 0, 0));
    return image;
}

struct Output {
    Output()
    {
        pexorin::processValues().OutputFrameWidth = W;
        pexorin::processValues().OutputFrameHeight = H;
        comp.setFrameSize(W, H);
    }
    pexorin::Compositor comp;
};

// Each new picture is keyed as it is set.
void BM_KeyNewBanner1080(benchmark::State &state)
{
    Output out;
    out.comp.SetChromaKey(34, 255, 1);
    const QImage pictures[] = {banner(255), banner(254)};
    int i = 0;
    for (auto _ : state)
        out.comp.SetBitmapOverlay(34, pictures[i++ & 1], 0, 0, 0, 255, 0, 0);
}
BENCHMARK(BM_KeyNewBanner1080)->Unit(benchmark::kMillisecond);

// A fade step or a refresh with the same pixels: compared, not keyed again.
void BM_SameBannerAgain1080(benchmark::State &state)
{
    Output out;
    out.comp.SetChromaKey(34, 255, 1);
    const QImage picture = banner(255);
    int alpha = 0;
    for (auto _ : state)
        out.comp.SetBitmapOverlay(34, picture, 0, 0, 0, (alpha += 10) & 0xff, 0, 0);
}
BENCHMARK(BM_SameBannerAgain1080)->Unit(benchmark::kMillisecond);

// The same without a key: the picture's conversion alone, for comparison.
void BM_BannerWithoutKey1080(benchmark::State &state)
{
    Output out;
    const QImage picture = banner(255);
    for (auto _ : state)
        out.comp.SetBitmapOverlay(34, picture, 0, 0, 0, 255, 0, 0);
}
BENCHMARK(BM_BannerWithoutKey1080)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
