#pragma once

#include "TurnedPicture.h"
#include "threads/WorkerPool.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace drawing {

// The edges of `strips` horizontal strips of a view `viewHeight` rows high,
// from 0 to viewHeight, cut so that each holds about the same estimated
// work: the writes of `picture` that land on it (each source row's spread
// evenly over the view rows its area spans) and, far cheaper per pixel, its
// clearing. Each strip holds at least one view row, so there are fewer
// strips in a view of fewer rows.
std::vector<int> stripEdges(const TurnedPicture &picture, QSize view, int strips);

// The same, with strip j holding about shares[j] / (the sum of the shares)
// of the work (a share below 1 counts as 1).
std::vector<int> stripEdges(const TurnedPicture &picture, QSize view, const std::vector<int> &shares);

// The shares of the work of the strips, in the order they are handed out,
// for a render on `workers` threads that wants at least `forProgress`
// strips so that its progress can be shown.
std::vector<int> stripShares(int workers, std::int64_t forProgress);

// Called on the drawing's own thread, with no strip being drawn, for a band
// of view rows that is now finished (as one rectangle) and the pixels set in it.
using FinishedBand = std::function<void(const QRect &band, std::int64_t set)>;

// Draws `picture` into `view`, clearing it to `clear` first unless none is
// given, in strips of view rows on `workers` threads of `pool` (the
// caller's among them): a few strips per worker, more for a large picture,
// so that its progress can be shown.
// Every `presentEvery` it pauses the pool and hands the bands finished so
// far to `finished`; whatever is left it hands over after the pool is done.
//
// The pixels are exactly those of making every write one after another:
// each strip makes the writes that land on its rows in the order the render
// makes them, so each pixel's writes keep their order and the last one
// wins, and strips share no pixel, so no two threads ever touch one pixel
// (nor does anything else touch the view while the pool runs: `finished`
// runs only while no strip is drawn).
void drawInStrips(const TurnedPicture &picture, raster::RasterPixels view, std::optional<raster::Colour> clear,
                  threads::WorkerPool &pool, int workers, std::chrono::nanoseconds presentEvery,
                  const FinishedBand &finished);

} // namespace drawing
