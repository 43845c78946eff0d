#include "RenderPlan.h"

#include <algorithm>

namespace drawing {

namespace {

// Below this many source pixels a render takes a few hundred microseconds
// at most and handing it to other threads costs more than it saves (see
// docs/performance-clicks.md for how it was chosen).
constexpr std::int64_t ThreadsFromSourcePixels = 300'000;
// Above it, one worker for every this many source pixels, up to the pool's:
// each worker's share outweighs the cost of waking it several times over.
constexpr std::int64_t SourcePixelsPerWorker = 60'000;

} // namespace

RenderPlan planRender(std::int64_t sourcePixels, const threads::WorkerPool &pool)
{
    if (sourcePixels < ThreadsFromSourcePixels)
        return {};
    return {true, int(std::clamp<std::int64_t>(sourcePixels / SourcePixelsPerWorker, 1, pool.workers()))};
}

void wakeWorkers(const RenderPlan &plan, threads::WorkerPool &pool)
{
    if (plan.inStrips)
        pool.wake(plan.workers - 1);
}

void drawTurnedPicture(const TurnedPicture &picture, raster::RasterPixels view, std::optional<raster::Colour> clear,
                       const RenderPlan &plan, threads::WorkerPool &pool, std::chrono::nanoseconds presentEvery,
                       const FinishedBand &finished)
{
    // A large render goes in strips even with one worker, so that a render
    // that outlasts a frame shows its progress.
    if (plan.inStrips)
        drawInStrips(picture, view, clear, pool, plan.workers, presentEvery, finished);
    else
        finished(QRect(0, 0, int(view.width), int(view.height)), picture.drawStrip(view, 0, int(view.height), clear));
}

} // namespace drawing
