#include "platform/InvertedPixels.h"
#include "platform/ZoomedImage.h"
#include "raster/Raster.h"

#include <benchmark/benchmark.h>

namespace {

// The whole view shown scaled down, as a repaint at fit asks for it: the
// view's side in pixels, shown at about 900 pixels, with an outline's worth
// of inverted pixels (its four sides).
void BM_ZoomedView(benchmark::State &state)
{
    const int side = int(state.range(0));
    raster::Raster view(side, side, 0x00336699);
    platform::InvertedPixels outline;
    for (int i = 0; i < side; ++i) {
        outline.toggle(i, side / 4);
        outline.toggle(i, 3 * side / 4);
        outline.toggle(side / 4, i);
        outline.toggle(3 * side / 4, i);
    }
    const int shown = std::min(side, 900);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            platform::zoomedImage(view, outline, QSize(shown, shown), QRect(0, 0, shown, shown)).constBits());
    state.SetItemsProcessed(state.iterations() * std::int64_t(side) * side);
}
BENCHMARK(BM_ZoomedView)->Arg(1146)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
