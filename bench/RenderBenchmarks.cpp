#include "BenchmarkPictures.h"

#include "drawing/GeometryPrologue.h"
#include "drawing/Render.h"
#include "drawing/TurnedPicture.h"
#include "platform/PictureBox.h"
#include "raster/ImageConversion.h"
#include "window/Form1.h"

#include <benchmark/benchmark.h>

#include <QTransform>

#include <cstring>
#include <vector>

namespace {

// The Ren click handler at angle 30 on a loaded Form1 that is not shown,
// so the render's own work is measured and not the offscreen platform's
// painting.
void BM_Render(benchmark::State &state)
{
    const platform::Raster picture = bench::pictureOfWidth(int(state.range(0)));
    app::Form1 window(bench::definitionFor(picture));
    window.load();
    drawing::ViewState view = window.state();
    view.Angle = 30;
    for (auto _ : state)
        drawing::Render(view, window.controls());
    const platform::PictureBox &Store = window.controls().Store;
    const std::int64_t sourcePixels = bench::renderedSourcePixels(Store.ScaleWidth(), Store.ScaleHeight());
    state.SetItemsProcessed(state.iterations() * sourcePixels);
    state.counters["workers"] = drawing::renderWorkers(sourcePixels);
}
BENCHMARK(BM_Render)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What no render of this kind can beat on one thread: emptying the view with
// memset and then storing to every address the render at angle 30 stores
// to, in its order, without reading a colour.
void BM_RenderStoreBound(benchmark::State &state)
{
    const platform::Raster picture = bench::pictureOfWidth(int(state.range(0)));
    app::Form1 window(bench::definitionFor(picture));
    window.load();
    drawing::ViewState view = window.state();
    view.Angle = 30;
    platform::PictureBox &Rot = window.controls().Rot;
    drawing::runGeometryPrologue(view, Rot);
    const platform::Raster &source = window.controls().Store.shown().raster();
    platform::Raster pixels(Rot.ScaleWidth(), Rot.ScaleHeight());
    const drawing::TurnedPicture turned(view, {source.row(0), source.width(), source.height()},
                                        QSize(pixels.width(), pixels.height()));
    std::vector<std::uint32_t> addresses;
    for (const drawing::TurnedSourceRow &row : turned.rows())
        for (std::int64_t k = 0; k < turned.columns().to; ++k) {
            const drawing::TurnedPixel at = drawing::turnedPixel(row.turn, k);
            for (const std::int64_t y : {at.y, at.below})
                if (pixels.contains(at.x, y))
                    addresses.push_back(std::uint32_t(y * pixels.width() + at.x));
        }
    platform::Colour *view0 = pixels.data();
    for (auto _ : state) {
        std::memset(view0, 0, std::size_t(pixels.width()) * std::size_t(pixels.height()) * sizeof(platform::Colour));
        for (const std::uint32_t address : addresses)
            view0[address] = 0x00808080;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(turned.sourcePixels()));
}
BENCHMARK(BM_RenderStoreBound)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond);

// What a Qt developer would write instead: the same picture turned by Qt.
void BM_QImageTransformed(benchmark::State &state)
{
    const QImage image = platform::imageFromRaster(bench::pictureOfWidth(int(state.range(0))));
    const QTransform turn = QTransform().rotate(-30);
    for (auto _ : state) {
        QImage turned = image.transformed(turn, Qt::FastTransformation);
        benchmark::DoNotOptimize(turned.constBits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(image.width()) * image.height());
}
BENCHMARK(BM_QImageTransformed)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
