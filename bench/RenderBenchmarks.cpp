// The render as a user meets it (a click after a pause) and back to back,
// and the bound of its stores. Each checks its view once against the
// render drawn on one thread, after a first render that warms it up.
#include "BenchmarkPictures.h"
#include "OutputChecks.h"

#include "drawing/RenderPlan.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "threads/WorkerPool.h"
#include "window/MainWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t Angle = bench::TurnDegrees;
// Between a person's clicks the pool's threads have long gone to sleep.
constexpr auto IdleBeforeClick = std::chrono::milliseconds(5);

std::int64_t sourceBoxPixels(const window::MainWindow &window)
{
    const platform::PictureBox &sourceBox = window.controls().sourceBox;
    return std::int64_t(sourceBox.ScaleWidth()) * sourceBox.ScaleHeight();
}

void reportOn(benchmark::State &state, const window::MainWindow &window)
{
    const std::int64_t sourcePixels = sourceBoxPixels(window);
    state.SetItemsProcessed(state.iterations() * sourcePixels);
    state.counters["workers"] = drawing::planRender(sourcePixels, threads::WorkerPool::shared()).workers;
}

// Ends the benchmark with an error unless the view is the one-thread render's.
bool checked(benchmark::State &state, const window::MainWindow &window)
{
    if (bench::matchesOneThreadRender(window))
        return true;
    state.SkipWithError("the view differs from the render drawn on one thread");
    return false;
}

// The whole "Ren" click at angle 30 as a user makes it: after an "L" click that
// brought the angle there and drew the outline, and 5 ms with nothing to do.
// The view and its background are as a click finds them after an earlier
// render. Only the "Ren" click is timed. The window is loaded but not shown,
// so the render's own work is measured and not the offscreen platform's
// painting.
void BM_RenderClick(benchmark::State &state)
{
    const raster::Raster picture = bench::pictureOfWidth(int(state.range(0)));
    window::MainWindow window(bench::definitionFor(picture));
    window.load();
    const window::MainWindowControls &controls = window.controls();
    const auto clickAfterL = [&] {
        window.setAngle(Angle - 2);
        controls.turnLeftButton.click();
        std::this_thread::sleep_for(IdleBeforeClick);
        const auto start = Clock::now();
        controls.renderButton.click();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // The first click finds the upright copy from start-up; the later ones
    // find an earlier render's view.
    clickAfterL();
    if (!checked(state, window))
        return;
    for (auto _ : state)
        state.SetIterationTime(clickAfterL());
    reportOn(state, window);
}
BENCHMARK(BM_RenderClick)->Arg(133)->Arg(1024)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_RenderClick)->Arg(4000)->Iterations(20)->Unit(benchmark::kMicrosecond)->UseManualTime();
// Sizes on either side of where drawing on the pool starts to pay (see Render.cpp).
BENCHMARK(BM_RenderClick)->Arg(512)->Arg(768)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();

// "Ren" clicked over and over at one angle with no pause: the pool's threads
// never sleep. Not what a user waits for; kept to compare with.
void BM_Render(benchmark::State &state)
{
    const raster::Raster picture = bench::pictureOfWidth(int(state.range(0)));
    window::MainWindow window(bench::definitionFor(picture));
    window.load();
    window.setAngle(Angle);
    window.controls().renderButton.click();
    if (!checked(state, window))
        return;
    for (auto _ : state)
        window.controls().renderButton.click();
    reportOn(state, window);
}
BENCHMARK(BM_Render)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What no render of the view can beat on the threads it draws on: storing
// to every pixel of the view once, which each render does at least (it
// clears the view before drawing on it), in strips of equal height on the
// same threads as the render, woken at the start as the render wakes them.
void BM_RenderStoreBound(benchmark::State &state)
{
    const raster::Raster picture = bench::pictureOfWidth(int(state.range(0)));
    window::MainWindow window(bench::definitionFor(picture));
    window.load();
    window.setAngle(Angle);
    window.controls().renderButton.click();
    raster::Raster &view = window.controls().view.hDC()->raster();
    const int workers = drawing::planRender(sourceBoxPixels(window), threads::WorkerPool::shared()).workers;
    threads::WorkerPool &pool = threads::WorkerPool::shared();
    const int strips = workers == 1 ? 1 : 2 * workers;
    const auto storeStrip = [&](int i) {
        const int top = view.height() * i / strips;
        const int bottom = view.height() * (i + 1) / strips;
        std::memset(view.row(top), 0, std::size_t(bottom - top) * std::size_t(view.width()) * sizeof(raster::Colour));
    };
    const auto storeAll = [&] {
        if (strips == 1) {
            storeStrip(0);
            return;
        }
        pool.wake(workers - 1);
        pool.run(strips, storeStrip, {}, {}, workers - 1);
    };
    storeAll();
    if (view != raster::Raster(view.width(), view.height(), 0)) {
        state.SkipWithError("the view is not all stored");
        return;
    }
    for (auto _ : state) {
        storeAll();
        benchmark::ClobberMemory();
    }
    reportOn(state, window);
}
BENCHMARK(BM_RenderStoreBound)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
