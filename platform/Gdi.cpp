#include "Gdi.h"

#include "threads/WorkerPool.h"

#include <algorithm>

namespace platform {

namespace {

// A copy this large between two rasters goes in bands of rows on the
// process's workers: a large picture copied into a fresh view spends most of
// its time in the faults that bring in the view's pages, which the bands take
// in parallel.
constexpr std::int64_t PixelsWorthABand = std::int64_t(1) << 20;

} // namespace

bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            std::uint32_t rasterOperation)
{
    if (rasterOperation != SRCCOPY)
        return false;
    const QRect sourceArea(sourceX, sourceY, width, height);
    // The part that actually moves, in destination coordinates, is what changed.
    const QPoint shift = QPoint(x, y) - sourceArea.topLeft();
    const QRect changed = (sourceArea & source->raster().rect()).translated(shift) & destination->raster().rect();
    if (changed.isEmpty())
        return true;
    raster::Raster &target = destination->raster();
    const raster::Raster &from = source->raster();
    const std::int64_t pixels = std::int64_t(changed.width()) * changed.height();
    threads::WorkerPool &pool = threads::WorkerPool::shared();
    const int bands = &target == &from ? 1
                                       : int(std::clamp<std::int64_t>(pixels / PixelsWorthABand, 1,
                                                                      std::min(changed.height(), 4 * pool.workers())));
    if (bands == 1) {
        target.copyFrom(from, sourceArea, QPoint(x, y));
    } else {
        // Rows of two different rasters: no band reads what another writes.
        const QRect moved = changed.translated(-shift);
        pool.run(bands, [&](int band) {
            const int top = moved.top() + int(std::int64_t(moved.height()) * band / bands);
            const int bottom = moved.top() + int(std::int64_t(moved.height()) * (band + 1) / bands);
            const QRect rows(moved.left(), top, moved.width(), bottom - top);
            target.copyFrom(from, rows, rows.topLeft() + shift);
        });
    }
    destination->markChanged(changed);
    return true;
}

} // namespace platform
