#pragma once

#include "RenderStrips.h"
#include "TurnedPicture.h"
#include "threads/WorkerPool.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace drawing {

// How a render is spread over the threads of a pool: a render of few source
// pixels on the caller's thread alone, in one piece; a large one in strips
// of the view on several workers (see drawInStrips()).
struct RenderPlan
{
    bool inStrips = false;
    // The threads it draws on, the caller's among them.
    int workers = 1;
};

// The plan for a render from a source box of `sourcePixels` client pixels on
// `pool`: below the size where one thread is faster, the caller's thread
// alone; from there on, one worker for every so many source pixels, up to
// the pool's.
RenderPlan planRender(std::int64_t sourcePixels, const threads::WorkerPool &pool);

// Wakes the pool's threads that `plan` draws on, so that their waking
// overlaps what the caller prepares before drawTurnedPicture().
void wakeWorkers(const RenderPlan &plan, threads::WorkerPool &pool);

// Draws `picture` into `view` by `plan`, clearing it to `clear` first unless
// none is given, and returns when every pixel is drawn. Drawn in strips,
// it hands the finished bands to `finished` every `presentEvery`, so that a
// render that outlasts a frame shows its progress; in one piece, it hands
// over the whole view at the end. Either way the pixels are those of
// making every write one after another.
void drawTurnedPicture(const TurnedPicture &picture, raster::RasterPixels view, std::optional<raster::Colour> clear,
                       const RenderPlan &plan, threads::WorkerPool &pool, std::chrono::nanoseconds presentEvery,
                       const FinishedBand &finished);

} // namespace drawing
