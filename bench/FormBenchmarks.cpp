#include "platform/CommandButton.h"
#include "window/BuiltInPicture.h"
#include "window/MainWindow.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>

namespace {

// One click of "L" or "R" through the real button: the old outline erased,
// the new one drawn. The angle runs up to 360 and back down, so every
// click moves the outline.
void BM_Outline(benchmark::State &state)
{
    window::MainWindow window(window::builtInPicture());
    window.load();
    auto *l = static_cast<QAbstractButton *>(window.controls().turnLeftButton.widget());
    auto *r = static_cast<QAbstractButton *>(window.controls().turnRightButton.widget());
    bool rising = true;
    for (auto _ : state) {
        if (window.state().angle >= 360)
            rising = false;
        else if (window.state().angle <= 0)
            rising = true;
        (rising ? l : r)->click();
    }
}
BENCHMARK(BM_Outline)->Unit(benchmark::kMicrosecond);

// Building the window from its definition and running its Load handler.
void BM_Load(benchmark::State &state)
{
    const raster::Raster picture = window::builtInPicture();
    for (auto _ : state) {
        window::MainWindow window(picture);
        window.load();
        benchmark::DoNotOptimize(window.state().halfWidth);
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

} // namespace
