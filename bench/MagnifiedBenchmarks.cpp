#include "platform/MagnifiedImage.h"
#include "raster/ImageConversion.h"
#include "raster/Raster.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int Shown = 900;

// A view of the 12-megapixel photograph's size (its diagonal, 5000 pixels
// square), its pixels all different.
const raster::Raster &view()
{
    static const raster::Raster made = [] {
        raster::Raster raster(5000, 5000);
        for (int y = 0; y < raster.height(); ++y)
            for (int x = 0; x < raster.width(); ++x)
                raster.setPixel(x, y, raster::Colour((x * 2654435761u + y * 40503u) & 0xFFFFFF));
        return raster;
    }();
    return made;
}

// The part of the view that a 900 x 900 window shows magnified, from its
// middle, at the benchmark's magnification.
QRect shownPart(int magnification)
{
    const int middle = 2500 * magnification;
    return QRect(middle, middle, Shown, Shown);
}

// A repaint of a window's worth of the view magnified, as a scroll or a
// zoom asks for it.
void BM_MagnifiedView(benchmark::State &state)
{
    const int magnification = int(state.range(0));
    const QRect part = shownPart(magnification);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::magnifiedImage(view(), magnification, part).constBits());
    state.SetItemsProcessed(state.iterations() * Shown * Shown);
}
BENCHMARK(BM_MagnifiedView)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// The peer: Qt's nearest-pixel scaling of the pixels under the same part,
// already a QImage (the conversion is left out, to Qt's advantage), cut to
// the part. Checked once against the magnified view.
void BM_QImageScaledPart(benchmark::State &state)
{
    const int magnification = int(state.range(0));
    const QRect part = shownPart(magnification);
    const QRect source(part.x() / magnification, part.y() / magnification, Shown / magnification + 1,
                       Shown / magnification + 1);
    const QImage pixels = raster::imageFromRaster(view(), source);
    const auto scaled = [&] {
        return pixels
            .scaled(source.width() * magnification, source.height() * magnification, Qt::IgnoreAspectRatio,
                    Qt::FastTransformation)
            .copy(part.x() - source.x() * magnification, part.y() - source.y() * magnification, Shown, Shown);
    };
    if (scaled() != platform::magnifiedImage(view(), magnification, part)) {
        state.SkipWithError("Qt's scaling and the magnified view differ");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(scaled().constBits());
    state.SetItemsProcessed(state.iterations() * Shown * Shown);
}
BENCHMARK(BM_QImageScaledPart)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
