#include "BenchmarkPictures.h"

#include "app/Form1.h"
#include "drawing/Render.h"
#include "platform/ImageConversion.h"
#include "platform/PictureBox.h"

#include <benchmark/benchmark.h>

#include <QTransform>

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
    state.SetItemsProcessed(state.iterations() * bench::renderedSourcePixels(Store.ScaleWidth(), Store.ScaleHeight()));
}
BENCHMARK(BM_Render)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond);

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
