#include "Gdi.h"

#include "threads/EvenParts.h"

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
    if (&target == &from) {
        target.copyFrom(from, sourceArea, QPoint(x, y));
    } else {
        // Rows of two different rasters: no band reads what another writes.
        const QRect moved = changed.translated(-shift);
        threads::WorkerPool &pool = threads::WorkerPool::shared();
        const int bands = threads::partsFor(pool, moved.height(), std::int64_t(moved.width()) * moved.height(),
                                            PixelsWorthABand);
        threads::runInEvenParts(pool, bands, moved.height(), [&](std::int64_t top, std::int64_t bottom) {
            const QRect rows(moved.left(), moved.top() + int(top), moved.width(), int(bottom - top));
            target.copyFrom(from, rows, rows.topLeft() + shift);
        });
    }
    destination->markChanged(changed);
    return true;
}

} // namespace platform
