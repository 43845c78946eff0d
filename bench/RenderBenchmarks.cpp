// The render as a user meets it (a click after a pause) and back to back,
// and the bound of its stores, after the same pause and back to back. Each checks its view once against the
// render drawn on one thread, after a first render that warms it up.
#include "BenchmarkPictures.h"
#include "ClickTiming.h"
#include "OutputChecks.h"

#include "drawing/RenderPlan.h"
#include "platform/CommandButton.h"
#include "platform/PictureBox.h"
#include "threads/WorkerPool.h"
#include "window/MainWindow.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr std::int64_t Angle = bench::TurnDegrees;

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
        return bench::secondsAfterIdle([&] { controls.renderButton.click(); });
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
// Sizes on either side of where drawing on the pool starts to pay (see drawing/RenderPlan.cpp).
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
class StoreBound
{
public:
    explicit StoreBound(int width)
        : m_picture(bench::pictureOfWidth(width))
        , m_window(bench::definitionFor(m_picture))
    {
        m_window.load();
        m_window.setAngle(Angle);
        m_window.controls().renderButton.click();
        m_view = &m_window.controls().view.hDC()->raster();
        m_workers = drawing::planRender(sourceBoxPixels(m_window), m_pool).workers;
        m_strips = m_workers == 1 ? 1 : 2 * m_workers;
    }

    void storeAll()
    {
        if (m_strips == 1) {
            storeStrip(0);
            return;
        }
        m_pool.wake(m_workers - 1);
        m_pool.run(m_strips, [this](int i) { storeStrip(i); }, {}, {}, m_workers - 1);
    }

    // Stores once and checks that every pixel of the view was stored.
    bool warmedUpAndChecked(benchmark::State &state)
    {
        storeAll();
        if (*m_view == raster::Raster(m_view->width(), m_view->height(), 0))
            return true;
        state.SkipWithError("the view is not all stored");
        return false;
    }

    const window::MainWindow &window() const { return m_window; }

private:
    void storeStrip(int i)
    {
        const int top = m_view->height() * i / m_strips;
        const int bottom = m_view->height() * (i + 1) / m_strips;
        std::memset(m_view->row(top), 0,
                    std::size_t(bottom - top) * std::size_t(m_view->width()) * sizeof(raster::Colour));
    }

    raster::Raster m_picture;
    window::MainWindow m_window;
    threads::WorkerPool &m_pool = threads::WorkerPool::shared();
    // The view's pixels the render drew into, which are stored to.
    raster::Raster *m_view = nullptr;
    int m_workers = 1;
    int m_strips = 1;
};

void BM_RenderStoreBound(benchmark::State &state)
{
    StoreBound bound(int(state.range(0)));
    if (!bound.warmedUpAndChecked(state))
        return;
    for (auto _ : state) {
        bound.storeAll();
        benchmark::ClobberMemory();
    }
    reportOn(state, bound.window());
}
BENCHMARK(BM_RenderStoreBound)->Arg(133)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same bound as a click meets it: after the same idle as
// BM_RenderClick, the pool's threads asleep, timed as the click is.
void BM_RenderStoreBoundAfterIdle(benchmark::State &state)
{
    StoreBound bound(int(state.range(0)));
    if (!bound.warmedUpAndChecked(state))
        return;
    bench::timeEachAfterIdle(state, [&] {
        bound.storeAll();
        benchmark::ClobberMemory();
    });
    reportOn(state, bound.window());
}
BENCHMARK(BM_RenderStoreBoundAfterIdle)->Arg(133)->Arg(1024)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_RenderStoreBoundAfterIdle)->Arg(4000)->Iterations(20)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
